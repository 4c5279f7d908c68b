#include "json_campos.h"

#include <QSet>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace monitoring {

namespace {

QString textoValor(const Json& valor) {
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    if (valor.is_null())
        return {};
    return QString::fromStdString(valor.dump());
}

// Reports whether a JSON text nests objects and arrays deeper than the limit; reading stops
// there, and at the first error of the text.
class MedeProfundidade : public nlohmann::json_sax<Json> {
public:
    bool excedeu = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return entra(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return sai(); }
    bool start_array(std::size_t) override { return entra(); }
    bool end_array() override { return sai(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    int nivel_ = 0;
    bool entra() {
        excedeu = ++nivel_ > kProfundidadeMaximaJson;
        return !excedeu;
    }
    bool sai() {
        --nivel_;
        return true;
    }
};

// The first-match search, one level of objects at a time on a stack of its own: an answer of any
// depth is searched without recursion.
QString BuscarCampoJson(const Json& raiz, const QString& chave) {
    struct Nivel {
        const Json* objeto;
        Json::const_iterator membro;
    };
    std::vector<Nivel> pilha{{&raiz, raiz.cbegin()}};
    while (!pilha.empty()) {
        Nivel& nivel = pilha.back();
        if (nivel.membro == nivel.objeto->cend()) {
            pilha.pop_back();
            continue;
        }
        const auto it = nivel.membro++;
        const Json& valor = it.value();
        if (valor.is_object()) {
            pilha.push_back({&valor, valor.cbegin()});
        } else if (valor.is_array()) {
            if (valor.empty() || !valor.front().is_object())
                return {};  // ends the whole search
            pilha.push_back({&valor.front(), valor.front().cbegin()});
        } else if (QString::fromStdString(it.key()).trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
            QString achado = textoValor(valor);
            if (!achado.isEmpty())
                return achado;
            pilha.pop_back();  // an empty value ends its own level only
        }
    }
    return {};
}

// `literal` is a member name as written in valid JSON, quotes included; it is compared as read.
bool chaveSecreta(const std::string& literal) {
    static const QSet<QString> secretas{QStringLiteral("uuid"),          QStringLiteral("password"),
                                        QStringLiteral("token"),         QStringLiteral("access_token"),
                                        QStringLiteral("refresh_token"), QStringLiteral("id_token")};
    std::string nome = literal.substr(1, literal.size() - 2);
    if (nome.find('\\') != std::string::npos) {
        const Json lido = Json::parse(literal, nullptr, false);
        if (!lido.is_string())
            return false;
        nome = lido.get<std::string>();
    }
    return secretas.contains(QString::fromStdString(nome).toLower());
}

QString cortado(const QString& texto, qsizetype limite) {
    if (texto.size() <= limite)
        return texto;
    return texto.left(limite) +
           QStringLiteral(" [... resposta cortada: mostrados %1 de %2 caracteres]").arg(limite).arg(texto.size());
}

// The end of the string that starts at `i` (the opening quote), one past the closing quote.
std::size_t fimTexto(const std::string& s, std::size_t i) {
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return s.size();
}

// The end of the JSON value that starts at `i`.
std::size_t fimValor(const std::string& s, std::size_t i) {
    if (s[i] == '"')
        return fimTexto(s, i);
    if (s[i] == '{' || s[i] == '[') {
        int nivel = 0;
        while (i < s.size()) {
            if (s[i] == '"') {
                i = fimTexto(s, i);
                continue;
            }
            if (s[i] == '{' || s[i] == '[')
                ++nivel;
            else if ((s[i] == '}' || s[i] == ']') && --nivel == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

}  // namespace

QString dobraAscii(const QString& texto) {
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 0x80)
            resultado += c;
        else if (c.category() != QChar::Mark_NonSpacing)
            resultado += QLatin1Char('?');
    }
    return resultado;
}

QString getCamposJsonString(const QString& json, const QString& chave) {
    // Only an object is searched: other text is neither folded nor parsed.
    const QStringView inicio = QStringView(json).trimmed();
    if (!inicio.startsWith(u'{'))
        return {};
    const Json objeto = Json::parse(dobraAscii(json).toStdString(), nullptr, false);
    if (!objeto.is_object())
        return {};
    return BuscarCampoJson(objeto, chave.trimmed());
}

bool profundidadeExcedida(const QByteArray& json) {
    MedeProfundidade medida;
    Json::sax_parse(json.cbegin(), json.cend(), &medida);
    return medida.excedeu;
}

QString mensagemProfundidadeExcedida() {
    return QStringLiteral("Resposta recusada: passa do limite de %1 níveis de aninhamento JSON").arg(kProfundidadeMaximaJson);
}

QString semCredenciais(const QString& texto) {
    // Members live in objects and arrays only.
    const QStringView inicio = QStringView(texto).trimmed();
    if (!inicio.startsWith(u'{') && !inicio.startsWith(u'['))
        return texto;
    const std::string s = texto.toStdString();
    if (!Json::accept(s))
        return texto;
    std::string saida;
    saida.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '"') {
            saida += s[i++];
            continue;
        }
        const std::size_t fim = fimTexto(s, i);
        const std::string nome = s.substr(i, fim - i);
        saida.append(s, i, fim - i);
        i = fim;
        std::size_t j = i;
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        if (j >= s.size() || s[j] != ':' || !chaveSecreta(nome))
            continue;  // a value, or a member kept as it is
        ++j;
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        saida.append(s, i, j - i);
        saida += "\"\"";
        i = fimValor(s, j);
    }
    return QString::fromStdString(saida);
}

QString semUsuarioEndereco(const QString& texto) {
    const auto fimUsuario = [](QChar c) {
        return c == u'/' || c == u'\\' || c == u'?' || c == u'#' || c == u'@' || c == u'"' || c == u'\'' ||
               c == u'<' || c == u'>' || c.isSpace();
    };
    const QStringView t(texto);
    QString resultado;
    qsizetype copiado = 0;
    // After each ":" followed by "//" (or "\/\/" inside a JSON string), the user information is
    // what comes before an "@" that ends the run of characters an address allows there.
    for (qsizetype i = t.indexOf(u':'); i >= 0; i = t.indexOf(u':', i)) {
        qsizetype inicio = i + 1;
        if (t.mid(inicio).startsWith(u"//"))
            inicio += 2;
        else if (t.mid(inicio).startsWith(u"\\/\\/"))
            inicio += 4;
        else {
            ++i;
            continue;
        }
        qsizetype fim = inicio;
        while (fim < t.size() && !fimUsuario(t[fim]))
            ++fim;
        if (fim < t.size() && t[fim] == u'@') {
            resultado += t.mid(copiado, inicio - copiado);
            copiado = fim + 1;
        }
        i = fim;
    }
    if (copiado == 0)
        return texto;
    resultado += t.mid(copiado);
    return resultado;
}

QString respostaLinhaLog(const QString& resposta) {
    return cortado(semUsuarioEndereco(semCredenciais(resposta)), kLimiteLinhaLog);
}

QString respostaRegistroLog(const QString& resposta) {
    return cortado(semUsuarioEndereco(semCredenciais(resposta)), kLimiteRegistroLog);
}

QString textoPonto(const QString& texto) {
    QString resultado = texto;
    const qsizetype virgula = resultado.indexOf(QLatin1Char(','));
    if (virgula >= 0)
        resultado[virgula] = QLatin1Char('.');
    return resultado;
}

Json jsonTexto(const QString& texto) {
    return texto.toStdString();
}

QString textoJson(const Json& corpo) {
    return QString::fromStdString(corpo.dump());
}

}  // namespace monitoring

#include "json_campos.h"

#include <QSet>

#include <cctype>
#include <optional>
#include <string>

namespace monitoring {

namespace {

// Thrown inside the search when an array member ends it.
struct BuscaInterrompida {};

QString textoValor(const Json& valor) {
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    if (valor.is_null())
        return {};
    return QString::fromStdString(valor.dump());
}

// Searches one object; `achado` holds the value of the last match.
void BuscarCampoJson(const Json& objeto, const QString& chave, QString& achado) {
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        const Json& valor = it.value();
        if (valor.is_object()) {
            BuscarCampoJson(valor, chave, achado);
        } else if (valor.is_array()) {
            if (valor.empty() || !valor.front().is_object())
                throw BuscaInterrompida{};
            BuscarCampoJson(valor.front(), chave, achado);
        } else if (QString::fromStdString(it.key()).trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
            achado = textoValor(valor);
            return;
        }
        if (!achado.isEmpty())
            return;
    }
}

bool chaveSecreta(const std::string& nome) {
    static const QSet<QString> secretas{QStringLiteral("uuid"),          QStringLiteral("password"),
                                        QStringLiteral("token"),         QStringLiteral("access_token"),
                                        QStringLiteral("refresh_token"), QStringLiteral("id_token")};
    return secretas.contains(QString::fromStdString(nome).toLower());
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
    const Json objeto = Json::parse(dobraAscii(json).toStdString(), nullptr, false);
    if (!objeto.is_object())
        return {};
    QString achado;
    try {
        BuscarCampoJson(objeto, chave.trimmed(), achado);
    } catch (const BuscaInterrompida&) {
        return {};
    }
    return achado;
}

QString semCredenciais(const QString& texto) {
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
        const std::string nome = s.substr(i + 1, fim - i - 2);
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

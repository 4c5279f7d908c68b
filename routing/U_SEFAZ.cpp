/*
 * Looks up one CNPJ in the state taxpayer registry through the company's eDoc server and reduces
 * the answer to a result code. ConsultaCNPJ resets XMLCadastro, lets consultarCadastroManager fill
 * it from the cache or over HTTP, and then classifies it by cStat and cSit. The XML is read by
 * plain text search, so a tag is found only when written without attributes. XMLCadastro is shared
 * by these steps and stays behind for the caller, with the reason of a failure in MotivoRetorno.
 */
#include "U_SEFAZ.h"
#include "U_CEP.h"
#include "utilitarios_texto.h"

#include "net/http_client.h"
#include "net/url_encoding.h"

#include <array>

namespace {

// The eDoc settings of the session's company, whatever company the caller works with.
constexpr auto kParametros = R"(
    SELECT E.CGC, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_SENHA
      FROM TARVO_FIS.EMPRESA E
      JOIN TARVO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA
     WHERE E.CODIGO_EMPRESA = TARVO.PKG_TARVO.GET_EMPRESA)";

// The window is a rolling day, not a calendar day: at 15:00 on Tuesday, answers stored since 15:00
// on Monday still count.
constexpr auto kCache = R"(
    SELECT XML
      FROM TARVO.CACHE_CADASTRO
     WHERE CNPJ = :CNPJ
       AND UF = :UF
       AND DATA >= SYSDATE - 1)";

// One block purges, replaces and inserts. The purge limit is midnight two days back: on the 10th
// at 15:00 it drops rows up to the 8th at 00:00, which kCache would no longer return. The second
// DELETE keeps a single row for each CNPJ and UF.
constexpr auto kGravaCache = R"(
    BEGIN
      DELETE FROM TARVO.CACHE_CADASTRO WHERE DATA <= TRUNC(SYSDATE - 2);
      DELETE FROM TARVO.CACHE_CADASTRO WHERE CNPJ = :CNPJ AND UF = :UF;
      INSERT INTO TARVO.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES (:CNPJ, :UF, :XML, SYSDATE);
    END;)";

constexpr auto kCidade = R"(
    SELECT DESCRICAO
      FROM TARVO_FIN.CIDADE
     WHERE CODIGO_MUNICIPIO_IBGE = :CODIGO_MUNICIPIO_IBGE
       AND UF = :UF)";

// Only the stored column goes through SO_NUMERO, so the parameter must already hold bare digits.
constexpr auto kInscricaoCliente = R"(
    SELECT TARVO.SO_NUMERO(INSCRICAO_ESTADUAL)
      FROM TARVO_FIN.CLIENTE
     WHERE TARVO.SO_NUMERO(CGC) = :DOCUMENTO)";

constexpr char16_t kAccept[] = u"text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr char16_t kCaminho[] = u"/ManagerAPIWeb/nfe/conscad";
// Answers longer than this are used but not kept.
constexpr int kMaximoCache = 4000;

// Latin-1 characters 160 to 255 by their HTML names.
constexpr std::array<const char16_t*, 96> kEntidadesLatin1 = {
    u"nbsp", u"iexcl", u"cent", u"pound", u"curren", u"yen", u"brvbar", u"sect",
    u"uml", u"copy", u"ordf", u"laquo", u"not", u"shy", u"reg", u"macr",
    u"deg", u"plusmn", u"sup2", u"sup3", u"acute", u"micro", u"para", u"middot",
    u"cedil", u"sup1", u"ordm", u"raquo", u"frac14", u"frac12", u"frac34", u"iquest",
    u"Agrave", u"Aacute", u"Acirc", u"Atilde", u"Auml", u"Aring", u"AElig", u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc", u"Euml", u"Igrave", u"Iacute", u"Icirc", u"Iuml",
    u"ETH", u"Ntilde", u"Ograve", u"Oacute", u"Ocirc", u"Otilde", u"Ouml", u"times",
    u"Oslash", u"Ugrave", u"Uacute", u"Ucirc", u"Uuml", u"Yacute", u"THORN", u"szlig",
    u"agrave", u"aacute", u"acirc", u"atilde", u"auml", u"aring", u"aelig", u"ccedil",
    u"egrave", u"eacute", u"ecirc", u"euml", u"igrave", u"iacute", u"icirc", u"iuml",
    u"eth", u"ntilde", u"ograve", u"oacute", u"ocirc", u"otilde", u"ouml", u"divide",
    u"oslash", u"ugrave", u"uacute", u"ucirc", u"uuml", u"yacute", u"thorn", u"yuml",
};

// Turns what stands between "&" and ";" into its character. An empty result means "not an entity",
// and decodificaEntidades then leaves the text as it was.
QString entidade(const QString& nome) {
    if (nome.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // Both number forms are read: "#xE7" in base 16 and "#231" in base 10 give the same
        // letter, ç.
        const bool hex = nome.size() > 1 && (nome[1] == QLatin1Char('x') || nome[1] == QLatin1Char('X'));
        const uint codigo = hex ? nome.mid(2).toUInt(&ok, 16) : nome.mid(1).toUInt(&ok, 10);
        // Zero, values past the end of Unicode and halves of surrogate pairs are no characters of
        // their own, so they count as unknown.
        if (!ok || codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
            return {};
        const char32_t c = codigo;
        // A code above 0xFFFF needs two QChars, which a single QChar(codigo) could not hold.
        return QString::fromUcs4(&c, 1);
    }
    static const std::array<std::pair<const char16_t*, char16_t>, 5> xml = {
        {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}}};
    // The comparison is case-sensitive here and below. It has to be, because "Agrave" and "agrave"
    // are different letters.
    for (const auto& [n, c] : xml)
        if (nome == QStringView(n))
            return QString(QChar(c));
    // The position in the table is the character code less 160, so entries can't be reordered or
    // left out: "eacute" stands at 73 and gives 233, é.
    for (size_t i = 0; i < kEntidadesLatin1.size(); ++i)
        if (nome == QStringView(kEntidadesLatin1[i]))
            return QString(QChar(char16_t(160 + i)));
    return {};
}

// Every "<infCad>...</infCad>" element of the answer, in order.
QStringList elementosInfCad(const QString& xml) {
    static const QString abre = QStringLiteral("<infCad>"), fecha = QStringLiteral("</infCad>");
    QStringList out;
    qsizetype de = 0;
    while (true) {
        const qsizetype inicio = xml.indexOf(abre, de);
        if (inicio < 0)
            break;
        // Searching from the end of the opening tag keeps the length below from going negative. An
        // element that never closes ends the loop, and the ones found before it are still
        // returned.
        const qsizetype fim = xml.indexOf(fecha, inicio + abre.size());
        if (fim < 0)
            break;
        out << xml.mid(inicio + abre.size(), fim - inicio - abre.size());
        // The next search starts behind the closing tag, so the loop moves forward on each pass
        // and ends.
        de = fim + fecha.size();
    }
    return out;
}

// The long marker must go first: removing "EXCEPTION" without regard to case would cut
// "EspdManNFeException" down to "EspdManNFe", which would then stay in the message.
// "EspdManNFeException|Tempo esgotado;" ends as "Tempo esgotado".
QString semMarcasDeErro(QString texto) {
    for (const QString& marca : {QStringLiteral("EspdManNFeException"), QStringLiteral("EXCEPTION"),
                                 QStringLiteral("|"), QStringLiteral(";")})
        texto.remove(marca, Qt::CaseInsensitive);
    return texto.trimmed();
}

}  // namespace

// CPF leaves the switch and shares the final return, which also covers a value outside the
// enumeration.
QString NomeDocumento(TTipoDocumentoConsulta tipo) {
    switch (tipo) {
    case TTipoDocumentoConsulta::tdCNPJ: return QStringLiteral("CNPJ");
    case TTipoDocumentoConsulta::tdIE: return QStringLiteral("IE");
    case TTipoDocumentoConsulta::tdCPF: break;
    }
    return QStringLiteral("CPF");
}

QString GetValueTag(const QString& sTag, const QString& sXML) {
    const QString abre = QLatin1Char('<') + sTag + QLatin1Char('>');
    const qsizetype inicio = sXML.indexOf(abre);
    const qsizetype fim = sXML.indexOf(QStringLiteral("</") + sTag + QLatin1Char('>'));
    // A closing tag that comes before the opening one would give a negative length, so it counts
    // as missing. For "<UF>SP</UF>", inicio is 0, the opening tag has 4 characters and fim is 6,
    // which leaves the 2 characters "SP".
    if (inicio < 0 || fim < 0 || fim < inicio + abre.size())
        return {};
    return sXML.mid(inicio + abre.size(), fim - inicio - abre.size());
}

bool FindString(const QString& sSubString, const QString& sString) { return sString.contains(sSubString); }

namespace {

// An answer of the registry carries its status (cStat); anything else is no registry answer.
bool respostaDoCadastro(const QString& resposta) { return !GetValueTag(QStringLiteral("cStat"), resposta).isEmpty(); }

}  // namespace

// Goes through the text once and does not look again at what it has written, so "&amp;lt;" becomes
// "&lt;" and not "<".
QString decodificaEntidades(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto[i] == QLatin1Char('&')) {
            const qsizetype fim = texto.indexOf(QLatin1Char(';'), i + 1);
            // Skips the empty "&;" and allows at most 11 characters between the marks, enough for
            // "#x10FFFF" and each name in the table. A stray "&" with a distant ";" is therefore
            // plain text.
            if (fim > i + 1 && fim - i <= 12) {
                const QString valor = entidade(texto.mid(i + 1, fim - i - 1));
                if (!valor.isEmpty()) {
                    out += valor;
                    i = fim + 1;
                    continue;
                }
            }
        }
        // Also reached by an "&" that opened no known entity: it is copied, and the scan goes on
        // with the very next character.
        out += texto[i++];
    }
    return out;
}

// F_CEP is declared before db_ and so is built first. It must take the parameter db, because the
// member reference is not bound yet.
TF_SEFAZ::TF_SEFAZ(platform::db::Session& db) : F_CEP(std::make_unique<TF_CEP>(db)), db_(db) {}

// Defined here because the header only forward-declares TF_CEP and HttpClient, and unique_ptr
// needs the complete types to delete them.
TF_SEFAZ::~TF_SEFAZ() = default;

// Calling an empty std::function throws, so a caller that wants no progress texts may leave
// LProgresso unset.
void TF_SEFAZ::progresso(const QString& texto) {
    if (LProgresso)
        LProgresso(texto);
}

// Replacing the whole structure keeps fields of the previous taxpayer from showing up in an answer
// that lacks them.
void TF_SEFAZ::Inicializa(double Empresa) {
    CodigoEmpresa = Empresa;
    XMLCadastro = TXMLCadastro{};
    Resultado = -1;
}

// The fields of one registration element; the status and its reason come from the whole answer.
void TF_SEFAZ::preencheCadastro(const QString& infCad) {
    // A tag missing from the element clears its field, so ConsultaCNPJ can call this for one
    // element after another without mixing them. XML, SituacaoRetorno and MotivoRetorno are not
    // touched.
    TXMLCadastro& c = XMLCadastro;
    c.SituacaoCadastro = GetValueTag(QStringLiteral("cSit"), infCad);
    c.Nome = decodificaEntidades(GetValueTag(QStringLiteral("xNome"), infCad));
    c.Fantasia = decodificaEntidades(GetValueTag(QStringLiteral("xFant"), infCad));
    c.CNPJ = GetValueTag(QStringLiteral("CNPJ"), infCad);
    c.IE = GetValueTag(QStringLiteral("IE"), infCad);
    c.Endereco = decodificaEntidades(GetValueTag(QStringLiteral("xLgr"), infCad));
    const QString complemento = decodificaEntidades(GetValueTag(QStringLiteral("xCpl"), infCad));
    if (!complemento.isEmpty())
        c.Endereco += QStringLiteral(", ") + complemento;
    c.Numero = GetValueTag(QStringLiteral("nro"), infCad);
    c.Bairro = decodificaEntidades(GetValueTag(QStringLiteral("xBairro"), infCad));
    c.Cidade = decodificaEntidades(GetValueTag(QStringLiteral("xMun"), infCad));
    c.UF = GetValueTag(QStringLiteral("UF"), infCad);
    c.CEP = SomenteDigitos(GetValueTag(QStringLiteral("CEP"), infCad));
    c.RegimeApuracao = GetValueTag(QStringLiteral("xRegApur"), infCad);
    c.CNAE = GetValueTag(QStringLiteral("CNAE"), infCad);
    const QString cMun = GetValueTag(QStringLiteral("cMun"), infCad);
    // Some answers bring no city name or just "-"; the name is then looked up by municipality
    // code. The state is part of that key, so c.UF must be filled before this point.
    if ((c.Cidade.isEmpty() || c.Cidade == u"-") && !cMun.isEmpty()) {
        platform::db::Params p;
        p.set(QStringLiteral("CODIGO_MUNICIPIO_IBGE"), cMun);
        p.set(QStringLiteral("UF"), c.UF);
        c.Cidade = db_.scalar(QString::fromUtf8(kCidade), p).toString();
    }
}

// The cached answer for this CNPJ and state of the last day that has a status; empty when none.
QString TF_SEFAZ::respostaGuardada(const QString& documento, const QString& uf) {
    platform::db::Params chave;
    chave.set(QStringLiteral("CNPJ"), documento);
    chave.set(QStringLiteral("UF"), uf);
    // A stored text without cStat is passed over as if it were not there, and the server is asked
    // again.
    for (const QVariantList& linha : db_.run(QString::fromUtf8(kCache), chave).rows) {
        const QString xml = linha.value(0).toString();
        if (respostaDoCadastro(xml))
            return xml;
    }
    return {};
}

// Reads the settings first, so a company without them is refused even when an answer is cached.
// Then come the cache, the server and the check of the text. HTTP errors end here as a reason;
// other errors go up to ConsultaCNPJ.
bool TF_SEFAZ::consultarCadastroManager(const QString& documento, const QString& uf) {
    // No registry answer: status and situation empty, the reason in MotivoRetorno.
    const auto semResposta = [this](const QString& motivo) {
        XMLCadastro.SituacaoRetorno.clear();
        XMLCadastro.SituacaoCadastro.clear();
        XMLCadastro.MotivoRetorno = motivo;
        return false;
    };
    const platform::db::ResultSet parametros = db_.run(QString::fromUtf8(kParametros));
    if (parametros.rows.isEmpty())
        return semResposta(QStringLiteral("Parametros NFE não configurado para a empresa"));
    // The values are taken by position, in the order of the SELECT in kParametros; the two must
    // change together.
    const QVariantList& p = parametros.rows.first();
    const QString cgcEmpresa = p.value(0).toString();
    const QString host = p.value(1).toString().trimmed();
    const QString porta = p.value(2).toString();
    const QString grupo = p.value(3).toString();

    QString resposta = respostaGuardada(documento, uf);
    if (resposta.isEmpty()) {
        const QString base = host.startsWith(u"http") ? host + QLatin1Char(':') + porta
                                                      : QStringLiteral("http://") + host + QLatin1Char(':') + porta;
        platform::net::HttpRequest pedido;
        // "cnpj" is the company that asks and "CNPJConsCad" the taxpayer asked about.
        pedido.url = platform::net::withQuery(QUrl(base + QString::fromUtf16(kCaminho)),
                                              {{QStringLiteral("grupo"), grupo},
                                               {QStringLiteral("cnpj"), cgcEmpresa},
                                               {QStringLiteral("CNPJConsCad"), documento},
                                               {QStringLiteral("UF"), uf}});
        pedido.headers = {{QByteArrayLiteral("encode"), QByteArrayLiteral("true")},
                          {QByteArrayLiteral("cnpj"), cgcEmpresa.toUtf8()},
                          {QByteArrayLiteral("grupo"), grupo.toUtf8()},
                          {QByteArrayLiteral("Accept"), QString::fromUtf16(kAccept).toUtf8()}};
        pedido.basic = platform::net::BasicCredentials{p.value(4).toString(), p.value(5).toString()};
        platform::net::HttpResponse r;
        try {
            // Created at the first query the cache can't answer and kept for the later ones.
            if (!http_)
                http_ = std::make_unique<platform::net::HttpClient>();
            r = http_->send(pedido, {tempoLimiteMs, tempoLimiteMs});
        } catch (const platform::net::HttpError& e) {
            return semResposta(e.message());
        }
        if (r.status < 200 || r.status > 299)
            return semResposta(QStringLiteral("O servidor eDoc respondeu com o status HTTP %1 (%2).")
                                   .arg(r.status)
                                   .arg(platform::net::displayAddress(pedido.url)));
        resposta = QString::fromUtf8(r.body);
        // Only an answer with a status is stored, so an error text is not served from the cache
        // for a day and the next query goes to the server again.
        if (resposta.size() <= kMaximoCache && respostaDoCadastro(resposta)) {
            platform::db::Params c;
            c.set(QStringLiteral("CNPJ"), documento);
            c.set(QStringLiteral("UF"), uf);
            c.set(QStringLiteral("XML"), resposta);
            db_.execute(QString::fromUtf8(kGravaCache), c);
        }
    }

    // Tested before the missing status, so that the server's own message reaches the user instead
    // of the general text below.
    if (FindString(QStringLiteral("EXCEPTION"), resposta) || FindString(QStringLiteral("EspdManNFeException"), resposta))
        return semResposta(semMarcasDeErro(resposta));
    // Only a registry answer is kept: anything without its status is a failed consultation.
    if (!respostaDoCadastro(resposta))
        return semResposta(QStringLiteral("O servidor eDoc não trouxe a situação da consulta (cStat)."));
    XMLCadastro.XML = resposta;
    // Takes the first element only. When there are several, ConsultaCNPJ goes through them again
    // from XMLCadastro.XML, which is why the whole answer is kept.
    preencheCadastro(GetValueTag(QStringLiteral("infCad"), resposta));
    XMLCadastro.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), resposta);
    XMLCadastro.MotivoRetorno = GetValueTag(QStringLiteral("xMotivo"), resposta);
    return true;
}

QString TF_SEFAZ::inscricaoEstadualCliente(const QString& documento) {
    platform::db::Params p;
    p.set(QStringLiteral("DOCUMENTO"), SomenteDigitos(documento));
    return db_.scalar(QString::fromUtf8(kInscricaoCliente), p).toString();
}

// Gives the code for one taxpayer and leaves the details in XMLCadastro. It does not set Resultado
// beyond the reset in Inicializa; the code is only returned.
int TF_SEFAZ::ConsultaCNPJ(double Empresa, const QString& CNPJ, const QString& UF) {
    progresso(QStringLiteral("Incializando variáveis de ambiente"));
    Inicializa(Empresa);
    progresso(QStringLiteral("Manager eDoc Consultando Sefaz"));
    bool respondeu = false;
    try {
        // A platform::Error becomes kNaoConsultado with its message as the reason, so the caller
        // can treat it like a server that gave no answer.
        respondeu = consultarCadastroManager(CNPJ, UF);
    } catch (const platform::Error& e) {
        progresso(QStringLiteral("Conexão com eDoc falhou"));
        XMLCadastro.SituacaoRetorno.clear();
        XMLCadastro.MotivoRetorno = e.message();
        return kNaoConsultado;
    }
    progresso(QStringLiteral("Analisando retorno"));
    progresso(QStringLiteral("Retorno: ") + XMLCadastro.SituacaoRetorno + QStringLiteral(" - ") +
              XMLCadastro.MotivoRetorno);
    const QString& status = XMLCadastro.SituacaoRetorno;
    if (!respondeu || status.isEmpty())
        return kNaoConsultado;
    // With 111 the element already filled decides: cSit "1" gives kHabilitado, and another value
    // or none gives kNaoHabilitado.
    if (status == u"111") {
        XMLCadastro.CEP = cepComHifen(XMLCadastro.CEP);
        return XMLCadastro.SituacaoCadastro == u"1" ? kHabilitado : kNaoHabilitado;
    }
    if (status == u"112") {
        const QStringList elementos = elementosInfCad(XMLCadastro.XML);
        // Status 112 without a complete element leaves nothing to judge, so it counts as not
        // consulted.
        if (elementos.isEmpty())
            return kNaoConsultado;
        const QString inscricao = inscricaoEstadualCliente(CNPJ);
        for (const QString& elemento : elementos) {
            preencheCadastro(elemento);
            XMLCadastro.CEP = cepComHifen(XMLCadastro.CEP);
            const bool habilitado = XMLCadastro.SituacaoCadastro == u"1";
            // Stops at the first element that is enabled or carries the client's own registration.
            // With elements 10 (cSit 0) and 20 (cSit 1), a client registered as 10 gets
            // kNaoHabilitado from the first; a client registered as 30 moves on to the second and
            // gets kHabilitado. XMLCadastro keeps the element that decided. An empty registration
            // must not match, or an element without IE would end the search.
            if (habilitado || (!inscricao.isEmpty() && XMLCadastro.IE == inscricao))
                return habilitado ? kHabilitado : kNaoHabilitado;
        }
        // No element was enabled or matched; XMLCadastro then holds the last one.
        return kNaoHabilitado;
    }
    return kOutraSituacao;
}

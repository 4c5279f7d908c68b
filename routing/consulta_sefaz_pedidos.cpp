/*
 * Walks the order list once, asks Sefaz about the client of each marked order that needs the
 * check, and stores the outcome in the database and in the result list. consultarDadosSefaz drives
 * the loop and catches errors per order; consultaPedido handles one order and turns the numeric
 * answer into a Desfecho, which feeds both the writes and the listed row. Row numbers index the
 * query and the marks alike, so both must describe the same list in the same order. The public
 * result fields are reset when a batch starts and are meant to be read after it.
 */
#include "consulta_sefaz_pedidos.h"

#include "U_SEFAZ.h"
#include "transacao_propria.h"

#include "core/clock.h"
#include "db/session.h"

namespace {

constexpr auto kOcorrencia = R"(
    INSERT /*PRG #9001*/ INTO TARVO_FIN.OCORRENCIA_CLIENTE
           (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO,
            DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)
    VALUES (TARVO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, 'Z', 0, :HISTORICO,
            SYSDATE, USER, :NOME_ARQUIVO, :ARQUIVO))";

constexpr auto kBloqueio = R"(
    INSERT /*PRG #9001*/ INTO TARVO_FIN.HISTORICO_BLOQUEIO_CLIENTE
           (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)
    VALUES (TARVO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, 'NEGATIVADO - INATIVO NA SEFAZ', 'B',
            :CODIGO_CLIENTE, USER, 7))";

constexpr auto kSituacao = R"(
    UPDATE TARVO_VEN.PEDIDO
       SET SITUACAO_SINTEGRA = :SITUACAO_SINTEGRA
     WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

constexpr char16_t kConsultaAutomatica[] = u"Consulta Automática Sefaz";
constexpr char16_t kSemConexao[] =
    u"Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.";

// What each classification writes and lists.
struct Desfecho {
    const char16_t* historico;
    const char16_t* sintegra;
    const char16_t* situacao;
    const char16_t* cor;
    const char16_t* bloqueado;
};

// The braces fill Desfecho by position, so the values must keep its member order. Only
// kNaoHabilitado yields B and SIM; a code without a case ends as N, NAO CONSULTADO, with the
// connection text as its history. The members point to string literals, so a returned copy stays
// valid.
Desfecho desfecho(int resultado) {
    switch (resultado) {
    case TF_SEFAZ::kHabilitado: return {kConsultaAutomatica, u"H", u"HABILITADO", u"Green", u"NÃO"};
    case TF_SEFAZ::kNaoHabilitado: return {kConsultaAutomatica, u"B", u"BLOQUEADO", u"Red", u"SIM"};
    case 2: return {kConsultaAutomatica, u"H", u"UF sem Webservice", u"Green", u"NÃO"};
    case TF_SEFAZ::kOutraSituacao: return {kConsultaAutomatica, u"H", u"ISENTO", u"Green", u"NÃO"};
    default: break;
    }
    return {kSemConexao, u"N", u"NAO CONSULTADO", u"clBlack", u"NÃO"};
}

QVariant valor(const platform::db::Query& q, int linha, const char16_t* campo) {
    return q.value(linha, q.FieldIndex(QString::fromUtf16(campo)));
}

QString texto(const char16_t* t) { return QString::fromUtf16(t); }

}  // namespace

QList<platform::ui::MemoryField> camposMemPedidos() {
    using platform::db::FieldType;
    return {{QStringLiteral("PEDIDO"), FieldType::Integer},
            {QStringLiteral("CLIENTE"), FieldType::String, 200},
            {QStringLiteral("SITUACAO"), FieldType::String, 100},
            {QStringLiteral("BLOQUEADO"), FieldType::String, 3},
            {QStringLiteral("COR"), FieldType::String, 15}};
}

ConsultaSefazPedidos::ConsultaSefazPedidos(platform::db::Session& db, TF_SEFAZ& sefaz,
                                           platform::ui::MemoryTable& memPedidos)
    : db_(db), sefaz_(sefaz), memPedidos_(memPedidos) {}

// Stops at the first marked row with a positive CONSULTA_SEFAZ. The batch loop tests the same two
// conditions, so change both together or this answer will no longer match what the batch does. A
// query that is not open gives false.
bool ConsultaSefazPedidos::precisaConsulta(const platform::db::Query& pedidos, const MarcasPedidos& marcas) {
    if (!pedidos.Active())
        return false;
    for (int linha = 0; linha < pedidos.RecordCount(); ++linha)
        if (marcas.marcado(linha) && valor(pedidos, linha, u"CONSULTA_SEFAZ").toDouble() > 0)
            return true;
    return false;
}

// Must run after ConsultaCNPJ for the same client, because the answer's XML is not a parameter but
// is read from sefaz_. With an empty XML both the file name and the content are bound as null;
// otherwise the name is the CNPJ, then day, month and four-digit year, then .xml.
void ConsultaSefazPedidos::gravaOcorrencia(const QVariant& codigoCliente, const QString& historico,
                                           const QString& cnpj) {
    const QString& xml = sefaz_.XMLCadastro.XML;
    platform::db::Params p;
    p.set(QStringLiteral("CODIGO_CLIENTE"), codigoCliente);
    p.set(QStringLiteral("HISTORICO"), historico);
    p.set(QStringLiteral("NOME_ARQUIVO"),
          xml.isEmpty() ? QVariant() : QVariant(cnpj + platform::Clock::now().toString(u"ddMMyyyy") +
                                                QStringLiteral(".xml")));
    p.set(QStringLiteral("ARQUIVO"), xml.isEmpty() ? QVariant() : QVariant(xml));
    db_.execute(QString::fromUtf8(kOcorrencia), p);
}

void ConsultaSefazPedidos::gravaBloqueio(const QVariant& codigoCliente) {
    platform::db::Params p;
    p.set(QStringLiteral("CODIGO_CLIENTE"), codigoCliente);
    db_.execute(QString::fromUtf8(kBloqueio), p);
}

void ConsultaSefazPedidos::gravaSituacao(const QVariant& pedido, const QString& situacao) {
    platform::db::Params p;
    p.set(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido);
    p.set(QStringLiteral("SITUACAO_SINTEGRA"), situacao);
    db_.execute(QString::fromUtf8(kSituacao), p);
}

void ConsultaSefazPedidos::consultaPedido(const platform::db::Query& pedidos, int linha, MarcasPedidos& marcas,
                                          const QString& cliente) {
    const QVariant pedido = valor(pedidos, linha, u"SEQUENCIAL_PEDIDO");
    const auto lista = [&](const char16_t* situacao, const char16_t* cor, const char16_t* sim) {
        memPedidos_.Append({{QStringLiteral("PEDIDO"), pedido},
                            {QStringLiteral("CLIENTE"), cliente},
                            {QStringLiteral("SITUACAO"), texto(situacao)},
                            {QStringLiteral("BLOQUEADO"), texto(sim)},
                            {QStringLiteral("COR"), texto(cor)}});
    };
    // A client whose TIPO_PESSOA is not J is taken as enabled without asking Sefaz, so the order
    // gets H and no occurrence is written.
    if (valor(pedidos, linha, u"TIPO_PESSOA").toString() != u"J") {
        gravaSituacao(pedido, QStringLiteral("H"));
        lista(u"HABILITADO", u"Green", u"NÃO");
        return;
    }
    const QString cnpj = valor(pedidos, linha, u"CGC").toString();
    const QVariant codigoCliente = valor(pedidos, linha, u"CODIGO_CLIENTE");
    // Sefaz is asked before the transaction opens, so waiting for its answer holds no locks of
    // these writes, and an exception here leaves nothing written for the order.
    const int resultado = sefaz_.ConsultaCNPJ(valor(pedidos, linha, u"CODIGO_EMPRESA").toDouble(), cnpj,
                                              valor(pedidos, linha, u"UF").toString());
    const Desfecho d = desfecho(resultado);
    // The order's records in one commit.
    emTransacaoPropria(db_, [&] {
        gravaOcorrencia(codigoCliente, texto(d.historico), cnpj);
        if (resultado == TF_SEFAZ::kNaoHabilitado)
            gravaBloqueio(codigoCliente);
        gravaSituacao(pedido, texto(d.sintegra));
    });
    // Listed only after the writes succeed. If they throw, no row exists yet and the catch in the
    // batch adds the order's single row.
    lista(d.situacao, d.cor, d.bloqueado);
    // QStringView makes this compare the text; two plain char16_t pointers would compare
    // addresses.
    if (d.sintegra == QStringView(u"N"))
        qtdeNaoConsultado += 1;
    bloqueado = resultado == TF_SEFAZ::kNaoHabilitado;
    if (bloqueado)
        marcas.desmarca(linha);
}

void ConsultaSefazPedidos::consultarDadosSefaz(const platform::db::Query& pedidos, MarcasPedidos& marcas,
                                               Progresso& progresso) {
    bloqueado = false;
    qtdeNaoConsultado = 0;
    const int total = pedidos.Active() ? pedidos.RecordCount() : 0;
    progresso.inicia(total, QStringLiteral("Consultando Pedido..."));
    for (int linha = 0; linha < total; ++linha) {
        if (valor(pedidos, linha, u"CONSULTA_SEFAZ").toDouble() <= 0 || !marcas.marcado(linha)) {
            // Skipped rows advance the progress too, because the total counts every row: 10 rows
            // with 3 to check still make 10 steps.
            progresso.avanca();
            continue;
        }
        const QVariant pedido = valor(pedidos, linha, u"SEQUENCIAL_PEDIDO");
        progresso.avanca(QStringLiteral("Consultando o Pedido... ") + pedido.toString());
        // The code is right-aligned to 8 characters so that the list lines up: 1234 becomes four
        // spaces, 1234, a hyphen and the REPRESENTANTE text. Longer codes are not cut.
        const QString cliente =
            QString::asprintf("%8lld", valor(pedidos, linha, u"CODIGO_CLIENTE").toLongLong()) + QLatin1Char('-') +
            valor(pedidos, linha, u"REPRESENTANTE").toString();
        // A failure ends only the current order: it is listed as an error and the loop goes on
        // with the next row.
        try {
            consultaPedido(pedidos, linha, marcas, cliente);
        } catch (const std::exception&) {
            memPedidos_.Append({{QStringLiteral("PEDIDO"), pedido},
                                {QStringLiteral("CLIENTE"), cliente},
                                {QStringLiteral("SITUACAO"), QStringLiteral("***ERRO NA CONSULTA A SEFAZ***")},
                                {QStringLiteral("BLOQUEADO"), QStringLiteral("NÃO")},
                                {QStringLiteral("COR"), QStringLiteral("Red")}});
        }
    }
    progresso.termina();
}

/*
 * Runs the Send, Cancel and Resolve buttons of the invoiced-trip panel against a scripted Ravex
 * peer and a demo database, then checks the requests made, the bodies sent, the log lines shown
 * and the ids stored. Each test scripts the peer's answers first, presses a button, and then reads
 * back what that press left in the peer, the monitor and the tables. The database lives for the
 * whole test, so ids stored by one press decide what the next one sends. The peer and the monitor
 * are replaced along the way, so the request and log checks cover the latest run alone. One test
 * skips the panel and opens the trip datasets directly.
 */
#include "painel_viagem.h"
#include "viagem_faturada_ravex.h"

#include "library_frame.h"

#include "peer_ravex.h"

#include "core/clock.h"
#include "support/host_fixture.h"
#include "support/viagem_faturada.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace monitoring;
using testsupport::resposta;

namespace {

// Gives a default Json when the script file cannot be opened, so a wrong TEST_PEERS_DIR shows up
// later, in the code that uses the routes, and not here.
Json roteiroViagem() {
    QFile f(QStringLiteral(TEST_PEERS_DIR "/ravex/invoiced-trip.json"));
    return f.open(QIODevice::ReadOnly) ? Json::parse(f.readAll().toStdString()) : Json();
}

// invoiced-trip.json with the answers of the route (method, path) replaced, or the route added.
QByteArray comRespostas(const QList<std::tuple<const char*, const char*, Json>>& trocas) {
    Json script = roteiroViagem();
    for (const auto& [metodo, path, respostas] : trocas) {
        bool achou = false;
        // The path is compared as plain text, so a route written with "*" is replaced only by an
        // entry spelled with the same "*". The loop does not stop at the first hit: a route listed
        // twice gets the new answers in both places.
        for (auto& rota : script["routes"])
            if (rota["method"] == metodo && rota["path"] == path) {
                rota["answers"] = respostas;
                achou = true;
            }
        // A new route goes to the front, ahead of the wildcard routes already in the script that
        // might cover the same address.
        if (!achou)
            script["routes"].insert(script["routes"].begin(), Json{{"method", metodo}, {"path", path}, {"answers", respostas}});
    }
    return QByteArray::fromStdString(script.dump());
}

// The panel is built on a reference to the monitor, so the member order matters: members are
// destroyed in reverse, panel first, then monitor, then session.
struct ViagemFaturada : ::testing::Test, testsupport::PeerRavex {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    std::unique_ptr<MonitoramentoViagens> m;
    std::unique_ptr<PainelViagem> painel;

    // The library is initialised and its tables synchronised before the trip rows go in, and the
    // peer comes last because it is set up through the same session.
    void SetUp() override {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        // The clock stands still at 10:00 on 5 March 2024, the moment the expected
        // estimativaInicio carries; estimativaFim is exactly one day later. Moving this date means
        // changing the expected trip body too.
        platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)));
        for (const char* sql : testsupport::kViagemFaturada)
            db->execute(QString::fromUtf8(sql));
        usaPeer(QByteArray::fromStdString(roteiroViagem().dump()));
    }
    // The panel goes before the monitor it refers to. The fixed clock is released here so that it
    // does not leak into the tests that follow in the same process.
    void TearDown() override {
        painel.reset();
        m.reset();
        platform::Clock::release();
        LibExitBiblioteca();
    }

    // Hides the base version to fill in the session. After a change of peer, requisicoes() starts
    // again from nothing, which is why tests that press twice can compare the second run's calls
    // as a complete list.
    void usaPeer(const QByteArray& script) { PeerRavex::usaPeer(*db, script); }

    // One press of a panel button on trip 700 of company 1, as the form makes it.
    void pressiona(const char* acao, QString (PainelViagem::*dispatcher)(const QString&, double), double empresa = 1) {
        // Every press gets a new monitor, so linhas() and vErro speak for that press alone. What
        // carries over between presses is in the database.
        m = std::make_unique<MonitoramentoViagens>();
        m->setTempoLimite({5000, 5000});
        m->vCodigoEmpresa = empresa;
        m->vSequencialRomaneio = 700;
        m->vForm = QStringLiteral("Faturamento");
        m->abrirParametros();
        painel = std::make_unique<PainelViagem>(*m);
        // The dispatcher runs inside executarEntrada, and the layout and API id are read from the
        // monitor at the moment the lambda is called, not when it is built.
        m->executarEntrada(QString::fromUtf8(acao),
                           [&] { ((*painel).*dispatcher)(m->Q_Parametros().layout_integracao, m->vIdApi); });
    }
    void envia() { pressiona("Envia", &PainelViagem::OperacaoEnvia); }
    void cancela() { pressiona("Cancela", &PainelViagem::OperacaoCancela); }

    // "METHOD path" of every request but the token's.
    QStringList chamadas() const {
        // The token request is dropped so that the tests can list the trip traffic exactly. A test
        // that cares about the token has to look at requisicoes() itself.
        QStringList out;
        for (const auto& r : requisicoes())
            if (r.caminho != QLatin1String("/ravex/api/token"))
                out << r.metodo + QLatin1Char(' ') + r.caminho;
        return out;
    }
    // Returns the body of the vez-th matching request, counted from 0. The && chain reaches vez--
    // only when method and path both match, so other requests do not use up the count: with vez =
    // 1 the first match lowers it to 0 and the second one is returned.
    QString corpo(const QString& metodo, const QString& caminho, int vez = 0) const {
        for (const auto& r : requisicoes())
            if (r.metodo == metodo && r.caminho == caminho && vez-- == 0)
                return r.corpo;
        // A visible marker, so that a request never made is not mistaken for one sent with an
        // empty body.
        return QStringLiteral("<none>");
    }
    // Reads the current monitor, so a button must have been pressed before; until then m is null.
    QList<LinhaLog> linhas() const { return m->log().linhas(); }
    // The Ravex ids of the trip, its orders, invoices and items, "-" for none.
    QString ids() {
        // Positions are fixed: trip, orders 1001 and 1002, invoices 8123 and 8124, then the items
        // by id. NVL keeps a place for each missing id, so "V1 - E2 - - - - -" reads as trip sent,
        // order 1001 without a delivery, order 1002 with E2, and no invoice or item sent. Extra
        // orders or items on the trip lengthen the list.
        QStringList out;
        for (const char* sql : {
                 "SELECT NVL(ID_VIAGEM_MONITORAMENTO, '-') FROM TARVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 700",
                 "SELECT NVL(ID_ENTREGA_MONITORAMENTO, '-') FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 700 ORDER BY SEQUENCIAL_PEDIDO",
                 "SELECT NVL(ID_INTEGRACAO_MONITORAMENTO, '-') FROM TARVO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL IN (8123, 8124) ORDER BY ID_NOTA_FISCAL",
                 "SELECT NVL(ID_INTEGRACAO_MONITORAMENTO, '-') FROM TARVO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL IN (8123, 8124) ORDER BY ID_ITEM_NOTA"})
            for (const auto& r : db->run(QString::fromUtf8(sql)).rows)
                out << r[0].toString();
        return out.join(QLatin1Char(' '));
    }
    QStringList registros() {
        // One "resource|identifier|key|start of JSON" text per log row, in the order written,
        // without the Authenticate rows. Cutting the JSON at 20 characters leaves enough to tell
        // the bodies apart: the trip's ends as {"identificador":"70. A null key comes out as empty
        // text, hence the "||" in the trip rows.
        QStringList out;
        for (const auto& r : db->run(QStringLiteral(
                 "SELECT R.NOME_RECURSO, L.IDENTIFICADOR, L.CHAVE, L.JSON_ENVIO FROM TARVO_MAT.INTEGRACAO_LOG L "
                 "JOIN TARVO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO "
                 "WHERE R.NOME_RECURSO <> 'Authenticate' ORDER BY L.ID_INTEGRACAO_LOG")).rows)
            out << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString() +
                       QLatin1Char('|') + r[3].toString().left(20);
        return out;
    }
};

const QString kBase = QStringLiteral("/ravex/api/viagens");
// The expected texts hold accented letters such as those of "CUIABÁ", so they must be read as
// UTF-8 and not as Latin-1.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

TEST_F(ViagemFaturada, EnviaSendsTripDeliveriesInvoicesAndItems) {
    envia();
    // The delivery ids run against the sending order: order 1002 goes first and receives E2, order
    // 1001 second and receives E1. The invoices follow in their own order, 8123 before 8124, so E1
    // is used before E2 once the deliveries are done.
    EXPECT_EQ(chamadas(), (QStringList{
        s("GET /ravex/api/viagens/identificador/700"), s("POST /ravex/api/viagens"),
        s("GET /ravex/api/viagens/V1/entregas/82"), s("POST /ravex/api/viagens/V1/entregas"),
        s("GET /ravex/api/viagens/V1/entregas/81"), s("POST /ravex/api/viagens/V1/entregas"),
        s("POST /ravex/api/viagens/V1/entregas/E1/notas"), s("POST /ravex/api/viagens/V1/entregas/E1/notas/N1/itens"),
        s("POST /ravex/api/viagens/V1/entregas/E2/notas"), s("POST /ravex/api/viagens/V1/entregas/E2/notas/N2/itens")}));
    // The trip totals are those of its two invoices: gross 4.5 + 12.25 = 16.75, net 4.25 + 12 =
    // 16.25, value 100.5 + 200 = 300.5, boxes 3 + 1 = 4. Changing an invoice in the test data
    // therefore changes this body as well.
    EXPECT_EQ(corpo(s("POST"), kBase), s(
        R"({"identificador":"700","estimativaInicio":"2024-03-05T10:00:00.000Z","estimativaFim":"2024-03-06T10:00:00.000Z",)"
        R"("temperaturaMinima":"0","temperaturaMaxima":"0","produto":"","observacoes":"","tipo":"DIS","pesoBrutoTotal":"16.75",)"
        R"("pesoLiquidoTotal":"16.25","valor":"300.5","numeroOrdemCarregamento":"","kmEstimado":"120","quantidadeCaixas":"4",)"
        R"("possuiOrdemEspecial":false,"divisaoEmpresarial":"0","computarIndicador":true,"origemId":"0","destinoId":"0",)"
        R"("tabelaFreteId":"0","motoristaId":"0","embarcadorId":"555","unidadeId":"900","cooperativaId":"77",)"
        R"("transportadoraId":"77","veiculoId":"V7","viagemPlanejadaId":"0","projetoId":"0"})"));
    // Loading order descending: 1002 first, at its delivery place; 1001 at its client's address.
    EXPECT_EQ(corpo(s("POST"), kBase + s("/V1/entregas")), s(
        R"({"sequencia":"1","quantidadeEstimadaNotasFiscais":"1","latitude":"-11.8","longitude":"-55.5",)"
        R"("dataEstimadaInicioEntrega":null,"dataEstimadaFimEntrega":null,"pesoBruto":"12.25","pesoLiquido":"12","cubagem":0,)"
        R"("tipoCliente":"AÇOUGUE","cidade":"SINOP/MT","bairro":"DISTRITO","pontoReferenciaId":"82","agendamentoDataHora":null})"));
    // Both deliveries are posted to the same address, so the last argument picks the second
    // request. Its sequencia is 2 because numbering follows the sending order, not the order
    // number.
    EXPECT_EQ(corpo(s("POST"), kBase + s("/V1/entregas"), 1), s(
        R"({"sequencia":"2","quantidadeEstimadaNotasFiscais":"1","latitude":"-15.6","longitude":"-56.1",)"
        R"("dataEstimadaInicioEntrega":null,"dataEstimadaFimEntrega":null,"pesoBruto":"4.5","pesoLiquido":"4.25","cubagem":0,)"
        R"("tipoCliente":"SUPERMERCADO","cidade":"CUIABÁ/MT","bairro":"CENTRO","pontoReferenciaId":"81","agendamentoDataHora":null})"));
    // Each invoice hangs on its own order's delivery; only the one with a freight document names it.
    EXPECT_EQ(corpo(s("POST"), kBase + s("/V1/entregas/E1/notas")), s(
        R"({"sequencia":"1","numero":"123","serie":"1","tipoOperacao":"E","estimativaInicio":null,"estimativaFim":null,)"
        R"("pesoBruto":"4.5","pesoLiquido":"4.25","cubagem":0,"valor":"100.5","quantidadeCaixas":"3","observacoes":null,)"
        R"("numeroOrdem":null,"ordemEspecial":false,"remetenteId":"555","quantidadeEstimadaItens":"3","gerenteId":0,)"
        R"("supervisorId":0,"vendedorId":0,"numeroPedido":"E1"})"));
    // The three Cte fields sit between ordemEspecial and remetenteId, and the comparison is on raw
    // text, so their place counts as much as their values. For invoice 123 they are absent
    // altogether, not null.
    EXPECT_EQ(corpo(s("POST"), kBase + s("/V1/entregas/E2/notas")), s(
        R"({"sequencia":"1","numero":"124","serie":"1","tipoOperacao":"E","estimativaInicio":null,"estimativaFim":null,)"
        R"("pesoBruto":"12.25","pesoLiquido":"12","cubagem":0,"valor":"200","quantidadeCaixas":"1","observacoes":null,)"
        R"("numeroOrdem":null,"ordemEspecial":false,"numeroCte":"4321","dataEmissaoCte":"2024-03-04T15:30:00.000Z",)"
        R"("valorCte":"350.5","remetenteId":"555","quantidadeEstimadaItens":"1","gerenteId":0,"supervisorId":0,)"
        R"("vendedorId":0,"numeroPedido":"E2"})"));
    // Units: 3 boxes of 1.5 kg each; kilograms as they are.
    EXPECT_EQ(corpo(s("POST"), kBase + s("/V1/entregas/E1/notas/N1/itens")), s(
        R"({"sequencia":"1","referenciaItem":"9901","descricaoItem":"COSTELA CX","unidade":"CX","valorUnitario":"33.5",)"
        R"("quantidade":"3","pesoBruto":"4.5","pesoLiquido":"4.5","prioridade":"1","validoAte":null,"dataFabricacao":null,)"
        R"("produtoId":"P1"})"));
    // quantidade is 1 while the weight is 12.25, so for a product in kilograms the weight does not
    // come from multiplying by the quantity as it does for boxes (3 x 1.5 = 4.5).
    EXPECT_EQ(corpo(s("POST"), kBase + s("/V1/entregas/E2/notas/N2/itens")), s(
        R"({"sequencia":"1","referenciaItem":"9902","descricaoItem":"PICANHA KG","unidade":"KG","valorUnitario":"16.3",)"
        R"("quantidade":"1","pesoBruto":"12.25","pesoLiquido":"12.25","prioridade":"1","validoAte":null,"dataFabricacao":null,)"
        R"("produtoId":"P2"})"));

    EXPECT_EQ(ids(), s("V1 E1 E2 N1 N2 I1 I2"));
    // The whole log is compared, texts and colours, in order. "Enviando Notas Fiscais" appears
    // once ahead of all invoices, while the items heading comes back for each invoice, and the
    // item lines name the item row's id (9123), not the product code (9901).
    const QList<LinhaLog> esperadas{
        {s("Localizando Viagem Faturada"), Cor::Preto},
        {s("Viagem Faturada não encontrada"), Cor::Destaque},
        {s("Enviando Viagem Faturada"), Cor::Preto},
        {s("Viagem Faturada enviada com sucesso"), Cor::Verde},
        {s("Localizando Entrega: 1002"), Cor::Preto},
        {s("Entrega não encontrada"), Cor::Destaque},
        {s("Enviando Entrega"), Cor::Preto},
        {s("Entrega do pedido: 1002"), Cor::Preto},
        {s("Entrega enviada com sucesso"), Cor::Verde},
        {s("Localizando Entrega: 1001"), Cor::Preto},
        {s("Entrega não encontrada"), Cor::Destaque},
        {s("Enviando Entrega"), Cor::Preto},
        {s("Entrega do pedido: 1001"), Cor::Preto},
        {s("Entrega enviada com sucesso"), Cor::Verde},
        {s("Enviando Notas Fiscais"), Cor::Preto},
        {s("Nota Fiscal Documento: 123 Série: 1"), Cor::Preto},
        {s("Nota Fiscal enviada com sucesso"), Cor::Verde},
        {s("Enviando Itens da Nota Fiscal"), Cor::Preto},
        {s("Item Nota Fiscal: 9123"), Cor::Preto},
        {s("Itens da Nota Fiscal enviado com sucesso..."), Cor::Verde},
        {s("Nota Fiscal Documento: 124 Série: 1"), Cor::Preto},
        {s("Nota Fiscal enviada com sucesso"), Cor::Verde},
        {s("Enviando Itens da Nota Fiscal"), Cor::Preto},
        {s("Item Nota Fiscal: 9124"), Cor::Preto},
        {s("Itens da Nota Fiscal enviado com sucesso..."), Cor::Verde},
        {s("Notas Fiscal Concluída"), Cor::Verde},
    };
    EXPECT_EQ(linhas(), esperadas);
    // Seven rows for seven POSTs: one trip, two deliveries, two invoices and two items. The
    // searches that found nothing leave no row here. The key is the order number for a delivery
    // and the row id for an invoice or an item.
    EXPECT_EQ(registros(), (QStringList{
        s("enviarViagemFaturada|Confirmação de Envio de Viagem Faturada Concluído INCLUSÃO||{\"identificador\":\"70"),
        s("enviarEntregas|Confirmação de Envio de Entrega Concluído INCLUSÃO|1002|{\"sequencia\":\"1\",\"qu"),
        s("enviarEntregas|Confirmação de Envio de Entrega Concluído INCLUSÃO|1001|{\"sequencia\":\"2\",\"qu"),
        s("enviarNotasFiscais|Confirmação de Envio de Nota Fiscal Concluído INCLUSÃO|8123|{\"sequencia\":\"1\",\"nu"),
        s("enviarItensNotasFiscais|Envio Itens da Nota Fiscal Concluído INCLUSÃO|9123|{\"sequencia\":\"1\",\"re"),
        s("enviarNotasFiscais|Confirmação de Envio de Nota Fiscal Concluído INCLUSÃO|8124|{\"sequencia\":\"1\",\"nu"),
        s("enviarItensNotasFiscais|Envio Itens da Nota Fiscal Concluído INCLUSÃO|9124|{\"sequencia\":\"1\",\"re"),
    }));

    // Sent again with a new item on invoice 123: only that item goes.
    db->execute(s("INSERT INTO TARVO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, CODIGO_PRODUTO, UNIDADE_MEDIDA, QUANTIDADE, "
                  "QUANTIDADE_VOLUMES) VALUES (9125, 8123, 9902, 'KG', 2, 1)"));
    // The single delivery answer serves both searches. It returns "E", which is neither stored id,
    // so the final check on ids() also proves that a search that finds the delivery does not
    // overwrite E1 and E2.
    usaPeer(comRespostas({{"GET", "/ravex/api/viagens/identificador/*", Json::array({resposta(200, R"({"success":true,"data":"V1"})")})},
                          {"GET", "/ravex/api/viagens/V1/entregas/*", Json::array({resposta(200, R"({"success":true,"data":"E"})")})},
                          {"POST", "/ravex/api/viagens/V1/entregas/E1/notas/N1/itens",
                           Json::array({resposta(200, R"({"success":true,"data":"I3"})")})}}));
    envia();
    // The trip and both deliveries are looked up again although their ids are already stored; the
    // stored ids only hold back the POSTs.
    EXPECT_EQ(chamadas(), (QStringList{s("GET /ravex/api/viagens/identificador/700"), s("GET /ravex/api/viagens/V1/entregas/82"),
                                       s("GET /ravex/api/viagens/V1/entregas/81"),
                                       s("POST /ravex/api/viagens/V1/entregas/E1/notas/N1/itens")}));
    // An invoice already sent is not skipped as a whole: its items are still walked one by one,
    // and that is how the new item 9125 is found under invoice 123.
    const QList<LinhaLog> novamente{
        {s("Localizando Viagem Faturada"), Cor::Preto},
        {s("Viagem Faturada encontrada"), Cor::Verde},
        {s("Viagem já está integrado com Ravex"), Cor::Destaque},
        {s("Localizando Entrega: 1002"), Cor::Preto},
        {s("Entrega encontrada"), Cor::Verde},
        {s("Enviando Entrega"), Cor::Preto},
        {s("Entrega do pedido: 1002 já está integrado com Ravex"), Cor::Destaque},
        {s("Localizando Entrega: 1001"), Cor::Preto},
        {s("Entrega encontrada"), Cor::Verde},
        {s("Enviando Entrega"), Cor::Preto},
        {s("Entrega do pedido: 1001 já está integrado com Ravex"), Cor::Destaque},
        {s("Enviando Notas Fiscais"), Cor::Preto},
        {s("Nota Fiscal Documento: 123 Série: 1 já está integrado com Ravex"), Cor::Destaque},
        {s("Verificando Itens Pendentes de Nota Fiscal Integrada"), Cor::Preto},
        {s("Item Nota Fiscal: 9123 já está integrado com Ravex"), Cor::Destaque},
        {s("Item Nota Fiscal: 9125"), Cor::Preto},
        {s("Itens da Nota Fiscal enviado com sucesso..."), Cor::Verde},
        {s("Nota Fiscal Documento: 124 Série: 1 já está integrado com Ravex"), Cor::Destaque},
        {s("Verificando Itens Pendentes de Nota Fiscal Integrada"), Cor::Preto},
        {s("Item Nota Fiscal: 9124 já está integrado com Ravex"), Cor::Destaque},
        {s("Notas Fiscal Concluída"), Cor::Verde},
    };
    EXPECT_EQ(linhas(), novamente);
    // I3 stands last because items are listed by their own id: 9125 comes after 9124 even though
    // it belongs to the first invoice.
    EXPECT_EQ(ids(), s("V1 E1 E2 N1 N2 I1 I2 I3"));
}

TEST_F(ViagemFaturada, CancelaClearsEveryIdOnlyOnSuccess) {
    envia();
    ASSERT_EQ(ids(), s("V1 E1 E2 N1 N2 I1 I2"));
    // The cases share one sent trip, so their order matters: the successful answer must come last
    // because it clears the ids the others need. A success that is not a boolean ("x") adds no
    // line after the opening one and leaves the ids alone, unlike false, whose answer is shown in
    // red.
    const struct { const char* resposta; QList<LinhaLog> fim; const char* ids; } casos[] = {
        {R"({"success":false})", {{s(R"({"success":false})"), Cor::Vermelho}}, "V1 E1 E2 N1 N2 I1 I2"},
        {R"({"success":"x"})", {}, "V1 E1 E2 N1 N2 I1 I2"},
        {R"({"success":true})", {{s("Viagem Faturada cancelada com sucesso"), Cor::Verde}}, "- - - - - - -"},
    };
    for (const auto& c : casos) {
        // The V1 in the address is the trip id stored by the send above, so this route matches
        // only while that id is still in ROMANEIO.
        usaPeer(comRespostas({{"PUT", "/ravex/api/viagens/V1/cancelar", Json::array({resposta(200, c.resposta)})}}));
        cancela();
        EXPECT_EQ(chamadas(), QStringList{s("PUT /ravex/api/viagens/V1/cancelar")}) << c.resposta;
        EXPECT_EQ(corpo(s("PUT"), kBase + s("/V1/cancelar")), s(R"({"motivoId":20020})"));
        QList<LinhaLog> esperadas{{s("Cancelando Viagem Faturada"), Cor::Preto}};
        // With an empty fim the log must hold the opening line and nothing more.
        esperadas += c.fim;
        EXPECT_EQ(linhas(), esperadas) << c.resposta;
        EXPECT_EQ(ids(), s(c.ids)) << c.resposta;
    }
    EXPECT_EQ(registros().constLast(), s("cancelarViagemFaturada|Cancelamento Viagem Faturada Concluído INCLUSÃO||{\"motivoId\":20020}"));
}

TEST_F(ViagemFaturada, RefusedDeliveryEndsTheRunBeforeTheInvoices) {
    // Deliveries go out by descending loading order, so 0 places order 1003 after 1001, where it
    // can show that the refusal of 1001 stops the loop.
    db->execute(s("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO, "
                  "ORDEM_CARREGAMENTO) VALUES (1003, 1, 801, 700, 0)"));
    // The answers are used up one per request: order 1002 gets E2, order 1001 gets the refusal.
    usaPeer(comRespostas({{"POST", "/ravex/api/viagens/V1/entregas",
                           Json::array({resposta(200, R"({"success":true,"data":"E2"})"), resposta(200, R"({"success":false})")})}}));
    envia();
    // 1002 sent, 1001 refused, 1003 neither looked up nor sent.
    EXPECT_EQ(chamadas(), (QStringList{s("GET /ravex/api/viagens/identificador/700"), s("POST /ravex/api/viagens"),
                                       s("GET /ravex/api/viagens/V1/entregas/82"), s("POST /ravex/api/viagens/V1/entregas"),
                                       s("GET /ravex/api/viagens/V1/entregas/81"), s("POST /ravex/api/viagens/V1/entregas")}));
    EXPECT_EQ(linhas().constLast(), (LinhaLog{s(R"({"success":false})"), Cor::Vermelho}));
    for (const auto& l : linhas())
        EXPECT_FALSE(l.texto.contains(s("1003")) || l.texto.contains(s("Notas Fiscais"))) << l.texto.toStdString();
    EXPECT_TRUE(m->vErro);
    // Nothing is rolled back: the trip id and the delivery accepted before the refusal stay
    // stored, so a later send can go on from there.
    EXPECT_EQ(ids(), s("V1 - E2 - - - - -"));
}

TEST_F(ViagemFaturada, FailuresStopTheRunWithTheirTexts) {
    // Searches end their message with the first text and sends with the second. The comparison is
    // exact, so the two cannot be swapped.
    const QString verifique = s(", verifique no console de integração");
    const QString verique = s(", verique no console de integração");
    // ultima must appear in the log of the run; erro is the expected vErro, and ids what is stored
    // afterwards. A 500 or 503 leaves the place for the answer empty in the message, a 400 with a
    // JSON object shows that object alone, and a 200 with something other than an object ("[1]")
    // is quoted inside the message.
    const struct {
        const char* metodo; const char* path; Json respostas; LinhaLog ultima; bool erro; const char* ids;
    } casos[] = {
        {"GET", "/ravex/api/viagens/identificador/*", Json::array({resposta(503, "fora")}),
         {s("Atenção! Falha no Localiza Viagem Faturada - ") + verifique, Cor::Vermelho}, true, "- - - - - - -"},
        {"POST", "/ravex/api/viagens", Json::array({resposta(400, R"({"success":false,"m":"x"})")}),
         {s(R"({"success":false,"m":"x"})"), Cor::Vermelho}, true, "- - - - - - -"},
        {"POST", "/ravex/api/viagens", Json::array({resposta(200, "[1]")}),
         {s("Atenção! Falha no Envio de Viagem Faturada - [1]") + verique, Cor::Vermelho}, true, "- - - - - - -"},
        {"GET", "/ravex/api/viagens/V1/entregas/*", Json::array({resposta(500, "x")}),
         {s("Atenção! Falha no Localiza Entrega - ") + verifique, Cor::Vermelho}, true, "V1 - - - - - -"},
        {"POST", "/ravex/api/viagens/V1/entregas", Json::array({resposta(500, "x")}),
         {s("Atenção! Falha no Envio de Entrega - ") + verique, Cor::Vermelho}, true, "V1 - - - - - -"},
        // A refused invoice stops the run; a refused item only shows the answer.
        {"POST", "/ravex/api/viagens/V1/entregas/E1/notas", Json::array({resposta(200, R"({"success":false})")}),
         {s(R"(Atenção! Falha no Envio de Notas Fiscais - {"success":false})") + verique, Cor::Vermelho}, false,
         "V1 E1 E2 - - - -"},
        {"POST", "/ravex/api/viagens/V1/entregas/E1/notas/N1/itens", Json::array({resposta(200, R"({"success":false})")}),
         {s("Notas Fiscal Concluída"), Cor::Verde}, false, "V1 E1 E2 N1 N2 - I2"},
        // A failed item ends its invoice's items, not the run.
        {"POST", "/ravex/api/viagens/V1/entregas/E1/notas/N1/itens", Json::array({resposta(502, "x")}),
         {s("Notas Fiscal Concluída"), Cor::Verde}, false, "V1 E1 E2 N1 N2 - I2"},
    };
    // The ids are wiped before each case because a trip already sent would skip the very POST the
    // case wants to see fail.
    for (const auto& c : casos) {
        for (const char* sql : {"UPDATE TARVO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL",
                                "UPDATE TARVO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = NULL",
                                "UPDATE TARVO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = NULL",
                                "UPDATE TARVO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = NULL"})
            db->execute(s(sql));
        usaPeer(comRespostas({{c.metodo, c.path, c.respostas}}));
        envia();
        EXPECT_TRUE(linhas().contains(c.ultima)) << c.path;
        // A red text must also close the log, which proves that nothing ran after the failure. The
        // two item cases expect the green closing line instead, so there it is enough that the run
        // got that far.
        if (c.ultima.cor == Cor::Vermelho) {
            EXPECT_EQ(linhas().constLast(), c.ultima) << c.path;
        }
        EXPECT_EQ(m->vErro, c.erro) << c.path;
        EXPECT_EQ(ids(), s(c.ids)) << c.path;
    }
    // None of them ends with the abort: the handler wrote no failure row.
    EXPECT_EQ(db->scalar(s("SELECT COUNT(*) FROM TARVO_MAT.INTEGRACAO_LOG WHERE SITUACAO <> 'Integração Concluida'")).toInt(), 0);
}

TEST_F(ViagemFaturada, MissingResourcesAreReported) {
    // The log shows this login message as well, just before the one naming localizarEntrega,
    // although only the localizarEntrega row is deleted.
    const QString login = s("Atenção, recurso login não parametrizado no Console de Integração");
    // Without the delivery search: its messages and vErro, no request to any delivery address.
    db->execute(s("DELETE FROM TARVO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'localizarEntrega'"));
    envia();
    EXPECT_EQ(chamadas(), (QStringList{s("GET /ravex/api/viagens/identificador/700"), s("POST /ravex/api/viagens")}));
    // Only the last three lines matter here; those before them belong to the trip, which is sent
    // normally.
    EXPECT_EQ(linhas().mid(linhas().size() - 3),
              (QList<LinhaLog>{{s("Localizando Entrega: 1002"), Cor::Preto},
                               {login, Cor::Vermelho},
                               {s("Atenção, recurso localizarEntrega não parametrizado na API 1, verifique no console de Integração."),
                                Cor::Vermelho}}));
    EXPECT_TRUE(m->vErro);

    // The invoice send follows the template: the run ends with the abort and the handler's row.
    db->execute(s("INSERT INTO TARVO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
                  "STORED_PROCEDURE) VALUES (18, 1, 'localizarEntrega', '/viagens/:id_viagem_monitoramento/entregas/:id_integracao_ravex_pedido')"));
    // Renaming the row makes enviarNotasFiscais impossible to find by name while the row itself
    // stays in the table.
    db->execute(s("UPDATE TARVO_MAT.INTEGRACAO_RECURSO SET NOME_RECURSO = 'enviarNotas' WHERE NOME_RECURSO = 'enviarNotasFiscais'"));
    // A fresh peer with the unchanged script, so that the check for "/notas" below sees only this
    // second run.
    usaPeer(QByteArray::fromStdString(roteiroViagem().dump()));
    envia();
    EXPECT_EQ(linhas().constLast(), (LinhaLog{s("Operation aborted"), Cor::Preto}));
    EXPECT_FALSE(chamadas().join(QLatin1Char(' ')).contains(s("/notas")));
}

TEST_F(ViagemFaturada, DatasetsOfTheTrip) {
    // The monitor is created in the fixture's member and v refers to it. v is local and is gone
    // before TearDown destroys the monitor.
    ViagemFaturadaRavex v(*(m = std::make_unique<MonitoramentoViagens>()));
    m->vSequencialRomaneio = 700;
    m->vCodigoEmpresa = 1;
    m->abrirParametros();
    // Reopens all the datasets for the given company and returns the trip's identifier, or "-"
    // when there is none. The checks on Q_Entregas and Q_NotasFiscais between the calls read what
    // the latest call left open.
    const auto viagem = [&](double empresa) {
        m->vCodigoEmpresa = empresa;
        v.openQuerys(s("MonitoramentoRavex"));
        return v.Q_ViagemFaturada.IsEmpty() ? s("-") : v.Q_ViagemFaturada.FieldByName(s("IDENTIFICADOR")).AsString();
    };
    // Company 0 is any company; another company, nothing.
    EXPECT_EQ(viagem(0), s("700"));
    EXPECT_EQ(viagem(2), s("-"));
    EXPECT_EQ(v.Q_Entregas.RecordCount(), 0);
    EXPECT_EQ(viagem(1), s("700"));
    // On a trip not yet sent the dataset gives "0" for the missing id, where ids() would show "-".
    EXPECT_EQ(v.Q_ViagemFaturada.FieldByName(s("ID_MONITORAMENTO")).AsString(), s("0"));
    EXPECT_EQ(v.Q_NotasFiscais.RecordCount(), 2);

    // A cancelled electronic invoice is left out; a cancelled trip, a transshipment or a returned
    // invoice leave the trip out.
    db->execute(s("UPDATE TARVO_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 8124"));
    // Called for its effect alone: the datasets must be opened again before the changed invoice
    // status can be seen.
    viagem(1);
    EXPECT_EQ(v.Q_NotasFiscais.RecordCount(), 1);
    // Each pair holds a change that hides the trip and the statement that undoes it. The undo is
    // checked too, since a change left in place would make the next pair pass for the wrong
    // reason.
    const char* fora[][2] = {
        {"UPDATE TARVO_VEN.ROMANEIO SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 700",
         "UPDATE TARVO_VEN.ROMANEIO SET SITUACAO = NULL WHERE SEQUENCIAL_ROMANEIO = 700"},
        {"UPDATE TARVO_VEN.ROMANEIO SET TRANSBORDO_CARGA = 1 WHERE SEQUENCIAL_ROMANEIO = 700",
         "UPDATE TARVO_VEN.ROMANEIO SET TRANSBORDO_CARGA = 0 WHERE SEQUENCIAL_ROMANEIO = 700"},
        {"INSERT INTO TARVO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, CODIGO_EMPRESA, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 1, 7124)",
         "DELETE FROM TARVO_MAT.NOTA_DEVOLUCAO"},
    };
    for (const auto& [antes, depois] : fora) {
        db->execute(s(antes));
        EXPECT_EQ(viagem(1), s("-")) << antes;
        db->execute(s(depois));
        EXPECT_EQ(viagem(1), s("700")) << depois;
    }
}

// The return of outgoing note 7123 empties the trip dataset, so the number in the search address
// is blank and the path ends in a slash. The send does not stop before that first request.
TEST_F(ViagemFaturada, ReturnedInvoiceSearchesAnEmptyNumber) {
    db->execute(s("INSERT INTO TARVO_MAT.NOTA_DEVOLUCAO (SEQUENCIAL_NOTA_DEVOLUCAO, CODIGO_EMPRESA, SEQUENCIAL_NOTA_SAIDA) "
                  "VALUES (1, 1, 7123)"));
    usaPeer(comRespostas({{"POST", "/ravex/api/viagens", Json::array({resposta(200, R"({"success":false})")})}}));
    envia();
    // Must be an ASSERT: constFirst() on an empty list is not allowed, so the test has to end here
    // if nothing was requested.
    ASSERT_FALSE(chamadas().isEmpty());
    EXPECT_EQ(chamadas().constFirst(), s("GET /ravex/api/viagens/identificador/"));
}

// Pressing Resolve still fetches a token, so the peer sees exactly one request although chamadas()
// is empty and the log stays blank.
TEST_F(ViagemFaturada, ResolveSendsNothing) {
    pressiona("Resolve", &PainelViagem::OperacaoResolve);
    EXPECT_TRUE(chamadas().isEmpty());
    EXPECT_EQ(requisicoes().size(), 1);  // the token
    EXPECT_TRUE(linhas().isEmpty());
}

}  // namespace

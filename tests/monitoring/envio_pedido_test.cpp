/*
 * Runs the sending of one sales order to the Ravex API end to end, against a scripted HTTP peer
 * and a demo database. The fixture seeds order 1001, points the API at the peer and lets a test
 * start one run; the test then compares the requests received, the ids written back, the
 * integration log rows and the coloured lines on screen. Database and peer state carry over
 * between runs inside one test, while the monitoring object is new for each run. The last tests
 * drive the real form, and one builds an operation by hand to reach a failing write-back.
 */
#include "U_IntegracaoMonitoramentoViagens.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "envio_pedido_ravex.h"
#include "textos.h"

#include "library_frame.h"

#include "core/clock.h"
#include "support/host_fixture.h"
#include "support/parametros.h"
#include "peer_ravex.h"
#include "ui/scripted_dialogs.h"

#include <QFile>
#include <QGroupBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace monitoring;
using testsupport::Requisicao;
using testsupport::resposta;

namespace {

// The API id that the tests use in two places: stored as the company's ID_API_RAVEX parameter, and
// passed directly to Autenticacao, executar and alterarPontoReferencia. Both have to name the same
// API.
constexpr int kRavex = 1;

// Reads the script from disk at each call, so a caller may change its copy without touching later
// runs. A file that cannot be opened yields a null Json instead of an error; the tests then fail
// on missing answers.
Json roteiroEnvio() {
    QFile f(QStringLiteral(TEST_PEERS_DIR "/ravex/order-send.json"));
    return f.open(QIODevice::ReadOnly) ? Json::parse(f.readAll().toStdString()) : Json();
}

// order-send.json with the answers of the route of `path` replaced.
QByteArray comRespostas(const char* path, const Json& respostas) {
    Json script = roteiroEnvio();
    for (auto& rota : script["routes"])
        if (rota["path"] == path)
            rota["answers"] = respostas;
    return QByteArray::fromStdString(script.dump());
}


// The clients, products and order of the fresh-order case: order 1001 of client 501 (type 7,
// no Ravex ids), items 2001 and 2002 of products 301 and 302.
void pedidoNovo(platform::db::Session& db) {
    // Each row is inserted before the rows that refer to it. The punctuation in the phone and the
    // postal code is deliberate input for the digits-only values expected in the request, and
    // product 302 has no weights so that the null case is covered too.
    const char* comandos[] = {
        "INSERT INTO TARVO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE, TELEFONE) "
        "VALUES (9501, 9501, 'CLIENTE RAVEX', 'J', '(65) 3333-4444')",
        "INSERT INTO TARVO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, CODIGO_TIPO_CLIENTE, DESCRICAO) VALUES (7, 7, 'Varejo')",
        "INSERT INTO TARVO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, ENDERECO, NUMERO, "
        "CEP, EMAIL, CONTATO, SEQUENCIAL_TIPO_CLIENTE) VALUES (501, 9501, 'MERCADO A', '11222333000181', '123', 'Rua A', '10', "
        "'78.000-000', 'a@example.com', 'Ana', 7)",
        "INSERT INTO TARVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, UNIDADE_MEDIDA_INDEA, PESO_BRUTO, "
        "PESO_LIQUIDO) VALUES (301, 10, 'COSTELA', 'KG', 1.5, 1.25)",
        "INSERT INTO TARVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, UNIDADE_MEDIDA_INDEA) "
        "VALUES (302, 20, 'FRALDINHA', 'KG')",
        "INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_EMISSAO, DATA_ENTREGA, "
        "VALOR_TOTAL, SITUACAO, FECHADO) VALUES (1001, 1, 501, DATE '2024-01-25', DATE '2024-01-30', 1234.5, 'A', 1)",
        "INSERT INTO TARVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "VALOR_UNITARIO) VALUES (2001, 1001, 301, 2, 10.5)",
        "INSERT INTO TARVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "VALOR_UNITARIO) VALUES (2002, 1001, 302, 1, 3)",
    };
    for (const char* c : comandos)
        db.execute(QString::fromUtf8(c));
}

// State shared by the tests. The peer is a base class, so it is constructed before the session and
// destroyed after it; m is declared after db and therefore goes first when the fixture is
// destroyed.
struct EnvioPedido : ::testing::Test, testsupport::PeerRavex {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    // Null until a test calls envia or creates it itself. It outlives the run so that the log can
    // be read afterwards; linhas must not be called before that.
    std::unique_ptr<monitoring::MonitoramentoViagens> m;
    // The order the simulated screen reports. The callback built in envia reads it when it is
    // called, not when it is made.
    double pedidoTela = 1001;

    // Builds the complete world for a run: library, session, clock, parameters, order rows and
    // peer. A test that needs another answer calls usaPeer again, which replaces the script set
    // here.
    void SetUp() override {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        // Keeps the platform clock at one moment for the whole test, so two runs in a test see the
        // same time. TearDown has to release it, or the next test would inherit it.
        platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
        // The value 900 comes back as "unidadeId":"900" in the order body, so a change here must
        // be matched in the expected request of the fresh-order test.
        testsupport::gravaParametros(*db, 1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")},
                                              {QStringLiteral("ID_API_RAVEX"), kRavex},
                                              {QStringLiteral("ID_EMPRESA_RAVEX"), 900}});
        pedidoNovo(*db);
        usaPeer(QByteArray::fromStdString(roteiroEnvio().dump()));
    }
    // Runs while db and m still exist, since members are destroyed after TearDown returns.
    void TearDown() override {
        platform::Clock::release();
        LibExitBiblioteca();
    }

    // Hides the base method of the same name and adds the session. Requests are counted afresh
    // from here: the tests that loop over cases compare the whole request list after each call.
    void usaPeer(const QByteArray& script) { PeerRavex::usaPeer(*db, script); }

    // One run of the order entry, as the form makes it.
    void envia(double pedido = 1001) {
        // A new object per run means an empty log per run. That is why a second envia in one test
        // can expect a single line, although the peer's request list keeps growing.
        m = std::make_unique<monitoring::MonitoramentoViagens>();
        // Limits the waits so that a peer that does not answer fails the test instead of hanging
        // it.
        m->setTempoLimite({5000, 5000});
        m->vCodigoEmpresa = 1;
        m->vSequencialPedido = pedido;
        pedidoTela = pedido;
        // The company is set before this call because the parameters are stored per company, and
        // the layout and API id handed to OperacaoEnviaPedido below are read after it.
        m->abrirParametros();
        // Takes the order and the client type description from a callback in place of an open
        // route screen. The object lives just for this call, while m remains for the assertions.
        EnvioPedidoRavex envio(*m, [this] { return PedidoTelaRoteirizacao{pedidoTela, QStringLiteral("Varejo")}; });
        // The work goes through the entry wrapper, as it does from the form. An abort or database
        // error raised inside is turned into log lines and a row there, so envia returns normally
        // even when the run fails.
        m->executarEntrada(QStringLiteral("Envia Pedido"), [&] {
            envio.OperacaoEnviaPedido(m->Q_Parametros().layout_integracao, m->vIdApi);
        });
    }

    // Paths in order of arrival, which lets one comparison check the sequence, the number of calls
    // and the absence of extra ones.
    QStringList caminhos() const {
        QStringList out;
        for (const auto& r : requisicoes())
            out << r.caminho;
        return out;
    }
    // Nothing of the order known at Ravex, no token, no log row.
    void semIds() {
        // Clears the ids of all rows in these tables, not just those of order 1001. It doesn't
        // undo other changes to the data, such as deleted items or a changed product, so these
        // carry over into the next case of a loop.
        for (const char* tabela : {"TARVO_FIN.TIPO_CLIENTE", "TARVO_FIN.CLIENTE", "TARVO_VEN.PRODUTO", "TARVO_VEN.PEDIDO",
                                   "TARVO_VEN.ITEM_PEDIDO"})
            db->execute(QStringLiteral("UPDATE %1 SET ID_INTEGRACAO_RAVEX = NULL").arg(QString::fromUtf8(tabela)));
        db->execute(QStringLiteral("DELETE FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 1001"));
        db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
        // Without a stored token the next run has to authenticate, which is why the looped cases
        // expect the token request first.
        db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET TOKEN = NULL"));
    }
    QVariant valor(const char* sql) { return db->scalar(QString::fromUtf8(sql)); }
    QList<LinhaLog> linhas() const { return m->log().linhas(); }
    // Flattens each log row to "resource|identifier|key|situation", sorted by row id, so that a
    // whole run can be compared as one list of strings.
    QStringList registros() {
        QStringList out;
        for (const auto& r : db->run(QStringLiteral(
                 "SELECT R.NOME_RECURSO, L.IDENTIFICADOR, L.CHAVE, L.SITUACAO FROM TARVO_MAT.INTEGRACAO_LOG L "
                 "JOIN TARVO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO "
                 "ORDER BY L.ID_INTEGRACAO_LOG")).rows)
            out << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString() +
                       QLatin1Char('|') + r[3].toString();
        return out;
    }
};

// The situation text of a completed call. The failure test repeats it literally in its SQL to
// filter out the successful rows, so the two have to change together.
const QString kOk = QStringLiteral("Integração Concluida");

TEST_F(EnvioPedido, FreshOrderRegistersEverythingInOrderAndMarksIt) {
    envia();
    const auto r = requisicoes();
    // Fatal on purpose: the checks below index r from 1 to 7 and would read past the end of a
    // shorter list. The order matters because each answer supplies an id for a later call; the 41
    // in the item paths is the id given to the order.
    ASSERT_EQ(caminhos(), (QStringList{QStringLiteral("/ravex/api/token"), QStringLiteral("/ravex/api/grupo-referencia"),
                                       QStringLiteral("/ravex/api/ponto-referencia"), QStringLiteral("/ravex/api/produto"),
                                       QStringLiteral("/ravex/api/produto"), QStringLiteral("/ravex/api/pedido"),
                                       QStringLiteral("/ravex/api/pedido/41/itens"),
                                       QStringLiteral("/ravex/api/pedido/41/itens")}));
    // Bodies are compared as exact text, so key order, quoting and number format all count.
    EXPECT_EQ(r[1].corpo, QStringLiteral(R"({"nome":"Varejo"})"));
    // Shows the conversions: '(65) 3333-4444' becomes 6533334444, '78.000-000' becomes 78000000,
    // and street and number are joined as "Rua A, 10". The group id 71 is the one answered to the
    // previous request.
    EXPECT_EQ(r[2].corpo, QStringLiteral(
        R"({"codigo":"501","tipoPessoa":"F","cnPjCpf":"11222333000181","numeroIdentificacao":"123","nome":"MERCADO A",)"
        R"("telefone":"6533334444","email":"a@example.com","contato":"Ana","endereco":"Rua A, 10","complemento":"",)"
        R"("bairro":" ","cep":"78000000","latitude":"0","longitude":"0","grupoReferenciaId":"71"})"));
    // Product weights are written with a decimal comma, unlike the order's weights and values
    // below, which use a point.
    EXPECT_EQ(r[3].corpo, QStringLiteral(
        R"({"codigo":"10","descricao":"COSTELA","unidade":"KG","pesoLiquido":"1,25","pesoBruto":"1,5"})"));
    // A null weight is sent as an empty string, not as zero.
    EXPECT_EQ(r[4].corpo, QStringLiteral(
        R"({"codigo":"20","descricao":"FRALDINHA","unidade":"KG","pesoLiquido":"","pesoBruto":""})"));
    // The weight of both products, not the first one's.
    EXPECT_EQ(r[5].corpo, QStringLiteral(
        R"({"numero":"1001","estimativaEntrega":"2024-01-30T00:00:00.000Z","dataPedido":"2024-01-25T00:00:00.000Z",)"
        R"("pesoBruto":"3.00","pesoLiquido":"3.00","valorPedido":"1234.5","observacoes":"","unidadeId":"900",)"
        R"("pontoReferenciaId":"81"})"));
    // The product ids 91 and 92 come from the two product answers, so each item must be paired
    // with its own product's id and not with the last one received.
    EXPECT_EQ(r[6].corpo, QStringLiteral(R"({"quantidade":"2","valorUnitario":"10.5","produtoId":"91"})"));
    EXPECT_EQ(r[7].corpo, QStringLiteral(R"({"quantidade":"1","valorUnitario":"3","produtoId":"92"})"));

    // Ids are stored as text. Saving them is what lets a later run skip these calls.
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FIN.TIPO_CLIENTE WHERE SEQUENCIAL_TIPO_CLIENTE = 7"), QStringLiteral("71"));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 501"), QStringLiteral("81"));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 302"), QStringLiteral("92"));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001"), QStringLiteral("41"));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 2002"), QStringLiteral("62"));
    // Three columns are joined to be checked at once: FEAPI is F for the order situation, E for
    // the integration situation and API as the file name of a row created by this run.
    EXPECT_EQ(valor("SELECT SITUACAO_PEDIDO || SITUACAO_INTEGRACAO || NOME_ARQUIVO FROM TARVO_VEN.PEDIDO_INTEGRACAO "
                    "WHERE SEQUENCIAL_PEDIDO = 1001"), QStringLiteral("FEAPI"));

    EXPECT_EQ(linhas().constLast(), (LinhaLog{QStringLiteral("Pedido integrado com sucesso..."), Cor::Verde}));
    // The full list also proves what is absent: the order request has a black start line but no
    // green line of its own, and success is reported once, after the last item. These are the 14
    // lines the form test counts.
    const QList<LinhaLog> esperadas{
        {QStringLiteral("Enviando Tipo de Cliente..."), Cor::Preto},
        {QStringLiteral("Tipo de Cliente enviado com sucesso..."), Cor::Verde},
        {QStringLiteral("Enviando Ponto de Referencia..."), Cor::Preto},
        {QStringLiteral("Ponto de Referência enviado com sucesso..."), Cor::Verde},
        {QStringLiteral("Enviando Produto: 301"), Cor::Preto},
        {QStringLiteral("Produto: 301 enviado com sucesso!"), Cor::Verde},
        {QStringLiteral("Enviando Produto: 302"), Cor::Preto},
        {QStringLiteral("Produto: 302 enviado com sucesso!"), Cor::Verde},
        {QStringLiteral("Enviando Pedido"), Cor::Preto},
        {QStringLiteral("Enviando Item: 2001"), Cor::Preto},
        {QStringLiteral("Itens do Pedido: 2001 enviado com sucesso..."), Cor::Verde},
        {QStringLiteral("Enviando Item: 2002"), Cor::Preto},
        {QStringLiteral("Itens do Pedido: 2002 enviado com sucesso..."), Cor::Verde},
        {QStringLiteral("Pedido integrado com sucesso..."), Cor::Verde},
    };
    EXPECT_EQ(linhas(), esperadas);
    // One row per request, eight in all. The key differs by resource: client type, point and order
    // carry the id received (71, 81, 41), products and items carry the local number (301, 2001),
    // and the token carries 0.
    EXPECT_EQ(registros(), (QStringList{
        QStringLiteral("Authenticate|Atualização Token INCLUSÃO|0|") + kOk,
        QStringLiteral("enviarGrupoReferencia|Confirmação de Envio do Grupo de Referência Concluído INCLUSÃO|71|") + kOk,
        QStringLiteral("enviarPontoReferencia|Envio de Ponto de Referência Concluído INCLUSÃO|81|") + kOk,
        QStringLiteral("enviarProdutos|Envio de Produto Concluído INCLUSÃO|301|") + kOk,
        QStringLiteral("enviarProdutos|Envio de Produto Concluído INCLUSÃO|302|") + kOk,
        QStringLiteral("enviarPedido|Confirmação de Envio do Pedido Concluído INCLUSÃO|41|") + kOk,
        QStringLiteral("enviarItensPedido|Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO|2001|") + kOk,
        QStringLiteral("enviarItensPedido|Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO|2002|") + kOk,
    }));
}

// The first run supplies the token, the ids and the integration row; the second has nothing left
// to send and goes straight to marking the row.
TEST_F(EnvioPedido, OrderSentBeforeOnlyHasItsIntegrationRowMarked) {
    envia();
    // Puts the row back to a waiting state with a file name of its own, to show that marking
    // changes the situations but keeps an existing name: the result is FEped.txt, not FEAPI.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'P', NOME_ARQUIVO = 'ped.txt' "
                               "WHERE SEQUENCIAL_PEDIDO = 1001"));
    // The peer is not restarted here, so its list still holds the first run's requests and the
    // comparison has to be against this count.
    const auto antes = requisicoes().size();
    envia();
    EXPECT_EQ(requisicoes().size(), antes);  // the stored token is fresh and every object has its id
    EXPECT_EQ(valor("SELECT SITUACAO_PEDIDO || SITUACAO_INTEGRACAO || NOME_ARQUIVO FROM TARVO_VEN.PEDIDO_INTEGRACAO "
                    "WHERE SEQUENCIAL_PEDIDO = 1001"),
              QStringLiteral("FEped.txt"));
    EXPECT_EQ(linhas(), (QList<LinhaLog>{{QStringLiteral("Pedido integrado com sucesso..."), Cor::Verde}}));

    // A row already handed over is left alone.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_PEDIDO = 'A', SITUACAO_INTEGRACAO = 'E' "
                               "WHERE SEQUENCIAL_PEDIDO = 1001"));
    // With the integration situation already E, the order situation A survives, giving AEped.txt.
    // Had the row been marked again, the A would have become F.
    envia();
    EXPECT_EQ(valor("SELECT SITUACAO_PEDIDO || SITUACAO_INTEGRACAO || NOME_ARQUIVO FROM TARVO_VEN.PEDIDO_INTEGRACAO "
                    "WHERE SEQUENCIAL_PEDIDO = 1001"),
              QStringLiteral("AEped.txt"));
    // Three runs leave one row: an existing one is updated, not duplicated.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 1001").toInt(), 1);
}

TEST_F(EnvioPedido, OnlyWhatLacksAnIdIsSent) {
    // Each case prepares the data with one statement and lists the exact calls expected. The order
    // of the cases matters, since item changes are not undone between them; the case that deletes
    // the items comes last.
    const struct {
        const char* caso;
        const char* preparo;
        QStringList caminhos;
    } casos[] = {
        {"client known, type not", "UPDATE TARVO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = '80' WHERE CODIGO_CLIENTE = 501",
         {QStringLiteral("/ravex/api/token"), QStringLiteral("/ravex/api/grupo-referencia"), QStringLiteral("/ravex/api/produto"),
          QStringLiteral("/ravex/api/produto"), QStringLiteral("/ravex/api/pedido"), QStringLiteral("/ravex/api/pedido/41/itens"),
          QStringLiteral("/ravex/api/pedido/41/itens")}},
        {"two items of one product", "UPDATE TARVO_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 301",
         {QStringLiteral("/ravex/api/token"), QStringLiteral("/ravex/api/grupo-referencia"),
          QStringLiteral("/ravex/api/ponto-referencia"), QStringLiteral("/ravex/api/produto"), QStringLiteral("/ravex/api/pedido"),
          QStringLiteral("/ravex/api/pedido/41/itens"), QStringLiteral("/ravex/api/pedido/41/itens")}},
        {"no items", "DELETE FROM TARVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001",
         {QStringLiteral("/ravex/api/token"), QStringLiteral("/ravex/api/grupo-referencia"),
          QStringLiteral("/ravex/api/ponto-referencia"), QStringLiteral("/ravex/api/pedido")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Runs before the case's own statement, because it would otherwise erase the client id 80
        // that the first case sets.
        semIds();
        db->execute(QString::fromUtf8(c.preparo));
        usaPeer(QByteArray::fromStdString(roteiroEnvio().dump()));
        envia();
        EXPECT_EQ(caminhos(), c.caminhos);
        EXPECT_EQ(valor("SELECT SITUACAO_INTEGRACAO FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 1001"),
                  QStringLiteral("E"));
        // Picks the case with two items of one product, the one list with a single product
        // request. There the calls are token, group, point, product and order at 0 to 4, so the
        // items sit at 5 and 6.
        if (c.caminhos.count(QStringLiteral("/ravex/api/produto")) == 1) {  // both items carry the one id
            // value() gives an empty request when the index is out of range, so a run with too few
            // calls fails here instead of crashing.
            EXPECT_EQ(requisicoes().value(5).corpo, QStringLiteral(R"({"quantidade":"2","valorUnitario":"10.5","produtoId":"91"})"));
            EXPECT_EQ(requisicoes().value(6).corpo, QStringLiteral(R"({"quantidade":"1","valorUnitario":"3","produtoId":"91"})"));
        }
    }
}

TEST_F(EnvioPedido, FailuresStopTheRunWithTheirMessagesAndRows) {
    // The refused answer is shown and stored word for word, so the same text is reused in the
    // expected line and in the expected row.
    const QString falha = QStringLiteral(R"({"success":false})");
    // An answer nested far past the depth limit.
    const std::string profunda = std::string(200000, '[') + std::string(200000, ']');
    // For an answer that is nested too deeply, this message takes the place of the answer in both
    // the red line and the log row; the 200000 brackets themselves appear in neither.
    const QString limite = QStringLiteral("Resposta recusada: passa do limite de 512 níveis de aninhamento JSON");
    // The request count shows where a run stops: 3 is token, group and point; 6 adds two products
    // and the order; 7 adds the first item, so the second is not tried. A failed point aborts the
    // run, while order and item failures end it without the abort line. A failed order is logged
    // under its local number 1001, as there is no id from Ravex to use.
    const struct {
        const char* caminho;
        Json respostas;
        QString vermelha;
        bool abortada;
        int requisicoes;
        // The failure's row: resource, identifier, key, situation, answer.
        QStringList linha;
    } casos[] = {
        {"/ravex/api/ponto-referencia", Json::array({resposta(200, R"({"success":false})")}),
         QStringLiteral("Atenção! Falha no Envio do Ponto de Referência - ") + falha +
             QStringLiteral(", verifique no console de integração"),
         true, 3,
         // The entry run's: the pending text, the body sent and the abort as the answer.
         {QStringLiteral("enviarPontoReferencia"), QStringLiteral("Envio de Ponto de Referência Pendente INCLUSÃO"),
          QStringLiteral("0"), QStringLiteral("Integração Pendente (Falha)"), QStringLiteral("Operation aborted")}},
        {"/ravex/api/pedido", Json::array({resposta(500, "x")}),
         QStringLiteral("Atenção! Falha no Envio do Pedido - , verique no console de integração"), false, 6,
         {QStringLiteral("enviarPedido"), QStringLiteral("Envio de Pedido Pendente INCLUSÃO"), QStringLiteral("1001"),
          QStringLiteral("ERRO DESCONHECIDO"), QString()}},
        {"/ravex/api/pedido", Json::array({resposta(200, "<html>login</html>")}),
         QStringLiteral("Atenção! Falha no Envio do Pedido - <html>login</html>, verique no console de integração"), false, 6,
         {QStringLiteral("enviarPedido"), QStringLiteral("Envio de Pedido Pendente INCLUSÃO"), QStringLiteral("1001"),
          QStringLiteral("Integração Pendente (Falha)"), QStringLiteral("<html>login</html>")}},
        {"/ravex/api/pedido", Json::array({resposta(200, profunda.c_str())}),
         QStringLiteral("Atenção! Falha no Envio do Pedido - ") + limite + QStringLiteral(", verique no console de integração"),
         false, 6,
         {QStringLiteral("enviarPedido"), QStringLiteral("Envio de Pedido Pendente INCLUSÃO"), QStringLiteral("1001"),
          QStringLiteral("Integração Pendente (Falha)"), limite}},
        {"/ravex/api/pedido/*", Json::array({resposta(200, R"({"success":false})")}),
         QStringLiteral("Atenção! Falha no Envio de Itens do Pedido - ") + falha +
             QStringLiteral(", verifique no console de integração"),
         false, 7,
         {QStringLiteral("enviarItensPedido"), QStringLiteral("Envio de Itens do Pedido Pendente INCLUSÃO"),
          QStringLiteral("2001"), QStringLiteral("Integração Pendente (Falha)"), falha}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vermelha.toStdString());
        // Needed in each round: a failed run keeps the ids it gained before the failure, and the
        // next one would then skip those calls and miss its expected count.
        semIds();
        usaPeer(comRespostas(c.caminho, c.respostas));
        envia();
        EXPECT_EQ(requisicoes().size(), c.requisicoes);
        QStringList vermelhas;
        for (const auto& l : linhas())
            if (l.cor == Cor::Vermelho)
                vermelhas << l.texto;
        // Exactly one red line, so a failure is not reported a second time by an outer step.
        EXPECT_EQ(vermelhas, QStringList{c.vermelha});
        // Compares two booleans, so it checks both that the abort line is there when expected and
        // that it is absent otherwise.
        EXPECT_EQ(linhas().constLast().texto == QLatin1String("Operation aborted"), c.abortada);
        // A failure at any of these steps leaves the order without an integration row, so it is
        // not taken as sent.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 1001").toInt(), 0);
        // Every failed call has its row, open for the console, with the body it sent.
        const auto rows = db->run(QStringLiteral(
            "SELECT R.NOME_RECURSO, L.IDENTIFICADOR, L.CHAVE, L.SITUACAO, L.JSON_RETORNO, L.RESOLVE_INTEGRACAO, "
            "L.JSON_ENVIO FROM TARVO_MAT.INTEGRACAO_LOG L "
            "JOIN TARVO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO "
            "WHERE L.SITUACAO <> 'Integração Concluida'")).rows;
        ASSERT_EQ(rows.size(), 1);
        QStringList linha;
        // The first five columns match the expected list of the case; the open flag and the body
        // are checked separately below. A null answer reads as an empty string.
        for (int i = 0; i < 5; ++i)
            linha << rows[0][i].toString();
        EXPECT_EQ(linha, c.linha);
        EXPECT_EQ(rows[0][5].toInt(), 1);
        // Relies on the failed call being the last one the peer received, which holds because the
        // run stops there.
        EXPECT_EQ(rows[0][6].toString(), requisicoes().constLast().corpo);
    }
}

TEST_F(EnvioPedido, ADroppedOrderIsAFailedCallWithItsRow) {
    // The peer closes the connection instead of answering, so there is no status and no body to
    // report.
    usaPeer(comRespostas("/ravex/api/pedido", Json::array({Json{{"close", true}}})));
    envia();
    QStringList vermelhas;
    for (const auto& l : linhas()) {
        EXPECT_NE(l.texto, QStringLiteral("Pedido integrado com sucesso..."));
        if (l.cor == Cor::Vermelho)
            vermelhas << l.texto;
    }
    ASSERT_EQ(vermelhas.size(), 1);
    // The error text between prefix and suffix depends on the network layer, so just its presence
    // is checked: the prefix has 36 characters and the suffix 34, and a size above 70 means
    // something stands between them.
    EXPECT_TRUE(vermelhas[0].startsWith(QStringLiteral("Atenção! Falha no Envio do Pedido - ")) &&
                vermelhas[0].endsWith(QStringLiteral(", verique no console de integração")) &&
                vermelhas[0].size() > 70)
        << vermelhas[0].toStdString();
    // Selecting by the flag shows both halves at once: the failed order is open, and the calls
    // that succeeded before it are not.
    EXPECT_EQ(db->run(QStringLiteral("SELECT R.NOME_RECURSO, L.CHAVE, L.RESOLVE_INTEGRACAO FROM TARVO_MAT.INTEGRACAO_LOG L "
                                     "JOIN TARVO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO "
                                     "WHERE L.RESOLVE_INTEGRACAO <> 0")).rows,
              QList<QVariantList>({{QStringLiteral("enviarPedido"), QStringLiteral("1001"), qint64(1)}}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 1001").toInt(), 0);
}

TEST_F(EnvioPedido, UnknownOrderOrMissingApiSendsNothing) {
    // The token is requested before the order is looked up, hence one request and one log row even
    // for an order that does not exist.
    envia(999999);
    EXPECT_EQ(caminhos(), QStringList{QStringLiteral("/ravex/api/token")});
    EXPECT_EQ(linhas().constLast(), (LinhaLog{QStringLiteral("Atenção! Pedido 999999 não encontrado ou cliente sem tipo de "
                                                             "cliente, verifique o cadastro."), Cor::Vermelho}));
    EXPECT_EQ(registros().size(), 1);  // the token's

    // Removes the token row of the first half, so that an empty list at the end means the second
    // half logged nothing.
    db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
    // Order 1001 exists and still has no ids, so a run that got past the missing API id would
    // reach the peer. The empty request list therefore shows that the check comes before any call.
    testsupport::gravaParametros(*db, 1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")},
                                          {QStringLiteral("ID_API_RAVEX"), QVariant()}});
    usaPeer(QByteArray::fromStdString(roteiroEnvio().dump()));
    envia();
    EXPECT_TRUE(requisicoes().isEmpty());
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_TRUE(linhas()[0].texto.startsWith(QStringLiteral("Atenção, API para comunicação com sistema de monitoramento")));
    EXPECT_TRUE(registros().isEmpty());
}

// A database error inside a run, here in a write-back, ends it through the entry run: the error in
// black, one row from the call record, nothing of the success kept.
TEST_F(EnvioPedido, DatabaseErrorInAWriteBackEndsTheRunThroughTheEntry) {
    m = std::make_unique<monitoring::MonitoramentoViagens>();
    m->setTempoLimite({5000, 5000});
    m->vCodigoEmpresa = 1;
    m->abrirParametros();
    // Built by hand because the column name has to be wrong: the order is sent, and then the
    // UPDATE meant to save the returned id fails in the database.
    Operacao op;
    op.recurso = QStringLiteral("enviarPedido");
    op.mensagemInicio = QStringLiteral("Enviando Pedido");
    op.corpo = Json{{"numero", "1001"}};
    op.gravacao = GravacaoRetorno{QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET COLUNA_QUE_FALTA = :ID WHERE SEQUENCIAL_PEDIDO = 1001"),
                                  {}, QStringLiteral("data"), QStringLiteral("ID"), false, {}};
    op.mensagemSucesso = QStringLiteral("ok");
    op.descricaoLog = QStringLiteral("Confirmação de Envio do Pedido Concluído");
    op.textoPendente = QStringLiteral("Envio de Pedido Pendente");
    op.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Pedido - ");
    m->executarEntrada(QStringLiteral("Envia Pedido"), [&] {
        // A fatal assertion inside the lambda leaves just the lambda, so the checks after
        // executarEntrada still run. They would then fail on the number of lines.
        ASSERT_TRUE(m->Autenticacao(QStringLiteral("Authenticate"), kRavex));
        m->executar(op, kRavex);
    });
    // Two lines, the start and the database error. The success text "ok" must not appear, although
    // the peer was called.
    ASSERT_EQ(linhas().size(), 2);
    EXPECT_EQ(linhas()[0].texto, QStringLiteral("Enviando Pedido"));
    EXPECT_EQ(linhas()[1].cor, Cor::Preto);
    EXPECT_TRUE(linhas()[1].texto.contains(QStringLiteral("COLUNA_QUE_FALTA"))) << linhas()[1].texto.toStdString();
    EXPECT_EQ(m->vJsonRetorno, linhas()[1].texto);
    // The token's row is left out because authentication succeeded on its own. The remaining row
    // uses the pending text, not descricaoLog, and keeps both the body sent and the error as the
    // answer.
    const auto rows = db->run(QStringLiteral(
        "SELECT R.NOME_RECURSO, L.IDENTIFICADOR, L.SITUACAO, L.JSON_ENVIO, L.JSON_RETORNO FROM TARVO_MAT.INTEGRACAO_LOG L "
        "JOIN TARVO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO "
        "WHERE R.NOME_RECURSO <> 'Authenticate'")).rows;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("enviarPedido"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Envio de Pedido Pendente INCLUSÃO"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Integração Pendente (Falha)"));
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral(R"({"numero":"1001"})"));
    EXPECT_EQ(rows[0][4].toString(), m->vJsonRetorno);
}

// The cases cover rounding (1234.567 gives 1234.57, without a thousands separator) and values
// below one, where the zero before the point is dropped: 0.5 gives .50 and 0 gives .00.
TEST(PesoPedido, TwoDecimalsAfterAPointWithoutALeadingZero) {
    const struct { double valor; const char* texto; } casos[] = {
        {3, "3.00"}, {0.5, ".50"}, {1234.567, "1234.57"}, {0, ".00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(textoPeso(c.valor), QString::fromUtf8(c.texto)) << c.valor;
}

// Stands in for the route screen: its pending list on one order.
class TelaRoteirizacao : public QWidget, public LeituraTelaRoteirizacao {
public:
    explicit TelaRoteirizacao(platform::db::Session& db)
        : pedidos_(&db, QStringLiteral("SELECT 1001 SEQUENCIAL_PEDIDO, 'Varejo' DESCRICAO_TIPO_CLIENTE FROM DUAL")) {
        // Opened at once so that a current record is there when the form asks for the order. The
        // query uses the session, which must outlive this widget; in the tests the session belongs
        // to the fixture and does.
        pedidos_.Open();
    }
    const platform::db::Query& pedidoAtual() const override { return pedidos_; }
    const platform::db::Query& parametros() const override { return pedidos_; }
    // There is no vehicle query, so code run with this screen must not depend on one.
    const platform::db::Query* veiculoAtual() const override { return nullptr; }

private:
    platform::db::Query pedidos_;
};

TEST_F(EnvioPedido, FormShowsTheColouredLogOfTheRouteScreensOrder) {
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs usa(dialogos);
    registraIntegracaoMonitoramentoViagens();
    TelaRoteirizacao tela(*db);
    struct Pintada {
        QString texto;
        QColor cor;
        bool negrito;
    };
    QList<Pintada> pintadas;
    bool paineisOcultos = false;
    QSize area;
    // Called at each show, and the form is shown twice here. The list is cleared first, so the
    // final values describe the second show, after the run. Everything is copied out, so the
    // assertions do not need the form to be alive.
    dialogos.setOnShown([&](QWidget& janela) {
        auto* form = qobject_cast<TF_IntegracaoMonitoramentoViagens*>(&janela);
        ASSERT_NE(form, nullptr);
        // isHidden reports an explicit hide, whereas a test of visibility could also be satisfied
        // by a parent that is not shown.
        paineisOcultos = form->pnlRomaneio->isHidden() && form->pnlOperacoes->isHidden();
        area = form->size();
        pintadas.clear();
        for (QTextBlock b = form->memoRetorno->document()->begin(); b.isValid(); b = b.next()) {
            if (b.begin().atEnd())  // an empty block has no fragment to read
                continue;
            const QTextCharFormat f = b.begin().fragment().charFormat();
            pintadas.append({b.text(), f.foreground().color(), f.fontWeight() == QFont::Bold});
        }
    });
    // The callback presses the send button between the first show and the modal one, which is the
    // order that the recorded lines below confirm.
    executaMonitoramentoViagens(&tela, 1, 1001, [](::MonitoramentoViagens& f) { f.btnEnviaPedidosClick(); });

    EXPECT_EQ(dialogos.texts(QStringLiteral("SHOWN")),
              QStringList(2, QStringLiteral("Integração Monitoramento de Viagens")));
    const QStringList log = dialogos.texts(QStringLiteral("LOG"));
    ASSERT_EQ(log.size(), 14);
    EXPECT_EQ(log.first(), QStringLiteral("black\tEnviando Tipo de Cliente..."));
    // The modal show comes after the last line.
    const QStringList linhasLog = dialogos.logLines();
    // Checks adjacency as well as order: nothing may be logged between the green success line and
    // the modal show.
    EXPECT_EQ(linhasLog.mid(linhasLog.size() - 2),
              (QStringList{QStringLiteral("LOG\tgreen\tPedido integrado com sucesso..."),
                           QStringLiteral("SHOWN\tIntegração Monitoramento de Viagens")}));
    EXPECT_TRUE(paineisOcultos);
    EXPECT_EQ(area, QSize(809, 468));
    // One text block per log line, matching the 14 recorded entries; it must hold before elements
    // 0 and 13 are read.
    ASSERT_EQ(pintadas.size(), 14);
    EXPECT_EQ(pintadas[0].texto, QStringLiteral("Enviando Tipo de Cliente..."));
    EXPECT_EQ(pintadas[0].cor, QColor(Qt::black));
    EXPECT_FALSE(pintadas[0].negrito);
    EXPECT_EQ(pintadas[13].texto, QStringLiteral("Pedido integrado com sucesso..."));
    EXPECT_EQ(pintadas[13].cor, QColor(Qt::darkGreen));
    EXPECT_TRUE(pintadas[13].negrito);
    EXPECT_EQ(valor("SELECT SITUACAO_INTEGRACAO FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 1001"),
              QStringLiteral("E"));
}

TEST_F(EnvioPedido, FormRefusesTheOrderSendWithoutARouteScreen) {
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs usa(dialogos);
    // The precondition of the test. An earlier test that left a route screen registered would give
    // the form a source for the order, and no error would be raised.
    ASSERT_EQ(F_IntegracaoPedidosRoteirizacao, nullptr);
    TF_IntegracaoMonitoramentoViagens form(nullptr, 1, 1001);
    form.FormShow();
    try {
        // The error must come out of the click itself. FAIL is reached if nothing is thrown, and
        // the empty request list and log below show that the refusal comes before any work begins.
        form.btnEnviaPedidosClick();
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não está aberta"))) << e.message().toStdString();
    }
    EXPECT_TRUE(requisicoes().isEmpty());
    EXPECT_TRUE(form.nucleo().log().linhas().isEmpty());
}

// Callerless: the point's update goes by PUT to the point's own address and takes the answer's "id".
TEST_F(EnvioPedido, PointUpdateGoesToThePointsAddress) {
    // The point id 81 becomes the last part of the address; the client type's 71 is set as well so
    // that the client is in the same state as after a normal send.
    db->execute(QStringLiteral("UPDATE TARVO_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = '71' WHERE SEQUENCIAL_TIPO_CLIENTE = 7"));
    db->execute(QStringLiteral("UPDATE TARVO_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = '81' WHERE CODIGO_CLIENTE = 501"));
    Json script = roteiroEnvio();
    // The route is added to the standard script, so the token request is still answered. The new
    // id 85 differs from the stored 81, which makes the write-back visible.
    script["routes"].push_back(Json{{"method", "PUT"}, {"path", "/ravex/api/ponto-referencia/*"},
                                    {"answers", Json::array({resposta(200, R"({"success":true,"id":"85"})")})}});
    usaPeer(QByteArray::fromStdString(script.dump()));
    m = std::make_unique<monitoring::MonitoramentoViagens>();
    m->setTempoLimite({5000, 5000});
    m->vCodigoEmpresa = 1;
    m->vSequencialPedido = 1001;
    m->abrirParametros();
    EnvioPedidoRavex envio(*m, [] { return PedidoTelaRoteirizacao{1001, QStringLiteral("Varejo")}; });
    m->executarEntrada(QStringLiteral("Envia Pedido"), [&] {
        // Authentication comes first, and openQuerys loads the order's data that the update builds
        // its body from; here they are called by hand because the full send is bypassed.
        ASSERT_TRUE(m->Autenticacao(QStringLiteral("Authenticate"), kRavex));
        envio.openQuerys(QStringLiteral("EnviaPedidoRavex"));
        EXPECT_TRUE(envio.alterarPontoReferencia(kRavex));
    });
    const Requisicao ultima = requisicoes().constLast();
    EXPECT_EQ(ultima.metodo, QStringLiteral("PUT"));
    EXPECT_EQ(ultima.caminho, QStringLiteral("/ravex/api/ponto-referencia/81"));
    EXPECT_TRUE(ultima.corpo.startsWith(QStringLiteral(R"({"codigo":"501","tipoPessoa":"F")")));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 501"), QStringLiteral("85"));
    EXPECT_EQ(linhas().constLast(), (LinhaLog{QStringLiteral("Ponto de Referência alterado com sucesso..."), Cor::Verde}));
    // The key is the id from the answer, 85, and the identifier still ends in INCLUSÃO although
    // the call is an update.
    EXPECT_EQ(registros().constLast(),
              QStringLiteral("alterarPontoReferencia|Update de Ponto de Referência Concluído INCLUSÃO|85|") + kOk);
}

// A run holds the form: a close asked for while it runs (here by a timer the run's repaints let
// through) leaves it open.
TEST_F(EnvioPedido, FormStaysOpenUnderARunningEntry) {
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs usa(dialogos);
    TelaRoteirizacao tela(*db);
    TF_IntegracaoMonitoramentoViagens form(&tela, 1, 1001);
    form.mostra();
    bool pedido = false;
    // Due as soon as events are processed, which first happens inside the click below. Both ways
    // of leaving a dialog are tried, close and reject.
    QTimer::singleShot(0, &form, [&] {
        pedido = true;
        form.close();
        form.reject();
    });
    form.btnEnviaPedidosClick();
    // Proves that the timer fired during the run; without it, the form being visible would show
    // nothing.
    EXPECT_TRUE(pedido);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.nucleo().log().linhas().constLast().texto, QStringLiteral("Pedido integrado com sucesso..."));
    // Once the run has ended the hold is gone, and the same request closes the form.
    EXPECT_TRUE(form.close());
}

}  // namespace

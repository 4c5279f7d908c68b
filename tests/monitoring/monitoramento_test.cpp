#include "monitoramento_viagens.h"
#include "platform/text/printers.h"
#include "textos.h"

#include "library_frame.h"

#include "core/clock.h"
#include "db/db_error.h"
#include "support/fake_peer.h"
#include "support/host_fixture.h"
#include "support/parametros.h"
#include "support/scoped_setting.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace monitoring;
using testsupport::FakePeer;
using testsupport::ScopedSetting;

namespace {

constexpr int kRavex = 1, kTrafegus = 2, kPathfind = 3;

QByteArray peerScript(const char* peer) {
    QFile f(QStringLiteral(TEST_PEERS_DIR "/%1/peer.json").arg(QString::fromUtf8(peer)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A script of one route answering `status` with `body`.
QByteArray umaResposta(const char* method, const char* path, int status, const QByteArray& body) {
    Json script;
    Json answer;
    answer["status"] = status;
    answer["body"] = body.toStdString();
    script["routes"] = Json::array({Json{{"method", method}, {"path", path}, {"answers", Json::array({answer})}}});
    return QByteArray::fromStdString(script.dump());
}

// A Ravex order send as the template runs it.
Operacao enviarPedido(const QString& valorEndereco = {}) {
    Operacao op;
    op.recurso = QStringLiteral("enviarPedido");
    op.mensagemInicio = QStringLiteral("Enviando Pedido");
    if (!valorEndereco.isEmpty())
        op.endereco = RegraEndereco::anexar(valorEndereco);
    Json corpo;
    corpo["numeroPedido"] = jsonTexto(QStringLiteral("55"));
    corpo["pesoBruto"] = jsonTexto(textoPonto(QStringLiteral("12,5")));
    op.corpo = corpo;
    op.gravacao = GravacaoRetorno{QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = :ID "
                                                 "WHERE SEQUENCIAL_PEDIDO = :PEDIDO"),
                                  {{QStringLiteral("PEDIDO"), 5016}}, QStringLiteral("id"), QStringLiteral("ID"), false, {}};
    op.mensagemSucesso = QStringLiteral("Pedido enviado com sucesso");
    op.descricaoLog = QStringLiteral("Envio de Pedido");
    op.chave = QStringLiteral("55");
    op.textoPendente = QStringLiteral("Envio de Pedido Pendente");
    op.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Pedido - ");
    return op;
}

struct LinhaRegistro {
    QString recurso, identificador, situacao, envio, retorno, mensagem, chave;
    int resolve;
};

struct Monitoramento : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    const QDateTime agora{QDate(2024, 3, 5), QTime(14, 30, 0)};
    MonitoramentoViagens m;
    ScopedSetting usuario{"RAVEX_USERNAME", QStringLiteral("demo@example.com")};
    ScopedSetting senha{"RAVEX_PASSWORD", QStringLiteral("a&b=c+d")};
    ScopedSetting app{"TRAFEGUS_APP_CODE", QStringLiteral("042")};

    void SetUp() override {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        platform::Clock::fix(agora);
        m.setTempoLimite({5000, 5000});
    }
    void TearDown() override {
        platform::Clock::release();
        LibExitBiblioteca();
    }

    void empresa(int codigo, const QMap<QString, QVariant>& valores) {
        testsupport::gravaParametros(*db, codigo, valores);
        m.vCodigoEmpresa = codigo;
        m.abrirParametros();
    }
    void apontar(int api, const QString& url) {
        db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = :URL WHERE ID_INTEGRACAO_API = :ID"),
                    {{QStringLiteral("URL"), url}, {QStringLiteral("ID"), api}});
    }
    void apontar(int api, const FakePeer& peer, const char* caminho) {
        ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
        apontar(api, peer.url(QString::fromUtf8(caminho)).toString());
    }
    void token(int api, const QString& valor, int minutos) {
        db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET TOKEN = :T WHERE ID_INTEGRACAO_API = :ID"),
                    {{QStringLiteral("T"), valor}, {QStringLiteral("ID"), api}});
        db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P "
                                   "WHERE ID_INTEGRACAO_API = :ID AND NOME_RECURSO = 'Authenticate'"),
                    {{QStringLiteral("P"), textoCarimbo(agora.addSecs(-60 * minutos))}, {QStringLiteral("ID"), api}});
    }
    QVariant coluna(const char* sql, const QString& recurso, int api) {
        return db->scalar(QString::fromUtf8(sql), {{QStringLiteral("R"), recurso}, {QStringLiteral("ID"), api}});
    }
    QString ponteiro(const QString& recurso, int api) {
        return coluna("SELECT PONTEIRO_INTEGRACAO FROM TARVO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = :R AND ID_INTEGRACAO_API = :ID",
                      recurso, api).toString();
    }
    QString tokenGuardado(int api) {
        return db->scalar(QStringLiteral("SELECT TOKEN FROM TARVO_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID"),
                          {{QStringLiteral("ID"), api}}).toString();
    }
    QList<LinhaRegistro> registros() {
        QList<LinhaRegistro> out;
        const auto rows = db->run(QStringLiteral(
            "SELECT R.NOME_RECURSO, L.IDENTIFICADOR, L.SITUACAO, L.JSON_ENVIO, L.JSON_RETORNO, L.MENSAGEM_RETORNO, "
            "L.CHAVE, L.RESOLVE_INTEGRACAO FROM TARVO_MAT.INTEGRACAO_LOG L JOIN TARVO_MAT.INTEGRACAO_RECURSO R "
            "ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO ORDER BY L.ID_INTEGRACAO_LOG")).rows;
        for (const auto& r : rows)
            out.append({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                        r[5].toString(), r[6].toString(), int(r[7].toLongLong())});
        return out;
    }
    // An order-send run as its entry handler makes it: authentication, then the operation.
    void autenticaEEnviaPedido() {
        m.executarEntrada(QStringLiteral("Envia Pedido"), [&] {
            ASSERT_TRUE(m.Autenticacao(QStringLiteral("Authenticate"), m.vIdApi));
            EXPECT_TRUE(m.executar(enviarPedido(), m.vIdApi));
        });
    }
    QStringList linhas(Cor cor) const {
        QStringList out;
        for (const auto& l : const_cast<MonitoramentoViagens&>(m).log().linhas())
            if (l.cor == cor)
                out << l.texto;
        return out;
    }
};

TEST_F(Monitoramento, LogRowsBySituationKindAndResource) {
    const struct { int status; int tipo; const char* descricao; const char* identificador; const char* situacao; int resolve; } casos[] = {
        {200, 0, "", "INCLUSÃO", "Integração Concluida", 0},
        {299, 2, "BuscarVeiculo Placa: ABC1234", "BuscarVeiculo Placa: ABC1234 CONSULTA", "Integração Concluida", 0},
        {404, 1, "x", "x ALTERAÇÃO", "Integração Pendente (Cliente)", 1},
        {300, 3, "x", "x EXCLUSÃO", "Integração Pendente (Cliente)", 1},
        {503, 4, "x", "x PATCH", "Integração Pendente (Servidor)", 1},
        {999, 0, "x", "x INCLUSÃO", "Integração Pendente (Falha)", 1},
        {0, 0, "x", "x INCLUSÃO", "ERRO DESCONHECIDO", 1},
        {415, 0, "x", "x INCLUSÃO", "ERRO DESCONHECIDO", 1},
        {512, 0, "x", "x INCLUSÃO", "ERRO DESCONHECIDO", 1},
    };
    const QString recurso = QStringLiteral("enviarPedido");
    for (const auto& c : casos) {
        db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
        db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '01/01/2024 08:00:00'"));
        m.GravarLogIntegracao(QStringLiteral("ENVIARPEDIDO"), c.tipo, QString::fromUtf8(c.descricao),
                              QStringLiteral(R"({"token": "t", "ok": 1})"), QStringLiteral(R"({"uuid": "u"})"),
                              QStringLiteral("55"), c.status, kRavex);
        const auto rows = registros();
        ASSERT_EQ(rows.size(), 1) << c.status;
        EXPECT_EQ(rows[0].recurso, recurso);
        EXPECT_EQ(rows[0].identificador, QString::fromUtf8(c.identificador));
        EXPECT_EQ(rows[0].situacao, QString::fromUtf8(c.situacao)) << c.status;
        EXPECT_EQ(rows[0].resolve, c.resolve);
        EXPECT_EQ(rows[0].chave, QStringLiteral("55"));
        EXPECT_EQ(rows[0].envio, QStringLiteral(R"({"uuid": ""})"));
        EXPECT_EQ(rows[0].retorno, QStringLiteral(R"({"token": "", "ok": 1})"));
        EXPECT_EQ(rows[0].mensagem, rows[0].retorno);
        EXPECT_EQ(ponteiro(recurso, kRavex),
                  c.resolve == 0 ? QStringLiteral("05/03/2024 14:30:00") : QStringLiteral("01/01/2024 08:00:00"));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT TIMESTAMP_LOG FROM TARVO_MAT.INTEGRACAO_LOG")).toString(),
              QStringLiteral("05/03/2024 14:30:00"));

    // The server's clock rules "now"; an unknown resource writes nothing and moves nothing.
    db->setServerClockOffset(1.0 / 24);
    m.GravarLogIntegracao(recurso, 0, {}, {}, {}, {}, 201, kRavex);
    EXPECT_EQ(ponteiro(recurso, kRavex), QStringLiteral("05/03/2024 15:30:00"));
    db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
    m.GravarLogIntegracao(QStringLiteral("semRecurso"), 0, {}, {}, {}, {}, 200, kRavex);
    m.GravarLogIntegracao(recurso, 0, {}, {}, {}, {}, 200, kTrafegus);
    EXPECT_TRUE(registros().isEmpty());
}

TEST_F(Monitoramento, CatalogueRowAndSequence) {
    db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET DOMINIO = '  OP  ', USUARIO = ' u ' WHERE ID_INTEGRACAO_API = 1"));
    const auto& linha = m.Q_ParametrosIntegracao(QStringLiteral("ENVIARITENSPEDIDO"), kRavex);
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->nome_recurso, QStringLiteral("ENVIARITENSPEDIDO"));
    EXPECT_EQ(linha->recurso, QStringLiteral("http://127.0.0.1:8401/ravex/api/pedido/:id_pedido/itens"));
    EXPECT_EQ(linha->operador, QStringLiteral("OP"));
    EXPECT_EQ(linha->usuario, QStringLiteral("u"));
    EXPECT_TRUE(m.recursoAtual().has_value());
    EXPECT_FALSE(m.Q_ParametrosIntegracao(QStringLiteral("enviarPedido"), kTrafegus).has_value());
    EXPECT_FALSE(m.recursoAtual().has_value());

    const double primeiro = m.Sequence(QStringLiteral(" tarvo_mat.sq_integracao_log "));
    EXPECT_EQ(m.Sequence(QStringLiteral("TARVO_MAT.SQ_INTEGRACAO_LOG")), primeiro + 1);
    for (const char* nome : {"TARVO_MAT.SQ_NADA", "X FROM DUAL; --"}) {
        try {
            m.Sequence(QString::fromUtf8(nome));
            ADD_FAILURE() << nome;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Sequence ") + QString::fromUtf8(nome) + QStringLiteral(" não existe!"));
        }
    }
}

TEST_F(Monitoramento, FreshStoredTokenIsUsedWithoutRequest) {
    FakePeer peer(peerScript("ravex"));
    apontar(kRavex, peer, "/ravex/api");
    empresa(1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")}});
    token(kRavex, QStringLiteral("tok-old"), 119);
    autenticaEEnviaPedido();
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value(u"path").toString(), QStringLiteral("/ravex/api/pedido"));
    EXPECT_EQ(testsupport::recordedHeader(records[0], QStringLiteral("Authorization")), QStringLiteral("Bearer tok-old"));
    EXPECT_EQ(testsupport::recordedHeader(records[0], QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(records[0].value(u"body").toString(), QStringLiteral(R"({"numeroPedido":"55","pesoBruto":"12.5"})"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ROTA_MONITORAMENTO_ID FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 5016")),
              QVariant(QStringLiteral("7001")));
    EXPECT_EQ(linhas(Cor::Verde), QStringList{QStringLiteral("Pedido enviado com sucesso")});
    const auto rows = registros();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].identificador, QStringLiteral("Envio de Pedido INCLUSÃO"));
    EXPECT_EQ(m.vStatusCode, 200);
}

TEST_F(Monitoramento, OldTokenIsRenewedWithThePasswordGrant) {
    FakePeer peer(peerScript("ravex"));
    apontar(kRavex, peer, "/ravex/api");
    empresa(1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")}});
    token(kRavex, QStringLiteral("tok-old"), 121);
    m.vSequencialRomaneio = 812;
    autenticaEEnviaPedido();
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].value(u"method").toString(), QStringLiteral("POST"));
    EXPECT_EQ(records[0].value(u"path").toString(), QStringLiteral("/ravex/api/token"));
    EXPECT_EQ(testsupport::recordedHeader(records[0], QStringLiteral("Content-Type")),
              QStringLiteral("application/x-www-form-urlencoded"));
    EXPECT_EQ(testsupport::recordedHeader(records[0], QStringLiteral("Authorization")), QString());
    EXPECT_EQ(records[0].value(u"body").toString(),
              QStringLiteral("password=a%26b%3Dc%2Bd&username=demo%40example.com&grant_type=password"));
    EXPECT_EQ(testsupport::recordedHeader(records[1], QStringLiteral("Authorization")), QStringLiteral("Bearer tok-new"));
    EXPECT_EQ(tokenGuardado(kRavex), QStringLiteral("tok-new"));
    EXPECT_EQ(ponteiro(QStringLiteral("Authenticate"), kRavex), QStringLiteral("05/03/2024 14:30:00"));
    const auto rows = registros();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].recurso, QStringLiteral("Authenticate"));
    EXPECT_EQ(rows[0].identificador, QStringLiteral("Atualização Token INCLUSÃO"));
    EXPECT_EQ(rows[0].envio, QStringLiteral("{}"));
    EXPECT_EQ(rows[0].retorno, QStringLiteral(R"({"access_token": "", "token_type": "bearer", "expires_in": 7200})"));
    EXPECT_EQ(rows[0].chave, QStringLiteral("812"));
    for (const auto& linha : m.log().linhas())
        EXPECT_FALSE(linha.texto.contains(QStringLiteral("tok-new")) || linha.texto.contains(QStringLiteral("a&b")));
}

TEST_F(Monitoramento, PathFindLoginAndTrafegusBasic) {
    {
        FakePeer peer(peerScript("pathfind"));
        apontar(kPathfind, peer, "/pathfind/api");
        empresa(3, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("P")}});
        ASSERT_EQ(m.vIdApi, kPathfind);
        db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET DOMINIO = 'OPX' WHERE ID_INTEGRACAO_API = 3"));
        EXPECT_TRUE(m.Autenticacao(QStringLiteral("Authenticate"), m.vIdApi));
        const auto records = peer.records();
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].value(u"path").toString(), QStringLiteral("/pathfind/api/login"));
        EXPECT_EQ(testsupport::recordedHeader(records[0], QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        EXPECT_EQ(records[0].value(u"body").toString(),
                  QStringLiteral(R"({"operationCode":"OPX","userCode":"demo-pathfind","uuid":"demo-pathfind-uuid"})"));
        EXPECT_EQ(m.accessToken, QStringLiteral("tok-new"));
        const auto rows = registros();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].envio, QStringLiteral(R"({"operationCode":"OPX","userCode":"demo-pathfind","uuid":""})"));
        EXPECT_EQ(rows[0].retorno, QStringLiteral(R"({"token": "", "operationCode": "DEMO"})"));
    }
    FakePeer peer(peerScript("trafegus"));
    apontar(kTrafegus, peer, "/trafegus/ws");
    empresa(2, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("T")}});
    EXPECT_TRUE(m.Autenticacao(QStringLiteral("Authenticate"), m.vIdApi));
    Operacao op;
    op.recurso = QStringLiteral("InserirViagem");
    op.trafegus = true;
    op.sucesso = {TesteSucesso::Tipo::IdNaoVazio, {}, QStringLiteral("cod_viagem"), {}};
    EXPECT_TRUE(m.executar(op, m.vIdApi));
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(testsupport::recordedHeader(records[0], QStringLiteral("Authorization")),
              QStringLiteral("Basic ") + QString::fromLatin1(QByteArrayLiteral("demo-trafegus:demo-trafegus-senha").toBase64()));
    EXPECT_EQ(testsupport::recordedHeader(records[0], QStringLiteral("X-App-Trafegus")), QStringLiteral("042"));
    EXPECT_EQ(records[0].value(u"body").toString(), QStringLiteral("{}"));

    // Without a three-digit application code nothing is sent.
    for (const char* codigo : {"", "42", "0420", "4a2"}) {
        ScopedSetting semCodigo("TRAFEGUS_APP_CODE", QString::fromLatin1(codigo));
        m.vStatusCode = 0;
        EXPECT_THROW(m.executar(op, m.vIdApi), platform::Abort) << codigo;
        EXPECT_EQ(m.vStatusCode, 999);
        EXPECT_EQ(m.vRecurso, QStringLiteral("InserirViagem"));
        EXPECT_EQ(linhas(Cor::Vermelho).constLast(), QStringLiteral("Atenção, código de aplicação Trafegus não configurado."));
    }
    EXPECT_EQ(peer.records().size(), 1);
}

TEST_F(Monitoramento, FailedRenewalKeepsTheStoredTokenAndStopsTheRun) {
    FakePeer peer(umaResposta("POST", "/ravex/api/token", 400, R"({"error":"x"})"));
    apontar(kRavex, peer, "/ravex/api");
    empresa(1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")}});
    token(kRavex, QStringLiteral("tok-old"), 121);
    const QString antes = ponteiro(QStringLiteral("Authenticate"), kRavex);
    EXPECT_FALSE(m.Autenticacao(QStringLiteral("Authenticate"), m.vIdApi));
    EXPECT_TRUE(m.vErro);
    EXPECT_EQ(m.vIdentificador, QStringLiteral("Validação Token Pendente"));
    EXPECT_EQ(m.vStatusCode, 400);
    EXPECT_EQ(linhas(Cor::Vermelho), QStringList{QStringLiteral(R"(Erro ao executar {"error":"x"})")});
    EXPECT_EQ(tokenGuardado(kRavex), QStringLiteral("tok-old"));
    EXPECT_EQ(ponteiro(QStringLiteral("Authenticate"), kRavex), antes);
    EXPECT_EQ(peer.records().size(), 1);
    const auto rows = registros();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].identificador, QStringLiteral("Atualização Token Falha INCLUSÃO"));
    EXPECT_EQ(rows[0].situacao, QStringLiteral("Integração Pendente (Falha)"));
    EXPECT_EQ(rows[0].envio, QStringLiteral("{}"));
}

TEST_F(Monitoramento, NoTokenRequestWithoutTheRavexLogin) {
    FakePeer peer(peerScript("ravex"));
    apontar(kRavex, peer, "/ravex/api");
    empresa(1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")}});
    const struct { const char* usuario; const char* senha; const char* falta; } casos[] = {
        {"", "s", "RAVEX_USERNAME"}, {"u@example.com", "", "RAVEX_PASSWORD"}, {"", "", "RAVEX_USERNAME"}};
    for (const auto& [u, s, falta] : casos) {
        ScopedSetting login("RAVEX_USERNAME", QString::fromUtf8(u)), senhaRavex("RAVEX_PASSWORD", QString::fromUtf8(s));
        db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
        EXPECT_FALSE(m.Autenticacao(QStringLiteral("Authenticate"), m.vIdApi));
        EXPECT_EQ(m.vStatusCode, 999);
        EXPECT_EQ(m.log().linhas().constLast().texto, QStringLiteral("Erro ao executar Configuração ") +
                                                          QString::fromUtf8(falta) + QStringLiteral(" não informada."));
        ASSERT_EQ(registros().size(), 1);
    }
    EXPECT_TRUE(peer.records().isEmpty());
}

TEST_F(Monitoramento, GateRejectsWithoutRequestOrRow) {
    db->execute(QStringLiteral("INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, STATUS_MONITORAMENTO) "
                               "VALUES (9900, 2, DATE '2024-03-05', 1)"));
    db->execute(QStringLiteral("INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) "
                               "VALUES (9901, 2, DATE '2024-03-05')"));
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 9901, ROTA_MONITORAMENTO_ID = 'R1' "
                               "WHERE SEQUENCIAL_PEDIDO IN (5016, 5017)"));
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = NULL WHERE SEQUENCIAL_PEDIDO = 5017"));
    const QString api = QStringLiteral(
        "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
        "Comerciais, aba Sistema Monitoramento");
    const QString pgr = QStringLiteral(
        "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
        "Parâmetros Comerciais, aba Sistema Monitoramento");
    const struct {
        const char* layout; QMap<QString, QVariant> parametros; double romaneio; const char* acao;
        QStringList mensagens; const char* local; const char* identificador;
    } casos[] = {
        {"T", {{QStringLiteral("CODIGO_PGR_PADRAO"), QVariant()}}, 9900, "Envia",
         {pgr, QStringLiteral("Atenção Viagem Agendada, utilize a opção resolve!")}, "Validação Romaneio Trafegus", "9900"},
        {"X", {{QStringLiteral("ID_API_RAVEX"), QVariant()}}, 0, "Envia Pedido", {api}, "Parametrização", "API não encontrada"},
        {"X", {}, 9900, "Cancela", {}, "", ""},
        {"P", {}, 9901, "Envia",
         {QStringLiteral("Atenção, pedido 5017 não possui id de monitoramento informado ")},
         "Validação Romaneio", "Pedido sem id de monitoramento"},
        {"P", {}, 9902, "Envia",
         {QStringLiteral("Atenção, pedido  não possui poi de monitoramento informado ")},
         "Validação Romaneio", "Pedido sem poi de monitoramento"},
        {"P", {}, 9902, "Cancela",
         {QStringLiteral("Atenção viagem não liberada!")}, "Validação Romaneio ", "Viagem não liberada"},
        {"R", {}, 9902, "Resolve", {QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia")}, "antes", "9902"},
        {"T", {}, 9902, "Resolve", {QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia")},
         "Validação Romaneio Trafegus", "9902"},
    };
    for (const auto& c : casos) {
        MonitoramentoViagens gate;
        testsupport::gravaParametros(*db, 2, c.parametros);
        db->execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = :L WHERE CODIGO_EMPRESA = 2"),
                    {{QStringLiteral("L"), QString::fromUtf8(c.layout)}});
        gate.vCodigoEmpresa = 2;
        gate.vSequencialRomaneio = c.romaneio;
        gate.vRecurso = QStringLiteral("antes");
        gate.abrirParametros();
        gate.executarEntrada(QString::fromUtf8(c.acao), [&] {
            gate.vRecurso = QStringLiteral("antes");
            EXPECT_EQ(gate.ValidaParametrizacao(QString::fromUtf8(c.layout), gate.vIdApi), c.mensagens.isEmpty()) << c.layout << c.acao;
        });
        QStringList vistas;
        for (const auto& l : gate.log().linhas()) {
            EXPECT_EQ(l.cor, Cor::Vermelho);
            vistas << l.texto;
        }
        EXPECT_EQ(vistas, c.mensagens) << c.layout << c.acao;
        if (!c.mensagens.isEmpty()) {
            EXPECT_EQ(gate.vStatusCode, 999);
            EXPECT_TRUE(gate.vErro);
            EXPECT_EQ(gate.vRecurso, QString::fromUtf8(c.local));
            EXPECT_EQ(gate.vIdentificador, QString::fromUtf8(c.identificador));
        }
    }
    EXPECT_TRUE(registros().isEmpty());
}

TEST_F(Monitoramento, RavexSuccessTestAndFailurePaths) {
    const struct { int status; const char* corpo; const char* resposta; const char* situacao; } casos[] = {
        {200, R"({"success": false, "data": {"id": "1"}})", R"({"success": false, "data": {"id": "1"}})", "Integração Pendente (Falha)"},
        {201, R"({"success": true})", R"({"success": true})", "Integração Pendente (Falha)"},
        {200, R"([{"success": true}])", R"([{"success": true}])", "Integração Pendente (Falha)"},
        {400, R"({"erro": "token", "token": "abc"})", R"({"erro": "token", "token": ""})", "Integração Pendente (Cliente)"},
        {503, R"({"success": true})", "", "ERRO DESCONHECIDO"},
    };
    empresa(1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")}});
    for (const auto& c : casos) {
        FakePeer peer(umaResposta("POST", "/ravex/api/pedido", c.status, c.corpo));
        apontar(kRavex, peer, "/ravex/api");
        MonitoramentoViagens op;
        op.setTempoLimite({5000, 5000});
        op.vIdApi = kRavex;
        op.vSequencialRomaneio = 3;
        db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
        op.executarEntrada(QStringLiteral("Envia Pedido"), [&] { op.executar(enviarPedido(), op.vIdApi); });
        QStringList vistas;
        for (const auto& l : op.log().linhas())
            vistas << l.texto;
        EXPECT_EQ(vistas, (QStringList{QStringLiteral("Enviando Pedido"),
                                       QStringLiteral("Atenção! Falha no Envio do Pedido - ") + QString::fromUtf8(c.resposta) +
                                           QStringLiteral(", verifique no console de integração"),
                                       QStringLiteral("Operation aborted")}))
            << c.status;
        EXPECT_EQ(op.log().linhas().value(1).cor, Cor::Vermelho);
        EXPECT_EQ(op.log().linhas().value(2).cor, Cor::Preto);
        EXPECT_EQ(op.vStatusCode, c.status == 503 ? 0 : c.status);
        EXPECT_EQ(op.vJsonEnvio, QStringLiteral(R"({"numeroPedido":"55","pesoBruto":"12.5"})"));
        const auto rows = registros();
        ASSERT_EQ(rows.size(), 1) << c.status;
        EXPECT_EQ(rows[0].recurso, QStringLiteral("enviarPedido"));
        EXPECT_EQ(rows[0].identificador, QStringLiteral("Envio de Pedido Pendente INCLUSÃO"));
        EXPECT_EQ(rows[0].situacao, QString::fromUtf8(c.situacao)) << c.status;
        EXPECT_EQ(rows[0].retorno, QStringLiteral("Operation aborted"));
        EXPECT_EQ(rows[0].chave, QStringLiteral("3"));
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT ROTA_MONITORAMENTO_ID FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 5016")).isNull());
    }

    // A failure that returns false writes no row.
    FakePeer peer(umaResposta("POST", "/ravex/api/pedido", 200, R"({"success": false})"));
    apontar(kRavex, peer, "/ravex/api");
    db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
    Operacao semAbortar = enviarPedido();
    semAbortar.abortaNaFalha = false;
    m.executarEntrada(QStringLiteral("Envia Pedido"), [&] { EXPECT_FALSE(m.executar(semAbortar, kRavex)); });
    EXPECT_TRUE(registros().isEmpty());

    // Unless the operation records its failures: its own row, with its key, open for the console.
    semAbortar.registraFalha = true;
    semAbortar.chaveFalha = QStringLiteral("55");
    m.executarEntrada(QStringLiteral("Envia Pedido"), [&] { EXPECT_FALSE(m.executar(semAbortar, kRavex)); });
    const auto rows = registros();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].recurso, QStringLiteral("enviarPedido"));
    EXPECT_EQ(rows[0].identificador, QStringLiteral("Envio de Pedido Pendente INCLUSÃO"));
    EXPECT_EQ(rows[0].situacao, QStringLiteral("Integração Pendente (Falha)"));
    EXPECT_EQ(rows[0].retorno, QStringLiteral(R"({"success": false})"));
    EXPECT_EQ(rows[0].envio, QStringLiteral(R"({"numeroPedido":"55","pesoBruto":"12.5"})"));
    EXPECT_EQ(rows[0].chave, QStringLiteral("55"));
    EXPECT_EQ(rows[0].resolve, 1);
}

TEST_F(Monitoramento, NoSecretInALogRowWhateverItsSpelling) {
    const QString longa(70000, u'z');
    m.GravarLogIntegracao(QStringLiteral("enviarPedido"), 0, QStringLiteral("Busca http://u:segredo1@h/x"),
                          QStringLiteral(R"({"access\u005ftoken": "segredo2", "link": "https:\/\/a:segredo3@h\/p", "t": ")") +
                              longa + QStringLiteral(R"("})"),
                          QStringLiteral("Apenas url: http://user:segredo4@127.0.0.1:9/api/pedido"),
                          QStringLiteral("ftp://k:segredo5@h"), 500, kRavex);
    const auto rows = registros();
    ASSERT_EQ(rows.size(), 1);
    const QString tudo = rows[0].identificador + rows[0].envio + rows[0].retorno + rows[0].mensagem + rows[0].chave;
    EXPECT_FALSE(tudo.contains(u"segredo")) << tudo.left(400).toStdString();
    EXPECT_EQ(rows[0].envio, QStringLiteral("Apenas url: http://127.0.0.1:9/api/pedido"));
    EXPECT_EQ(rows[0].identificador, QStringLiteral("Busca http://h/x INCLUSÃO"));
    EXPECT_TRUE(rows[0].retorno.startsWith(QStringLiteral(R"({"access\u005ftoken": "", "link": "https:\/\/h\/p", "t": "zzz)")));
    EXPECT_TRUE(rows[0].retorno.endsWith(QStringLiteral("caracteres]"))) << rows[0].retorno.right(100).toStdString();
    EXPECT_LT(rows[0].retorno.size(), 66000);
}

TEST_F(Monitoramento, MissingLoginOrResourceAbortsBeforeAnyRequest) {
    FakePeer peer(peerScript("ravex"));
    apontar(kRavex, peer, "/ravex/api");
    db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET USUARIO = '  ' WHERE ID_INTEGRACAO_API = 1"));
    m.vIdApi = kRavex;
    const QString login = QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração");
    m.executarEntrada(QStringLiteral("Envia Pedido"), [&] { m.executar(enviarPedido(), kRavex); });
    EXPECT_EQ(linhas(Cor::Vermelho), QStringList{login});
    EXPECT_EQ(linhas(Cor::Preto).constLast(), QStringLiteral("Operation aborted"));
    EXPECT_EQ(m.vStatusCode, 999);
    auto rows = registros();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].recurso, QStringLiteral("enviarPedido"));
    EXPECT_EQ(rows[0].identificador, QStringLiteral("Autenticação Pendente INCLUSÃO"));
    EXPECT_EQ(rows[0].situacao, QStringLiteral("Integração Pendente (Falha)"));

    db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG"));
    Operacao semRecurso = enviarPedido();
    semRecurso.recurso = QStringLiteral("naoExiste");
    MonitoramentoViagens outro;
    outro.executarEntrada(QStringLiteral("Envia Pedido"), [&] { outro.executar(semRecurso, kRavex); });
    EXPECT_EQ(outro.log().linhas().value(1).texto, login);
    EXPECT_EQ(outro.log().linhas().constLast().texto, QStringLiteral("Operation aborted"));
    EXPECT_TRUE(registros().isEmpty());
    EXPECT_TRUE(peer.records().isEmpty());
}

TEST_F(Monitoramento, EntryRunLogsTheProjectsFailuresAndPassesTheRest) {
    m.vIdApi = kRavex;
    m.vSequencialRomaneio = 77;
    m.Q_ParametrosIntegracao(QStringLiteral("cancelarRota"), kRavex);
    m.executarEntrada(QStringLiteral("Resolve"), [&] {
        m.vStatusCode = 200;
        m.vIdentificador = QStringLiteral("Cancelamento Pendente");
        throw platform::db::DatabaseError(QStringLiteral("ORA-00001: falhou"));
    });
    // "Envia" logs under the call record's resource; one the API's catalogue lacks falls back to
    // the catalogue's current one instead of losing the failure.
    m.executarEntrada(QStringLiteral("Envia"), [&] {
        m.vRecurso = QStringLiteral("InserirViagem");
        throw platform::Abort();
    });
    EXPECT_EQ(m.vJsonRetorno, QStringLiteral("Operation aborted"));
    EXPECT_EQ(m.log().linhas(), (QList<LinhaLog>{{QStringLiteral("ORA-00001: falhou"), Cor::Preto},
                                                 {QStringLiteral("Operation aborted"), Cor::Preto}}));
    auto rows = registros();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].recurso, QStringLiteral("cancelarRota"));
    EXPECT_EQ(rows[1].retorno, QStringLiteral("Operation aborted"));
    db->execute(QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_LOG WHERE JSON_RETORNO = 'Operation aborted'"));
    rows = registros();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].recurso, QStringLiteral("cancelarRota"));
    EXPECT_EQ(rows[0].identificador, QStringLiteral("Cancelamento Pendente INCLUSÃO"));
    EXPECT_EQ(rows[0].situacao, QStringLiteral("Integração Pendente (Falha)"));
    EXPECT_EQ(rows[0].retorno, QStringLiteral("ORA-00001: falhou"));
    EXPECT_EQ(rows[0].chave, QStringLiteral("77"));

    m.vIdApi = kTrafegus;
    m.executarEntrada(QStringLiteral("Envia"), [&] {
        m.vRecurso = QStringLiteral("InserirViagem");
        throw platform::Abort();
    });
    EXPECT_EQ(registros().size(), 2);
    EXPECT_EQ(registros().constLast().recurso, QStringLiteral("InserirViagem"));
    EXPECT_THROW(m.executarEntrada(QStringLiteral("Envia"), [] { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST_F(Monitoramento, CredentialsGoOnlyWhereTheClientAllows) {
    FakePeer https(peerScript("ravex"), QStringLiteral("server"));
    ASSERT_TRUE(https.error().isEmpty()) << https.error().toStdString();
    token(kRavex, QStringLiteral("tok-old"), 1);
    empresa(1, {{QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")}});
    ASSERT_TRUE(m.Autenticacao(QStringLiteral("Authenticate"), kRavex));

    apontar(kRavex, QStringLiteral("http://192.0.2.10:9/x"));
    m.executarEntrada(QStringLiteral("Envia Pedido"), [&] { m.executar(enviarPedido(), kRavex); });
    EXPECT_EQ(m.vStatusCode, 999);
    ASSERT_EQ(linhas(Cor::Vermelho).size(), 1);
    EXPECT_TRUE(linhas(Cor::Vermelho)[0].contains(QStringLiteral("PLAIN_HTTP_HOSTS"))) << linhas(Cor::Vermelho)[0].toStdString();
    EXPECT_FALSE(linhas(Cor::Vermelho)[0].contains(QStringLiteral("tok-old")));

    ScopedSetting ca("TLS_CA_FILE", testsupport::testCaFile(QStringLiteral("ca.pem")));
    apontar(kRavex, https, "/ravex/api");
    m.executarEntrada(QStringLiteral("Envia Pedido"), [&] { EXPECT_TRUE(m.executar(enviarPedido(), kRavex)); });
    ASSERT_EQ(https.records().size(), 1);
    EXPECT_EQ(testsupport::recordedHeader(https.records()[0], QStringLiteral("Authorization")), QStringLiteral("Bearer tok-old"));
}

TEST_F(Monitoramento, AddressRules) {
    FakePeer peer(peerScript("ravex"));
    apontar(kRavex, peer, "/ravex/api");
    db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = '/pedido/:id_pedido/itens/:id_pedido/:id_pedido_x' "
                               "WHERE NOME_RECURSO = 'enviarItensPedido'"));
    Operacao itens = enviarPedido();
    itens.recurso = QStringLiteral("enviarItensPedido");
    itens.endereco = RegraEndereco::substituir({{QStringLiteral(":id_pedido"), QStringLiteral("P/1")},
                                                {QStringLiteral(":id_pedido_x"), QStringLiteral("X")}});
    Operacao transportadora = enviarPedido(QStringLiteral("12.345.678/0001-90"));
    transportadora.recurso = QStringLiteral("localizarTransportadora");
    transportadora.metodo = QByteArrayLiteral("GET");
    transportadora.corpo.reset();
    Operacao rotas = transportadora;
    rotas.recurso = QStringLiteral("obterRotas");
    rotas.endereco = RegraEndereco::comConsulta({{QStringLiteral("pDataInicial"), textoIsoZ(agora)},
                                                 {QStringLiteral("pDataFinal"), textoIsoZ(agora.addDays(1))}});
    for (const Operacao* op : {&itens, &transportadora, &rotas})
        m.executarEntrada(QStringLiteral("Envia Pedido"), [&] { EXPECT_TRUE(m.executar(*op, kRavex)); });
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].value(u"path").toString(), QStringLiteral("/ravex/api/pedido/P%2F1/itens/P%2F1/X"));
    EXPECT_EQ(records[1].value(u"path").toString(), QStringLiteral("/ravex/api/transportadora/12.345.678%2F0001-90"));
    EXPECT_EQ(records[1].value(u"body").toString(), QString());
    EXPECT_EQ(testsupport::recordedHeader(records[1], QStringLiteral("Content-Type")), QString());
    EXPECT_EQ(records[2].value(u"path").toString(), QStringLiteral("/ravex/api/rotas"));
    EXPECT_EQ(records[2].value(u"query").toString(),
              QStringLiteral("pDataInicial=2024-03-05T14%3A30%3A00.000Z&pDataFinal=2024-03-06T14%3A30%3A00.000Z"));
    EXPECT_EQ(registros().value(1).envio, QStringLiteral("{}"));
}

}  // namespace

// The PathFind return import and the checks every route importer shares.

#include "routing_fixture.h"

#include "retorno_arquivos.h"
#include "retorno_pathfind.h"

#include "db/db_error.h"
#include "db/routine_registry.h"

#include <QTemporaryDir>

namespace {

using testrouting::insere;
using testrouting::Linha;
using Shown = platform::ui::ScriptedDialogService::Shown;
using namespace testrouting;

// Holds one importer and the orders 98765 and 98766 that the files refer to. A test builds lines,
// stores them through arquivo, passes the path to the importer and then reads tables, dialogs and
// listadas. The importer can run several times in one test, as its list of inconsistencies starts
// afresh with each file.
struct RetornoPathFind : testrouting::RoteirizacaoFixture {
    QTemporaryDir pasta;
    ImportadorPathFind importador;
    QByteArray bytes;

    void SetUp() override {
        RoteirizacaoFixture::SetUp();
        // Vehicle 70 is the active one that ABC-1234 must find, and its owner 300 comes back in
        // the toll entry. Vehicle 71 is inactive, so its plate must count as unknown.
        insere(*db, QStringLiteral("TARVO_FRO.EQUIPAMENTO"),
               {{QStringLiteral("CODIGO_EQUIPAMENTO"), 70}, {QStringLiteral("NUMERO_PLACA"), QStringLiteral("ABC-1234")},
                {QStringLiteral("ATIVO_INATIVO"), QStringLiteral("A")}, {QStringLiteral("CODIGO_PROPRIETARIO"), 300}});
        insere(*db, QStringLiteral("TARVO_FRO.EQUIPAMENTO"),
               {{QStringLiteral("CODIGO_EQUIPAMENTO"), 71}, {QStringLiteral("NUMERO_PLACA"), QStringLiteral("XYZ-9999")},
                {QStringLiteral("ATIVO_INATIVO"), QStringLiteral("I")}});
        pedido(98765);
        pedido(98766);
        // With 0 the import goes through without a supplier or a trip category; once the toll test
        // sets type 4, both are demanded.
        importador.idTipoDespesaPedagio = 0;
        importador.fretePadrao = db->scalar(QStringLiteral("SELECT FRETE_PADRAO FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 7"));
    }

    QString arquivo(const QStringList& linhas, const QString& nome = QStringLiteral("ret.txt")) {
        const QString caminho = pasta.filePath(nome);
        bytes = gravaArquivoRetorno(caminho, linhas);
        // This is an EXPECT because a failing ASSERT returns without a value, which does not
        // compile in a function that returns a path.
        EXPECT_FALSE(bytes.isEmpty());
        return caminho;
    }

    QStringList classico() {
        return {cabecalho(QStringLiteral("ABC-1234")), pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765),
                pedidoClassico(QStringLiteral("ABC-1234"), 2, 98766)};
    }

    qint64 conta(const QString& tabela) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }
    // What an import that stopped must leave: no return, link, new list or changed order.
    void nadaGravado() {
        EXPECT_EQ(conta(QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR")), 0);
        EXPECT_EQ(conta(QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO")), 0);
        EXPECT_EQ(conta(QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS")), 0);
        // The company filter leaves out a list that a test itself stored for company 1.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 7")).toLongLong(), 0);
        // The list number of the orders is not looked at, since a test may have linked one
        // beforehand. The user and the monitoring id are marks that an import would leave.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (98765, 98766) "
                                            "AND (USUARIO_INCLUSAO_ROMANEIO IS NOT NULL OR ROTA_MONITORAMENTO_ID IS NOT NULL)"))
                      .toLongLong(),
                  0);
        // The log is read as it stands, so calls made before the import would count too; a test
        // can clear it first.
        EXPECT_TRUE(db->routines().calls(QStringLiteral("TARVO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS")).isEmpty());
    }
    // Order 0 in a row means that the problem belongs to the route and not to one order.
    QList<QStringList> listadas() const {
        QList<QStringList> l;
        for (const Inconsistencia& i : importador.inconsistencias())
            l << QStringList{QString::number(i.SEQUENCIAL_PEDIDO), i.PLACA, i.DESCRICAO_INCONSISTENCIA};
        return l;
    }
};

const QString kInconsistente =
    QStringLiteral("Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");

// One header with two orders must give one return row, one list, two links and two changed orders,
// with the success message as the sole dialog.
TEST_F(RetornoPathFind, CleanImportStoresTheReturnItsListAndLinks) {
    db->routines().clearCalls();
    const double id = importador.processaRetorno(arquivo(classico()), kEmpresa);
    ASSERT_GT(id, 0);
    EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("INFORMATION"), QStringLiteral("Arquivo importado com sucesso!")}}));

    const auto retorno = db->run(QStringLiteral("SELECT SITUACAO, NOME_ARQUIVO, ARQUIVO, CODIGO_EMPRESA, DATA_IMPORTACAO "
                                                "FROM TARVO_VEN.RETORNO_ROTEIRIZADOR"))
                             .rows;
    ASSERT_EQ(retorno.size(), 1);
    EXPECT_EQ(retorno[0][0], QStringLiteral("F"));
    // Only the name is stored, without its folder, while the column ARQUIVO keeps the content byte
    // for byte.
    EXPECT_EQ(retorno[0][1], QStringLiteral("ret.txt"));
    EXPECT_EQ(retorno[0][2].toByteArray(), bytes);
    EXPECT_EQ(retorno[0][4].toDateTime(), QDateTime(QDate(2026, 12, 16), QTime(14, 30, 5)));

    const auto romaneio =
        db->run(QStringLiteral("SELECT SEQUENCIAL_ROMANEIO, TIPO_TRANSPORTE, LIBERADO, FRETE, LOCAL_EXPEDICAO, KM_INICIAL, "
                               "KM_FINAL, VALOR_PEDAGIO, CODIGO_MODALIDADE_FRETE, CODIGO_VEICULO, USUARIO_VISTO, EXPEDIDO "
                               "FROM TARVO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 7"))
            .rows;
    ASSERT_EQ(romaneio.size(), 1);
    // These are the columns after the list number, hence c + 1 below. 125.5 and 45.9 are the
    // distance and toll of the header, and 70 is the vehicle found by its plate. Both sides are
    // compared as text, so the number type that the database gives does not matter.
    const QVariantList esperado{QStringLiteral("PR"), 1, QStringLiteral("E"), QStringLiteral("L"), 0, 125.5, 45.9,
                                QStringLiteral("0"), 70, QStringLiteral("TARVO"), 0};
    for (int c = 0; c < esperado.size(); ++c)
        EXPECT_EQ(romaneio[0][c + 1].toString(), esperado[c].toString()) << c;
    const qint64 lista = romaneio[0][0].toLongLong();

    const auto vinculos = db->run(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, PLACA, ORDEM_CARREGAMENTO FROM "
                                                 "TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO ORDER BY SEQUENCIAL_PEDIDO"))
                              .rows;
    EXPECT_EQ(vinculos, (QList<QVariantList>{{qint64{98765}, QStringLiteral("ABC-1234"), qint64{1}},
                                             {qint64{98766}, QStringLiteral("ABC-1234"), qint64{2}}}));
    const auto pedidos = db->run(QStringLiteral("SELECT SEQUENCIAL_ROMANEIO, USUARIO_INCLUSAO_ROMANEIO, DATA_INCLUSAO_ROMANEIO, "
                                                "ORDEM_CARREGAMENTO FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN "
                                                "(98765, 98766) ORDER BY SEQUENCIAL_PEDIDO"))
                             .rows;
    ASSERT_EQ(pedidos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pedidos[i][0].toLongLong(), lista);
        EXPECT_EQ(pedidos[i][1], QStringLiteral("TARVO"));
        EXPECT_FALSE(pedidos[i][2].isNull());
        // The loading order is the position given in the file: 1 for 98765 and 2 for 98766.
        EXPECT_EQ(pedidos[i][3].toLongLong(), i + 1);
    }
    const auto ajustes = db->routines().calls(QStringLiteral("TARVO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS"));
    // One list means one renumbering call, made with the number of that list.
    ASSERT_EQ(ajustes.size(), 1);
    EXPECT_EQ(ajustes[0][0].toLongLong(), lista);
}

// The renumbering after the commit is one block: a failure on the second list leaves the first
// as the import wrote it, and the import itself stays.
TEST_F(RetornoPathFind, TheRenumberingIsAllOrNothing) {
    int chamadas = 0;
    // This routine marks the orders of its list with 99 and fails on the second call. If the work
    // on the first list survived the failure, the 99 would be found below.
    db->routines().add(QStringLiteral("TARVO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS"),
                       [&](platform::db::Session& s, const platform::db::RoutineArgs& args) -> QVariant {
                           if (++chamadas == 2)
                               throw platform::db::DatabaseError(QStringLiteral("ORA-20001: falha no ajuste"));
                           s.execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 99 "
                                                    "WHERE SEQUENCIAL_ROMANEIO = :L"),
                                     {{QStringLiteral("L"), args.value(0)}});
                           return {};
                       });
    // Two headers with the same plate still make two lists with one order each, and so two calls
    // of the routine.
    const QStringList linhas{cabecalho(QStringLiteral("ABC-1234"), QStringLiteral("125.5"), QStringLiteral("45.90"),
                                       QStringLiteral("01")),
                             pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765),
                             cabecalho(QStringLiteral("ABC-1234"), QStringLiteral("125.5"), QStringLiteral("45.90"),
                                       QStringLiteral("01")),
                             pedidoClassico(QStringLiteral("ABC-1234"), 1, 98766)};
    // The id is positive although the renumbering fails, because the import is already committed
    // by then.
    EXPECT_GT(importador.processaRetorno(arquivo(linhas), kEmpresa), 0);
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(conta(QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO")), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO WHERE ORDEM_CARREGAMENTO = 99")).toLongLong(), 0);
    // The failure is shown first and the success message still follows, since the import itself
    // stands.
    EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("ERROR"), QStringLiteral("ORA-20001: falha no ajuste")},
                                             {QStringLiteral("INFORMATION"), QStringLiteral("Arquivo importado com sucesso!")}}));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(RetornoPathFind, OneProblemRollsTheWholeFileBack) {
    insere(*db, QStringLiteral("TARVO_VEN.ROMANEIO"), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), 555},
                                                       {QStringLiteral("CODIGO_EMPRESA"), 1},
                                                       {QStringLiteral("DATA"), QDateTime(QDate(2026, 12, 1), QTime())}});
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 555 WHERE SEQUENCIAL_PEDIDO = 98766"));
    db->routines().clearCalls();
    QStringList linhas = classico();
    // Only the header loses its hyphen. The importer treats a hyphen as a blank, so ABC1234 does
    // not match the stored ABC-1234. The header's plate is also the one listed for the order,
    // although the order line itself says ABC-1234.
    linhas[0] = cabecalho(QStringLiteral("ABC1234"));
    EXPECT_EQ(importador.processaRetorno(arquivo(linhas), kEmpresa), 0);
    // The import goes on after the unknown vehicle and collects the order's problem as well. 98765
    // has no problem of its own and is not listed, yet it is not stored either: the file goes in
    // whole or not at all.
    EXPECT_EQ(listadas(), (QList<QStringList>{
                              {QStringLiteral("0"), QStringLiteral("ABC1234"), QStringLiteral("Veículo não cadastrado.")},
                              {QStringLiteral("98766"), QStringLiteral("ABC1234"),
                               QStringLiteral("O pedido já está vinculado ao romaneio 555.")}}));
    EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("ERROR"), kInconsistente}}));
    nadaGravado();
    // The link that existed before the import must outlast the rollback.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SEQUENCIAL_ROMANEIO FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 98766")), qint64{555});
}

TEST_F(RetornoPathFind, OrderTestsFirstFailureWins) {
    pedido(98767, {{QStringLiteral("SITUACAO"), QStringLiteral("R")}});
    pedido(98768, {{QStringLiteral("SITUACAO"), QStringLiteral("C")}, {QStringLiteral("SEQUENCIAL_ROMANEIO"), 901}});
    pedido(98769, {{QStringLiteral("CODIGO_EMPRESA"), 1}});
    // 12345 does not exist and 98769 belongs to company 1; both get the same text, so an unknown
    // number is not told apart from another company's order. Each refused order leaves one entry.
    const struct {
        qint64 pedido;
        const char* texto;
    } casos[] = {
        {12345, "O pedido não é da empresa selecionada."},
        {98769, "O pedido não é da empresa selecionada."},
        {98767, "O pedido está cancelado ou reprovado."},
        {98768, "O pedido já está vinculado ao romaneio 901."},
    };
    for (const auto& c : casos) {
        dialogs.clearShown();
        const QString linhas = pedidoClassico(QStringLiteral("ABC-1234"), 1, c.pedido);
        EXPECT_EQ(importador.processaRetorno(arquivo({cabecalho(QStringLiteral("ABC-1234")), linhas}), kEmpresa), 0);
        EXPECT_EQ(listadas(), (QList<QStringList>{{QString::number(c.pedido), QStringLiteral("ABC-1234"),
                                                   QString::fromUtf8(c.texto)}}))
            << c.pedido;
    }
    nadaGravado();
}

TEST_F(RetornoPathFind, PlateRuleHasTwoForms) {
    // A bare subclass hands the shared base the plate form to try. Memoria keeps the problems in
    // the list that is read at the end.
    struct Importador : ImportadorRotas {
        explicit Importador(FormaPlaca f) : ImportadorRotas(f, RegistroInconsistencia::Memoria) {}
    };
    Importador hifen(FormaPlaca::HifenComoBranco), semHifen(FormaPlaca::SemHifenNemBranco);
    // The first form turns a hyphen into a blank and ignores outer blanks, so ABC-1234 and ABC
    // 1234 meet, while ABC1234 has no blank and gives 0. The second drops both signs, so ABC1234
    // and ABC 1234 both find vehicle 70. XYZ9999 would fit vehicle 71, were it active.
    const struct {
        ImportadorRotas* importador;
        const char* placa;
        int veiculo;
    } casos[] = {
        {&hifen, "ABC-1234", 70}, {&hifen, " ABC 1234 ", 70}, {&hifen, "ABC1234", 0},
        {&semHifen, "ABC1234", 70}, {&semHifen, "ABC 1234", 70}, {&semHifen, "XYZ9999", 0},  // inactive
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.importador->codigoVeiculo(1, kEmpresa, QString::fromUtf8(c.placa)), c.veiculo) << c.placa;
    // Of the three plates tried with hifen one failed, so a vehicle that is found leaves no entry.
    // Each importer keeps its own list.
    ASSERT_EQ(hifen.inconsistencias().size(), 1);
    EXPECT_EQ(hifen.inconsistencias()[0].DESCRICAO_INCONSISTENCIA, QStringLiteral("Veículo não cadastrado."));
}

// A header or number that cannot be read stops the file at once with -1 and a dialog, unlike the 0
// that goes with problems in orders or vehicles.
TEST_F(RetornoPathFind, ABadHeaderOrNumberEndsTheImportWithAnError) {
    const QString erro = QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");
    const QString abortado = erro + QStringLiteral("Operation aborted");
    const QString h = cabecalho(QStringLiteral("ABC-1234"));
    // The header has 90 characters, so left(89) is one short and the added blank one too many.
    // HEADEX is as long as HEADER, which gets it past the length check to the next one. An empty
    // distance becomes eight blanks, read as ''. The order line cut at 50 keeps the first seven
    // columns of the order number, all blank, because 98765 fills only the last five of fifteen.
    const struct {
        QString primeira;
        QString pedido;
        QList<Shown> mensagens;
    } casos[] = {
        {h.left(89), pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765),
         {{QStringLiteral("INFORMATION"), QStringLiteral("Não foi possível importar o arquivo!\rO arquivo selecionado não "
                                                         "é válido. Cabeçalho com tamanho diferente de 90")},
          {QStringLiteral("ERROR"), abortado}}},
        {h + QLatin1Char(' '), pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765),
         {{QStringLiteral("INFORMATION"), QStringLiteral("Não foi possível importar o arquivo!\rO arquivo selecionado não "
                                                         "é válido. Cabeçalho com tamanho diferente de 90")},
          {QStringLiteral("ERROR"), abortado}}},
        {QStringLiteral("HEADEX") + h.mid(6), pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765),
         {{QStringLiteral("INFORMATION"), QStringLiteral("Não foi possível importar o arquivo!\rO arquivo selecionado não é "
                                                         "um arquivo de retorno. Cabeçalho não inicia como HEADER")},
          {QStringLiteral("ERROR"), abortado}}},
        {cabecalho(QStringLiteral("ABC-1234"), QString()), pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765),
         {{QStringLiteral("ERROR"), erro + QStringLiteral("'' não é um número válido.")}}},
        {h, pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765).left(50),
         {{QStringLiteral("ERROR"), erro + QStringLiteral("'' não é um número inteiro válido.")}}},
    };
    for (const auto& c : casos) {
        dialogs.clearShown();
        EXPECT_EQ(importador.processaRetorno(arquivo({c.primeira, c.pedido}), kEmpresa), -1) << c.primeira.toStdString();
        // A refused header shows its own message and then aborts, and the abort is reported too; a
        // bad number gives one message only.
        EXPECT_EQ(dialogs.shown(), c.mensagens) << c.primeira.toStdString();
        // A transaction left open here would carry over into the next case.
        EXPECT_FALSE(db->inTransaction());
    }
    nadaGravado();
}

TEST_F(RetornoPathFind, MonitoringLayoutStoresTheRouteAndWantsOneIdRoute) {
    const QString h = cabecalho(QStringLiteral("ABC-1234"));
    // This first import puts 98765 on a list, so the cases below begin at 98766. R-77 and POI-1
    // are fixed values of pedidoMonitorado.
    EXPECT_GT(importador.processaRetorno14_6(arquivo({h, pedidoMonitorado(QStringLiteral("ROTA-A"), QStringLiteral("ABC-1234"), 1, 98765)}),
                                             kEmpresa),
              0);
    EXPECT_EQ(db->run(QStringLiteral("SELECT ROTA_MONITORAMENTO_ID, ROTA_MONITORAMENTO_CODIGO, ROTA_MONITORAMENTO_POI "
                                     "FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 98765"))
                  .rows,
              (QList<QVariantList>{{QStringLiteral("ROTA-A"), QStringLiteral("R-77"), QStringLiteral("POI-1")}}));

    pedido(98767);
    pedido(98768);
    // Two lines with different ids give -1 and the idRoute message. When a third line follows the
    // mismatch, the result is 0 with the general message. In both cases the inconsistency list is
    // empty and no order is put on a list.
    const struct {
        QStringList ids;
        double resultado;
        QString mensagem;
    } casos[] = {
        {{QStringLiteral("ROTA-A"), QStringLiteral("ROTA-B")}, -1,
         QStringLiteral("Atenção, todos os pedidos devem ter o mesmo idRoute.")},
        {{QStringLiteral("ROTA-A"), QStringLiteral("ROTA-B"), QStringLiteral("ROTA-A")}, 0, kInconsistente},
    };
    for (const auto& c : casos) {
        dialogs.clearShown();
        QStringList linhas{h};
        for (int i = 0; i < c.ids.size(); ++i)
            linhas << pedidoMonitorado(c.ids[i], QStringLiteral("ABC-1234"), i + 1, 98766 + i);
        EXPECT_EQ(importador.processaRetorno14_6(arquivo(linhas), kEmpresa), c.resultado);
        EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("ERROR"), c.mensagem}}));
        EXPECT_TRUE(importador.inconsistencias().isEmpty());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (98766, 98767, "
                                            "98768) AND SEQUENCIAL_ROMANEIO IS NOT NULL")),
                  qint64{0});
    }
}

TEST_F(RetornoPathFind, TollIsPostedAsTripExpense) {
    insere(*db, QStringLiteral("TARVO_FRO.TIPO_DESPESA"), {{QStringLiteral("SEQUENCIAL_TIPO_DESPESA"), 4},
                                                           {QStringLiteral("DESCRICAO"), QStringLiteral("PEDÁGIO")},
                                                           {QStringLiteral("ID_GRUPO_DESPESA"), 8},
                                                           {QStringLiteral("NECESSITA_APROVACAO"), 1}});
    // The supplier is found through the company's own registration number: entity 7001, stored
    // further down, has the same one, and supplier 44 points to that entity. Until then the search
    // fails.
    db->execute(QStringLiteral("UPDATE TARVO_FIS.EMPRESA SET CGC = '12345678000190' WHERE CODIGO_EMPRESA = 7"));
    importador.idTipoDespesaPedagio = 4;

    const QString semFornecedor = QStringLiteral("Não Existe nenhuma Fornecedor vinculados a Empresa.");
    const QString semCategoria = QStringLiteral("Não foi configurado a Categoria de Viagem no Parametros de Vendas.");
    // The category is set first so that the supplier alone is lacking. In the second run both are
    // lacking and both are listed, category first, so one problem does not hide the next.
    testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("ID_CATEGORIA_VIAGEM"), 9}});
    EXPECT_EQ(importador.processaRetorno(arquivo(classico()), kEmpresa), 0);
    EXPECT_EQ(listadas(), (QList<QStringList>{{QStringLiteral("0"), QStringLiteral("ABC-1234"), semFornecedor}}));
    // Called without values, this takes the trip category out again.
    testsupport::gravaParametros(*db, kEmpresa);
    EXPECT_EQ(importador.processaRetorno(arquivo(classico()), kEmpresa), 0);
    EXPECT_EQ(listadas(), (QList<QStringList>{{QStringLiteral("0"), QStringLiteral("ABC-1234"), semCategoria},
                                              {QStringLiteral("0"), QStringLiteral("ABC-1234"), semFornecedor}}));
    nadaGravado();
    EXPECT_EQ(conta(QStringLiteral("TARVO_FRO.LANCAMENTO_DESPESA")), 0);

    testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("ID_CATEGORIA_VIAGEM"), 9}});
    insere(*db, QStringLiteral("TARVO_VEN.ENTIDADE"), {{QStringLiteral("ID_ENTIDADE"), 7001},
                                                       {QStringLiteral("CODIGO_ENTIDADE"), 7001},
                                                       {QStringLiteral("NOME"), QStringLiteral("FRIGORÍFICO")},
                                                       {QStringLiteral("TIPO_ENTIDADE"), QStringLiteral("J")},
                                                       {QStringLiteral("CPF_CNPJ"), QStringLiteral("12345678000190")}});
    insere(*db, QStringLiteral("TARVO_MAT.FORNECEDOR"), {{QStringLiteral("CODIGO_FORNECEDOR"), 44}, {QStringLiteral("ID_ENTIDADE"), 7001}});
    ASSERT_GT(importador.processaRetorno(arquivo(classico()), kEmpresa), 0);
    // The number of the new list is not known in advance, so the last column subtracts the two
    // numbers: 0 means that the expense points to that list. The join on company 7 gives one row
    // because the refused imports left no list behind.
    const auto lancamento =
        db->run(QStringLiteral("SELECT L.CODIGO_EQUIPAMENTO, L.CODIGO_PROPRIETARIO, L.KM_INICIAL, L.KM_FINAL, "
                               "L.QUANTIDADE_ENTREGA, L.ID_CATEGORIA_VIAGEM, I.VALOR_DESPESA, I.ORIGEM, I.SITUACAO_APROVACAO, "
                               "I.CODIGO_FORNECEDOR, I.ID_GRUPO_DESPESA, I.SEQUENCIAL_TIPO_DESPESA, "
                               "L.SEQUENCIAL_ROMANEIO - R.SEQUENCIAL_ROMANEIO "
                               "FROM TARVO_FRO.LANCAMENTO_DESPESA L "
                               "JOIN TARVO_FRO.ITEM_LANCAMENTO_DESPESA I ON I.SEQUENCIAL_CONTROLE = L.SEQUENCIAL_CONTROLE "
                               "JOIN TARVO_VEN.ROMANEIO R ON R.CODIGO_EMPRESA = 7"))
            .rows;
    ASSERT_EQ(lancamento.size(), 1);
    QStringList valores;
    for (const QVariant& v : lancamento[0])
        valores << v.toString();
    // 70 and 300 are vehicle and owner, 0 and 125.5 the kilometres, 2 the deliveries from the
    // header's 02, and 45.9 its toll. 44 is the supplier, 8 and 4 are group and type of the
    // expense.
    EXPECT_EQ(valores, (QStringList{QStringLiteral("70"), QStringLiteral("300"), QStringLiteral("0"), QStringLiteral("125.5"),
                                    QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("45.9"), QStringLiteral("A"),
                                    QStringLiteral("P"), QStringLiteral("44"), QStringLiteral("8"), QStringLiteral("4"),
                                    QStringLiteral("0")}));
}

TEST_F(RetornoPathFind, CoordinatesGoToTheDeliveryPlaceOrTheClient) {
    testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("ATUALIZAR_COORDENADAS_CLIENTE"), 1}});
    // Order 98766 is given this delivery place and 98765 has none. Coordinates go to the place
    // when the order has one, otherwise to the client.
    insere(*db, QStringLiteral("TARVO_FIN.LOCAL_ENTREGA"),
           {{QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), 77}, {QStringLiteral("CODIGO_CLIENTE"), 102}});
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_LOCAL_ENTREGA = 77 WHERE SEQUENCIAL_PEDIDO = 98766"));
    // The two orders carry different pairs, so a value written to the wrong record would show.
    const QStringList linhas{cabecalho(QStringLiteral("ABC-1234")),
                             pedidoClassico(QStringLiteral("ABC-1234"), 1, 98765, 101, QStringLiteral("-16.1"), QStringLiteral("-49.1")),
                             pedidoClassico(QStringLiteral("ABC-1234"), 2, 98766, 102, QStringLiteral("-16.2"), QStringLiteral("-49.2"))};
    // The second order's client is read beforehand, because it must come out unchanged: the
    // delivery place takes the coordinates in its stead.
    const QVariant antes = db->scalar(QStringLiteral("SELECT LATITUDE FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 102"));
    ASSERT_GT(importador.processaRetorno(arquivo(linhas), kEmpresa), 0);
    EXPECT_EQ(db->run(QStringLiteral("SELECT LATITUDE, LONGITUDE FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 101")).rows,
              (QList<QVariantList>{{QStringLiteral("-16.1"), QStringLiteral("-49.1")}}));
    EXPECT_EQ(db->run(QStringLiteral("SELECT LATITUDE, LONGITUDE FROM TARVO_FIN.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = 77")).rows,
              (QList<QVariantList>{{QStringLiteral("-16.2"), QStringLiteral("-49.2")}}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LATITUDE FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 102")), antes);
}

}  // namespace

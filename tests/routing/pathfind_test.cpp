// PathFind remittance files: string utilities, fields, queries, writers, and "Gerar" of layout 3.
#include "routing_fixture.h"

#include "U_ExportacaoPathFind.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "U_RotinasBanco.h"
#include "remessa_consultas.h"
#include "integracao_registros.h"
#include "utilitarios_texto.h"

#include "text/windows1252.h"
#include "ui/column_filters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using testrouting::Linha;

// Decodes a literal as UTF-8, so an accented letter is one QString character and the leftJustified
// widths below count characters, not bytes.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList linhas(const QString& caminho) { return testrouting::linhasArquivo(caminho); }

// With the flag true, RemoveAcentos also drops punctuation such as the comma and #, yet keeps the
// hyphen, dot, slash and space. With false it maps letters and leaves the punctuation. The ê of
// "Você" stays as it is.
TEST(TextoRemessa, UtilitiesAndFields) {
    EXPECT_EQ(RemoveAcentos(s("São José, 12 - Apto #3"), true), s("Sao Jose 12 - Apto 3"));
    EXPECT_EQ(RemoveAcentos(s("São José, 12 - Apto #3"), false), s("Sao Jose, 12 - Apto #3"));
    EXPECT_EQ(RemoveAcentos(s("Você ÇÃO ñ"), false), s("Você CAO n"));
    EXPECT_EQ(RemoveAcentos(s("a<b>c!d@e*f¨g~hæiÝj.k-l/m n"), true), s("abcdefghij.k-l/m n"));
    EXPECT_EQ(TrocaCaractere(s("01/02/2024"), u'/', u'-'), s("01-02-2024"));
    EXPECT_EQ(SomenteDigitos(s("12.345.678/0001-90")), s("12345678000190"));
    EXPECT_EQ(SomenteDigitos(QString()), QString());
    EXPECT_EQ(Espacos(3), s("   "));
    // A negative count gives an empty string instead of an error. QString equality treats null and
    // empty as equal, so this check does not tell them apart.
    EXPECT_EQ(Espacos(-1), QString());
    EXPECT_EQ(Nvl(QVariant(), 0), QVariant(0));
    EXPECT_EQ(Nvl(5, 0), QVariant(5));

    // Type N trims, then pads with zeros on the left; type A pads with blanks on the right and
    // cuts what is too long. An N value may lose decimals to fit, as 1234.56 in 6 gives 1234.5,
    // but whole digits that do not fit, or a minus sign, are refused with an exception.
    const struct {
        const char* valor;
        int tamanho;
        char16_t tipo;
        const char* esperado;  // nullptr: refused
    } campos[] = {
        {" 12.5 ", 15, u'N', "0000000000012.5"}, {"ABC", 5, u'A', "ABC  "}, {"ABCDEF", 3, u'A', "ABC"},
        {"", 4, u'N', "0000"},                   {"", 2, u'A', "  "},       {"1234.56", 6, u'N', "1234.5"},
        {"123456789", 8, u'N', nullptr},         {"-1", 5, u'N', nullptr},
    };
    for (const auto& c : campos) {
        if (c.esperado)
            EXPECT_EQ(formatarCampo(s(c.valor), c.tamanho, QChar(c.tipo)), s(c.esperado)) << c.valor;
        else
            EXPECT_THROW(formatarCampo(s(c.valor), c.tamanho, QChar(c.tipo)), platform::Error) << c.valor;
    }
}

using testrouting::SemProgresso;

// Adds to the routing fixture one client type, one representative, client 42 and two products with
// weights, so a test has only to add orders and mark them.
struct PathFind : testrouting::RoteirizacaoFixture {
    // QTemporaryDir deletes its folder when the fixture is destroyed, so numbered file names start
    // afresh in each test.
    QTemporaryDir pasta;
    SemProgresso progresso;

    void SetUp() override {
        // The base must run first, because the inserts below already use db.
        RoteirizacaoFixture::SetUp();
        // Clients refer to this row through ID_TIPO_CADASTRO 3. Its code has eight characters,
        // more than the five that the client line holds.
        testrouting::insere(*db, s("TARVO_FIN.TIPO_CADASTRO"), {{s("ID_TIPO_CADASTRO"), 3}, {s("CODIGO"), s("VAREJO01")}});
        // NOME and RAZAO_SOCIAL differ on purpose: the order line must show the second, and with
        // its accents removed.
        testrouting::insere(*db, s("TARVO_FIN.REPRESENTANTE"),
                            {{s("CODIGO_REPRESENTANTE"), 7}, {s("NOME"), s("JOÃO")}, {s("RAZAO_SOCIAL"), s("JOÃO REPRESENTAÇÕES")}});
        cliente(42, {});
        // Demo products 1 and 2 have the codes 1001 and 1002.
        db->execute(s("UPDATE TARVO_VEN.PRODUTO SET QUANTIDADE_CAIXA = 12, PESO_BRUTO = 18.25 WHERE SEQUENCIAL_PRODUTO IN (1, 2)"));
    }
    // Inserts a client with a full set of columns; mudancas replaces some of them, and a null
    // QVariant there stores no value. The accents, the hyphen in CEP and the punctuation in CGC
    // give the writers something to strip.
    void cliente(int codigo, const Linha& mudancas) {
        testrouting::insere(*db, s("TARVO_FIN.CLIENTE"),
                            testrouting::com({{s("CODIGO_CLIENTE"), codigo}, {s("RAZAO_SOCIAL"), s("AÇOUGUE SÃO JOÃO LTDA")},
                                              {s("ENDERECO"), s("RUA DAS FLORES")}, {s("NUMERO"), s("123")},
                                              {s("CIDADE"), s("SÃO PAULO")}, {s("BAIRRO"), s("CENTRO")}, {s("UF"), s("SP")},
                                              {s("CEP"), s("01310-100")}, {s("ID_TIPO_CADASTRO"), 3}, {s("SITUACAO"), s("A")},
                                              {s("LATITUDE"), s("-23.5505")}, {s("LONGITUDE"), s("-46.6333")},
                                              {s("CGC"), s("12.345.678/0001-90")}},
                                             mudancas));
    }
    // Order `p` of client 42, delivered 17/12/2026 by representative 7: items 1001 (12.5 kg in 3
    // volumes) and 1002 (30 kg in 2), worth 1234.56.
    void pedidoCompleto(int p, const Linha& mudancas = {}) {
        pedido(p, testrouting::com({{s("CODIGO_CLIENTE"), 42}, {s("CODIGO_REPRESENTANTE"), 7},
                                    {s("DATA_ENTREGA"), QDateTime(QDate(2026, 12, 17), QTime(0, 0))}},
                                   mudancas));
        // Both columns mark an item as dispatched, so its dispatched volumes and weight count
        // instead of the ordered quantity.
        const Linha expedido{{s("EXPEDIDO"), 1}, {s("MODO_EMBARQUE"), s("C")}};
        // The value comes from weight times price, not volumes times price: 12.5 x 26.7648 =
        // 334.56.
        item(p, testrouting::com(expedido, {{s("SEQUENCIAL_PRODUTO"), 1}, {s("QUANTIDADE_EXPEDIDO"), 3},
                                            {s("QUANTIDADE_PESO"), 12.5}, {s("VALOR_UNITARIO"), 26.7648}}));
        // 30 x 30 = 900, which with the first item's 334.56 makes the 1234.56 of the order line.
        item(p, testrouting::com(expedido, {{s("SEQUENCIAL_PRODUTO"), 2}, {s("QUANTIDADE_EXPEDIDO"), 2},
                                            {s("QUANTIDADE_PESO"), 30}, {s("VALOR_UNITARIO"), 30}}));
    }
    // Puts the orders in list 1, which the remittance queries filter by. The list belongs to no
    // object here, so it is emptied first to keep marks of an earlier call or test out. Call it
    // before a query is opened.
    void marca(std::initializer_list<int> pedidos) {
        LimpaClausulaIn(1);
        for (const int p : pedidos)
            InsereClausulaIn(1, p);
    }
    // The fixture does not create these two folder levels; the writers have to do it.
    QString dir() const { return pasta.filePath(s("exportacao/remessa")); }
};

TEST_F(PathFind, ClientAndOrderLines) {
    pedidoCompleto(98765);
    marca({98765});
    ConsultasRemessa q(db.get());
    const QString clientes = gerarRemessaClientesPathFind(dir(), kEmpresa, q.qryRemessaCliente, progresso);
    EXPECT_EQ(clientes, dir() + s("/REMESSA_CLIENTE-16-12-2026.txt"));
    // The path returned by the writer is read back, so the line checked comes from the file
    // itself.
    const QStringList c = linhas(clientes);
    ASSERT_EQ(c.size(), 1);
    // The query joins street and number with a comma, and removing punctuation then leaves RUA DAS
    // FLORES123. The type code VAREJO01 is cut to VAREJ, while the minus signs of the coordinates
    // survive.
    EXPECT_EQ(c[0], s("10") + s("42").leftJustified(15) + s("ACOUGUE SAO JOAO LTDA").leftJustified(30) +
                        s("RUA DAS FLORES123").leftJustified(50) + s("SAO PAULO").leftJustified(30) +
                        s("CENTRO").leftJustified(30) + s("SP").leftJustified(20) + s("01310100  ") + s("VAREJ") + s("0") +
                        s("-23.5505  ") + s(" ") + s("-46.6333  ") + s(" ") + s("0000") + s("0000") + s("12345678000190"));
    // The widths add up as 2 + 15 + 30 + 50 + 30 + 30 + 20 + 10 + 5 + 1 + 10 + 1 + 10 + 1 + 4 + 4
    // + 14 = 237. A field that grows or shrinks would shift those after it.
    EXPECT_EQ(c[0].size(), 237);

    const QString pedidos = gerarRemessaPedidosPathFind(dir(), kEmpresa, q.qryRemessaPedido, q.qryRemessaItensPedido, progresso);
    // One message after two files: the client writer stays silent and the order writer reports
    // success.
    EXPECT_EQ(dialogs.texts(s("INFORMATION")), QStringList{s("Arquivos gerados com sucesso!")});
    // Read as raw bytes, so that the line ending and the encoding are compared too.
    QFile f(pedidos);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // An order is a single line: 118 characters of header, then a block of 68 for each item with
    // code, weight, two zero fields and volumes. The items get no line of their own.
    const QString esperado = QString(19, u' ') + s("42").leftJustified(15) + s("O") + s("2026") + s("12") + s("17") +
                             s("000000000098765") + s("   ") + s("00000007") + s("JOAO REPRESENTACOES").leftJustified(40) +
                             s("001234.56") + s("1001").leftJustified(15) + s("00000000012.500") + QString(15, u'0') +
                             QString(16, u'0') + s("0003.00") + s("1002").leftJustified(15) + s("00000000030.000") +
                             QString(15, u'0') + QString(16, u'0') + s("0002.00") + s("\r\n");
    EXPECT_EQ(bytes, esperado.toLatin1());
    // 118 + 2 x 68 = 254, plus the two bytes of CR and LF.
    EXPECT_EQ(bytes.size(), 254 + 2);
}

TEST_F(PathFind, NamesNeverReplaceAFile) {
    pedidoCompleto(98765);
    marca({98765});
    ConsultasRemessa q(db.get());
    QStringList nomes;
    // Three writes on the same date: the first takes the plain name and the later ones get _1 and
    // _2.
    for (int i = 0; i < 3; ++i)
        nomes << QFileInfo(gerarRemessaClientesPathFind(dir(), kEmpresa, q.qryRemessaCliente, progresso)).fileName();
    EXPECT_EQ(nomes, (QStringList{s("REMESSA_CLIENTE-16-12-2026.txt"), s("REMESSA_CLIENTE-16-12-2026_1.txt"),
                                  s("REMESSA_CLIENTE-16-12-2026_2.txt")}));
    const QString primeiro = QDir(dir()).filePath(nomes[0]);
    const QString segundo = QDir(dir()).filePath(nomes[1]);
    // Opening for append creates or keeps the file, and resize then empties it. The size of 0 is a
    // marker that shows later whether this file was written to.
    QFile(segundo).open(QIODevice::Append);
    QFile(segundo).resize(0);
    QFile::remove(primeiro);
    // With the plain name free again, the next write takes it rather than going on to _3.
    EXPECT_EQ(gerarRemessaClientesPathFind(dir(), kEmpresa, q.qryRemessaCliente, progresso), primeiro);
    EXPECT_EQ(QFileInfo(segundo).size(), 0);
    // Four client files were written and none of the calls opened a dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PathFind, QueryRules) {
    // 8 + 52 = 60 characters, ten more than the address field of 50.
    const QString sessenta = s("AVENIDA ") + QString(52, u'X');
    cliente(43, {{s("ENDERECO"), sessenta}});
    cliente(44, {{s("ENDERECO"), sessenta}, {s("NUMERO"), QVariant()}});
    cliente(45, {{s("UF"), QVariant()}});
    testrouting::insere(*db, s("TARVO_FIN.LOCAL_ENTREGA"),
                        {{s("SEQUENCIAL_LOCAL_ENTREGA"), 9}, {s("CODIGO_CLIENTE"), 42}, {s("UF"), s("ex")}});
    // Orders 201 to 203 go to the three new clients, 204 to the delivery place whose UF is ex, and
    // 205 to client 42 itself.
    pedidoCompleto(201, {{s("CODIGO_CLIENTE"), 43}});
    pedidoCompleto(202, {{s("CODIGO_CLIENTE"), 44}});
    pedidoCompleto(203, {{s("CODIGO_CLIENTE"), 45}});
    pedidoCompleto(204, {{s("SEQUENCIAL_LOCAL_ENTREGA"), 9}});
    pedidoCompleto(205);
    // A second item of product 1 in order 205, with other quantities than the first, so the two
    // cannot merge into one product row.
    item(205, {{s("SEQUENCIAL_PRODUTO"), 1}, {s("EXPEDIDO"), 1}, {s("MODO_EMBARQUE"), s("C")},
               {s("QUANTIDADE_EXPEDIDO"), 2.5}, {s("QUANTIDADE_PESO"), 1}});
    marca({201, 202, 203, 204, 205});
    ConsultasRemessa q(db.get());
    // The parameter must be set before Open, since the query runs with the value it has then.
    q.qryRemessaCliente.setParam(s("CODIGO_EMPRESA"), kEmpresa);
    q.qryRemessaCliente.Open();
    QStringList enderecos;
    for (q.qryRemessaCliente.First(); !q.qryRemessaCliente.Eof(); q.qryRemessaCliente.Next())
        enderecos << q.qryRemessaCliente.FieldByName(s("CODIGO_CLIENTE")).AsString() + u'|' +
                         q.qryRemessaCliente.FieldByName(s("ENDERECO")).AsString();
    // Sorted because the test does not fix the row order.
    enderecos.sort();
    // The street gives way so that the number fits: 46 characters + ",123" = 50. Without a number
    // the comma remains, 49 + 1 = 50. Client 45, which has no UF, gives no row, and client 42
    // gives one although orders 204 and 205 both name it.
    EXPECT_EQ(enderecos, (QStringList{s("42|RUA DAS FLORES,123"), s("43|") + sessenta.left(46) + s(",123"),
                                      s("44|") + sessenta.left(49) + s(",")}));

    q.qryRemessaProduto.setParam(s("CODIGO_EMPRESA"), kEmpresa);
    q.qryRemessaProduto.Open();
    int linhas1001 = 0;
    for (q.qryRemessaProduto.First(); !q.qryRemessaProduto.Eof(); q.qryRemessaProduto.Next())
        if (q.qryRemessaProduto.FieldByName(s("CODIGO_PRODUTO")).AsInteger() == 1001)
            ++linhas1001;
    // Five orders plus the extra item give 6, so orders 203 and 204 count here as well: the
    // product query does not leave out the client without UF.
    EXPECT_EQ(linhas1001, 6);  // once per order, twice in 205 whose items differ
    // The loop has ended at Eof, so this reads the row the cursor stopped on. Products 1 and 2
    // have the same gross weight, so it does not matter which one that is.
    EXPECT_EQ(q.qryRemessaProduto.FieldByName(s("PESO_BRUTO")).AsString(), s("18.25"));

    // percorre places the item query on one item of the order at a time and calls the function,
    // which reads the fields straight from that query.
    ItensPorPedido itens(q.qryRemessaItensPedido, kEmpresa);
    QStringList volumes;
    itens.percorre(205, [&] { volumes << q.qryRemessaItensPedido.FieldByName(s("QUANTIDADE_CAIXA")).AsString(); });
    // The field holds dispatched volumes, not the 12 per box of the product. 2.5 is rounded up to
    // 3.00, and both items of product 1 come before product 2 although one was inserted last.
    EXPECT_EQ(volumes, (QStringList{s("3.00"), s("3.00"), s("2.00")}));
}

TEST_F(PathFind, InitialLoadQueriesAndTheVehicleLine) {
    testrouting::insere(*db, s("TARVO_FRO.EQUIPAMENTO"),
                        {{s("CODIGO_EQUIPAMENTO"), 77}, {s("NUMERO_PLACA"), s("ABC 1D23")}, {s("CAPACIDADE_KG"), 15000.5},
                         {s("CAPACIDADE_M3"), 0.5}, {s("ATIVO_INATIVO"), s("A")}});
    testrouting::insere(*db, s("TARVO_FRO.EQUIPAMENTO"),
                        {{s("CODIGO_EQUIPAMENTO"), 78}, {s("NUMERO_PLACA"), s("XYZ9999")}, {s("ATIVO_INATIVO"), s("I")}});
    // Vehicles use list 2, apart from the orders in list 1.
    LimpaClausulaIn(2);
    InsereClausulaIn(2, 77);
    InsereClausulaIn(2, 78);
    ConsultasRemessa q(db.get());
    const QString veiculos = gerarRemessaVeiculosPathFind(dir(), q.qryRemessaVeiculo, progresso);
    // Capacities are written in hundredths without a decimal point: 15000.5 becomes 001500050 and
    // 0.5 becomes 0000000050. The plate loses its space. Vehicle 78 is marked but inactive, so it
    // gives no line.
    EXPECT_EQ(linhas(veiculos), QStringList{s("ABC1D23").leftJustified(20) + s("000000000000077") + s("000") +
                                            s("001500050") + QString(14, u'0') + s("0000000050")});
    EXPECT_EQ(dialogs.texts(s("INFORMATION")), QStringList{s("Arquivo gerado com sucesso!")});

    // Families 1 and 2 with groups 10 and 20 marked: a product of family 1 and group 20 comes too.
    for (const auto& [material, familia, grupo] : {std::tuple{1, 1, 20}, {2, 3, 10}})
        testrouting::insere(*db, s("TARVO_MAT.MATERIAL"), {{s("CODIGO_MATERIAL"), material}, {s("DESCRICAO"), s("M")},
                                                            {s("CODIGO_FAMILIA"), familia}, {s("CODIGO_GRUPO"), grupo}});
    // Gives product 1 the material of family 1 and group 20, and product 2 that of family 3 and
    // group 10.
    db->execute(s("UPDATE TARVO_VEN.PRODUTO SET CODIGO_MATERIAL = SEQUENCIAL_PRODUTO WHERE SEQUENCIAL_PRODUTO IN (1, 2)"));
    platform::db::Query grupos(db.get(), s("SELECT 1 CODIGO_FAMILIA, 10 CODIGO_GRUPO FROM DUAL UNION ALL SELECT 2, 20 FROM DUAL"));
    grupos.Open();
    // 0 and 1 are the marked rows of grupos, and the result is how many were taken. This must come
    // before the product query is opened, which filters by the lists filled here.
    ASSERT_EQ(preencherClausulaProdutos(grupos, {0, 1}), 2);
    q.qryCargaInicialProduto.Open();
    // Family and group are tested separately: product 1 passes with family 1 and group 20, though
    // no marked row has that pair. Product 2 has a marked group but family 3, and is left out.
    ASSERT_EQ(q.qryCargaInicialProduto.RecordCount(), 1);
    EXPECT_EQ(q.qryCargaInicialProduto.FieldByName(s("CODIGO_PRODUTO")).AsInteger(), 1001);
    EXPECT_EQ(q.qryCargaInicialProduto.FieldByName(s("PESO_BRUTO")).AsString(), s("18.25"));

    // A client with three places gives three rows, with its own coordinates.
    for (int l = 1; l <= 3; ++l)
        testrouting::insere(*db, s("TARVO_FIN.LOCAL_ENTREGA"),
                            {{s("SEQUENCIAL_LOCAL_ENTREGA"), 60 + l}, {s("CODIGO_CLIENTE"), 42}, {s("ENDERECO"), s("RUA %1").arg(l)},
                             {s("UF"), s("GO")}, {s("LATITUDE"), s("-16.1")}});
    // The order names no delivery place, yet the client's three places are all listed.
    pedidoCompleto(401);
    auto& c = q.Q_CargaIinicialCliente;
    c.setParam(s("CODIGO_EMPRESA"), kEmpresa);
    c.setParam(s("DATA_FATURAMENTO_INICIAL"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    c.setParam(s("DATA_FATURAMENTO_FINAL"), QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
    c.Open();
    QStringList lidos;
    for (c.First(); !c.Eof(); c.Next())
        lidos << c.FieldByName(s("ENDERECO")).AsString() + u'|' + c.FieldByName(s("LATITUDE")).AsString();
    lidos.sort();
    // The street comes from the place and keeps its comma without a number. The latitude is the
    // client's -23.5505, not the -16.1 of the place.
    EXPECT_EQ(lidos, (QStringList{s("RUA 1,|-23.5505"), s("RUA 2,|-23.5505"), s("RUA 3,|-23.5505")}));
}

// Runs the same export through the screen, from the marked rows of the grid to the record of what
// was sent.
struct GerarPathFind : PathFind {
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
    void TearDown() override {
        // The screen goes before the base takes down what it uses; left to the destructor, it
        // would outlive TearDown.
        tela.reset();
        PathFind::TearDown();
    }
    // Stores layout 3 and the target folder, then opens the screen. The tests insert their orders
    // before this call, so that the list already holds them.
    void abre() {
        testsupport::gravaParametros(*db, kEmpresa, {{s("LAYOUT_EXPORTACAO_DADOS"), 3},
                                                     {s("CAMINHO_GRAVACAO_ARQUIVO_EXP"), dir()}});
        tela = testrouting::abreTela(dialogs);
    }
    // Returns the recorded exports as "order|file", leaving out order numbers of 7000 and above;
    // the orders of these tests are 301 to 303.
    QStringList registrados() {
        QStringList out;
        for (const QString& r : testrouting::pedidosRegistrados(*db, 0))
            if (r.section(u'|', 0, 0).toInt() < 7000)
                out << r;
        return out;
    }
};

TEST_F(GerarPathFind, MarkedOrdersOfTheDatasetAreWrittenTheShownOnesRecorded) {
    for (const int p : {301, 302, 303})
        pedidoCompleto(p);
    abre();
    tela->b_SelecionarTodos->click();
    // Hides the second row, order 302, after it was marked. The mark stays in the dataset, which
    // is the difference this test is about.
    platform::ui::setViewRowHidden(*tela->cxGridPendentes, 1, true);
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    dialogs.enqueue(s("Yes"));
    tela->B_Gerar->click();
    EXPECT_EQ(dialogs.texts(s("INFORMATION")), QStringList{s("Arquivos gerados com sucesso!")});
    const QString pedidos = dir() + s("/REMESSA_PEDIDO-16-12-2026.txt");
    // The file has all three marked orders, the hidden 302 included.
    EXPECT_EQ(linhas(pedidos).size(), 3);
    EXPECT_TRUE(QFile::exists(dir() + s("/REMESSA_PRODUTO-16-12-2026.txt")));
    EXPECT_TRUE(QFile::exists(dir() + s("/REMESSA_CLIENTE-16-12-2026.txt")));
    // The record follows the visible rows, so 302 is missing, and it stores the full path of the
    // order file.
    EXPECT_EQ(registrados(), (QStringList{s("301|") + pedidos, s("303|") + pedidos}));

    // Nothing marked.
    dialogs.clearShown();
    // The marks are gone after the first export. The confirmation is answered here too, and the
    // refusal is what remains to be shown.
    dialogs.enqueue(s("Yes"));
    tela->B_Gerar->click();
    EXPECT_EQ(dialogs.texts(s("ERROR")),
              QStringList{s("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.")});
    // Still the three files of the first run: the refusal comes before a file is created.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files).size(), 3);
}

TEST_F(GerarPathFind, AnOrderFileThatFailsIsRemovedAndNothingRecorded) {
    pedidoCompleto(301);
    // The second order's representative has more digits than its field holds.
    testrouting::insere(*db, s("TARVO_FIN.REPRESENTANTE"), {{s("CODIGO_REPRESENTANTE"), 123456789}, {s("NOME"), s("X")}});
    // Nine digits do not fit the field of eight, so formatarCampo throws while the second line is
    // built, after order 301 was handled.
    pedidoCompleto(302, {{s("CODIGO_REPRESENTANTE"), 123456789}});
    abre();
    tela->b_SelecionarTodos->click();
    dialogs.enqueue(s("Yes"));
    tela->B_Gerar->click();
    const QStringList erros = dialogs.texts(s("ERROR"));
    // Stops the test here if there is no message, since erros[0] is read next.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(s("Não foi possível gerar o arquivo de remessa para pedidos! \rOcorreu o seguinte erro: Registro 2: ")))
        << erros[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir() + s("/REMESSA_PEDIDO-16-12-2026.txt")));
    // The client file was complete before the order file failed and is kept; the removal concerns
    // the order file alone.
    EXPECT_TRUE(QFile::exists(dir() + s("/REMESSA_CLIENTE-16-12-2026.txt")));
    EXPECT_TRUE(registrados().isEmpty());
    EXPECT_TRUE(dialogs.texts(s("INFORMATION")).isEmpty());
    // The progress panel must be hidden on the failing path as well. isHidden asks about the
    // panel's own state, whether or not its window is on screen.
    EXPECT_TRUE(tela->pnlProgressBar->isHidden());
}

}  // namespace

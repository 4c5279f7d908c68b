// The delivery map's queries and checks on the demo database, without its screen.
#include "support/host_fixture.h"

#include "mapa_entregas_consultas.h"

#include "library_frame.h"

#include "db/query.h"
#include "platform/text/printers.h"

#include <gtest/gtest.h>

namespace {

using Campo = RecusaMapaEntregas::Campo;
using platform::db::Query;
using platform::MessageKind;

// Works on the map's data layer directly, with a fresh demo session for each fixture test.
// PreparaRomaneios turns memo lines into rows of an IN-list table and returns the flag that
// AbreRelatorio takes as its last argument: 1 for all loading lists, 0 for the chosen ones.
// AbreRelatorio then opens the report, item and summary queries for a company and a period, and
// linhas reads them back as text. Several tests change the tables first, and the change must come
// before the query is opened. Refusals arrive as RecusaMapaEntregas exceptions, which esperaRecusa
// takes apart.
const QDate k04(2024, 3, 4), k05(2024, 3, 5), k07(2024, 3, 7);

// The session is declared before consultas, so the queries are destroyed before the session they
// run on. consultas is built before SetUp has given the library a session, and so its construction
// cannot depend on one. TearDown runs while both members are still alive.
struct MapaEntregas : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    MapaEntregasConsultas consultas;

    void SetUp() override {
        // Initialisation comes before the sync, which hands the library a plain pointer to the
        // session. The fixture keeps ownership and outlives that use, since LibExitBiblioteca is
        // called before db is destroyed.
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
    }
    void TearDown() override { LibExitBiblioteca(); }

    // Reads back what PreparaRomaneios stored under key 1. Sorting by number makes the result
    // independent of the order in which the memo named the lists.
    QList<qint64> listaIn() {
        QList<qint64> numeros;
        for (const auto& row : db->run(QStringLiteral("SELECT NUMERO FROM TARVO.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO")).rows)
            numeros << row.value(0).toLongLong();
        return numeros;
    }
};

// The fields of every row (or of the rows whose `chave` is `valor`), as text, in row order.
QList<QStringList> linhas(Query& q, const QStringList& campos, const QString& chave = {}, qint64 valor = 0) {
    QList<QStringList> out;
    // Starting from First lets a test read the same open query several times, wherever an earlier
    // read or Locate left it.
    for (q.First(); !q.Eof(); q.Next()) {
        // With no key given the filter is off and valor is ignored, so its default of 0 never
        // hides a row.
        if (!chave.isEmpty() && q.FieldByName(chave).AsInteger() != valor)
            continue;
        QStringList linha;
        // AsString writes decimals with a comma and no padding, so the expected texts read "28,8"
        // or "62", without the thousands separators of the printed map.
        for (const QString& campo : campos)
            linha << q.FieldByName(campo).AsString();
        out << linha;
    }
    return out;
}

// Runs f, which must throw a RecusaMapaEntregas. A normal return is recorded as a failure, and any
// other exception passes through to the test framework, which fails the test. The expected message
// goes into the failure text because callers run this in loops, where the line alone would not
// tell which case broke.
template <class F>
void esperaRecusa(F f, const QString& mensagem, MessageKind tipo, Campo campo) {
    try {
        f();
        ADD_FAILURE() << "accepted; expected " << mensagem.toStdString();
    } catch (const RecusaMapaEntregas& e) {
        EXPECT_EQ(e.message(), mensagem);
        EXPECT_EQ(e.tipo(), tipo) << mensagem.toStdString();
        EXPECT_EQ(e.campo(), campo) << mensagem.toStdString();
    }
}

TEST(MapaEntregasPeriodo, BothDatesAndTheirOrder) {
    const QString semDatas = QStringLiteral("Informar a Data Inicial e Final para emissão do relatório");
    const QString invertidas = QStringLiteral("Data Inicial é maior que a Data Final");
    // One missing date, whichever it is, gives the same message and points at the initial date:
    // {k04, none} still names DataInicial. Inverted dates point at the final one. The text for
    // missing dates comes from the caller, the one for inverted dates from VerificaPeriodo itself.
    const struct {
        QDate inicial, final;
        QString mensagem;
        Campo campo;
    } casos[] = {
        {{}, {}, semDatas, Campo::DataInicial},
        {k04, {}, semDatas, Campo::DataInicial},
        {{}, k04, semDatas, Campo::DataInicial},
        {k05, k04, invertidas, Campo::DataFinal},
    };
    for (const auto& c : casos)
        esperaRecusa([&] { VerificaPeriodo(c.inicial, c.final, semDatas); }, c.mensagem, MessageKind::Information, c.campo);
    // A period of a single day is valid: the initial date is refused only when it is later than
    // the final one.
    EXPECT_NO_THROW(VerificaPeriodo(k04, k04, semDatas));
    EXPECT_NO_THROW(VerificaPeriodo(k04, k05, semDatas));
}

TEST_F(MapaEntregas, MemoLinesFillTheInListOrAreRefused) {
    // Plants a leftover row under the key, so that the empty list below proves a deletion and not
    // just that nothing was added.
    db->execute(QStringLiteral("INSERT INTO TARVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 777)"));
    // A memo with nothing but blanks counts as no choice at all: the result is 1, no restriction,
    // and not an empty selection.
    EXPECT_EQ(consultas.PreparaRomaneios(QStringLiteral("  \n"), k04, k05), 1);
    EXPECT_TRUE(listaIn().isEmpty()) << "the key is cleared before every run";

    // Empty lines are skipped, and the blanks and the carriage return around a number are dropped.
    // With numbers stored the result is 0, which makes AbreRelatorio use the list.
    EXPECT_EQ(consultas.PreparaRomaneios(QStringLiteral("901\n\n  905  \r\n"), k04, k05), 0);
    EXPECT_EQ(listaIn(), QList<qint64>({901, 905}));

    // The message quotes the line trimmed at its ends but otherwise as typed: " 9o1 " is reported
    // as "9o1", while "90 1" keeps its inner blank and is not read as 901. In the first and third
    // cases a valid 901 comes first, and the memo is refused all the same.
    const struct {
        const char* memo;
        const char* linha;
    } recusas[] = {
        {"901\n9999", "9999"},  // unknown
        {"903", "903"},         // a loading list of another day
        {"901\n 9o1 ", "9o1"},  // no number
        {"90 1", "90 1"},
    };
    for (const auto& r : recusas) {
        esperaRecusa([&] { consultas.PreparaRomaneios(QString::fromUtf8(r.memo), k04, k05); },
                     QStringLiteral("Romaneio (%1) não cadastrado no periodo!").arg(QString::fromUtf8(r.linha)),
                     MessageKind::Error, Campo::Romaneio);
    }
    // The same list is accepted once the period reaches its day, so the refusal above was about
    // the date and not the number.
    EXPECT_EQ(consultas.PreparaRomaneios(QStringLiteral("903"), k04, k07), 0);
    EXPECT_EQ(listaIn(), QList<qint64>({903}));
}

TEST_F(MapaEntregas, ReportRowsComeGroupedWithTheirDeliveryOrder) {
    // The final 1 asks for all lists of company 1 in the period, so no call to PreparaRomaneios is
    // needed beforehand.
    consultas.AbreRelatorio(1, k04, k05, 1);
    const QStringList campos = {"SEQUENCIAL_ROMANEIO", "NOTA_SAIDA", "SEQUENCAL_ENTREGA"};
    // 901 numbered by loading order descending; 902 is cross-docking: the planned delivery order;
    // 905 loads orders at 5, 9 and without a position (Oracle sorts the missing one first).
    EXPECT_EQ(linhas(consultas.Q_Relatorio, campos),
              QList<QStringList>({{"901", "NFE 12454", "01"},
                                  {"901", "NFE 12453", "02"},
                                  {"901", "NFE 12452", "03"},
                                  {"901", "NFE 12451", "04"},
                                  {"902", "NFE 12456", "01"},
                                  {"902", "NFE 12455", "02"},
                                  {"902", "NFE 12457", "03"},
                                  {"905", "NFE 12460", "01"},
                                  {"905", "NFE 12459", "02"},
                                  {"905", "NFE 12458", "03"}}));

    Query& q = consultas.Q_Relatorio;
    // Moves the query to one invoice of list 905, whose fields are read below. A failed search has
    // to stop the test, or they would come from some other row.
    ASSERT_TRUE(q.Locate(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), 7015));
    // These fields describe the loading list and are repeated on its rows: 4881,92 and 3 notes are
    // the totals of list 905, not of invoice 7015.
    const QStringList cabecalho = {"USUARIO", "P_PERIODO", "P_EMPRESA", "P_ROMANEIO", "TOTAL_PESO_BRUTO",
                                   "VALOR_TOTAL_ROMANEIO", "QUANTIDADE_NOTAS", "QTDE_BOLETOS_ROMANEIO",
                                   "DESCRICAO_VEICULO", "MOTORISTA", "FANTASIA_MOTORISTA", "PLACA_VEICULO", "DATA_SAIDA"};
    QStringList valores;
    for (const QString& campo : cabecalho)
        valores << q.FieldByName(campo).AsString();
    EXPECT_EQ(valores, QStringList({"TARVO", "04/03/2024 à 05/03/2024", "1 - FRIGORÍFICO BOA VISTA LTDA", "<Todos>",
                                    "159,856", "4881,92", "3", "2",
                                    "CAMINHÃO TRUCK BAÚ FRIGORÍFICO - VOLKSWAGEN 24.280 CRM 6X2",
                                    "1 - CARLOS EDUARDO DA SILVA", "CARLOS EDUARDO DA SILVA", "NKT-4521",
                                    "05/03/2024 06:30:00"}));

    // The client's block: the order's delivery place when it has one; telephones by kind, else
    // the entity's telephone and mobile.
    const QStringList cliente = {"CLIENTE_RAZAO_SOCIAL", "CLIENTE_CNPJ", "CLIENTE_INSC_ESTADUAL", "CLIENTE_ENDERECO",
                                 "CLIENTE_BAIRRO", "CLIENTE_CIDADE", "TELEFONES", "DESCRICAO_ESPECIE",
                                 "DESCRICAO_CONDICAO_PAGTO", "QTDE_BOLETOS_PEDIDO"};
    // Moves the shared query to the given invoice and collects the client's fields there. It uses
    // EXPECT_TRUE because ASSERT_TRUE returns without a value, which does not compile in a lambda
    // that returns a list.
    const auto blocoDe = [&](int nota) {
        EXPECT_TRUE(q.Locate(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), nota));
        QStringList out;
        for (const QString& campo : cliente)
            out << q.FieldByName(campo).AsString();
        return out;
    };
    EXPECT_EQ(blocoDe(7015),
              QStringList({"101 - SUPERMERCADO PÃO DE OURO LTDA", "11.223.344/0001-86", "10.567.890-3",
                           "CEP 74810-100, AVENIDA JAMEL CECÍLIO, 3300", "JARDIM GOIÁS", "GOIÂNIA - GO",
                           "(62) 3251-8800 / (62) 3251-8815", "DINHEIRO À VISTA", "À VISTA", "0"}));
    EXPECT_EQ(blocoDe(7014),
              QStringList({"105 - RESTAURANTE SABOR DA ROÇA LTDA", "55.667.788/0001-86", "10.700.123-8",
                           "CEP 75901-030, RUA AUGUSTA BASTOS, 1010", "CENTRO", "RIO VERDE - GO",
                           "(64) 3621-3030 / (64) 99955-1020", "DEPÓSITO EM CONTA", "28 DIAS", "1"}));
}

// Past 99 the delivery order keeps its digits and the rows their order by number: list 901 with 116
// more invoices (of its first order, so numbered after the other three), and cross-docking list
// 902 planned at 1, 20 and 100.
TEST_F(MapaEntregas, DeliveryOrderPastNinetyNineKeepsItsDigitsAndItsPlace) {
    // Copies invoice 12451 with new keys from 60001 and new numbers from 20001, and keeps its
    // order, client and list so that the joins still find their rows. The copies have other
    // numbers, so each pass selects the one original again. With the four invoices already there,
    // list 901 comes to 120.
    for (int k = 1; k <= 116; ++k)
        db->execute(QStringLiteral(
                        "INSERT INTO TARVO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, SERIE, NUMERO_NOTA, "
                        "DATA_EMISSAO, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, CODIGO_NATUREZA_OPERACAO, "
                        "QUANTIDADE_VOLUMES, PESO_BRUTO, PESO_LIQUIDO, VALOR_TOTAL, SITUACAO) "
                        "SELECT 60000 + :K, CODIGO_EMPRESA, ESPECIE, SERIE, 20000 + :K, DATA_EMISSAO, CODIGO_CLIENTE, "
                        "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, CODIGO_NATUREZA_OPERACAO, QUANTIDADE_VOLUMES, PESO_BRUTO, "
                        "PESO_LIQUIDO, VALOR_TOTAL, SITUACAO FROM TARVO_MAT.NOTA_SAIDA WHERE NUMERO_NOTA = 12451"),
                    {{QStringLiteral("K"), k}});
    // Order 5005 gets 100, 5007 gets 20 and the remaining one 1. Sorted as text, "100" would come
    // before "20"; the expected order 01, 20, 100 needs a comparison by number.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET ORDEM_ENTREGA = DECODE(SEQUENCIAL_PEDIDO, 5005, 100, 5007, 20, 1) "
                               "WHERE SEQUENCIAL_ROMANEIO = 902"));
    consultas.AbreRelatorio(1, k04, k05, 1);

    QList<QStringList> esperadas;
    // The width of 2 is a minimum: 1 becomes "01", 99 stays as it is and 100 keeps its three
    // digits.
    for (int k = 1; k <= 120; ++k)
        esperadas << QStringList{QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'))};
    const QStringList campo{QStringLiteral("SEQUENCAL_ENTREGA")};
    EXPECT_EQ(linhas(consultas.Q_Relatorio, campo, QStringLiteral("SEQUENCIAL_ROMANEIO"), 901), esperadas);
    EXPECT_EQ(linhas(consultas.Q_Relatorio, {QStringLiteral("NOTA_SAIDA"), QStringLiteral("SEQUENCAL_ENTREGA")},
                     QStringLiteral("SEQUENCIAL_ROMANEIO"), 902),
              QList<QStringList>({{"NFE 12456", "01"}, {"NFE 12457", "20"}, {"NFE 12455", "100"}}));
}

TEST_F(MapaEntregas, ReportRowsByCompanyAndChosenLoadingLists) {
    // Reduces the invoice rows to one "list|company" text for each pair. The first occurrence
    // keeps its place, so the comparisons also check the order in which the report brings the
    // lists.
    const auto romaneios = [&] {
        QStringList out;
        for (const QStringList& l : linhas(consultas.Q_Relatorio, {"SEQUENCIAL_ROMANEIO", "P_EMPRESA"}))
            if (!out.contains(l.join('|')))
                out << l.join('|');
        return out;
    };
    // No company (null or 0): every company's lists.
    for (const QVariant& nenhuma : {QVariant(), QVariant(0)}) {
        consultas.AbreRelatorio(nenhuma, k05, k07, 1);
        EXPECT_EQ(romaneios(), QStringList({"902|<Todas>", "903|<Todas>", "904|<Todas>", "905|<Todas>", "906|<Todas>", "940|<Todas>"}));
    }
    // Over the wide period company 2 has the single list 903, which makes it the one to follow
    // when the user's right to that company is taken away.
    consultas.AbreRelatorio(2, k04, k07, 1);
    EXPECT_EQ(romaneios(), QStringList({"903|2 - FRIGORÍFICO BOA VISTA LTDA - FILIAL CAMPO GRANDE"}));
    // Only the companies the user may work with, whichever way they are asked for.
    db->execute(QStringLiteral("DELETE FROM TARVO.USUARIO_EMPRESA WHERE CODIGO_EMPRESA = 2"));
    // List 903 drops out of the run for all companies, and the next call, which names company 2
    // outright, gets no rows and no error.
    consultas.AbreRelatorio({}, k05, k07, 1);
    EXPECT_EQ(romaneios(), QStringList({"902|<Todas>", "904|<Todas>", "905|<Todas>", "906|<Todas>", "940|<Todas>"}));
    consultas.AbreRelatorio(2, k04, k07, 1);
    EXPECT_TRUE(romaneios().isEmpty());

    // A chosen list restricts the run; P_ROMANEIO still reads "<Todos>".
    ASSERT_EQ(consultas.PreparaRomaneios(QStringLiteral("905\n901"), k04, k05), 0);
    // The 0 puts the prepared list in force: 902 lies in the same period and is left out. The memo
    // named 905 first, but the report keeps its own order.
    consultas.AbreRelatorio(1, k04, k05, 0);
    EXPECT_EQ(romaneios(), QStringList({"901|1 - FRIGORÍFICO BOA VISTA LTDA", "905|1 - FRIGORÍFICO BOA VISTA LTDA"}));
    EXPECT_EQ(consultas.Q_Relatorio.FieldByName(QStringLiteral("P_ROMANEIO")).AsString(), QStringLiteral("<Todos>"));
}

// The demo data hang together for the report: every invoice of the period reaches its client,
// vehicle, driver, payment kind and condition, and gets a delivery position.
TEST_F(MapaEntregas, EveryInvoiceOfTheDemoReachesItsJoins) {
    consultas.AbreRelatorio({}, k04, k07, 1);
    Query& q = consultas.Q_Relatorio;
    // The loop below would pass on an empty result without checking anything, so the number of
    // rows is settled first.
    ASSERT_EQ(q.RecordCount(), 19);
    // Fields that come from the joined tables or are worked out for the row. A null in one of them
    // points to the join that found nothing for that invoice.
    const QStringList campos{"SEQUENCIAL_ROMANEIO", "SEQUENCIAL_NOTA_SAIDA", "CLIENTE_RAZAO_SOCIAL", "CLIENTE_CNPJ",
                             "CLIENTE_ENDERECO", "CLIENTE_CIDADE", "DESCRICAO_VEICULO", "MOTORISTA",
                             "DESCRICAO_ESPECIE", "DESCRICAO_CONDICAO_PAGTO", "SEQUENCAL_ENTREGA"};
    for (q.First(); !q.Eof(); q.Next())
        for (const QString& campo : campos)
            EXPECT_FALSE(q.FieldByName(campo).IsNull()) << campo.toStdString() << " of invoice "
                                                        << q.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsInteger();
}

TEST_F(MapaEntregas, ItemsShowCompositionsByTheirParts) {
    const QStringList campos = {"CODIGO_PRODUTO", "DESCRICAO", "QUANTIDADE", "PESO", "VALOR_UNITARIO", "VALOR_TOTAL"};
    // Opens the report again at each call, so a changed company parameter takes effect, and covers
    // all companies and days so that any demo invoice can be asked for. A caller that picks a row
    // with value() gets an empty one if there are too few, and its comparison fails without an
    // invalid access.
    const auto itens = [&](int nota) {
        consultas.AbreRelatorio(QVariant(), k04, k07, 1);
        return linhas(consultas.Q_Itens, campos, QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), nota);
    };
    // The composed item 1007: its batches of 1001 and 1002 go to their parent 1006 (quantity per
    // piece of the parent: 2 + 2 batches over 2 components), the batch of its own component 1003
    // shows as itself; all at the invoice item's price.
    const QList<QStringList> decomposta = {
        {"1003", "CONTRAFILÉ BOVINO RESFRIADO", "6", "28,8", "47,8", "1376,64"},
        {"1003", "CONTRAFILÉ BOVINO RESFRIADO", "2", "9,7", "38,5", "373,45"},
        {"1006", "ALCATRA COMPLETA COM PICANHA", "2", "9,5", "38,5", "365,75"},
    };
    // The breakdown adds up to the invoiced item 1007: weights 9,7 + 9,5 = 19,2 and values 373,45
    // + 365,75 = 739,2. The first row of 1003 is a separate item at its own price, 47,8, and is
    // not merged with the batch of 1003 that comes from the composition.
    EXPECT_EQ(itens(7014), decomposta);
    // A kit marked for the delivery map shows its batches; an item without breakdown rows as invoiced.
    EXPECT_EQ(itens(7015), QList<QStringList>({{"1006", "ALCATRA COMPLETA COM PICANHA", "4", "18,8", "49,9", "938,12"},
                                               {"1001", "PICANHA BOVINA RESFRIADA", "6", "6", "35", "210"},
                                               {"1004", "COSTELA BOVINA CONGELADA", "6", "7,2", "35", "252"},
                                               {"1009", "LINGUIÇA TOSCANA CONGELADA", "6", "4,8", "35", "168"}}));

    // Price times weight as the host's decimal numbers give it (30,25 x 24,9 is 753,225 exactly).
    EXPECT_EQ(itens(7002).value(1), QStringList({"1004", "COSTELA BOVINA CONGELADA", "5", "30,25", "24,9", "753,225"}));

    // A company that shows the items as invoiced.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET EXIBE_PROD_PAI_COMPOSICAO = 0 WHERE CODIGO_EMPRESA = 1"));
    // With the parameter off, 1007 comes back as a single row with the weight and value its parts
    // had together.
    EXPECT_EQ(itens(7014), QList<QStringList>({{"1003", "CONTRAFILÉ BOVINO RESFRIADO", "6", "28,8", "47,8", "1376,64"},
                                               {"1007", "TRASEIRO BOVINO ESPECIAL", "2", "19,2", "38,5", "739,2"}}));
}

TEST_F(MapaEntregas, SummariesOfALoadingList) {
    consultas.AbreRelatorio(QVariant(), k05, k05, 1);   // 902 and 905
    // The summary queries hold the rows of both loading lists opened above, so each read has to be
    // narrowed to one.
    const QString romaneio = QStringLiteral("SEQUENCIAL_ROMANEIO");
    // Both summaries divide the same list: the lines give 3263,96 + 252,96 + 1365 = 4881,92, the
    // general total of the collection summary. Its financial total takes in BL and DP but not AV:
    // 1197,96 + 2115,84 = 3313,8. The weights agree as well, at 155,2.
    EXPECT_EQ(linhas(consultas.Q_ResumoLinha, {"DESCRICAO_LINHA", "QUANTIDADE", "PESO", "VALOR_TOTAL"}, romaneio, 905),
              QList<QStringList>({{"1 - BOVINOS RESFRIADOS", "20", "72,8", "3263,96"},
                                  {"2 - MIÚDOS BOVINOS", "4", "20,4", "252,96"},
                                  {"3 - CONGELADOS", "22", "62", "1365"}}));
    // By the orders' collection kind, then the whole list and the orders with receivable titles.
    EXPECT_EQ(linhas(consultas.Q_ResumoCobranca, {"TIPO", "DESCRICAO", "QUANTIDADE", "PESO", "VALOR"}, romaneio, 905),
              QList<QStringList>({{"BL", "BOLETO BANCÁRIO", "14", "70,4", "1197,96"},
                                  {"DP", "DEPÓSITO EM CONTA", "8", "48", "2115,84"},
                                  {"AV", "DINHEIRO À VISTA", "10", "36,8", "1568,12"},
                                  {"..", "TOTAL FINANCEIRO ROMANEIO", "22", "118,4", "3313,8"},
                                  {"..", "TOTAL GERAL ROMANEIO", "32", "155,2", "4881,92"}}));
}

TEST_F(MapaEntregas, LookupOfLoadingListsWithInvoices) {
    // A list inside the period but without invoices. The lookup must leave it out, so 990 is
    // absent from the results below.
    db->execute(QStringLiteral("INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, OBSERVACOES) "
                               "VALUES (990, 1, TIMESTAMP '2024-03-05 09:00:00', 'SEM NOTAS')"));
    // Runs the lookup's SQL and joins three columns of each row into one text. The SQL arrives
    // with company and dates already in it, so nothing is bound before Open. The result is sorted
    // here, which leaves the lookup's own order unchecked.
    const auto codigos = [&](const QVariant& empresa, QDate de, QDate ate) {
        Query q(db.get(), SqlPesquisaRomaneio(empresa, de, ate));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("Código")).AsString() + '|' + q.FieldByName(QStringLiteral("Observação")).AsString() +
                       '|' + q.FieldByName(QStringLiteral("Empresa")).AsString();
        out.sort();
        return out;
    };
    // Both observations come out at 30 characters, broken off in mid-word.
    EXPECT_EQ(codigos(1, k05, k05), QStringList({"902|ROTA BRASÍLIA E RIO VERDE - CR|1", "905|ROTA ANÁPOLIS / GOIÂNIA - SEGU|1"}));
    EXPECT_EQ(codigos(QVariant(), k05, k07).size(), 6);
    // Company 0 means no company, just as null does: the list found belongs to company 3.
    EXPECT_EQ(codigos(0, k07, k07), QStringList({"904|ROTA TRIÂNGULO MINEIRO|3"}));
    // The lookup follows the user's companies as the report does, so list 904 goes once company 3
    // is taken away.
    db->execute(QStringLiteral("DELETE FROM TARVO.USUARIO_EMPRESA WHERE CODIGO_EMPRESA = 3"));
    EXPECT_TRUE(codigos(0, k07, k07).isEmpty());
    EXPECT_TRUE(SqlPesquisaRomaneio(1, k04, k05).startsWith(QStringLiteral("/*PRG # 8658*/")));
}

}  // namespace

// The delivery map laid out on the demo database, without its screen.
#include "support/host_fixture.h"
#include "support/pdf_pages.h"

#include "mapa_entregas_consultas.h"
#include "mapa_entregas_relatorio.h"

#include "library_frame.h"

#include "core/clock.h"
#include "platform/text/printers.h"
#include "report/page_renderer.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace platform::report;

// Both ends of the period used by mapa(), which passes them to the loading-list preparation and to
// the report's opening, so the two work on the same days.
const QDate k04(2024, 3, 4), k05(2024, 3, 5);

// The report runs here without a screen: the queries open through `consultas`, and
// RelatorioMapaEntregas is built over `ppRelatorio`, whose layout() gives the pages the tests
// read. `relatorio` is declared last, after the two members it is built on, and `db` first, so the
// session outlives them all.
struct RelatorioMapa : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    MapaEntregasConsultas consultas;
    Report ppRelatorio;
    // Held by pointer because it must be built after the library has started and a company is set,
    // and destroyed before the library is shut down. A plain member would miss both moments.
    std::unique_ptr<RelatorioMapaEntregas> relatorio;

    void SetUp() override {
        // The footer prints the emission time down to the second, so the clock is fixed; the
        // footer test expects exactly 05/03/2024 07:45:10.
        platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(7, 45, 10)));
        InicializaBiblioteca();
        // The library is started first and then given the session. The company is set through that
        // same session, before the report object is built.
        DBSyncBiblioteca(db.get());
        db->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(1); END;"));
        relatorio = std::make_unique<RelatorioMapaEntregas>(ppRelatorio, consultas);
    }
    void TearDown() override {
        // The report goes before the library it depends on is shut down.
        relatorio.reset();
        LibExitBiblioteca();
        // Without this the fixed instant would stay in force for later tests in the same process.
        platform::Clock::release();
    }

    // The map of company 1 for the loading lists of `memo` on 04 and 05/03/2024.
    Document mapa(const QString& memo) {
        // `memo` holds one loading-list number per line. PreparaRomaneios is an argument, so it
        // finishes before AbreRelatorio starts. An empty memo takes the lists of the period: 901,
        // 902 and 905 on the demo data.
        consultas.AbreRelatorio(1, k04, k05, consultas.PreparaRomaneios(memo, k04, k05));
        return ppRelatorio.layout();
    }
};

// Pages and texts of the items laid out from the element called `name`.
QList<std::pair<int, QString>> textos(const Document& doc, const QString& name) {
    // The result follows the order of the pages, then the order of the items within each page. A
    // name that was not laid out gives an empty list, which is how the tests check that something
    // is absent.
    QList<std::pair<int, QString>> out;
    for (const Page& p : doc.pages)
        for (const PageItem& i : p.itemsNamed(name))
            out.append({p.number, i.text});
    return out;
}

QStringList somenteTextos(const Document& doc, const QString& name) {
    QStringList out;
    // Drops the page numbers, for the tests where only the order of the texts matters.
    for (const auto& [pagina, texto] : textos(doc, name))
        out << texto;
    return out;
}

TEST_F(RelatorioMapa, EachLoadingListStartsAPageWithItsGrossWeight) {
    // The raised weight takes one total above a thousand, so the expected texts cover both
    // separators: a comma for decimals in 285,496 and a point for thousands in 1.321,844.
    db->execute(QStringLiteral("UPDATE TARVO_MAT.NOTA_SAIDA SET PESO_BRUTO = 1234.5 WHERE SEQUENCIAL_NOTA_SAIDA = 7013"));
    const Document doc = mapa(QStringLiteral("901\n905"));
    const auto pesos = textos(doc, QStringLiteral("ppdbtPesoBrutoRomaneio"));
    // An ASSERT, since both entries are indexed below and a shorter list would be read past its
    // end.
    ASSERT_EQ(pesos.size(), 2);
    EXPECT_EQ(pesos[0], std::make_pair(1, QStringLiteral("285,496")));
    EXPECT_EQ(pesos[1].second, QStringLiteral("1.321,844"));
    // 901 fills its first page and moves its summaries to the next; 905 opens a page of its own.
    const auto linhas = textos(doc, QStringLiteral("ppdbtLinha"));
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_GT(pesos[1].first, linhas.first().first);
    // The first product-line summary belongs to 901, so its page is the last one of that list.
    // With the weight of 901 on page 1 and its summaries on page 2, 905 must open on page 3.
    EXPECT_EQ(pesos[1].first, linhas.first().first + 1);
    // value(0) gives an empty item when a page has no number, so that page fails the comparison
    // instead of reading outside the list.
    for (const Page& p : doc.pages)
        EXPECT_EQ(p.itemsNamed(QStringLiteral("ppPagina")).value(0).text, QString::number(p.number));
}

TEST_F(RelatorioMapa, DeliveryOrderBoxOnlyWhenAsked) {
    // ExibeOrdemEntrega has not been called yet, so this layout shows the default: neither the box
    // nor its number.
    Document doc = mapa(QStringLiteral("905"));
    EXPECT_TRUE(textos(doc, QStringLiteral("ppShapeSequencial")).isEmpty());
    EXPECT_TRUE(textos(doc, QStringLiteral("ppdbtSequencial")).isEmpty());

    // The switch acts on the next layout of rows already open; the queries are not opened again.
    relatorio->ExibeOrdemEntrega(true);
    doc = ppRelatorio.layout();
    // One box for each of the three invoices of 905.
    EXPECT_EQ(textos(doc, QStringLiteral("ppShapeSequencial")).size(), 3);
    // Loading order 5, 9 and none: the one without a position is delivered first, 5 last.
    EXPECT_EQ(somenteTextos(doc, QStringLiteral("ppdbtSequencial")), QStringList({"01", "02", "03"}));
    // The first four codes are the items of the invoice without a position, and 1003 begins the
    // next invoice. This shows that the rows themselves follow the delivery order, not just the
    // numbers printed in the boxes.
    EXPECT_EQ(somenteTextos(doc, QStringLiteral("ppdbtCodigo")).mid(0, 5),
              QStringList({"1006", "1001", "1004", "1009", "1003"}));

    relatorio->ExibeOrdemEntrega(false);
    EXPECT_TRUE(textos(ppRelatorio.layout(), QStringLiteral("ppdbtSequencial")).isEmpty());
}

TEST_F(RelatorioMapa, ItemsSummariesSignaturesAndFooter) {
    const Document doc = mapa(QStringLiteral("905"));
    // Both pages are indexed below, so any other page count must stop the test here.
    ASSERT_EQ(doc.pages.size(), 2);
    const QStringList pagina1 = doc.pages[0].texts();
    // Gives up to `quantos` texts that follow the first text equal to `texto`. A caption that is
    // not found gives an empty list; without that check, indexOf's -1 would make the slice start
    // at the top of the page and hide the real cause.
    const auto depois = [&](const QString& texto, int quantos) {
        const qsizetype i = pagina1.indexOf(texto);
        return i < 0 ? QStringList() : pagina1.mid(i + 1, quantos);
    };
    // The items of the first invoice, then their sums in the same formats.
    EXPECT_EQ(depois(QStringLiteral("Valor Total"), 21),
              QStringList({"1006", "ALCATRA COMPLETA COM PICANHA", "4", "18,800", "938,12",
                           "1001", "PICANHA BOVINA RESFRIADA", "6", "6,000", "210,00",
                           "1004", "COSTELA BOVINA CONGELADA", "6", "7,200", "252,00",
                           "1009", "LINGUIÇA TOSCANA CONGELADA", "6", "4,800", "168,00",
                           "22"}));
    // Totals of the whole loading list: quantity, net weight and value. The value must agree with
    // the general total of the billing summary on page 2.
    EXPECT_EQ(depois(QStringLiteral("TOTAL"), 3), QStringList({"46", "155,200", "4.881,92"}));
    // Three column captions come first, then the first summary row.
    EXPECT_EQ(depois(QStringLiteral("Linha de Produto"), 7),
              QStringList({"Quantidade", "Peso Líquido", "Valor", "1 - BOVINOS RESFRIADOS", "20", "72,800", "3.263,96"}));
    EXPECT_EQ(depois(QStringLiteral("KORVANEL - Software"), 6),
              QStringList({"Usuário:", "TARVO", "Emissão:", "05/03/2024 07:45:10", "Página:", "1"}));

    const QStringList pagina2 = doc.pages[1].texts();
    const qsizetype cobranca = pagina2.indexOf(QStringLiteral("Resumo por Tipo de Cobrança"));
    // Checked before slicing, because a missing title would make the slice start at the top of the
    // page.
    ASSERT_GE(cobranca, 0);
    // The financial total leaves cash out: 1.197,96 + 2.115,84 = 3.313,80. Adding the cash of
    // 1.568,12 gives the general total, 4.881,92.
    EXPECT_EQ(pagina2.mid(cobranca + 1, 19),
              QStringList({"Tipo", "Descrição", "Valor",
                           "BL", "BOLETO BANCÁRIO", "1.197,96",
                           "DP", "DEPÓSITO EM CONTA", "2.115,84",
                           "AV", "DINHEIRO À VISTA", "1.568,12",
                           "..", "TOTAL FINANCEIRO ROMANEIO", "3.313,80",
                           "..", "TOTAL GERAL ROMANEIO", "4.881,92",
                           "/"}));
    EXPECT_TRUE(pagina2.contains(QStringLiteral("CARLOS EDUARDO DA SILVA")));
    EXPECT_TRUE(pagina2.contains(QStringLiteral("Conferente")));
    EXPECT_EQ(pagina2.count(QStringLiteral("/")), 2);
}

TEST_F(RelatorioMapa, EachDetailQueryOpensOnceAndGivesEachInvoiceAndListItsOwnRows) {
    QMap<const platform::db::Query*, int> aberturas;
    // Counts openings by the address of the query. The lambda refers to a local map while
    // `consultas` belongs to the fixture, so the hook has to be cleared before this test ends.
    consultas.AoAbrir = [&](const platform::db::Query& q) { ++aberturas[&q]; };
    const Document doc = mapa(QString());   // 901, 902 and 905: ten invoices
    ppRelatorio.layout();                   // printed again from the same rows
    consultas.AoAbrir = nullptr;
    // Whole maps are compared, so a query opened twice, one not opened and an unexpected extra one
    // all fail.
    const QMap<const platform::db::Query*, int> umaVez{
        {&consultas.Q_Relatorio, 1}, {&consultas.Q_Itens, 1}, {&consultas.Q_ResumoLinha, 1}, {&consultas.Q_ResumoCobranca, 1}};
    EXPECT_EQ(aberturas, umaVez);

    // The detail rows of each invoice and of each loading list, picked out of the whole run's rows
    // one by one, in the report's order.
    const auto campoDe = [](platform::db::Query& q, const QString& chave, qint64 valor, const QString& campo) {
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(chave).AsInteger() == valor)
                out << q.FieldByName(campo).AsString();
        return out;
    };
    const QString nota = QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), lista = QStringLiteral("SEQUENCIAL_ROMANEIO");
    QStringList codigos, linhas, cobrancas;
    QList<qint64> romaneios;
    platform::db::Query& r = consultas.Q_Relatorio;
    // Rebuilds the expected texts by walking the invoices. The inner scans move the detail
    // queries, not this one, so the outer loop keeps its place.
    for (r.First(); !r.Eof(); r.Next()) {
        codigos << campoDe(consultas.Q_Itens, nota, r.FieldByName(nota).AsInteger(), QStringLiteral("CODIGO_PRODUTO"));
        const qint64 romaneio = r.FieldByName(lista).AsInteger();
        // Items belong to an invoice, summaries to a loading list. A list with several invoices
        // appears on several rows, and its summaries are added at the first one.
        if (romaneios.contains(romaneio))
            continue;
        romaneios << romaneio;
        linhas << campoDe(consultas.Q_ResumoLinha, lista, romaneio, QStringLiteral("DESCRICAO_LINHA"));
        cobrancas << campoDe(consultas.Q_ResumoCobranca, lista, romaneio, QStringLiteral("DESCRICAO"));
    }
    ASSERT_EQ(romaneios, QList<qint64>({901, 902, 905}));
    EXPECT_EQ(somenteTextos(doc, QStringLiteral("ppdbtCodigo")), codigos);
    EXPECT_EQ(somenteTextos(doc, QStringLiteral("ppdbtLinha")), linhas);
    EXPECT_EQ(somenteTextos(doc, QStringLiteral("ppdbtCobranca")), cobrancas);
    // One general total for each of 901, 902 and 905, so a summary repeated per invoice would show
    // here.
    EXPECT_EQ(cobrancas.count(QStringLiteral("TOTAL GERAL ROMANEIO")), 3);
}

TEST_F(RelatorioMapa, LogoLoadedOnceWhenTheReportFirstPrints) {
    Document doc = mapa(QStringLiteral("905"));
    // The first layout is what loads the logo, so the size is checked before the database changes.
    auto logos = doc.pages[0].itemsNamed(QStringLiteral("ppImage1"));
    ASSERT_EQ(logos.size(), 1);
    EXPECT_EQ(logos[0].image.size(), QSize(240, 120));

    // Loaded already: a later print keeps it, though the company has none now.
    db->execute(QStringLiteral("UPDATE TARVO_FIS.EMPRESA SET LOGOTIPO = NULL"));
    doc = ppRelatorio.layout();
    EXPECT_EQ(doc.pages[1].itemsNamed(QStringLiteral("ppImage1")).value(0).image.size(), QSize(240, 120));

    // Another form: no logo leaves the image empty.
    Report outro;
    RelatorioMapaEntregas semLogo(outro, consultas);
    doc = outro.layout();
    for (const PageItem& i : doc.pages[0].itemsNamed(QStringLiteral("ppImage1")))
        EXPECT_TRUE(i.image.isNull());
}

TEST_F(RelatorioMapa, WritesAPdf) {
    const Document doc = mapa(QString());
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("mapa.pdf"));
    writePdf(doc, arquivo);
    // The file must hold one page for each page laid out; the count is read back from the file
    // itself.
    EXPECT_EQ(testsupport::pdfPageCount(arquivo), doc.pages.size());
}

}  // namespace

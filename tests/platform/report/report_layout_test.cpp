/*
 * Lays out reports built from bands and compares the pages item by item. A report draws rows from
 * a data source; layout() runs the events, fills the elements and returns a document whose items
 * carry their text and their rectangle in millimetres. Elements are named so that the tests can
 * find their items on the pages. Expected positions are added up from margins and band heights,
 * while line heights are read back from the items because they depend on the font. The last test
 * checks value formatting without a report.
 */
#include "support/pdf_pages.h"

#include "core/clock.h"
#include "db/query.h"
#include "db/session.h"
#include "report/page_renderer.h"
#include "report/report.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Tolerance in millimetres for positions that are sums of doubles.
constexpr double kEps = 1e-6;

// Items of one element name across the document, with the page they landed on.
struct Landed {
    int page;
    PageItem item;
};

// Pages are walked in order and so are the items on them, so an element printed once per row gives
// its results in row order.
QList<Landed> landed(const Document& doc, const QString& name) {
    QList<Landed> out;
    for (const Page& p : doc.pages)
        for (const PageItem& i : p.itemsNamed(name))
            out.append({p.number, i});
    return out;
}

// The rows of each group stand together: list 1 has notes 10 and 11 with three rows in all, list 2
// has note 20 with one.
MemoryDataSource loadingLists() {
    return MemoryDataSource({"ROMANEIO", "NOTA", "PRODUTO", "PESO"},
                            {{1, 10, "Picanha", 1234.5},
                             {1, 10, "Alcatra", 10.25},
                             {1, 11, "Costela", 3.0},
                             {2, 20, "Fraldinha", 0.125}});
}

// Groups nest in the order they are added, so the NOTA footer prints before the ROMANEIO footer
// when both end on the same row.
TEST(ReportLayout, TwoGroupLevelsWithSumsPageNumbersAndNewPagePerGroup) {
    // Fixes the time that PrintDateTime prints. It is released right after the layout so that
    // later tests get the running clock back.
    platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15)));
    MemoryDataSource data = loadingLists();
    Report r;
    r.page.margins = {10, 10, 10, 10};
    r.data = &data;
    r.pageHeader.height = 10;
    r.pageHeader.label({0, 0, 100, 6}, "Mapa").bold();
    r.pageHeader.field({100, 0, 20, 6}, "ROMANEIO");
    auto& romaneio = r.addGroup("ROMANEIO");
    // Breaks between lists but not before the first one, so two lists make two pages.
    romaneio.newPage = true;
    romaneio.header.height = 8;
    romaneio.header.label({0, 0, 20, 6}, "Romaneio:");
    romaneio.header.field({20, 0, 20, 6}, "ROMANEIO");
    auto& nota = r.addGroup("NOTA");
    nota.header.height = 6;
    nota.header.field({5, 0, 20, 6}, "NOTA");
    r.detail.height = 5;
    r.detail.field({10, 0, 60, 5}, "PRODUTO").named("produto");
    r.detail.field({70, 0, 30, 5}, "PESO", "#,0.000").align(Qt::AlignRight | Qt::AlignVCenter);
    // Sums restart with each group: note 10 gives 1234.5 + 10.25 = 1244.75 and note 11 gives 3,
    // while the list's own footer adds both to 1247.75.
    nota.footer.height = 6;
    nota.footer.calc({70, 0, 30, 6}, Calc::Sum, "PESO", "#,0.000");
    romaneio.footer.height = 6;
    romaneio.footer.calc({70, 0, 30, 6}, Calc::Sum, "PESO", "#,0.000;-#,0.000");
    romaneio.footer.calc({110, 0, 30, 6}, Calc::Count, {}, "Total:,0");
    r.summary.height = 6;
    // Belongs to no group, so it runs on across the page break: 1247.75 + 0.125 = 1247.875.
    r.summary.calc({70, 0, 30, 6}, Calc::Sum, "PESO", "#,0.000");
    r.pageFooter.height = 6;
    r.pageFooter.variable({0, 0, 30, 6}, SystemVariable::PageNumber, "'Pag.: '0");
    // Page 1 must already show 2 here, a number that is settled only when the last page has been
    // laid out.
    r.pageFooter.variable({30, 0, 10, 6}, SystemVariable::PageCount);
    r.pageFooter.variable({40, 0, 40, 6}, SystemVariable::PrintDateTime, "dd/mm/yyyy hh:nn");
    // In the page footer a field shows the last row printed on that page: note 11 on page 1,
    // although the row that caused the break has note 20.
    r.pageFooter.field({80, 0, 20, 6}, "NOTA");

    const Document doc = r.layout();
    platform::Clock::release();

    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.pages[0].texts(),
              QStringList({"Mapa", "1", "Romaneio:", "1", "10", "Picanha", "1.234,500", "Alcatra", "10,250",
                           "1.244,750", "11", "Costela", "3,000", "3,000", "1.247,750", "Total:3",
                           "Pag.: 1", "2", "05/03/2024 08:30", "11"}));
    EXPECT_EQ(doc.pages[1].texts(),
              QStringList({"Mapa", "2", "Romaneio:", "2", "20", "Fraldinha", "0,125", "0,125", "0,125", "Total:1",
                           "1.247,875", "Pag.: 2", "2", "05/03/2024 08:30", "20"}));

    // Bands follow each other from the top margin: header 10, group headers 8 and 6, details 5.
    const auto produtos = landed(doc, "produto");
    ASSERT_EQ(produtos.size(), 4);
    EXPECT_NEAR(produtos[0].item.rect.top(), 10 + 10 + 8 + 6, kEps);
    EXPECT_NEAR(produtos[1].item.rect.top(), 10 + 10 + 8 + 6 + 5, kEps);
    EXPECT_NEAR(produtos[0].item.rect.left(), 10 + 10, kEps);
    // The page footer sits on the bottom margin.
    const PageItem& pagina = doc.pages[0].items[doc.pages[0].items.size() - 4];
    EXPECT_NEAR(pagina.rect.top(), 297 - 10 - 6, kEps);

    // The PDF holds the same pages.
    QTemporaryDir dir;
    writePdf(doc, dir.filePath("mapa.pdf"));
    EXPECT_EQ(testsupport::pdfPageCount(dir.filePath("mapa.pdf")), 2);
}

TEST(ReportLayout, StretchingMemoPushesWhatFollows) {
    MemoryDataSource data({"TEXTO"}, {{"l1\nl2\nl3"}, {"curto"}});
    Report r;
    r.page.margins = {10, 10, 10, 10};
    r.data = &data;
    r.detail.height = 10;
    r.detail.memo({0, 0, 50, 5}, "TEXTO").named("memo");
    // Starts at 6 mm, under the memo's designed bottom at 5, so it moves down by the memo's
    // growth. The label beside the memo starts at 0 and stays where it is.
    r.detail.label({0, 6, 50, 4}, "abaixo").named("below");
    r.detail.label({60, 0, 20, 4}, "ao lado").named("beside");
    // Takes the growth of its band, so the frame still encloses the label that was pushed down.
    r.detail.rect({0, 0, 100, 10}).stretching().named("frame");

    const Document doc = r.layout();
    ASSERT_EQ(doc.pages.size(), 1);
    const auto memos = landed(doc, "memo");
    const auto below = landed(doc, "below");
    const auto beside = landed(doc, "beside");
    const auto frames = landed(doc, "frame");
    ASSERT_EQ(memos.size(), 2);
    const double lh = memos[0].item.lineHeight;
    ASSERT_GT(lh, 2.0);
    ASSERT_GT(3 * lh, 5.0) << "the fixture needs three lines to outgrow the memo";
    // Three lines in a memo designed 5 mm high: what exceeds the 5 mm is what the band gains.
    const double growth = 3 * lh - 5;

    EXPECT_EQ(memos[0].item.text, "l1\nl2\nl3");
    EXPECT_NEAR(memos[0].item.rect.height(), 3 * lh, kEps);
    EXPECT_NEAR(below[0].item.rect.top(), 10 + 6 + growth, kEps);
    EXPECT_NEAR(beside[0].item.rect.top(), 10, kEps);
    EXPECT_NEAR(frames[0].item.rect.height(), 10 + growth, kEps);
    // The next row starts below the grown band; a one-line memo keeps the designed height.
    EXPECT_NEAR(memos[1].item.rect.top(), 10 + 10 + growth, kEps);
    EXPECT_NEAR(memos[1].item.rect.height(), 5, kEps);
    EXPECT_NEAR(below[1].item.rect.top(), 10 + 10 + growth + 6, kEps);

    // A long line wraps inside the memo's width.
    MemoryDataSource wide({"TEXTO"}, {{QString("palavra ").repeated(40)}});
    // The same report is laid out a second time with another source, and its first memo must come
    // from the new rows.
    r.data = &wide;
    const Document wrapped = r.layout();
    const QStringList lines = landed(wrapped, "memo")[0].item.text.split('\n');
    EXPECT_GT(lines.size(), 3);
    // The breaks fall between words, and simplified() evens out the blanks around them, so a lost
    // or split word would show up here.
    EXPECT_EQ(lines.join(' ').simplified(), QString("palavra ").repeated(40).simplified());
}

TEST(ReportLayout, MemoBreaksAcrossPages) {
    QStringList many;
    for (int i = 1; i <= 250; ++i)
        many << QStringLiteral("linha %1").arg(i);
    // The long row stands between two short ones. The first and last memo items are therefore
    // whole rows, and those in between are pieces of one memo.
    MemoryDataSource data({"TEXTO"}, {{"antes"}, {many.join('\n')}, {"depois"}});
    Report r;
    r.page.margins = {10, 10, 10, 10};
    r.data = &data;
    r.pageHeader.height = 10;
    r.pageFooter.height = 10;
    r.detail.height = 5;
    r.detail.memo({0, 0, 80, 5}, "TEXTO").named("memo");
    // The page header and footer take 10 mm each inside the margins, which leaves the body from 20
    // to 277 mm.
    const double bodyTop = 20;
    const double bodyBottom = 297 - 10 - 10;

    const Document doc = r.layout();
    const auto memos = landed(doc, "memo");
    // Four items mean at least two pieces of the long memo, without which there would be no break
    // to check.
    ASSERT_GE(memos.size(), 4);
    ASSERT_GE(doc.pages.size(), 3);
    const double lh = memos[0].item.lineHeight;

    // The long memo starts right after the first row, on page 1, and continues at the top of
    // the next pages; every line is printed once, in order, inside the body.
    QStringList printed;
    // Leaves out the short rows at both ends. The first piece is on page 1 and the next on page 2,
    // so index and page number agree.
    for (qsizetype i = 1; i + 1 < memos.size(); ++i) {
        printed << memos[i].item.text.split('\n');
        EXPECT_LE(memos[i].item.rect.bottom(), bodyBottom + kEps) << i;
        EXPECT_EQ(memos[i].page, int(i)) << i;
        if (i > 1) {
            // A continued piece may start up to one line away from the top of the body.
            EXPECT_NEAR(memos[i].item.rect.top(), bodyTop, lh);
        }
    }
    EXPECT_EQ(printed, many);
    EXPECT_NEAR(memos[1].item.rect.top(), bodyTop + 5, kEps);
    const Landed& last = memos[memos.size() - 2];
    const Landed& after = memos.last();
    EXPECT_EQ(after.item.text, "depois");
    EXPECT_EQ(after.page, last.page);
    // The next row follows the last piece directly, on the same page, with no gap for unused
    // height.
    EXPECT_NEAR(after.item.rect.top(), last.item.rect.bottom(), 1e-3);
}

TEST(ReportLayout, BandThatFitsAFreshPageMovesWhole) {
    MemoryDataSource data({"TEXTO"}, {{"um\ndois\ntres\nquatro\ncinco\nseis"}});
    Report r;
    r.page.size = {210, 100};
    r.page.margins = {10, 10, 10, 10};
    r.data = &data;
    // The body is 80 mm high, so six lines are too tall for what is left here but fit on an empty
    // page. The band then moves as a whole; the 250-line memo above had to be broken because no
    // page could hold it.
    r.title.height = 70;   // leaves 10 mm on page 1
    r.detail.height = 5;
    r.detail.memo({0, 0, 80, 5}, "TEXTO").named("memo");

    const Document doc = r.layout();
    const auto memos = landed(doc, "memo");
    ASSERT_EQ(memos.size(), 1);
    EXPECT_EQ(memos[0].page, 2);
    EXPECT_NEAR(memos[0].item.rect.top(), 10, kEps);
    EXPECT_EQ(memos[0].item.text.count('\n'), 5);
}

TEST(ReportLayout, KeepTogetherMovesAGroupThatWouldBeCut) {
    // Groups of 30 mm on a body of 80 mm: the third starts at 60 mm and would end at 90.
    for (const bool keep : {true, false}) {
        MemoryDataSource data({"G", "V"}, {});
        for (int g = 1; g <= 3; ++g)
            for (int i = 0; i < 4; ++i)
                data.append({g, i});
        Report r;
        r.page.size = {210, 100};
        r.page.margins = {10, 10, 10, 10};
        r.data = &data;
        auto& group = r.addGroup("G");
        group.keepTogether = keep;
        group.header.height = 5;
        group.header.field({0, 0, 20, 5}, "G").named("g");
        group.footer.height = 5;
        group.footer.calc({0, 0, 20, 5}, Calc::Count, {}).named("n");
        r.detail.height = 5;
        r.detail.field({0, 0, 20, 5}, "V");

        const Document doc = r.layout();
        ASSERT_EQ(doc.pages.size(), 2) << keep;
        const auto headers = landed(doc, "g");
        ASSERT_EQ(headers.size(), 3);
        // Without keepTogether the header is placed at 60 mm and three rows fill the body up to
        // 80, so the fourth row and the footer go to page 2. The page count and the footer's page
        // are the same in both runs, and the header's page tells them apart.
        EXPECT_EQ(headers[2].page, keep ? 2 : 1) << keep;
        const auto counts = landed(doc, "n");
        ASSERT_EQ(counts.size(), 3);
        // The count covers the whole group, also when the page break falls inside it.
        EXPECT_EQ(counts[2].item.text, "4");
        EXPECT_EQ(counts[2].page, 2);
    }
}

TEST(ReportLayout, BeforePrintEventsShowHideAndSetTexts) {
    MemoryDataSource data({"NOTA", "SEQ"}, {{1, 3}, {2, 1}, {3, 2}});
    // The detail event captures this by reference, so changing it before the second layout changes
    // what that layout shows.
    bool mostrarOrdem = false;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // setImage() is given encoded bytes, so the picture is first written as a PNG into memory.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");

    Report r;
    r.data = &data;
    r.pageHeader.height = 20;
    // These references are kept for the events below, which change the elements after the report
    // has been designed but before they are printed.
    Element& empresa = r.pageHeader.label({40, 0, 100, 5}, {}).named("empresa");
    Element& imagem = r.pageHeader.image({0, 0, 30, 30}).named("logo").fitting(ImageFit::KeepAspect);
    r.beforePrint = [&](const PrintContext&) {
        empresa.text = "KORVANEL CARNES";
        imagem.setImage(png);
    };
    r.detail.height = 6;
    Element& box = r.detail.rect({0, 0, 10, 6}).named("box");
    Element& seq = r.detail.field({0, 0, 10, 6}, "SEQ", "00").named("seq");
    Element& status = r.detail.label({20, 0, 30, 6}, {}).named("status");
    // Runs for each row before its elements are placed. A hidden element leaves no item on the
    // page, and a text set here stays with its row's item when the next row sets another.
    r.detail.beforePrint = [&](const PrintContext& ctx) {
        box.visible = seq.visible = mostrarOrdem;
        status.text = ctx.value("NOTA").toInt() == 2 ? "segunda" : "outra";
    };

    Document doc = r.layout();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(doc.pages[0].itemsNamed("box").isEmpty());
    EXPECT_TRUE(doc.pages[0].itemsNamed("seq").isEmpty());
    EXPECT_EQ(doc.pages[0].itemsNamed("empresa")[0].text, "KORVANEL CARNES");
    QStringList statuses;
    for (const PageItem& i : doc.pages[0].itemsNamed("status"))
        statuses << i.text;
    EXPECT_EQ(statuses, QStringList({"outra", "segunda", "outra"}));
    const auto logos = doc.pages[0].itemsNamed("logo");
    ASSERT_EQ(logos.size(), 1);
    EXPECT_EQ(logos[0].kind, PageItem::Kind::Image);
    EXPECT_EQ(logos[0].image.size(), QSize(20, 10));
    EXPECT_NEAR(logos[0].rect.width(), 30, kEps);    // 2:1 kept inside 30 x 30, centred
    EXPECT_NEAR(logos[0].rect.height(), 15, kEps);
    // The default top margin of 6.35 plus (30 - 15) / 2 = 7.5 to centre the image in its box.
    EXPECT_NEAR(logos[0].rect.top(), 6.35 + 7.5, kEps);

    mostrarOrdem = true;
    doc = r.layout();
    EXPECT_EQ(doc.pages[0].itemsNamed("box").size(), 3);
    QStringList seqs;
    for (const PageItem& i : doc.pages[0].itemsNamed("seq"))
        seqs << i.text;
    EXPECT_EQ(seqs, QStringList({"03", "01", "02"}));
}

TEST(ReportLayout, SubReportFlowsInsideItsBandAndPushesWhatIsBelow) {
    MemoryDataSource notas({"NOTA"}, {{1}, {2}});
    MemoryDataSource itens({"PRODUTO", "QTD"}, {});
    const QMap<int, QList<QVariantList>> porNota{{1, {{"A", 1}, {"B", 2}}}, {2, {{"C", 5}}}};

    Report r;
    r.page.margins = {10, 10, 10, 10};
    r.data = &notas;
    r.detail.height = 20;
    r.detail.field({0, 0, 20, 5}, "NOTA").named("nota");
    // The sub-report keeps pointing at itens, so refilling that source in the detail event is
    // enough to give each note its own rows.
    SubReport& sub = r.detail.subReport({10, 5, 100, 5}, &itens);
    r.detail.label({0, 12, 30, 5}, "após").named("after");
    r.detail.beforePrint = [&](const PrintContext& ctx) {
        // Without this, note 2 would print A and B again ahead of C.
        itens.clear();
        for (const QVariantList& row : porNota.value(ctx.value("NOTA").toInt()))
            itens.append(row);
    };
    sub.title.height = 5;
    sub.title.label({0, 0, 30, 5}, "Código");
    sub.detail.height = 4;
    sub.detail.field({0, 0, 30, 4}, "PRODUTO").named("produto");
    sub.summary.height = 5;
    sub.summary.calc({40, 0, 30, 5}, Calc::Sum, "QTD", "#,0").named("soma");

    const Document doc = r.layout();
    ASSERT_EQ(doc.pages.size(), 1);
    // The sub-report's sum starts afresh for each note: 1 + 2 = 3, then 5.
    EXPECT_EQ(doc.pages[0].texts(),
              QStringList({"1", "Código", "A", "B", "3", "após", "2", "Código", "C", "5", "após"}));
    const auto produtos = doc.pages[0].itemsNamed("produto");
    const auto after = doc.pages[0].itemsNamed("after");
    const auto somas = doc.pages[0].itemsNamed("soma");
    // Sub-report from y 5 of the band, x offset by the sub-report's left.
    EXPECT_NEAR(produtos[0].rect.top(), 10 + 5 + 5, kEps);
    EXPECT_NEAR(produtos[0].rect.left(), 10 + 10, kEps);
    EXPECT_NEAR(somas[0].rect.left(), 10 + 10 + 40, kEps);
    // Title 5 + two rows of 4 + summary 5 = 18; "após" keeps its 2 mm below the sub-report.
    EXPECT_NEAR(after[0].rect.top(), 10 + 5 + 18 + 2, kEps);
    // The second band starts where the first one ended (its own 20 mm grew by 18 - 5 = 13).
    EXPECT_NEAR(doc.pages[0].itemsNamed("nota")[1].rect.top(), 10 + 20 + 13, kEps);
}

TEST(ReportLayout, ReadsAQueryAndMovesItsCursor) {
    platform::db::Session db{QStringLiteral(":memory:")};
    db.runScript(QStringLiteral(R"(
        CREATE TABLE TARVO_VEN.PRODUTO (CODIGO NUMBER(6), NOME VARCHAR2(40), ALTERADO DATE);
        INSERT INTO TARVO_VEN.PRODUTO VALUES (1, 'Picanha', DATE '2024-03-05');
        INSERT INTO TARVO_VEN.PRODUTO VALUES (2, 'Alcatra', DATE '2024-03-01');
    )"));
    // The expected texts rely on the row order that ORDER BY fixes.
    platform::db::Query q(&db, QStringLiteral("SELECT CODIGO, NOME, ALTERADO FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    q.Open();
    QueryDataSource data(q);
    Report r;
    r.data = &data;
    r.detail.height = 5;
    // Field names find their column whatever their case.
    r.detail.field({0, 0, 20, 5}, "codigo");
    r.detail.field({20, 0, 40, 5}, "Nome");
    r.detail.field({60, 0, 30, 5}, "ALTERADO", "dd/mm/yyyy");
    QStringList seen;
    // Asks the query itself and not the data source, so the cursor must already be on the row
    // about to be printed.
    r.detail.beforePrint = [&](const PrintContext&) { seen << q.FieldByName("NOME").AsString(); };

    const Document doc = r.layout();
    EXPECT_EQ(doc.pages[0].texts(), QStringList({"1", "Picanha", "05/03/2024", "2", "Alcatra", "01/03/2024"}));
    EXPECT_EQ(seen, QStringList({"Picanha", "Alcatra"}));

    // A field that the query lacks makes the layout fail instead of printing a blank.
    r.detail.field({90, 0, 30, 5}, "NADA");
    EXPECT_THROW(r.layout(), platform::Error);
}

TEST(ReportLayout, DisplayFormats) {
    // Formats are written with a point for decimals and a comma for grouping, but the output uses
    // them the other way round. The part after a semicolon serves negative numbers. Rounding
    // follows the zeros, so 1234.567 with two decimals gives 1.234,57. A string passes through a
    // number format unchanged, and a null value gives empty text.
    const struct {
        QVariant value;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234.5, "#,0.000", "1.234,500"},
        {-1234.5, "#,0.000;-#,0.000", "-1.234,500"},
        {1234.567, ",#0.00", "1.234,57"},
        {1234, "Total:,0", "Total:1.234"},
        {qlonglong(7), "00", "07"},
        {qlonglong(7), "", "7"},
        {2.5, "", "2,5"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 5)), "dd/mm/yyyy", "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 5)), "", "05/03/2024 14:05:00"},
        {QString("texto"), "#,0", "texto"},
        {QVariant(), "#,0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(c.value, c.format), QString::fromUtf8(c.expected)) << c.format;
}

}  // namespace

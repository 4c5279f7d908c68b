/*
 * Takes laid-out documents to a PDF file, a QPrinter and an image of one page. A large report
 * feeds the PDF and timing tests, while the image test fills its page by hand and needs no layout.
 * PDF output is checked by counting pages, and the image by sampling pixels. The timing test
 * records its figures in any case and holds them to a limit where limits are switched on.
 */
#include "support/pdf_pages.h"
#include "support/timing.h"

#include "report/page_renderer.h"
#include "report/report.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

using namespace platform::report;

namespace {

using testsupport::pdfPageCount;

// 2,000 rows in groups of 50, a sum per group, a running page number.
struct BigReport {
    // The report points at this member, so a copy of the struct would go on reading the original's
    // rows.
    MemoryDataSource data{{"GRUPO", "PRODUTO", "PESO", "DATA"}, {}};
    Report report;

    BigReport() {
        // Integer division makes 40 groups of 50 rows. The weights add up to 1.25 x (0 + 1 + ... +
        // 1999) = 1.25 x 1,999,000 = 2,498,750.
        for (int i = 0; i < 2000; ++i)
            data.append({i / 50, QStringLiteral("Produto %1").arg(i), 1.25 * i,
                         QDateTime(QDate(2024, 3, 1).addDays(i % 30), QTime(0, 0))});
        Report& r = report;
        r.data = &data;
        r.pageHeader.height = 12;
        r.pageHeader.label({0, 0, 120, 6}, "Relação de Produtos").bold().fontSize(12);
        r.pageHeader.line(0, 10, 197, 10);
        auto& g = r.addGroup("GRUPO");
        g.header.height = 6;
        g.header.label({0, 0, 20, 6}, "Grupo:").bold();
        g.header.field({20, 0, 20, 6}, "GRUPO");
        r.detail.height = 5;
        r.detail.field({0, 0, 80, 5}, "PRODUTO");
        r.detail.field({80, 0, 30, 5}, "DATA", "dd/mm/yyyy");
        r.detail.field({110, 0, 40, 5}, "PESO", "#,0.000").align(Qt::AlignRight | Qt::AlignVCenter);
        g.footer.height = 7;
        g.footer.rect({100, 0, 97, 6}).filled(QColor(230, 230, 230));
        g.footer.calc({110, 0, 40, 6}, Calc::Sum, "PESO", "#,0.000").align(Qt::AlignRight | Qt::AlignVCenter);
        r.summary.height = 6;
        r.summary.calc({110, 0, 40, 6}, Calc::Sum, "PESO", "#,0.000").align(Qt::AlignRight | Qt::AlignVCenter);
        r.pageFooter.height = 6;
        r.pageFooter.label({0, 0, 40, 6}, "Tarvo - Sistemas Corporativos - RB");
        r.pageFooter.variable({150, 0, 47, 6}, SystemVariable::PageNumber, "'Pag.: '0");
    }
};

TEST(ReportOutput, PdfHasEveryPage) {
    BigReport big;
    const Document doc = big.report.layout();
    ASSERT_GT(doc.pages.size(), 40);
    // The page number is the last element of the page footer, so on the last page the last text
    // must equal the number of pages.
    EXPECT_EQ(doc.pages.last().texts().last(), QStringLiteral("Pag.: %1").arg(doc.pages.size()));
    // The two footer texts come after the summary, which puts the grand total third from the end.
    EXPECT_EQ(doc.pages.last().texts().at(doc.pages.last().texts().size() - 3), "2.498.750,000");

    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.pdf");
    writePdf(doc, path);
    EXPECT_EQ(pdfPageCount(path), doc.pages.size());

    // Printer: the chosen page range only.
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF file lets the pages be counted without a device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    // Both ends are included: pages 2, 3 and 4.
    printer.setFromTo(2, 4);
    print(doc, printer);
    EXPECT_EQ(pdfPageCount(dir.filePath("impresso.pdf")), 3);

    // A folder that does not exist: a clear error and no file.
    try {
        writePdf(doc, dir.filePath("nada/relatorio.pdf"));
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível gravar o arquivo " + dir.filePath("nada/relatorio.pdf")))
            << e.message().toStdString();
    }
}

TEST(ReportOutput, PageImageShowsTheItems) {
    Document doc;
    Page page;
    page.number = 1;
    PageItem box;
    box.kind = PageItem::Kind::Rect;
    box.rect = {10, 10, 50, 20};
    box.fill = Qt::black;
    page.items.append(box);
    // The kind is left at its default, which draws text.
    PageItem text;
    text.rect = {10, 40, 100, 10};
    text.text = "Mapa de Entregas";
    text.font = QFont("Arial", 12);
    page.items.append(text);
    doc.pages.append(page);

    const QImage image = pageImage(doc, 0, 96);
    // A page left at its default size is 210 x 297 mm; at 96 dots per inch that is 793.7 x 1122.5,
    // rounded to 794 x 1123.
    EXPECT_EQ(image.size(), QSize(qRound(210 * 96 / 25.4), qRound(297 * 96 / 25.4)));
    const double px = 96 / 25.4;
    // The box covers 10 to 60 mm across and 10 to 30 mm down, so this sample lies inside it and
    // the next, at 100 mm, on bare paper.
    EXPECT_EQ(image.pixelColor(int(30 * px), int(20 * px)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(int(100 * px), int(20 * px)), QColor(Qt::white));
    int dark = 0;
    for (int y = int(40 * px); y < int(50 * px); ++y)
        for (int x = int(10 * px); x < int(110 * px); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    // A loose lower limit, because the exact pixels depend on the font that is found.
    EXPECT_GT(dark, 50);
}

TEST(ReportOutput, TwoThousandRowsLayOutAndRenderQuickly) {
    // Built before the timer starts, so creating the rows is not measured.
    BigReport big;
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    const Document doc = big.report.layout();
    const qint64 laidOut = timer.elapsed();
    writePdf(doc, dir.filePath("grande.pdf"));
    // Counts from the same start as the layout time, so it includes both steps.
    const qint64 total = timer.elapsed();
    std::cout << "[ timing   ] 2000 rows, " << doc.pages.size() << " pages: layout " << laidOut
              << " ms, layout + PDF " << total << " ms" << std::endl;
    RecordProperty("layout_ms", int(laidOut));
    RecordProperty("total_ms", int(total));
    if (testsupport::kTimeLimits) {
        EXPECT_LT(total, 5000);
    }
}

}  // namespace

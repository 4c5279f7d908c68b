/*
 * Exercises a printer that places strings on a grid of lines and columns and gathers them into
 * pages while a job is open. The tests set the grid, open a job, print and close it; the pages can
 * then be read until the next open clears them. The same placed items are checked as plain text,
 * as dots on an image, and as a PDF file or preview sent out on closing. Refused calls are
 * expected to throw platform::Error.
 */
#include "platform/text/printers.h"

#include "print/text_page_printer.h"
#include "ui/scripted_dialogs.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::print::Align;
using platform::print::PlacedItem;
using platform::print::TextPagePrinter;

// Has to run before open(), because the page size is refused while a job is open. The default
// pitch applies to items printed without one of their own.
void setUp(TextPagePrinter& printer, int lines, int columns, int pitch = 17) {
    printer.setLinesPerInch(6);
    printer.setDefaultPitch(pitch);
    printer.setPageSize(lines, columns);
}

TEST(TextPagePrinter, RendersAPageAsText) {
    TextPagePrinter printer;
    setUp(printer, 5, 20);
    printer.open();
    printer.print(1, 1, QStringLiteral("ABC"));
    // Four characters ending at column 10 fill columns 7 to 10, hence the six blanks in the
    // expected text.
    printer.print(2, 10, QStringLiteral("12,0"), Align::Right);       // ends at its column
    printer.print(3, 18, QStringLiteral("XYZW"));                     // nothing past the last column
    // Ending at column 2, the four letters would begin at column -1; A and B fall off and CD is
    // left.
    printer.print(4, 2, QStringLiteral("ABCD"), Align::Right);        // nothing before column 1
    printer.print(5, 1, QStringLiteral("aaaa"));
    printer.print(5, 2, QStringLiteral("B"), Align::Left, 10);        // a later item overwrites
    printer.print(2, 20, QStringLiteral("Z"), Align::Right);
    printer.close();

    ASSERT_EQ(printer.pages().size(), 1);
    EXPECT_EQ(printer.pageText(0), QStringLiteral("ABC\n"
                                                  "      12,0         Z\n"
                                                  "                 XYZ\n"
                                                  "CD\n"
                                                  "aBaa\n"));
    EXPECT_EQ(printer.pages()[0].items[1], (PlacedItem{2, 10, Align::Right, 17, QStringLiteral("12,0")}));
    // Index 5 is the B, the sixth item printed, and it keeps its own pitch instead of the default
    // 17.
    EXPECT_EQ(printer.pages()[0].items[5].pitch, 10);
}

TEST(TextPagePrinter, PagesOfAJob) {
    TextPagePrinter printer;
    setUp(printer, 3, 10);
    QStringList events;
    printer.setJobListener([&](TextPagePrinter::JobEvent e) {
        events << (e == TextPagePrinter::JobEvent::Opened ? QStringLiteral("open") : QStringLiteral("close"));
    });

    // A job that prints nothing ends without pages, yet the listener still hears it open and
    // close.
    printer.open();
    printer.close();
    EXPECT_TRUE(printer.pages().isEmpty());
    EXPECT_EQ(printer.text(), QString());

    printer.open();
    printer.print(1, 1, QStringLiteral("um"));
    printer.newPage();
    printer.print(2, 1, QStringLiteral("dois"));
    printer.newPage();
    printer.newPage();  // a page left blank still counts
    printer.print(3, 1, QStringLiteral("quatro"));
    EXPECT_TRUE(printer.isOpen());
    printer.close();
    printer.close();  // no job open: nothing happens

    ASSERT_EQ(printer.pages().size(), 4);
    EXPECT_TRUE(printer.pages()[2].items.isEmpty());
    // A form feed joins the pages, and each page writes its three lines even when they are empty.
    // The blank third page is therefore three bare line breaks between two form feeds.
    EXPECT_EQ(printer.text(), QStringLiteral("um\n\n\n\f\ndois\n\n\f\n\n\n\f\n\nquatro\n"));
    // Two jobs give four events; the extra close() adds none.
    EXPECT_EQ(events, QStringList({"open", "close", "open", "close"}));

    printer.open();  // the next job starts without the last one's pages
    EXPECT_TRUE(printer.pages().isEmpty());
    printer.close();
}

TEST(TextPagePrinter, RefusesWhatIsOutsideThePageOrTheJob) {
    TextPagePrinter printer;
    setUp(printer, 36, 140);
    EXPECT_THROW(printer.print(1, 1, QStringLiteral("x")), platform::Error);
    EXPECT_THROW(printer.newPage(), platform::Error);
    EXPECT_THROW(printer.setDefaultPitch(11), platform::Error);
    EXPECT_THROW(printer.setLinesPerInch(7), platform::Error);
    EXPECT_THROW(printer.setPageSize(0, 140), platform::Error);

    printer.open();
    EXPECT_THROW(printer.open(), platform::Error);
    // The refused size must leave the old one in force, since the messages below still quote 36
    // lines and 140 columns.
    EXPECT_THROW(printer.setPageSize(48, 140), platform::Error);
    const struct {
        // Lines run from 1 to 36 and columns from 1 to 140; the first four pairs miss by one.
        int line, column;
    } outside[] = {{0, 1}, {37, 1}, {1, 0}, {1, 141}, {-1, 10}};
    for (const auto& p : outside) {
        try {
            printer.print(p.line, p.column, QStringLiteral("x"), Align::Right);
            ADD_FAILURE() << p.line << "/" << p.column << " was placed";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Posição fora da página: linha %1, coluna %2 (a página tem 36 linhas "
                                                  "e 140 colunas).")
                                       .arg(p.line)
                                       .arg(p.column));
        }
    }
    EXPECT_THROW(printer.print(1, 1, QStringLiteral("x"), Align::Left, 15), platform::Error);
    printer.print(36, 140, QStringLiteral("x"));  // the last cell
    printer.close();
    ASSERT_EQ(printer.pages().size(), 1);
    // The refused prints left nothing behind, so the item in the last cell stands alone.
    EXPECT_EQ(printer.pages()[0].items.size(), 1);
}

// The bounding box of the ink on an image.
QRect ink(const QImage& image) {
    // Stays null when the image has no dark pixel, which the caller tests for before it looks at
    // the edges.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(TextPagePrinter, DrawsEachItemInItsCellsAtItsPitch) {
    TextPagePrinter printer;
    setUp(printer, 36, 140);
    // At 170 dots per inch a column of the 17-cpi grid is 10 dots wide and a line 28.3 dots tall.
    const struct {
        int line, column;
        Align align;
        int pitch;
        QString text;
        // Edges are counted on the 17-cpi grid whatever the item's own pitch. Column 83 starts at
        // 82 x 10 = 820, and two characters at 10 cpi take 17 dots each, so 05 ends at 854.
        // Right-aligned, 52 ends with column 130 at 1300 and starts at 1300 - 34 = 1266.
        double left, right;  // dots the text may take
    } cases[] = {
        {17, 24, Align::Left, 17, QStringLiteral("X"), 230, 240},
        {20, 119, Align::Right, 17, QStringLiteral("12,0"), 1150, 1190},
        {8, 83, Align::Left, 10, QStringLiteral("05"), 820, 854},
        {28, 130, Align::Right, 10, QStringLiteral("52"), 1266, 1300},
        {5, 139, Align::Left, 17, QStringLiteral("ABCDEF"), 1380, 1400},  // cut at the page's edge
    };
    for (const auto& c : cases) {
        // Opening again drops the previous case's page, so page 0 belongs to this case.
        printer.open();
        printer.print(c.line, c.column, c.text, c.align, c.pitch);
        printer.close();
        const QImage image = printer.pageImage(0, 170);
        // 140 columns of 10 dots by 36 lines of 170 / 6 dots.
        EXPECT_EQ(image.size(), QSize(1400, 1020));
        const QRect box = ink(image);
        ASSERT_FALSE(box.isNull()) << c.text.toStdString();
        EXPECT_GE(box.left(), c.left) << c.text.toStdString();
        EXPECT_LE(box.right(), c.right) << c.text.toStdString();
        EXPECT_GE(box.top(), (c.line - 1) * 170.0 / 6) << c.text.toStdString();
        EXPECT_LE(box.bottom(), c.line * 170.0 / 6) << c.text.toStdString();
        // Text drawn far too small would also lie inside its cells, so it must fill more than half
        // their width.
        EXPECT_GT(box.width(), (c.right - c.left) / 2) << c.text.toStdString();
    }
}

TEST(TextPagePrinter, SendsAClosedJobToItsTarget) {
    platform::ui::ScriptedDialogService dialogs;
    platform::ui::ScopedDialogs scope(dialogs);
    QTemporaryDir dir;
    TextPagePrinter printer;
    setUp(printer, 48, 140);

    printer.setTarget(TextPagePrinter::Target::Pdf);
    // The failed open leaves no job behind; otherwise the open() below would be refused as a
    // second one.
    EXPECT_THROW(printer.open(), platform::Error);  // a PDF job needs its file
    const QString pdf = dir.filePath(QStringLiteral("fretes.pdf"));
    printer.setPdfFile(pdf);
    printer.setPreview(true);
    printer.open();
    printer.print(1, 1, QStringLiteral("um"));
    printer.newPage();
    printer.print(1, 1, QStringLiteral("dois"), Align::Left, 10);
    printer.close();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // The word boundary keeps the /Pages node of the PDF out of the count.
    EXPECT_EQ(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 2);
    EXPECT_EQ(dialogs.texts(QStringLiteral("OPEN_WITH")), QStringList{pdf});
    EXPECT_TRUE(dialogs.texts(QStringLiteral("WARNING")).isEmpty());

    // Nothing can show the preview: the person is told where the file is.
    dialogs.enqueue(QStringLiteral("false"));
    printer.open();
    printer.print(1, 1, QStringLiteral("um"));
    printer.close();
    EXPECT_EQ(dialogs.texts(QStringLiteral("WARNING")),
              QStringList{QStringLiteral("O arquivo %1 foi gravado, mas nenhum programa pôde abri-lo.").arg(pdf)});

    // A job with no pages sends nothing.
    QFile::remove(pdf);
    // The file was removed just before, so its absence afterwards shows that this job wrote none.
    printer.open();
    printer.close();
    EXPECT_FALSE(QFile::exists(pdf));

    dialogs.clearShown();
    // The preview setting is still on from the PDF jobs, so closing shows the preview window.
    printer.setTarget(TextPagePrinter::Target::Printer);
    printer.open();
    printer.print(2, 2, QStringLiteral("prévia"));
    printer.close();
    EXPECT_EQ(dialogs.shown(), (QList<platform::ui::ScriptedDialogService::Shown>{
                                   {QStringLiteral("SHOWN"), QStringLiteral("Visualização da impressão")}}));
}

}  // namespace

/*
 * Runs a page-drawing callback over a range of pages, into a PDF file or onto a printer. The
 * callback gets a zero-based page index, the painter and the resolution to draw at. A PDF goes
 * through QSaveFile, so a file already at the path is replaced only by the final commit.
 */
#include "print/page_output.h"

#include "core/file_output.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace platform::print {

namespace {

constexpr int kPdfResolution = 1200;

[[noreturn]] void cannotWrite(const QString& path, const QString& reason) { throw fileWriteError(path, reason); }

}  // namespace

void writePdfPages(const QString& path, const QPageLayout& layout, int pageCount, const PageDrawer& drawPage) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    {
        // The painter and writer end with this block, so the PDF is complete before the commit.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Tarvo"));
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite(path, QStringLiteral("falha ao iniciar o PDF"));
        for (int i = 0; i < pageCount; ++i) {
            // Starting the painter already opens the first page; a break before it would leave a
            // blank sheet.
            if (i > 0)
                writer.newPage();
            drawPage(i, painter, kPdfResolution);
        }
        painter.end();
    }
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

void printPages(QPrinter& printer, const QPageLayout& layout, int pageCount, const PageDrawer& drawPage) {
    printer.setFullPage(true);
    printer.setPageLayout(layout);
    int from = 1;
    int to = pageCount;
    // The user's range is clipped to the pages there are: 2 to 5 of a 3-page document prints 2 and
    // 3.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(from, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    // A range wholly past the end returns before the painter starts a print job.
    if (from > to)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(printer.printerName()));
    for (int n = from; n <= to; ++n) {
        if (n > from)
            printer.newPage();
        drawPage(n - 1, painter, printer.resolution());
    }
    painter.end();
}

}  // namespace platform::print

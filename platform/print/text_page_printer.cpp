/*
 * Collects texts placed by line and column into pages and turns them into plain text, an image, a
 * PDF or print. open() drops the old pages, print() and newPage() fill new ones, and close() ends
 * the job before sending them to the target. The pages stay after close(), so they can be read or
 * drawn until the next open(). Image, PDF and printer output all go through renderPage(), which
 * derives positions from the page set-up and the dots per inch it is given.
 */
#include "print/text_page_printer.h"

#include "print/page_output.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <exception>
#include <utility>

namespace platform::print {

namespace {

constexpr int kPitches[] = {10, 12, 17, 20};

bool offeredPitch(int pitch) {
    for (int p : kPitches)
        if (p == pitch)
            return true;
    return false;
}

// The paper is exactly the grid: 80 columns at pitch 10 by 66 lines at 6 per inch make 8 x 11
// inches. QPageSize takes the upright size and the orientation turns it, so 132 columns, 13.2 x 11
// inches, are passed as 11 x 13.2 with Landscape.
QPageLayout layoutFor(const TextPagePrinter& printer) {
    const QSizeF inches(double(printer.columns()) / printer.defaultPitch(),
                        double(printer.lines()) / printer.linesPerInch());
    const bool landscape = inches.width() > inches.height();
    return QPageLayout(QPageSize(landscape ? inches.transposed() : inches, QPageSize::Inch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QFont monospacedFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

TextPagePrinter::TextPagePrinter() = default;

TextPagePrinter::~TextPagePrinter() = default;

// Items keep their line and column and are converted with the set-up in force when read, so
// changing the grid during a job would move what is already placed.
void TextPagePrinter::requireNoJob() const {
    if (open_)
        throw Error(QStringLiteral("A página não pode ser configurada com um trabalho de impressão aberto."));
}

void TextPagePrinter::setPageSize(int lines, int columns) {
    requireNoJob();
    if (lines < 1 || columns < 1 || lines > 1000 || columns > 1000)
        throw Error(QStringLiteral("Tamanho de página inválido: %1 linhas e %2 colunas.").arg(lines).arg(columns));
    lines_ = lines;
    columns_ = columns;
}

void TextPagePrinter::setLinesPerInch(int linesPerInch) {
    requireNoJob();
    if (linesPerInch != 6 && linesPerInch != 8)
        throw Error(QStringLiteral("Espaçamento inválido: %1 linhas por polegada.").arg(linesPerInch));
    linesPerInch_ = linesPerInch;
}

void TextPagePrinter::setDefaultPitch(int pitch) {
    requireNoJob();
    if (!offeredPitch(pitch))
        throw Error(QStringLiteral("Passo de impressão inválido: %1 caracteres por polegada.").arg(pitch));
    defaultPitch_ = pitch;
}

void TextPagePrinter::setJobListener(std::function<void(JobEvent)> listener) { listener_ = std::move(listener); }

void TextPagePrinter::open() {
    if (open_)
        throw Error(QStringLiteral("Já existe um trabalho de impressão aberto."));
    // Checked before the pages are dropped, so a refused open() leaves the last job readable.
    if (target_ == Target::Pdf && pdfFile_.isEmpty())
        throw Error(QStringLiteral("Informe o arquivo PDF da impressão."));
    pages_.clear();
    current_ = 0;
    open_ = true;
    if (listener_)
        listener_(JobEvent::Opened);
}

void TextPagePrinter::print(int line, int column, const QString& text, Align align, int pitch) {
    if (!open_)
        throw Error(QStringLiteral("Nenhum trabalho de impressão aberto."));
    if (line < 1 || line > lines_ || column < 1 || column > columns_)
        throw Error(QStringLiteral("Posição fora da página: linha %1, coluna %2 (a página tem %3 linhas e %4 colunas).")
                        .arg(line)
                        .arg(column)
                        .arg(lines_)
                        .arg(columns_));
    // Zero is resolved here, so the stored item keeps its pitch even if the default changes later.
    if (pitch == 0)
        pitch = defaultPitch_;
    if (!offeredPitch(pitch))
        throw Error(QStringLiteral("Passo de impressão inválido: %1 caracteres por polegada.").arg(pitch));
    // Pages are made when first needed, so a newPage() just before close() leaves no empty sheet
    // at the end.
    while (pages_.size() <= current_)
        pages_.append(TextPage{});
    // A copy: a plug-in's literal must outlive the plug-in that placed it.
    pages_[current_].items.append(PlacedItem{line, column, align, pitch, QString(text.unicode(), text.size())});
}

void TextPagePrinter::newPage() {
    if (!open_)
        throw Error(QStringLiteral("Nenhum trabalho de impressão aberto."));
    // Creates the page being ended if nothing was placed on it: open(), newPage(), print() gives a
    // blank page at index 0 and the text at index 1.
    while (pages_.size() <= current_)
        pages_.append(TextPage{});
    ++current_;
}

void TextPagePrinter::close() {
    if (!open_)
        return;
    // Cleared before the output, which can throw: after a failure the job is closed all the same,
    // its pages remain and open() works again.
    open_ = false;
    if (listener_)
        listener_(JobEvent::Closed);
    if (!pages_.isEmpty())
        sendToTarget();
}

void TextPagePrinter::sendToTarget() {
    switch (target_) {
    case Target::None:
        return;
    case Target::Pdf:
        writePdf(pdfFile_);
        // The preview of a PDF is another program reading the file, so writePdf() must finish
        // first. Failing to open it is a warning, since the file itself exists.
        if (preview_ && !ui::dialogs().openWithApplication(pdfFile_))
            ui::dialogs().message(ui::MessageKind::Warning,
                                  QStringLiteral("O arquivo %1 foi gravado, mas nenhum programa pôde abri-lo.")
                                      .arg(QDir::toNativeSeparators(pdfFile_)));
        return;
    case Target::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        if (!printerName_.isEmpty())
            printer.setPrinterName(printerName_);
        printer.setDocName(QStringLiteral("Tarvo"));
        if (!preview_) {
            printPages(printer);
            return;
        }
        QPrintPreviewDialog dialog(&printer);
        dialog.setWindowTitle(QStringLiteral("Visualização da impressão"));
        // Qt cannot carry an exception out of the signal: keep it and raise it after the preview.
        std::exception_ptr failure;
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this, &failure](QPrinter* target) {
            try {
                printPages(*target);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        ui::dialogs().showModal(dialog);
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    }
}

QString TextPagePrinter::pageText(int index) const {
    if (index < 0 || index >= pages_.size())
        throw Error(QStringLiteral("Página %1 inexistente.").arg(index + 1));
    QList<QString> grid(lines_, QString(columns_, QLatin1Char(' ')));
    for (const PlacedItem& item : pages_[index].items) {
        QString& row = grid[item.line - 1];
        // Zero-based cell of the first character. Right-aligned text ends in its column: three
        // characters at column 10 start at cell 7 and fill columns 8 to 10. It is negative when
        // the text is longer than its column number.
        const qsizetype first = item.align == Align::Left ? item.column - 1 : item.column - item.text.size();
        for (qsizetype k = 0; k < item.text.size(); ++k) {
            const qsizetype at = first + k;
            // Cells left of the page are skipped singly because later characters may still fall on
            // it; past the right edge none can, so the loop ends.
            if (at < 0)
                continue;
            if (at >= columns_)
                break;
            QChar c = item.text[k];
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
            row[at] = c;
        }
    }
    QString text;
    for (QString& row : grid) {
        qsizetype end = row.size();
        while (end > 0 && row[end - 1] == QLatin1Char(' '))
            --end;
        row.truncate(end);
        text += row;
        text += QLatin1Char('\n');
    }
    return text;
}

QString TextPagePrinter::text() const {
    QStringList pages;
    for (int i = 0; i < pages_.size(); ++i)
        pages.append(pageText(i));
    return pages.join(QLatin1Char('\f'));
}

// Columns are measured at the default pitch, characters at the item's own: with default pitch 10,
// left-aligned text at column 11 and pitch 20 starts 1 inch from the left and advances 0.05 inch
// per character. A bad index throws before the painter is touched.
void TextPagePrinter::renderPage(int index, QPainter& painter, double dotsPerInch) const {
    if (index < 0 || index >= pages_.size())
        throw Error(QStringLiteral("Página %1 inexistente.").arg(index + 1));
    const double lineHeight = dotsPerInch / linesPerInch_;
    const double gridCell = dotsPerInch / defaultPitch_;
    const double pageRight = gridCell * columns_;
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : dotsPerInch;

    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    QFont font = monospacedFont();
    for (const PlacedItem& item : pages_[index].items) {
        const double cell = dotsPerInch / item.pitch;
        // A monospaced glyph is about 0.6 of its em wide; the line's height caps the size.
        const double em = std::min(cell / 0.6, lineHeight);
        // The painter turns points into pixels by the device's resolution, so that value divides
        // here. With 600 dots per inch on both sides, pitch 10 at 6 lines per inch gives a 60-dot
        // cell and an em of 100 dots, 12 points; at 8 lines per inch the 75-dot line caps it at 9.
        font.setPointSizeF(em * 72.0 / deviceDpi);
        painter.setFont(font);
        const double top = lineHeight * (item.line - 1);
        const double size = cell * double(item.text.size());
        const double left = item.align == Align::Left ? gridCell * (item.column - 1) : gridCell * item.column - size;
        for (qsizetype k = 0; k < item.text.size(); ++k) {
            const double x = left + cell * double(k);
            // The tolerance absorbs rounding in the sums, which could otherwise drop a character
            // lying exactly on the page's edge.
            if (x < -0.001)
                continue;
            if (x + cell > pageRight + 0.001)
                break;
            painter.drawText(QRectF(x, top, cell, lineHeight), Qt::AlignCenter, QString(item.text[k]));
        }
    }
    painter.restore();
}

QImage TextPagePrinter::pageImage(int index, double dotsPerInch) const {
    const QSize size(qRound(dotsPerInch * columns_ / defaultPitch_), qRound(dotsPerInch * lines_ / linesPerInch_));
    QImage image(size, QImage::Format_RGB32);
    // renderPage() reads this resolution back through the paint device to size the font, so it
    // must be set before drawing.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(index, painter, dotsPerInch);
    return image;
}

void TextPagePrinter::writePdf(const QString& path) const {
    writePdfPages(path, layoutFor(*this), int(pages_.size()),
                  [this](int index, QPainter& painter, double dotsPerInch) { renderPage(index, painter, dotsPerInch); });
}

void TextPagePrinter::printPages(QPrinter& printer) const {
    // The qualifier is needed: inside the class the bare name finds this method, which hides the
    // namespace's function.
    print::printPages(printer, layoutFor(*this), int(pages_.size()),
                      [this](int index, QPainter& painter, double dotsPerInch) { renderPage(index, painter, dotsPerInch); });
}

}  // namespace platform::print

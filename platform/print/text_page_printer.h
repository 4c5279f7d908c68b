#pragma once
// The text-page printer for pre-printed forms: a page is a grid of lines and columns; texts are
// placed by line and column, left or right, at a pitch in characters per inch. Every placed item
// is kept per page, so the pages can be read back, rendered as plain text, drawn on a printer or
// written to a PDF when the job closes.

#include "core/error.h"

#include <QList>
#include <QString>
#include <functional>

class QImage;
class QPainter;
class QPrinter;

namespace platform::print {

enum class Align {
    Left,   // the text starts at the column
    Right,  // the text ends at the column
};

struct PlacedItem {
    int line = 0;    // from 1
    int column = 0;  // from 1, on the grid of the default pitch
    Align align = Align::Left;
    int pitch = 0;   // characters per inch
    QString text;
    friend bool operator==(const PlacedItem&, const PlacedItem&) = default;
};

struct TextPage {
    QList<PlacedItem> items;  // in the order they were placed
};

class TARVO_PLATFORM_EXPORT TextPagePrinter {
public:
    // Where a closed job's pages go. None keeps them only for reading.
    enum class Target { None, Printer, Pdf };
    enum class JobEvent { Opened, Closed };

    TextPagePrinter();
    ~TextPagePrinter();
    TextPagePrinter(const TextPagePrinter&) = delete;
    TextPagePrinter& operator=(const TextPagePrinter&) = delete;

    // Page set-up; refused while a job is open. Defaults: 66 lines of 80 columns, 6 lines per
    // inch, 10 characters per inch.
    void setPageSize(int lines, int columns);
    void setLinesPerInch(int linesPerInch);  // 6 or 8
    void setDefaultPitch(int pitch);         // 10, 12, 17 or 20 characters per inch
    int lines() const { return lines_; }
    int columns() const { return columns_; }
    int linesPerInch() const { return linesPerInch_; }
    int defaultPitch() const { return defaultPitch_; }

    // Output of the next jobs.
    void setTarget(Target target) { target_ = target; }
    Target target() const { return target_; }
    void setPrinterName(const QString& name) { printerName_ = name; }  // empty: the system's default
    const QString& printerName() const { return printerName_; }
    void setPdfFile(const QString& path) { pdfFile_ = path; }
    const QString& pdfFile() const { return pdfFile_; }
    // Printer and PDF jobs show their pages in a preview first; the preview prints them.
    void setPreview(bool preview) { preview_ = preview; }
    bool preview() const { return preview_; }

    // Called on every open and close of a job.
    void setJobListener(std::function<void(JobEvent)> listener);

    // Starts a job with no pages (the pages of the previous job are dropped). Refused while one is open.
    void open();
    // Places `text` on the current page. pitch 0: the default pitch. Refused outside a job, at a
    // position outside the page and at a pitch not offered.
    void print(int line, int column, const QString& text, Align align = Align::Left, int pitch = 0);
    // Ends the current page (kept even when blank); the next item goes on a new one.
    void newPage();
    // Ends the job and sends its pages to the target. Closing with no job open does nothing.
    void close();
    bool isOpen() const { return open_; }

    // The pages of the open or last job: a job in which nothing was placed has none.
    const QList<TextPage>& pages() const { return pages_; }
    // The page as text: `lines()` lines, each ending in LF, without trailing blanks. One character
    // per column whatever the pitch; later items overwrite earlier ones; nothing before column 1
    // or past the last column.
    QString pageText(int index) const;
    // Every page as text, pages separated by a form feed.
    QString text() const;

    // Drawing, with a monospaced font at each item's pitch. The page is columns / default pitch
    // inches wide and lines / lines per inch tall; a text is cut at the page's right edge.
    void renderPage(int index, QPainter& painter, double dotsPerInch) const;
    QImage pageImage(int index, double dotsPerInch) const;
    // Throws platform::Error when the file cannot be written; replaced only when whole.
    void writePdf(const QString& path) const;
    // Prints on a printer the caller has set up: the page range chosen on it, all pages when none.
    void printPages(QPrinter& printer) const;

private:
    void requireNoJob() const;
    void sendToTarget();

    int lines_ = 66;
    int columns_ = 80;
    int linesPerInch_ = 6;
    int defaultPitch_ = 10;
    Target target_ = Target::None;
    QString printerName_;
    QString pdfFile_;
    bool preview_ = false;
    std::function<void(JobEvent)> listener_;

    bool open_ = false;
    int current_ = 0;  // index of the page the next item goes on
    QList<TextPage> pages_;
};

}  // namespace platform::print

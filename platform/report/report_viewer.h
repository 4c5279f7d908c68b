#pragma once
// Shows a laid-out report one page at a time: a white page on grey, zoom, page navigation and
// scrolling by steps, as the preview window drives it.

#include "core/error.h"
#include "report/page_model.h"

#include <QAbstractScrollArea>
#include <QImage>

namespace platform::report {

class TARVO_PLATFORM_EXPORT ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percent };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Shows the first page of `document` (none when it has no pages).
    void setDocument(Document document);
    const Document& document() const { return document_; }
    int pageCount() const { return int(document_.pages.size()); }
    // 1-based; 0 when there is no page.
    int currentPage() const { return page_; }

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // A number outside the pages goes to the nearest page.
    void gotoPage(int number);

    void setZoom(Zoom zoom, int percent = 100);
    Zoom zoom() const { return zoom_; }
    // Screen pixels per millimetre of paper at the current zoom.
    double scale() const;

    // Moves by scroll steps (negative: up or left).
    void scrollSteps(int horizontal, int vertical);
    bool atTop() const;
    bool atBottom() const;
    void scrollToTop();
    void scrollToBottom();

    // "Página 2 de 5"; empty with no page.
    QString statusText() const;

    // Grey around the page, in pixels.
    static constexpr int kDeadSpace = 30;

signals:
    void pageChanged(int number);
    void statusChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int number);
    void updateScrollBars();
    QSize pageSizePixels() const;

    Document document_;
    int page_ = 0;
    Zoom zoom_ = Zoom::PageWidth;
    int percent_ = 100;
    QImage rendered_;   // the current page at the current scale
};

}  // namespace platform::report

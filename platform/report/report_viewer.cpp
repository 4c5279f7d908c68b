/*
 * Shows one page at a time in a scrollable viewport, painted from a cached image. Page moves all
 * end in showPage, which limits the number, drops the cache, resets the scroll ranges and asks for
 * a repaint. paintEvent then renders the page again when the cached size differs from the page
 * size at the current scale. Page number 0 stands for no page, and painting and the status text
 * return early on it.
 */
#include "report/report_viewer.h"

#include "report/page_renderer.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

namespace platform::report {

namespace {

constexpr int kScrollStep = 20;   // pixels

}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("ppViewer1"));
    QPalette cinza = viewport()->palette();
    cinza.setColor(QPalette::Window, Qt::gray);
    viewport()->setPalette(cinza);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setDocument(Document document) {
    document_ = std::move(document);
    // Page 0 makes showPage(1) see a change even when the previous document also stood on page 1,
    // so the signals go out for a new document with pages.
    page_ = 0;
    rendered_ = {};
    showPage(1);
}

void ReportViewer::firstPage() { showPage(1); }
void ReportViewer::priorPage() { showPage(page_ - 1); }
void ReportViewer::nextPage() { showPage(page_ + 1); }
void ReportViewer::lastPage() { showPage(pageCount()); }
void ReportViewer::gotoPage(int number) { showPage(number); }

void ReportViewer::showPage(int number) {
    // std::clamp needs a low bound not above the high one, so zero pages is handled first. With 5
    // pages, 0 gives 1 and 9 gives 5.
    const int alvo = pageCount() == 0 ? 0 : std::clamp(number, 1, pageCount());
    const bool mudou = alvo != page_;
    page_ = alvo;
    // paintEvent compares sizes only, and the pages share one size, so a kept image would go on
    // showing the old page.
    rendered_ = {};
    updateScrollBars();
    scrollToTop();
    viewport()->update();
    // Emitted last, so a slot that reads currentPage() gets the new number.
    if (mudou) {
        emit pageChanged(page_);
        emit statusChanged(statusText());
    }
}

void ReportViewer::setZoom(Zoom zoom, int percent) {
    zoom_ = zoom;
    percent_ = std::max(1, percent);
    rendered_ = {};
    updateScrollBars();
    viewport()->update();
}

double ReportViewer::scale() const {
    // Pixels per millimetre at 100 percent: 96 dpi / 25.4 is about 3.78.
    const double natural = logicalDpiX() / 25.4;
    const QSizeF paper = document_.pageSize;
    // A viewport 800 wide leaves 740, which on paper 210 mm wide gives about 3.52. The floor of 1
    // keeps a tiny window from a zero or negative scale.
    const double livreX = std::max(1, viewport()->width() - 2 * kDeadSpace);
    const double livreY = std::max(1, viewport()->height() - 2 * kDeadSpace);
    switch (zoom_) {
    case Zoom::PageWidth:
        return livreX / paper.width();
    case Zoom::WholePage:
        return std::min(livreX / paper.width(), livreY / paper.height());
    case Zoom::Percent:
        break;
    }
    return natural * percent_ / 100.0;
}

QSize ReportViewer::pageSizePixels() const {
    const double s = scale();
    return {qRound(document_.pageSize.width() * s), qRound(document_.pageSize.height() * s)};
}

void ReportViewer::updateScrollBars() {
    const QSize pagina = pageSizePixels();
    const int largura = pagina.width() + 2 * kDeadSpace;
    const int altura = pagina.height() + 2 * kDeadSpace;
    // The range is what does not fit: a page 1000 high takes 1060 with its margins, so a view 600
    // high scrolls from 0 to 460.
    horizontalScrollBar()->setRange(0, std::max(0, largura - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, altura - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void ReportViewer::scrollSteps(int horizontal, int vertical) {
    // setValue limits the result to the bar's range, so no check is needed at the ends.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + horizontal * kScrollStep);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + vertical * kScrollStep);
}

bool ReportViewer::atTop() const { return verticalScrollBar()->value() <= verticalScrollBar()->minimum(); }
bool ReportViewer::atBottom() const { return verticalScrollBar()->value() >= verticalScrollBar()->maximum(); }
void ReportViewer::scrollToTop() { verticalScrollBar()->setValue(verticalScrollBar()->minimum()); }
void ReportViewer::scrollToBottom() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

QString ReportViewer::statusText() const {
    if (page_ == 0)
        return {};
    return QStringLiteral("Página %1 de %2").arg(page_).arg(pageCount());
}

void ReportViewer::paintEvent(QPaintEvent*) {
    if (page_ == 0)
        return;
    const QSize pagina = pageSizePixels();
    // A cleared image has size 0 by 0 and so fails this test; a resize in a fitting zoom changes
    // the page size and lands here too.
    if (rendered_.size() != pagina) {
        rendered_ = QImage(pagina, QImage::Format_RGB32);
        rendered_.fill(Qt::white);
        QPainter desenho(&rendered_);
        renderPage(document_.pages[page_ - 1], desenho, scale());
    }
    // Centred when narrower than the view.
    const int sobraX = std::max(0, viewport()->width() - pagina.width() - 2 * kDeadSpace) / 2;
    // With a view 1000 wide and a page of 740, sobraX is 100 and the unscrolled page starts at x =
    // 130.
    const QPoint origem(kDeadSpace + sobraX - horizontalScrollBar()->value(), kDeadSpace - verticalScrollBar()->value());
    QPainter painter(viewport());
    painter.drawImage(origem, rendered_);
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The fitting zooms scale with the viewport, so the ranges change with it.
    updateScrollBars();
}

}  // namespace platform::report

/*
 * Draws laid-out pages, measured in millimetres, on a painter. Image, PDF and printer output share
 * renderPage() and differ in the scale they pass, in device pixels per millimetre. Paper output
 * hands a drawing callback to the page-by-page functions of the print module, with a layout made
 * from the document's page size.
 */
#include "report/page_renderer.h"

#include "print/page_output.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace platform::report {

namespace {

QPageLayout layoutFor(const Document& document) {
    const QSizeF size = document.pageSize;
    const bool landscape = size.width() > size.height();
    // QPageSize takes the upright size and the orientation turns it: a 297 x 210 page is passed as
    // 210 x 297 with Landscape.
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), 
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QRectF scaled(const QRectF& r, double s) { return {r.x() * s, r.y() * s, r.width() * s, r.height() * s}; }

QPen penFor(const PageItem& item, double scale) {
    QPen pen(item.color);
    pen.setWidthF(item.penWidth * scale);   // 0: a cosmetic hairline
    return pen;
}

}  // namespace

void renderPage(const Page& page, QPainter& painter, double scale) {
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const PageItem& item : page.items) {
        const QRectF r = scaled(item.rect, scale);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (item.text.isEmpty())
                break;
            // The font's points are printer's points on paper: size it for this device and scale.
            QFont font = item.font;
            // The painter will multiply points by dpi / 72, so dividing by dpi leaves a size that
            // depends on the scale alone. A 10-point font on a 96 dpi device stays 10 at scale 96
            // / 25.4 and becomes 20 at twice that scale.
            font.setPointSizeF(item.font.pointSizeF() * scale * 25.4 / dpi);
            painter.setFont(font);
            painter.setPen(item.color);
            if (item.lineHeight > 0) {
                // Each memo line gets a box of its own, so vertical alignment within the whole
                // rectangle no longer applies. With 4 mm lines at scale 10, the third starts 80
                // pixels below the top.
                const Qt::Alignment h = (item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                const QStringList lines = item.text.split(QLatin1Char('\n'));
                const double lh = item.lineHeight * scale;
                for (qsizetype i = 0; i < lines.size(); ++i)
                    painter.drawText(QRectF(r.x(), r.y() + lh * double(i), r.width(), lh), int(h), lines[i]);
            } else {
                painter.drawText(r, int(item.alignment), item.text);
            }
            break;
        }
        case PageItem::Kind::Line:
            painter.setPen(penFor(item, scale));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rect:
            painter.setPen(penFor(item, scale));
            // The painter keeps its brush between items, so an unfilled rectangle must clear the
            // one left by a filled rectangle before it.
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            break;
        case PageItem::Kind::Image:
            painter.drawImage(r, item.image);
            break;
        }
    }
    painter.restore();
}

QImage pageImage(const Document& document, int index, double dpi) {
    const double scale = dpi / 25.4;
    // A 210 x 297 mm page at 96 dpi becomes 794 x 1123 pixels.
    const QSize size(qRound(document.pageSize.width() * scale), qRound(document.pageSize.height() * scale));
    QImage image(size, QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    // An index outside the document leaves the image blank instead of failing.
    if (index >= 0 && index < document.pages.size()) {
        QPainter painter(&image);
        renderPage(document.pages[index], painter, scale);
    }
    return image;
}

void writePdf(const Document& document, const QString& path) {
    print::writePdfPages(path, layoutFor(document), int(document.pages.size()),
                         [&document](int index, QPainter& painter, double dotsPerInch) {
                             renderPage(document.pages[index], painter, dotsPerInch / 25.4);
                         });
}

void print(const Document& document, QPrinter& printer) {
    print::printPages(printer, layoutFor(document), int(document.pages.size()),
                      [&document](int index, QPainter& painter, double dotsPerInch) {
                          renderPage(document.pages[index], painter, dotsPerInch / 25.4);
                      });
}

}  // namespace platform::report

#pragma once
// What a report lays out: pages of placed items, in millimetres from the page's top-left corner.
// Tests read it; the renderer draws it on a PDF, a printer or an image.

#include "core/error.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace platform::report {

struct TARVO_PLATFORM_EXPORT PageItem {
    enum class Kind { Text, Line, Rect, Image };

    Kind kind = Kind::Text;
    QString name;                // the report element's name, empty when it has none
    // A line runs from rect.topLeft() to rect.bottomRight() (not normalised).
    QRectF rect;
    // Text: one line, or the lines of a memo joined by '\n', each `lineHeight` below the last.
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font;                  // point size in printer's points
    double lineHeight = 0;       // mm; 0 for single-line text
    QColor color = Qt::black;    // text and pen
    QColor fill;                 // rectangle fill; invalid for none
    double penWidth = 0;         // mm; 0 draws a hairline
    QImage image;
};

struct TARVO_PLATFORM_EXPORT Page {
    int number = 0;              // 1-based
    QList<PageItem> items;

    // Texts of the page's text items in layout order.
    QStringList texts() const;
    // Items laid out from the elements called `name`.
    QList<PageItem> itemsNamed(const QString& name) const;
};

struct TARVO_PLATFORM_EXPORT Document {
    QSizeF pageSize{210, 297};   // mm
    QList<Page> pages;
};

}  // namespace platform::report

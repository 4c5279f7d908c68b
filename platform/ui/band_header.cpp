/*
 * Draws a strip of captions above a table's column titles. The strip's height comes from
 * bandHeight, which sizeHint, paintSection and bandRect share, so the reserved space, the lowered
 * titles and the drawn bands line up. setColumnBands installs the header on a view and hands it
 * the bands.
 */
#include "ui/band_header.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

namespace platform::ui {

BandHeader::BandHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void BandHeader::setBands(const QList<ColumnBand>& bands) {
    bands_ = bands;
    // The strip's height feeds sizeHint, so going to or from no bands changes the header's size.
    updateGeometry();
    viewport()->update();
}

// Where bands overlap, the first in the list wins.
int BandHeader::bandOf(int column) const {
    for (int i = 0; i < bands_.size(); ++i)
        if (column >= bands_[i].first && column <= bands_[i].last)
            return i;
    return -1;
}

// Zero without bands, which leaves the header as a plain one; a font 16 pixels high gives a strip
// of 24.
int BandHeader::bandHeight() const {
    return bands_.isEmpty() ? 0 : fontMetrics().height() + 8;
}

QSize BandHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + bandHeight());
    return size;
}

QRect BandHeader::bandRect(int i) const {
    if (i < 0 || i >= bands_.size() || count() == 0)
        return {};
    const ColumnBand& b = bands_[i];
    int left = -1, right = -1;
    for (int c = b.first; c <= qMin(b.last, count() - 1); ++c) {
        if (c < 0 || isSectionHidden(c))
            continue;
        const int x = sectionViewportPosition(c);
        left = left < 0 ? x : qMin(left, x);
        right = qMax(right, x + sectionSize(c));
    }
    if (left < 0)
        return {};
    return QRect(left, 0, right - left, bandHeight());
}

void BandHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // A title under a band gives up the top strip, which paintEvent fills afterwards.
    const QRect r = bandOf(logicalIndex) >= 0 ? rect.adjusted(0, bandHeight(), 0, 0) : rect;
    QHeaderView::paintSection(painter, r, logicalIndex);
}

void BandHeader::paintEvent(QPaintEvent* event) {
    // The base class paints the sections first; the bands then go over the space paintSection left
    // free.
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    for (int i = 0; i < bands_.size(); ++i) {
        const QRect r = bandRect(i);
        if (r.isEmpty())
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = r;
        option.text = bands_[i].caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

BandHeader* setColumnBands(QTableView& view, const QList<ColumnBand>& bands) {
    // A second call finds the BandHeader already in place and only changes its bands.
    auto* header = qobject_cast<BandHeader*>(view.horizontalHeader());
    if (!header) {
        QHeaderView* old = view.horizontalHeader();
        header = new BandHeader(&view);
        header->setSectionsClickable(old->sectionsClickable());
        header->setHighlightSections(old->highlightSections());
        header->setStretchLastSection(old->stretchLastSection());
        header->setDefaultAlignment(old->defaultAlignment());
        // The resize modes are read before the old header is replaced, and set only once the new
        // one belongs to the view and has sections to apply them to.
        QList<QHeaderView::ResizeMode> modes;
        for (int c = 0; c < old->count(); ++c)
            modes.append(old->sectionResizeMode(c));
        view.setHorizontalHeader(header);
        for (int c = 0; c < modes.size() && c < header->count(); ++c)
            header->setSectionResizeMode(c, modes[c]);
    }
    header->setBands(bands);
    return header;
}

}  // namespace platform::ui

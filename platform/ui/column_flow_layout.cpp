/*
 * Places items in order down a column and on into the next, picking the breaks that keep the
 * tallest column short within the given width. arrange computes this for one width and keeps the
 * result in cache_; heightForWidth, sizeHint, columnsAt and setGeometry read it from there, so
 * measuring and placing agree. Adding or taking an item calls invalidate, which empties the cache.
 * The layout owns its items until takeAt hands them out.
 */
#include "ui/column_flow_layout.h"

#include <QWidget>
#include <algorithm>
#include <climits>

namespace platform::ui {

namespace {

// An item's width in a column at most `available` wide: its hint, never under its minimum.
int naturalWidth(const QLayoutItem* item, int available) {
    // The minimum wins over `available`, so the result can be wider than the column space.
    return std::max(item->minimumSize().width(), std::min(item->sizeHint().width(), available));
}

int heightAt(const QLayoutItem* item, int width) {
    const int h = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    // The upper bound is raised to the minimum height because std::clamp needs its bounds in
    // order.
    return std::clamp(h, item->minimumSize().height(), std::max(item->minimumSize().height(), item->maximumSize().height()));
}

}  // namespace

ColumnFlowLayout::ColumnFlowLayout(QWidget* parent) : QLayout(parent) {}

ColumnFlowLayout::~ColumnFlowLayout() {
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ColumnFlowLayout::addLayout(QLayout* layout) {
    // Makes this layout the parent of the nested one before it is listed as an item.
    addChildLayout(layout);
    addItem(layout);
}

void ColumnFlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int ColumnFlowLayout::count() const { return int(items_.size()); }

// value() gives null for an index out of range, as Qt expects when it walks a layout until null.
QLayoutItem* ColumnFlowLayout::itemAt(int index) const { return items_.value(index); }

// The caller becomes the owner of the item returned.
QLayoutItem* ColumnFlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

void ColumnFlowLayout::invalidate() {
    // Cached arrangements depend on the items' hints and visibility, so they must go whenever Qt
    // reports a change.
    cache_.clear();
    QLayout::invalidate();
}

// A spacing of zero or more serves both directions; otherwise the style's metric counts, and 6
// stands in when there is no parent widget or the style answers with a negative number.
int ColumnFlowLayout::gap(QStyle::PixelMetric metric) const {
    if (spacing() >= 0)
        return spacing();
    const QWidget* w = parentWidget();
    const int g = w ? w->style()->pixelMetric(metric, nullptr, w) : -1;
    return g >= 0 ? g : 6;
}

// The reference points into cache_, so it holds only until the next invalidate; a caller that goes
// on to touch items should copy it.
const ColumnFlowLayout::Arrangement& ColumnFlowLayout::arrange(int width) const {
    if (const auto it = cache_.constFind(width); it != cache_.constEnd())
        return *it;
    const QMargins m = contentsMargins();
    const int inner = std::max(0, width - m.left() - m.right());
    const int hGap = gap(QStyle::PM_LayoutHorizontalSpacing);
    const int vGap = gap(QStyle::PM_LayoutVerticalSpacing);

    QList<int> shown;  // hidden widgets take no place
    for (int i = 0; i < items_.size(); ++i)
        if (!items_[i]->isEmpty())
            shown << i;
    QList<int> w(shown.size()), h(shown.size());
    for (qsizetype k = 0; k < shown.size(); ++k) {
        w[k] = naturalWidth(items_[shown[k]], inner);
        h[k] = heightAt(items_[shown[k]], w[k]);
    }

    // Cuts the items into runs no taller than `limit`; the widths of the runs' columns.
    const auto cut = [&](int limit, QList<int>* columnOf) {
        QList<int> widths;
        int used = 0;
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const int next = widths.isEmpty() ? h[k] : used + vGap + h[k];
            // An item taller than `limit` still gets a column of its own, so every item is placed
            // whatever the limit.
            if (widths.isEmpty() || next > limit) {
                widths << w[k];
                used = h[k];
            } else {
                widths.last() = std::max(widths.last(), w[k]);
                used = next;
            }
            if (columnOf)
                (*columnOf)[k] = int(widths.size() - 1);
        }
        return widths;
    };
    const auto total = [&](const QList<int>& widths) {
        int t = 0;
        for (const int x : widths)
            t += x;
        return t + hGap * int(std::max<qsizetype>(0, widths.size() - 1));
    };

    // The shortest tallest column whose columns fit the width: the candidate limits are the heights
    // of the runs of consecutive items.
    QList<int> limits;
    for (qsizetype a = 0; a < shown.size(); ++a) {
        int run = 0;
        for (qsizetype b = a; b < shown.size(); ++b) {
            run += (b > a ? vGap : 0) + h[b];
            limits << run;
        }
    }
    std::sort(limits.begin(), limits.end());
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    QList<int> columnOf(shown.size(), 0);
    QList<int> widths;
    for (const int limit : std::as_const(limits)) {
        QList<int> tried(shown.size(), 0);
        const QList<int> cw = cut(limit, &tried);
        // Limits rise, so the first that fits is the lowest. A single column is accepted even when
        // too wide, as fewer columns are not possible.
        if (total(cw) <= inner || cw.size() == 1) {
            columnOf = tried;
            widths = cw;
            break;
        }
    }
    if (widths.isEmpty() && !shown.isEmpty())
        widths = cut(INT_MAX, &columnOf);

    // The columns share what is left of the width.
    const int spare = inner - total(widths);
    if (spare > 0 && !widths.isEmpty())
        for (qsizetype c = 0; c < widths.size(); ++c)
            widths[c] += spare / int(widths.size()) + (c < spare % widths.size() ? 1 : 0);

    Arrangement a;
    // Indexed by position in items_, not in `shown`; a hidden item keeps column -1 and height 0.
    a.column = QList<int>(items_.size(), -1);
    a.heights = QList<int>(items_.size(), 0);
    a.widths = widths;
    QList<int> columnHeight(widths.size(), 0);
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const int c = columnOf[k];
        const int i = shown[k];
        a.column[i] = c;
        // Measured again at the widened column, since an item whose height depends on its width
        // may now need less.
        a.heights[i] = heightAt(items_[i], widths[c]);
        columnHeight[c] += (columnHeight[c] > 0 ? vGap : 0) + a.heights[i];
    }
    a.height = m.top() + m.bottom() + (columnHeight.isEmpty() ? 0 : *std::max_element(columnHeight.begin(), columnHeight.end()));
    return *cache_.insert(width, a);
}

QList<int> ColumnFlowLayout::columnsAt(int width) const { return arrange(width).column; }

int ColumnFlowLayout::heightForWidth(int width) const { return arrange(width).height; }

// Room for the widest and the tallest single item, not for the whole stack.
QSize ColumnFlowLayout::minimumSize() const {
    int width = 0, height = 0;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) {
            width = std::max(width, item->minimumSize().width());
            height = std::max(height, item->minimumSize().height());
        }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize ColumnFlowLayout::sizeHint() const {
    int width = 0;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            width = std::max(width, item->sizeHint().width());
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    // The width is that of the widest hint, which leaves no room beside it for a second column of
    // any width, so the height is that of one stack.
    return {width, arrange(width).height};
}

void ColumnFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // A copy, because placing the items may lead to invalidate, which would empty the cache under
    // a reference.
    const Arrangement a = arrange(rect.width());
    const QMargins m = contentsMargins();
    const int hGap = gap(QStyle::PM_LayoutHorizontalSpacing);
    const int vGap = gap(QStyle::PM_LayoutVerticalSpacing);
    // Each column starts after the widths and gaps of those before it; the gaps must be the ones
    // arrange counted.
    QList<int> left(a.widths.size(), rect.x() + m.left());
    for (qsizetype c = 1; c < a.widths.size(); ++c)
        left[c] = left[c - 1] + a.widths[c - 1] + hGap;
    QList<int> top(a.widths.size(), rect.y() + m.top());
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const int c = a.column[i];
        // Hidden items have no column and keep their old geometry.
        if (c < 0)
            continue;
        items_[i]->setGeometry(QRect(left[c], top[c], a.widths[c], a.heights[i]));
        top[c] += a.heights[i] + vGap;
    }
}

}  // namespace platform::ui

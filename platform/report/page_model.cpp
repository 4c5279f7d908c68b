/*
 * Picks items out of a laid-out page by kind or by exact name, as copies in layout order; no match
 * gives an empty list.
 */
#include "report/page_model.h"

namespace platform::report {

QStringList Page::texts() const {
    QStringList out;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text)
            out.append(item.text);
    return out;
}

QList<PageItem> Page::itemsNamed(const QString& name) const {
    QList<PageItem> out;
    for (const PageItem& item : items)
        if (item.name == name)
            out.append(item);
    return out;
}

}  // namespace platform::report

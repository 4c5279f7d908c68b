#pragma once
// Style sheets of the grids: colours and fonts per role.

#include "core/error.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>

class QTableView;

namespace platform::ui {

struct GridStyle {
    QColor background;
    QColor text;
    QFont font;
};

struct GridStyleSheet {
    QString name;
    QString caption;
    // Roles: Content, ContentEven, ContentOdd, Inactive, Selection, Footer, Group, GroupByBox, Header,
    // Indicator, Preview, BandHeader.
    QMap<QString, GridStyle> styles;

    const GridStyle* style(const QString& role) const {
        auto it = styles.constFind(role);
        return it == styles.cend() ? nullptr : &*it;
    }
};

// Draws `view` with the sheet's Content (ContentEven on every second row), Selection, Inactive
// (a selection without focus) and Header styles.
TARVO_PLATFORM_EXPORT void applyGridStyle(QTableView& view, const GridStyleSheet& sheet);

}  // namespace platform::ui

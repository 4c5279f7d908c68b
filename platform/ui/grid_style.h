#pragma once
// Style sheets of the grids: colours and fonts per role.

#include "core/error.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>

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

}  // namespace platform::ui

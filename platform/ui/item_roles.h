#pragma once
// Roles the grids of the platform answer beyond Qt's own.

#include <Qt>

namespace platform::ui {

enum ItemRole : int {
    // headerData(section, Qt::Horizontal, FieldNameRole): the name of the field the column shows
    // ("NUMERO_PEDIDO"), as scripts and code name it; the caption stays in Qt::DisplayRole.
    FieldNameRole = Qt::UserRole + 0x100,
};

}  // namespace platform::ui

#pragma once
// Column filters a person sets on a grid's column titles: a right click on a title lists the
// column's values to tick; the rows then shown are those the screen driver's `filter` shows.

#include "core/error.h"

class QTableView;

namespace platform::ui {

TARVO_PLATFORM_EXPORT void enableColumnFilterMenu(QTableView& view);

}  // namespace platform::ui

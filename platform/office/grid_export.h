#pragma once
// A grid as a workbook: what the view shows, with each cell's own value.

#include "core/error.h"

#include <QString>

class QTableView;

namespace platform::office {

// Writes the view's columns (in the order shown, hidden ones and a check column left out) and
// every row of its model to the one sheet of the xlsx workbook `path`: the captions in bold in
// row 1, then the cells by their values' types (EditRole; DisplayRole when it has none).
// Throws platform::Error.
TARVO_PLATFORM_EXPORT void exportGridToWorkbook(const QTableView& view, const QString& path);

}  // namespace platform::office

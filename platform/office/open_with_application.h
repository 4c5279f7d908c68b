#pragma once
// Opening a written file with the desktop's application for its kind, in place of starting a
// particular office program.

#include "core/error.h"

#include <QString>

namespace platform::office {

// Opens the workbook `path` with the desktop's application for it (through the dialog service).
// When nothing can open it, shows the warning ".:: Advertência ::." that no spreadsheet program
// could be started, and returns false.
TARVO_PLATFORM_EXPORT bool openSpreadsheet(const QString& path);

}  // namespace platform::office

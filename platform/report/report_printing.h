#pragma once
// Printing a laid-out report the way the report screens print: the print dialog first.

#include "core/error.h"
#include "report/page_model.h"

namespace platform::report {

// Shows the print dialog (page range enabled, pages 1 to the last) through the dialog service and
// prints the pages chosen on the printer chosen; false when the dialog was cancelled.
// Throws platform::Error when the printer cannot start.
TARVO_PLATFORM_EXPORT bool printWithDialog(const Document& document, const QString& documentName);

}  // namespace platform::report

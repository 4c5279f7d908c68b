/*
 * Anchors the interface's vtable and type information here, for dynamic_cast.
 */
#include "ui/report_preview_window.h"

namespace platform::ui {

ReportPreviewWindow::~ReportPreviewWindow() = default;

}  // namespace platform::ui

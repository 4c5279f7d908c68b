#pragma once
// What a report preview window offers to automation: the screen driver's export-pdf finds it on
// the window on screen (or a widget inside it) with dynamic_cast.

#include "core/error.h"

#include <QString>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT ReportPreviewWindow {
public:
    ReportPreviewWindow() = default;
    ReportPreviewWindow(const ReportPreviewWindow&) = delete;
    ReportPreviewWindow& operator=(const ReportPreviewWindow&) = delete;
    virtual ~ReportPreviewWindow();

    // Writes the report the window shows to `path` as PDF; throws platform::Error.
    virtual void exportPdf(const QString& path) = 0;
};

}  // namespace platform::ui

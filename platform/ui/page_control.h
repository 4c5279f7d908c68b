#pragma once
// A page control: tabs over pages as QTabWidget, except that a change of tab moves no focus into a
// page. When the focus is on a page, it goes to the tab strip before the new page shows (the
// control left runs its exit); a control of the new page gets the focus only when the user enters it.

#include "platform/tarvo_platform_export.h"

#include <QTabWidget>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
};

}  // namespace platform::ui

#pragma once
// Leaving a control that may refuse to be left: a data control's exit handler, a grid cell's
// write. While one control of a window is being left (its check, a refusal taking the focus back,
// the refusal's message), the other controls of that window are not left: the focus a refusal
// takes back, or a message box, does not set off their checks, so two refusing neighbours cannot
// hand the focus to each other.
//
//     if (ControlExit::waits(control)) return;
//     const ControlExit saindo(control);
//     try { check(); } catch (...) { takeFocusBack(control); sink->handle(...); }

#include "core/error.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

class TARVO_PLATFORM_EXPORT ControlExit {
public:
    explicit ControlExit(QWidget* control);
    ~ControlExit();
    ControlExit(const ControlExit&) = delete;
    ControlExit& operator=(const ControlExit&) = delete;

    // True while another control of `control`'s window is being left.
    static bool waits(const QWidget* control);

private:
    QPointer<QWidget> control_;
    QPointer<QWidget> window_;
};

// A refused leaving: the focus goes back to `control` and the mouse click under way (the one
// whose press took the focus away) does not act.
TARVO_PLATFORM_EXPORT void takeFocusBack(QWidget* control);

}  // namespace platform::ui

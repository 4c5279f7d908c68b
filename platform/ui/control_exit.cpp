/*
 * Keeps one list, shared by the whole program, of the controls being left: a ControlExit adds
 * itself when built and removes itself when destroyed. waits() searches the list for a different
 * control of the same window. takeFocusBack() is meant to run while such an object still lives,
 * since setFocus() makes the neighbour lose the focus and that neighbour's own exit must find the
 * list filled.
 */
#include "ui/control_exit.h"

#include <QApplication>
#include <QEvent>
#include <QList>

namespace platform::ui {

namespace {

// The controls being left, innermost last.
QList<const ControlExit*>& underWay() {
    static QList<const ControlExit*> list;
    return list;
}

// Eats the mouse click under way (press, release) for every widget but `keep`.
class ClickEater : public QObject {
public:
    explicit ClickEater(QWidget* keep) : keep_(keep) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return watched != keep_.data();
        case QEvent::MouseButtonRelease:
            if (watched == keep_.data())
                return false;
            // With no button left down the click is over. deleteLater() is used because the filter
            // is still running inside its own call.
            if (QApplication::mouseButtons() == Qt::NoButton)
                deleteLater();
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> keep_;
};

}  // namespace

ControlExit::ControlExit(QWidget* control) : control_(control), window_(control ? control->window() : nullptr) {
    underWay().append(this);
}

ControlExit::~ControlExit() { underWay().removeOne(this); }

bool ControlExit::waits(const QWidget* control) {
    if (!control)
        return false;
    const QWidget* window = control->window();
    // A control does not wait for itself; its own re-entry is stopped by DataLink's leaving_.
    for (const ControlExit* e : std::as_const(underWay()))
        if (e->control_ && e->control_ != control && e->window_ == window)
            return true;
    return false;
}

void takeFocusBack(QWidget* control) {
    if (!control)
        return;
    if (QApplication::mouseButtons() != Qt::NoButton)
        new ClickEater(control);
    if (control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform::ui

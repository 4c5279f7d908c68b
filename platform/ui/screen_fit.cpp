/*
 * Shrinks a window to the screen's free area first and moves it second, since the position limits
 * depend on the final outer size.
 */
#include "ui/screen_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::ui {

void fitToScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QSize room = (free.size() - frame).expandedTo(window.minimumSizeHint());
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    const QRect outer = window.frameGeometry();
    // With a free area 1920 wide from 0 and an 800-wide window at 1500, x becomes 1120; std::max
    // keeps clamp's upper bound from falling below its lower one.
    const int x = std::clamp(outer.x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width()));
    const int y = std::clamp(outer.y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height()));
    if (x != outer.x() || y != outer.y())
        window.move(x, y);
}

}  // namespace platform::ui

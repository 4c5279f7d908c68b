#pragma once
// A window larger than the screen's free area (without the task bars) is made to fit it, frame
// included, and moved inside it; one that fits keeps its size.

#include "core/error.h"

class QWidget;

namespace platform::ui {

TARVO_PLATFORM_EXPORT void fitToScreen(QWidget& window);

}  // namespace platform::ui

#pragma once
// Readable dialog-service values in GoogleTest failure messages.

#include "platform/text/printers.h"
#include "ui/scripted_dialogs.h"

#include <ostream>

namespace platform::ui {

inline void PrintTo(const ScriptedDialogService::Shown& shown, std::ostream* os) {
    *os << '{' << shown.kind.toStdString() << ", ";
    ::PrintTo(shown.text, os);
    *os << '}';
}

inline void PrintTo(Button button, std::ostream* os) { *os << buttonText(button).toStdString(); }

}  // namespace platform::ui

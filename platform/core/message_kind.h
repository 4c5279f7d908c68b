#pragma once
// How a message is shown: its icon and buttons. Cores that raise messages name the kind without
// depending on the dialogs.

namespace platform {

enum class MessageKind { Information, Warning, Error, Confirmation };

}  // namespace platform

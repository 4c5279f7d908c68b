#include "core/error.h"

namespace platform {

// The text is copied: an exception thrown by a plug-in may be read after the plug-in is unloaded.
Error::Error(QString message) : message_(message.unicode(), message.size()), utf8_(message_.toUtf8()) {}

Error::~Error() = default;

Abort::Abort() : Error(QStringLiteral("Operation aborted")) {}

Abort::~Abort() = default;

}  // namespace platform

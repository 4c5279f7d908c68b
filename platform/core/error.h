#pragma once
// Exceptions that cross the plug-in boundary: defined once, in the shared platform library.

#include "platform/tarvo_platform_export.h"

#include <QString>
#include <QByteArray>
#include <exception>

namespace platform {

// A failure carrying the message a user reads.
class TARVO_PLATFORM_EXPORT Error : public std::exception {
public:
    explicit Error(QString message);
    ~Error() override;
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The silent abort: ends a run where a caller further up decides what the user sees; the handler
// guard shows nothing for it. Its message is the fixed "Operation aborted".
class TARVO_PLATFORM_EXPORT Abort : public Error {
public:
    Abort();
    ~Abort() override;
};

}  // namespace platform

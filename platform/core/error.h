#pragma once
// Exceptions that cross the plug-in boundary: defined once, in the shared platform library.

#include <QString>
#include <QByteArray>
#include <exception>

#define TARVO_PLATFORM_EXPORT __attribute__((visibility("default")))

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

}  // namespace platform

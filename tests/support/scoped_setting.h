#pragma once
// A deployment setting for the life of the object (the environment variable "TARVO_" + name).

#include <QByteArray>
#include <QString>

namespace testsupport {

class ScopedSetting {
public:
    ScopedSetting(const char* name, const QString& value) : env_(QByteArray("TARVO_") + name) {
        qputenv(env_.constData(), value.toUtf8());
    }
    ~ScopedSetting() { qunsetenv(env_.constData()); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    QByteArray env_;
};

}  // namespace testsupport

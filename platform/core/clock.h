#pragma once
// The local clock of the libraries. Everything reads "now" through here, so a run can stand the
// clock at a fixed instant.

#include "core/error.h"

#include <QDateTime>
#include <optional>

namespace platform {

class TARVO_PLATFORM_EXPORT Clock {
public:
    static QDateTime now();
    // Stands the clock at `instant` until release(); both the local and the server clock follow.
    static void fix(const QDateTime& instant);
    static void release();
    static std::optional<QDateTime> fixedAt();
    // Changes at each fix(); 0 while the clock runs. Lets a reader keep what it worked out from one
    // fixed instant.
    static quint64 fixedSerial();
};

}  // namespace platform

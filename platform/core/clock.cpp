#include "core/clock.h"

namespace platform {
namespace {
std::optional<QDateTime>& fixedInstant() {
    static std::optional<QDateTime> instant;
    return instant;
}
quint64 fixes = 0;   // fix() calls so far
quint64 serial = 0;  // of the instant standing now, 0 while the clock runs
}  // namespace

QDateTime Clock::now() {
    const auto& fixed = fixedInstant();
    if (fixed)
        return *fixed;
    const QDateTime local = QDateTime::currentDateTime();
    // Whole seconds, as the database keeps them.
    return local.addMSecs(-local.time().msec());
}

void Clock::fix(const QDateTime& instant) {
    fixedInstant() = instant;
    serial = ++fixes;
}

void Clock::release() {
    fixedInstant().reset();
    serial = 0;
}

std::optional<QDateTime> Clock::fixedAt() { return fixedInstant(); }

quint64 Clock::fixedSerial() { return serial; }

}  // namespace platform

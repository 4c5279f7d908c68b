#include "core/clock.h"

namespace platform {
namespace {
std::optional<QDateTime>& fixedInstant() {
    static std::optional<QDateTime> instant;
    return instant;
}
}  // namespace

QDateTime Clock::now() {
    const auto& fixed = fixedInstant();
    if (fixed)
        return *fixed;
    const QDateTime local = QDateTime::currentDateTime();
    // Whole seconds, as the database keeps them.
    return local.addMSecs(-local.time().msec());
}

void Clock::fix(const QDateTime& instant) { fixedInstant() = instant; }

void Clock::release() { fixedInstant().reset(); }

std::optional<QDateTime> Clock::fixedAt() { return fixedInstant(); }

}  // namespace platform

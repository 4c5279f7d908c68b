#pragma once
// Fixed-width fields: exactly `width` characters, padded or cut. Widths count QChars.

#include "core/error.h"

#include <QChar>
#include <QString>

namespace platform::text {

// `text` then fill up to `width`; a longer text keeps its first `width` characters.
TARVO_PLATFORM_EXPORT QString padRight(const QString& text, int width, QChar fill = QLatin1Char(' '));

// Fill then `text` up to `width`; a longer text keeps its first `width` characters.
TARVO_PLATFORM_EXPORT QString padLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));

}  // namespace platform::text

/*
 * Pads or cuts text to a fixed width with Qt's justify calls; a negative width gives an empty
 * string.
 */
#include "text/padding.h"

#include <algorithm>

namespace platform::text {

QString padRight(const QString& text, int width, QChar fill) {
    return text.leftJustified(std::max(width, 0), fill, true);
}

QString padLeft(const QString& text, int width, QChar fill) {
    return text.rightJustified(std::max(width, 0), fill, true);
}

}  // namespace platform::text

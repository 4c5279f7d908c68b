#pragma once
// Windows-1252 text with CR LF lines, the layout of the route-planner files. Our own table,
// not the process's code page: one byte per QChar both ways, so widths counted on the QString
// are byte widths in the file.

#include "core/error.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace platform::text {

// Each QChar the code page lacks becomes `replacement` (a '?' when that is missing too).
// The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) pass through
// as U+0081... both ways, as Windows converts them.
TARVO_PLATFORM_EXPORT QByteArray toWindows1252(const QString& text, QChar replacement = QLatin1Char('?'));
TARVO_PLATFORM_EXPORT QString fromWindows1252(const QByteArray& data);

// Each line followed by CR LF.
TARVO_PLATFORM_EXPORT QByteArray toCrLfLines(const QStringList& lines);

// Lines ended by CR LF, LF or CR; text after the last break is a line when it is not empty.
TARVO_PLATFORM_EXPORT QStringList splitLines(const QByteArray& data);

}  // namespace platform::text

#pragma once
// Dates and times as the Delphi run-time writes and reads them, with explicit settings.

#include "core/error.h"
#include "text/format_settings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace platform::text {

// Delphi FormatDateTime. Specifiers (any case): d, dd, ddd (short day name), dddd (long day
// name), ddddd (short date format), dddddd (long date format); m, mm, mmm, mmmm (month, or
// minutes when m/mm follows an h or hh); yy, yyyy; h, hh; n, nn; s, ss; z, zzz; t (short time),
// tt (long time); c (short date, then the long time unless the time is 00:00:00); am/pm and
// a/p (12-hour clock for the hours); '/' and ':' the settings' separators; text in single or
// double quotes as it stands; any other character as it stands. An invalid QDateTime gives "".
TARVO_PLATFORM_EXPORT QString formatDateTime(const QString& mask, const QDateTime& value,
                                             const FormatSettings& settings = FormatSettings::ptBR());

// "dd/mm/yyyy" (the short date format).
TARVO_PLATFORM_EXPORT QString dateToStr(const QDate& value,
                                        const FormatSettings& settings = FormatSettings::ptBR());
TARVO_PLATFORM_EXPORT QString dateToStr(const QDateTime& value,
                                        const FormatSettings& settings = FormatSettings::ptBR());

// Delphi DateTimeToStr: "dd/mm/yyyy", plus " hh:nn:ss" when the time is not 00:00:00.
TARVO_PLATFORM_EXPORT QString dateTimeToStr(const QDateTime& value,
                                            const FormatSettings& settings = FormatSettings::ptBR());

// Reads a date in the order of the short date format ("05/03/2024", "5/3/2024"): day and month
// of one or two digits, a four-digit year, blanks around allowed. Gives local midnight, or
// nullopt for anything else, a day or month out of range included.
TARVO_PLATFORM_EXPORT std::optional<QDateTime> strToDate(
    const QString& text, const FormatSettings& settings = FormatSettings::ptBR());

// As strToDate, optionally followed by blanks and a time "hh:nn" or "hh:nn:ss" (24-hour).
TARVO_PLATFORM_EXPORT std::optional<QDateTime> strToDateTime(
    const QString& text, const FormatSettings& settings = FormatSettings::ptBR());

}  // namespace platform::text

#pragma once
// Numbers as the Delphi run-time writes and reads them, with explicit settings: display masks
// (FormatFloat), the plain conversion (FloatToStr) and decimal-exact rounding.
//
// Rounding works on the shortest decimal text that reads back as the same double, half away
// from zero: 2.675 with "0.00" is "2,68", as the user reads the number, not as binary stores it.

#include "core/error.h"
#include "text/format_settings.h"

#include <QString>

namespace platform::text {

// Delphi FormatFloat. Mask characters: '0' digit (always printed), '#' optional digit, '.'
// decimal point position, ',' anywhere turns thousands grouping on, text in quotes or any other
// character printed as it stands; up to three sections "positive;negative;zero" (an empty
// section falls back to the first; the negative section prints no sign of its own). An empty
// mask, or a magnitude of 1E18 or more, gives formatFloatPlain. A negative value that rounds
// to zero under a one-section mask prints without a minus sign. No scientific notation:
// 'E+' and 'E-' are printed as text.
TARVO_PLATFORM_EXPORT QString formatFloat(const QString& mask, double value,
                                          const FormatSettings& settings = FormatSettings::ptBR());

// Delphi FloatToStr: at most 15 significant digits, no grouping; an exponent ("1,5E20",
// "1E-5") only below 0.0001 or from 1E15 up.
TARVO_PLATFORM_EXPORT QString formatFloatPlain(double value,
                                               const FormatSettings& settings = FormatSettings::ptBR());

// Rounds to `decimals` places (negative: to tens, hundreds...), half away from zero.
TARVO_PLATFORM_EXPORT double roundHalfAwayFromZero(double value, int decimals);

// Reads "1.234,56", "1234,56", "-3", " 12 ": blanks around, an optional sign, thousands
// separators only between groups of three digits, an optional decimal part. Anything else
// sets *ok to false and gives 0.
TARVO_PLATFORM_EXPORT double parseNumber(const QString& text, bool* ok = nullptr,
                                         const FormatSettings& settings = FormatSettings::ptBR());

}  // namespace platform::text

#pragma once
// Typed texts to numbers, as the sales-parameters screens read them.

#include "text/format_settings.h"

#include <QString>

// The library's format settings (pt-BR; short date "dd/mm/yyyy", set at start-up).
extern platform::text::FormatSettings FormatoBiblioteca;

// A number typed with "." thousands marks and "," decimals ("1.234,5"); Padrao when it is no number
// or the library's decimal separator is not ",".
double TextoParaNumero(const QString& Texto, double Padrao);
// "HH:MM" (hours in characters 1-2, minutes in 4-5) to a fraction of a day; 0 when either is no number.
double ConverteHorasEmNumero(const QString& Texto);

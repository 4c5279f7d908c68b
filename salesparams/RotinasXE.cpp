/*
 * Turns typed numbers and times into doubles, giving a fallback value when the text cannot be
 * read.
 */
#include "RotinasXE.h"

#include "text/number_format.h"

platform::text::FormatSettings FormatoBiblioteca;

double TextoParaNumero(const QString& Texto, double Padrao) {
    // With another separator, removing the dots below could turn "1.5" into 15.
    if (FormatoBiblioteca.decimalSeparator != QLatin1Char(','))
        return Padrao;
    QString numero = Texto;
    numero.remove(QLatin1Char('.'));
    bool ok = false;
    const double valor = platform::text::parseNumber(numero, &ok, FormatoBiblioteca);
    return ok ? valor : Padrao;
}

double ConverteHorasEmNumero(const QString& Texto) {
    bool okHoras = false;
    bool okMinutos = false;
    const int horas = Texto.mid(0, 2).toInt(&okHoras);
    const int minutos = Texto.mid(3, 2).toInt(&okMinutos);
    if (!okHoras || !okMinutos)
        return 0;
    // "06:30" gives 30 / 24 / 60 + 6 / 24, about 0.2708.
    return minutos / 24.0 / 60.0 + horas / 24.0;
}

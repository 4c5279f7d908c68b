#pragma once
// The number and date settings every conversion of platform/text takes explicitly, so no result
// ever depends on the process locale. A default-constructed value holds the pt-BR settings the
// libraries run with.

#include "core/error.h"

#include <QChar>
#include <QString>
#include <array>

namespace platform::text {

struct TARVO_PLATFORM_EXPORT FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    // January first; Sunday first.
    std::array<QString, 12> shortMonthNames;
    std::array<QString, 12> longMonthNames;
    std::array<QString, 7> shortDayNames;
    std::array<QString, 7> longDayNames;

    FormatSettings();

    // The shared pt-BR instance (dd/mm/yyyy, hh:nn:ss, ',' decimals, '.' thousands).
    static const FormatSettings& ptBR();
};

}  // namespace platform::text

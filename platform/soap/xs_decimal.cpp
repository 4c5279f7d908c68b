/*
 * Turns decimal text, integers and doubles into one canonical text. Equality compares that text,
 * so "+01.50" and "1.5" are equal only because fromString reduces both to "1.5". Conversions from
 * and to double use the C locale, whatever the process locale is.
 */
#include "platform/soap/xs_decimal.h"

#include <QLocale>
#include <cmath>

namespace platform::soap {

std::optional<XSDecimal> XSDecimal::fromString(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    QString whole;
    QString fraction;
    // isDigit also accepts digits of other scripts; the limit of 128 leaves only ASCII ones.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        whole += text[i++];
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            fraction += text[i++];
    }
    if (i != text.size() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;

    qsizetype lead = 0;
    // Stopping one short of the end keeps a last digit, so "000" becomes "0".
    while (lead < whole.size() - 1 && whole[lead] == u'0')
        ++lead;
    whole = whole.mid(lead);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);

    QString canonical = whole;
    if (!fraction.isEmpty())
        canonical += u'.' + fraction;
    // "-0.00" has been reduced to "0" by now and gets no sign, so zero has a single form.
    if (negative && canonical != u"0")
        canonical.prepend(u'-');
    return XSDecimal(canonical);
}

XSDecimal XSDecimal::fromInteger(qint64 value) {
    return XSDecimal(QString::number(value));
}

std::optional<XSDecimal> XSDecimal::fromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // The 'f' format writes no exponent, which fromString would refuse.
    return fromString(QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest));
}

double XSDecimal::toDouble() const {
    return text_.isEmpty() ? 0.0 : QLocale::c().toDouble(text_);
}

}  // namespace platform::soap

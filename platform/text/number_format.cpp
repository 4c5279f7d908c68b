/*
 * Writes numbers with or without a Delphi-style mask, rounds them and reads them back. For a mask,
 * formatFloat picks a section, scanSection counts its placeholders, the value is rounded to that
 * many decimals, and SectionWriter puts the digits in place. Numbers are handled as a Decimal,
 * whose digits follow an implied "0." and are scaled by ten to the power of point: 123.45 is
 * "12345" with point 3. maskSections, scanSection and SectionWriter::write each walk the quotes
 * themselves and must agree on them.
 */
#include "text/number_format.h"

#include "core/decimal.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace platform::text {
namespace {

// Rounds to `decimals` places, as a person reads the number.
void roundToDecimals(Decimal& d, int decimals) {
    if (!d.isZero())
        d = d.rounded(decimals);
}

// Meant for values that are not finite. NaN is tested first, since it compares false with 0 and
// would otherwise come out as "INF".
QString specialValue(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

bool isQuote(QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"'); }

// Splits "positive;negative;zero" at the semicolons outside quotes; at most three sections.
QStringList maskSections(const QString& mask) {
    // Starts with one empty section, so even an empty mask gives a list whose front and back
    // exist.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            // A third semicolon outside quotes ends the scan, and the rest of the mask is ignored.
            if (sections.size() == 3)
                break;
            sections.append(QString());
            continue;
        }
        // Quote marks stay in the section, because the later passes need them to tell literal text
        // from placeholders.
        sections.back() += c;
    }
    return sections;
}

struct MaskLayout {
    int integerPlaces = 0;  // '0' and '#' before the decimal point
    int decimalPlaces = 0;  // '0' and '#' after it
    int minIntegerDigits = 0;  // from the first '0' to the decimal point
    int minDecimalDigits = 0;  // from the decimal point to the last '0'
    bool grouping = false;
};

// For "#,##0.00" the result is integerPlaces 4, decimalPlaces 2, minDecimalDigits 2 and grouping
// on. The first '0' has index 3, so minIntegerDigits is 4 - 3 = 1.
MaskLayout scanSection(const QString& section) {
    MaskLayout layout;
    int firstZero = -1;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            if (afterPoint) {
                ++layout.decimalPlaces;
                if (zero)
                    layout.minDecimalDigits = layout.decimalPlaces;
            } else {
                if (zero && firstZero < 0)
                    firstZero = layout.integerPlaces;
                ++layout.integerPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            layout.grouping = true;
        }
    }
    // Every place from the first '0' on is required, a later '#' included: "0##" asks for three
    // digits.
    layout.minIntegerDigits = firstZero < 0 ? 0 : layout.integerPlaces - firstZero;
    return layout;
}

// Writes `digits` into the placeholders of one mask section.
class SectionWriter {
public:
    // Splits the digits at the point and pads both sides to the required length. 1234.5 has point
    // 4 and gives "1234" and "5", which "0.00" pads to "50". 0.05 has point -1 and gives an empty
    // whole part and "05". The layout is held by reference and must outlive the writer.
    SectionWriter(const MaskLayout& layout, const Decimal& d, const FormatSettings& settings)
        : layout_(layout), settings_(settings) {
        const auto exponent = static_cast<std::size_t>(std::max(d.point, 0));
        if (d.point > 0) {
            integer_ = d.digits.substr(0, exponent);
            // Restores the zeros of a whole number whose digits are fewer than point: "12" with
            // point 4 becomes "1200".
            integer_.resize(exponent, '0');
            if (d.digits.size() > exponent)
                decimals_ = d.digits.substr(exponent);
        } else if (!d.digits.empty()) {
            decimals_ = std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
        }
        if (static_cast<int>(integer_.size()) < layout.minIntegerDigits)
            integer_.insert(0, static_cast<std::size_t>(layout.minIntegerDigits) - integer_.size(), '0');
        if (static_cast<int>(decimals_.size()) < layout.minDecimalDigits)
            decimals_.resize(static_cast<std::size_t>(layout.minDecimalDigits), '0');
    }

    void write(const QString& section, QString& out) {
        bool afterPoint = false;
        int integerSeen = 0;
        int decimalSeen = 0;
        QChar quote;
        for (const QChar c : section) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    out += c;
            } else if (isQuote(c)) {
                quote = c;
            } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                if (afterPoint)
                    decimalPlace(decimalSeen++, out);
                else
                    integerPlace(integerSeen++, out);
            } else if (c == QLatin1Char('.')) {
                // Writes nothing yet: the separator goes out with the first decimal digit, so 5
                // under "0.##" gives "5" with no trailing separator.
                afterPoint = true;
            } else if (c != QLatin1Char(',')) {
                out += c;
            }
        }
    }

private:
    // Digits beyond the placeholders go out at the first one.
    void integerPlace(int index, QString& out) const {
        // Digits are aligned to the right end of the placeholders. For 12345 under "#,##0" there
        // are five digits for four places: the first place writes the surplus "1" and then its own
        // "2", and the others write 3, 4 and 5. With fewer digits than places j is negative and
        // the place stays empty.
        const int length = static_cast<int>(integer_.size());
        if (index == 0)
            for (int j = 0; j < length - layout_.integerPlaces; ++j)
                integerDigit(j, out);
        const int j = length - (layout_.integerPlaces - index);
        if (j >= 0)
            integerDigit(j, out);
    }

    void integerDigit(int j, QString& out) const {
        out += QLatin1Char(integer_[static_cast<std::size_t>(j)]);
        // Counts the digits still to come, so the separator falls after a digit with 3, 6 and so
        // on behind it: "12" then "." then "345".
        const int remaining = static_cast<int>(integer_.size()) - 1 - j;
        if (layout_.grouping && !settings_.thousandSeparator.isNull() && remaining > 0 && remaining % 3 == 0)
            out += settings_.thousandSeparator;
    }

    void decimalPlace(int index, QString& out) const {
        if (index == 0 && layout_.integerPlaces == 0)  // ".00": the whole part still shows
            for (int j = 0; j < static_cast<int>(integer_.size()); ++j)
                integerDigit(j, out);
        // Required zeros were already added by the constructor, so only a '#' beyond the last
        // digit ends up here.
        if (index >= static_cast<int>(decimals_.size()))
            return;
        if (index == 0)
            out += settings_.decimalSeparator;
        out += QLatin1Char(decimals_[static_cast<std::size_t>(index)]);
    }

    const MaskLayout& layout_;
    const FormatSettings& settings_;
    std::string integer_;
    std::string decimals_;
};

}  // namespace

QString formatFloatPlain(double value, const FormatSettings& settings) {
    if (!std::isfinite(value))
        return specialValue(value);
    Decimal d = Decimal::shortest(value);
    // Keeps 15 significant digits, point of them before the decimal point. 0.1 + 0.2 is
    // 0.30000000000000004 with point 0; at 15 decimals it becomes 0.3.
    d = d.rounded(15 - d.point);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    const auto digits = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
    // The exponent form starts at 10^15 and below 0.0001: 10^15 has point 16 and prints as "1E15",
    // while 0.0001 has point -3 and still prints as "0,0001".
    if (d.point > 15 || d.point < -3) {
        out += digits.front();
        if (digits.size() > 1)
            out += settings.decimalSeparator + digits.mid(1);
        out += QLatin1Char('E') + QString::number(d.point - 1);
    } else if (d.point <= 0) {
        out += QLatin1Char('0') + settings.decimalSeparator + QString(-d.point, QLatin1Char('0')) + digits;
    } else {
        out += digits.left(d.point).leftJustified(d.point, QLatin1Char('0'));
        if (digits.size() > d.point)
            out += settings.decimalSeparator + digits.mid(d.point);
    }
    return out;
}

QString formatFloat(const QString& mask, double value, const FormatSettings& settings) {
    if (!std::isfinite(value))
        return specialValue(value);
    const QStringList sections = maskSections(mask);
    // The value before rounding chooses the section, so a small positive number that rounds to
    // zero still uses the first one.
    const int wanted = value > 0 ? 0 : value < 0 ? 1 : 2;
    // A section that is missing or empty falls back to the first, and only then does a negative
    // value need the minus added below.
    const bool own = wanted < sections.size() && !sections[wanted].isEmpty();
    const QString& section = own ? sections[wanted] : sections.front();
    if (section.isEmpty())
        return formatFloatPlain(value, settings);

    const MaskLayout layout = scanSection(section);
    // The sign is left out here, as the section or the explicit minus takes care of it.
    Decimal d = Decimal::shortest(std::fabs(value));
    roundToDecimals(d, layout.decimalPlaces);
    // From 10^18 up the mask is dropped and the plain form used, with the original sign.
    if (d.point > 18)
        return formatFloatPlain(value, settings);

    QString out;
    // The negative section writes its own sign; a value rounded to zero has none.
    if (wanted == 1 && !own && !d.digits.empty())
        out += QLatin1Char('-');
    SectionWriter(layout, d, settings).write(section, out);
    return out;
}

double roundHalfAwayFromZero(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    // Rounding starts from the shortest decimal text, so the tie in 1.005 is judged on those
    // digits and not on the binary value slightly below it.
    Decimal d = Decimal::shortest(value);
    // The limits lie beyond the decimal range of a double, so clamping changes no result.
    roundToDecimals(d, std::clamp(decimals, -400, 400));
    return d.toDouble();
}

double parseNumber(const QString& text, bool* ok, const FormatSettings& settings) {
    // Set to false first, so every early return reports failure. Since 0.0 is also a legal result,
    // ok alone tells the two apart.
    if (ok)
        *ok = false;
    const QString s = text.trimmed();
    std::string ascii;
    qsizetype i = 0;
    // A plus sign is skipped and not copied, because std::from_chars does not accept one.
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    const auto isDigit = [&](qsizetype at) {
        return at < s.size() && s[at] >= QLatin1Char('0') && s[at] <= QLatin1Char('9');
    };
    int digitsSeen = 0;
    int groupLength = 0;  // digits since the start or the last thousands separator
    bool grouped = false;
    for (; i < s.size(); ++i) {
        if (isDigit(i)) {
            ascii += static_cast<char>(s[i].unicode());
            ++digitsSeen;
            // If both separators are the same character, it is read as the decimal one.
            ++groupLength;
        } else if (s[i] == settings.thousandSeparator && s[i] != settings.decimalSeparator) {
            // The first group may have one to three digits and later ones exactly three:
            // "1.234.567" passes, "1234.567" fails on its first group of four.
            if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3))
                return 0.0;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
    }
    // The last group has no separator after it and is checked here. With pt-BR settings "1.5" is
    // refused and not read as 15.
    if (grouped && groupLength != 3)
        return 0.0;
    if (i < s.size() && s[i] == settings.decimalSeparator) {
        ascii += '.';
        for (++i; isDigit(i); ++i) {
            ascii += static_cast<char>(s[i].unicode());
            ++digitsSeen;
        }
    }
    // Refuses leftover characters as well as text without a digit, such as "", "-" or ",". ",5"
    // and "5," both pass.
    if (i != s.size() || digitsSeen == 0)
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Also refuses numbers outside the range of a double.
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size())
        return 0.0;
    if (ok)
        *ok = true;
    return value;
}

}  // namespace platform::text

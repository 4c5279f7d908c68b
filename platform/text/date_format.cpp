/*
 * Writes dates and times by a Delphi-style mask and reads them back from text. For writing, the
 * public functions all end in formatDateTime, which lets a DateTimeWriter walk the mask token by
 * token; a token that names a whole format makes the writer walk that format in turn. For reading,
 * the text is split at the settings' separators, and Qt's date and time classes then check the
 * ranges. Separators, names and named formats come from the settings passed in.
 */
#include "text/date_format.h"

#include <QStringList>

namespace platform::text {
namespace {

// The width is a minimum: 7 in width 2 gives "07", while 12 in width 1 stays "12".
QString number(int value, int width) { return QString::number(value).rightJustified(width, QLatin1Char('0')); }

// Collects the text for one value in out_, to which append only adds, so each result needs a fresh
// writer. The settings are held by reference and must outlive it.
class DateTimeWriter {
public:
    DateTimeWriter(const QDateTime& value, const FormatSettings& settings)
        : date_(value.date()), time_(value.time()), settings_(settings) {}

    // Named formats inside named formats stop at the second level, as in Delphi.
    void append(const QString& mask, int level = 0) {
        // Level 0 is the caller's mask and level 1 a format it names; a format named from there
        // writes nothing. This also ends the recursion when a format names itself, such as a short
        // date format containing "ddddd".
        if (level >= 2)
            return;
        // Kept per call, so an hour in the outer mask does not turn an "mm" inside a named format
        // into minutes.
        QChar lastToken = QLatin1Char(' ');
        qsizetype i = 0;
        while (i < mask.size()) {
            const QChar c = mask[i];
            const QChar token = c.toUpper();
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                // A quote without a partner takes the rest of the mask as literal text. The quote
                // marks themselves are not written.
                const qsizetype end = mask.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? mask.size() : end;
                out_ += mask.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            // Handled before runs are counted, because "am/pm" mixes letters and a slash. Like
            // quoted text, it leaves lastToken alone, so an "mm" after it can still follow the
            // hour.
            if (token == QLatin1Char('A')) {
                i += amPm(mask, i);
                continue;
            }
            qsizetype count = 1;
            // Only letters form runs, regardless of case; "//" is two tokens and writes two
            // separators.
            if (token.isLetter())
                while (i + count < mask.size() && mask[i + count].toUpper() == token)
                    ++count;
            const bool twelveHour = token == QLatin1Char('H') && amPmFollows(mask, i);
            switch (token.unicode()) {
            case 'Y':
                // One or two letters give two digits, so 2024 prints as "24"; three or more give
                // "2024".
                out_ += count <= 2 ? number(date_.year() % 100, 2) : number(date_.year(), 4);
                break;
            case 'M':
                // In "hh:mm" the colon is no letter and leaves lastToken at 'H', so "mm" means
                // minutes. In "hh:mm dd/mm" the second "mm" follows a 'D' and means the month.
                // Three or more letters name the month even after an hour.
                if (lastToken == QLatin1Char('H') && count <= 2)
                    out_ += number(time_.minute(), count == 1 ? 1 : 2);
                else if (count <= 2)
                    out_ += number(date_.month(), static_cast<int>(count));
                else
                    out_ += monthName(count == 3);
                break;
            case 'D':
                if (count <= 2)
                    out_ += number(date_.day(), static_cast<int>(count));
                else if (count <= 4)
                    out_ += dayName(count == 3);
                else
                    append(count == 5 ? settings_.shortDateFormat : settings_.longDateFormat, level + 1);
                break;
            case 'H': {
                int hour = time_.hour();
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                if (twelveHour)
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                out_ += number(hour, count == 1 ? 1 : 2);
                break;
            }
            case 'N':
                out_ += number(time_.minute(), count == 1 ? 1 : 2);
                break;
            case 'S':
                out_ += number(time_.second(), count == 1 ? 1 : 2);
                break;
            case 'Z':
                // With 7 milliseconds, "z" and "zz" give "7" and "zzz" gives "007".
                out_ += number(time_.msec(), count <= 2 ? 1 : 3);
                break;
            case 'T':
                append(count == 1 ? settings_.shortTimeFormat : settings_.longTimeFormat, level + 1);
                break;
            case 'C':
                append(settings_.shortDateFormat, level + 1);
                // Milliseconds do not count here: 00:00:00.500 prints as the date alone.
                if (time_.hour() != 0 || time_.minute() != 0 || time_.second() != 0) {
                    out_ += QLatin1Char(' ');
                    append(settings_.longTimeFormat, level + 1);
                }
                break;
            case '/':
                out_ += settings_.dateSeparator;
                break;
            case ':':
                out_ += settings_.timeSeparator;
                break;
            default:
                // Unknown letters go out as a whole run in the case written, and they still
                // replace lastToken below.
                out_ += mask.mid(i, count);
                break;
            }
            if (token.isLetter())
                lastToken = token;
            i += count;
        }
    }

    const QString& text() const { return out_; }

private:
    // "am/pm" or "a/p" print in the case written; a lone 'a' prints as it stands.
    qsizetype amPm(const QString& mask, qsizetype i) {
        // The return value is the number of mask characters used. It is at least 1, or the loop in
        // append would not advance.
        const bool morning = time_.hour() < 12;
        if (mask.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out_ += mask.mid(morning ? i : i + 3, 2);
            return 5;
        }
        if (mask.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out_ += mask[morning ? i : i + 2];
            return 3;
        }
        out_ += mask[i];
        return 1;
    }

    // The hour is written before the mark is reached, so the rest of the mask is searched ahead of
    // time. A mark that stands only before the hour leaves it on the 24-hour clock.
    static bool amPmFollows(const QString& mask, qsizetype from) {
        return mask.indexOf(QLatin1String("am/pm"), from, Qt::CaseInsensitive) >= 0 ||
               mask.indexOf(QLatin1String("a/p"), from, Qt::CaseInsensitive) >= 0;
    }

    QString monthName(bool shortName) const {
        // Needs a valid date: an invalid one has month 0 and would index outside the array.
        // formatDateTime turns such values away first.
        const auto index = static_cast<std::size_t>(date_.month() - 1);
        return shortName ? settings_.shortMonthNames[index] : settings_.longMonthNames[index];
    }

    QString dayName(bool shortName) const {
        // The name arrays start with Sunday, so 7 has to wrap to index 0, while Monday to Saturday
        // keep 1 to 6.
        const auto index = static_cast<std::size_t>(date_.dayOfWeek() % 7);  // Qt: Monday 1 .. Sunday 7
        return shortName ? settings_.shortDayNames[index] : settings_.longDayNames[index];
    }

    QDate date_;
    QTime time_;
    const FormatSettings& settings_;
    QString out_;
};

// `text` when it is nothing but minDigits to maxDigits ASCII digits.
std::optional<int> digits(const QString& text, int minDigits, int maxDigits) {
    // The length limit also keeps the sum below from overflowing, as the callers allow four digits
    // at most.
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        // Checked by hand because QString::toInt would accept a sign or leading blanks.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

std::optional<QDate> parseDate(const QString& text, const FormatSettings& settings) {
    const QStringList parts = text.split(settings.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    // The order of day, month and year follows the short date format.
    QString order;
    // Keeps the first appearance of each letter: "dd/mm/yyyy" gives "DMY" and "yyyy-mm-dd" gives
    // "YMD".
    for (const QChar c : settings.shortDateFormat.toUpper())
        if ((c == QLatin1Char('D') || c == QLatin1Char('M') || c == QLatin1Char('Y')) && !order.contains(c))
            order += c;
    // A format that lacks one of the three letters falls back to day, month, year. From here on
    // order has exactly three letters, so the indexes below stay within parts.
    if (order.size() != 3)
        order = QStringLiteral("DMY");
    const auto day = digits(parts[order.indexOf(QLatin1Char('D'))], 1, 2);
    const auto month = digits(parts[order.indexOf(QLatin1Char('M'))], 1, 2);
    const auto year = digits(parts[order.indexOf(QLatin1Char('Y'))], 4, 4);
    if (!day || !month || !year)
        return std::nullopt;
    // digits checks only the form; QDate refuses dates such as 31/02.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(const QString& text, const FormatSettings& settings) {
    const QStringList parts = text.split(settings.timeSeparator);
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const auto hour = digits(parts[0], 1, 2);
    const auto minute = digits(parts[1], 1, 2);
    // Missing seconds count as 0, but seconds that are present and malformed fail the whole time.
    const auto second = parts.size() == 3 ? digits(parts[2], 1, 2) : std::optional<int>(0);
    if (!hour || !minute || !second)
        return std::nullopt;
    // QTime refuses hour 24 and minute 60, which digits lets through.
    const QTime time(*hour, *minute, *second);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

}  // namespace

QString formatDateTime(const QString& mask, const QDateTime& value, const FormatSettings& settings) {
    if (!value.isValid())
        return QString();
    DateTimeWriter writer(value, settings);
    writer.append(mask);
    return writer.text();
}

QString dateToStr(const QDate& value, const FormatSettings& settings) {
    // An invalid date makes an invalid QDateTime, so the result is empty.
    return dateToStr(QDateTime(value, QTime(0, 0)), settings);
}

QString dateToStr(const QDateTime& value, const FormatSettings& settings) {
    // The number of letters matters: five select the short date format, four would print the day
    // name.
    return formatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString dateTimeToStr(const QDateTime& value, const FormatSettings& settings) {
    return formatDateTime(QStringLiteral("c"), value, settings);
}

std::optional<QDateTime> strToDate(const QString& text, const FormatSettings& settings) {
    const auto date = parseDate(text.trimmed(), settings);
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0));
}

std::optional<QDateTime> strToDateTime(const QString& text, const FormatSettings& settings) {
    // simplified trims the ends and folds runs of blanks into one, so extra blanks add no parts.
    // Empty text still gives one empty part, which parseDate refuses.
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (parts.size() > 2)
        return std::nullopt;
    const auto date = parseDate(parts[0], settings);
    const auto time = parts.size() == 2 ? parseTime(parts[1], settings) : std::optional<QTime>(QTime(0, 0));
    if (!date || !time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

}  // namespace platform::text

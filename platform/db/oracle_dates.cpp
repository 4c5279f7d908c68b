// Oracle's dates: masks, reading and writing dates, date arithmetic and the date functions.
#include "db/oracle_support.h"

namespace platform::db::oracle::detail {

// ---------------------------------------------------------------------------------------------
// Dates

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday comes first because formatDate indexes this table with Qt's weekday modulo 7. Reordering
// it would shift the DAY and DY output, while parseDate would still accept the same names.
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kRomanMonths[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// Date arithmetic runs on wall-clock time: in UTC no daylight-saving change skips or repeats an hour.
QDateTime dateTime(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }

// The stored text read into wall-clock time (a local QDateTime is invalid inside a daylight-saving gap).
std::optional<QDateTime> storageDate(const QString& text) {
    // Text that is not in the storage form gives nothing instead of failing, so dateOf can go on
    // to try the session format and asDate can answer that the value holds no date.
    const auto parts = storageDateParts(text);
    if (!parts)
        return std::nullopt;
    return dateTime(parts->first, parts->second);
}

// Dates computed here become stored text through this function, so the year limit is enforced in
// one place. It is narrower than parseDate's: a B.C. year can be parsed but is refused here. An
// invalid QDateTime reports year 0 and is refused too.
QString storage(const QDateTime& dt) {
    const int year = dt.date().year();
    if (year < 1 || year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return toStorageDate(dt);
}

// Splits a mask into fields and literal characters for both formatDate and parseDate. Each token
// keeps the mask's own spelling, because inCaseOf later derives the letter case of the output from
// it.
std::vector<DateToken> parseDateMask(const QString& mask) {
    // The first matching entry wins, so a longer element must stand before its own prefixes: SSSSS
    // before SS, MONTH before MON, DDD before DD, HH24 before HH. With DD ahead of DDD, "DDD"
    // would split into DD and D.
    static const std::pair<const char*, DateField> elements[] = {
        {"SYYYY", DateField::SYYYY}, {"SSSSS", DateField::SSSSS}, {"SS", DateField::SS},
        {"YYYY", DateField::YYYY},   {"YYY", DateField::YYY},     {"YY", DateField::YY},
        {"Y", DateField::Y},         {"RRRR", DateField::RRRR},   {"RR", DateField::RR},
        {"RM", DateField::RM},       {"IYYY", DateField::IYYY},   {"IW", DateField::IW},
        {"Q", DateField::Q},         {"MONTH", DateField::MONTH}, {"MON", DateField::MON},
        {"MM", DateField::MM},       {"MI", DateField::MI},       {"WW", DateField::WW},
        {"W", DateField::W},         {"DDD", DateField::DDD},     {"DD", DateField::DD},
        {"DAY", DateField::DAY},     {"DY", DateField::DY},       {"D", DateField::D},
        {"J", DateField::J},         {"HH24", DateField::HH24},   {"HH12", DateField::HH12},
        {"HH", DateField::HH},       {"A.M.", DateField::AMDots}, {"P.M.", DateField::PMDots},
        {"AM", DateField::AM},       {"PM", DateField::PM},       {"A.D.", DateField::ADDots},
        {"B.C.", DateField::BCDots}, {"AD", DateField::AD},       {"BC", DateField::BC},
        {"FM", DateField::FM},       {"FX", DateField::FX},
    };
    std::vector<DateToken> tokens;
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        // Text between double quotes is taken whole and without its quotes, so letters in it are
        // not looked up as date elements. A quote that is never closed is an error.
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            if (end < 0)
                fail("ORA-01821: date format not recognized");
            tokens.push_back({DateField::Quoted, mask.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        // Each punctuation mark or blank becomes a token of its own. Dotted elements such as
        // "A.M." are not cut apart here, because they start with a letter and are matched whole by
        // the table below.
        if (!c.isLetterOrNumber()) {
            tokens.push_back({DateField::Literal, QString(c)});
            ++i;
            continue;
        }
        bool found = false;
        for (const auto& [name, field] : elements) {
            const auto length = static_cast<qsizetype>(std::char_traits<char>::length(name));
            // Elements need no separator between them: "YYYYMMDD" matches YYYY, then MM at index
            // 4, then DD at index 6. Near the end of the mask the slice is shorter than a long
            // name and does not match it.
            if (QStringView(mask).mid(i, length).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                tokens.push_back({field, mask.mid(i, length)});
                i += length;
                found = true;
                break;
            }
        }
        if (!found)
            fail("ORA-01821: date format not recognized");
    }
    return tokens;
}

// Names follow the case of the mask: "MON" gives "MAR", "Mon" "Mar", "mon" "mar".
QString inCaseOf(const QString& mask, const QString& upperName) {
    // The first letter decides alone when it is lower case, so "mON" also gives "mar". For "A.M."
    // the second character is a dot, which is not lower case, and the text stays in capitals.
    if (mask.isEmpty() || mask[0].isLower())
        return upperName.toLower();
    if (mask.size() > 1 && mask[1].isLower())
        return upperName.left(1) + upperName.mid(1).toLower();
    return upperName;
}

// Walks the mask's tokens once and appends the text of each. The order matters because FM changes
// `fill` on the way, which affects just the fields that come after it.
QString formatDate(const QDateTime& dt, const QString& mask) {
    const QDate date = dt.date();
    const QTime time = dt.time();
    bool fill = true;
    QString out;
    // Width is a minimum: a longer number is not cut. With `fill` on, 7 at width 2 gives "07";
    // after FM it gives "7".
    auto number = [&](qint64 value, int width) {
        const QString text = QString::number(value);
        return fill ? text.rightJustified(width, u'0') : text;
    };
    // Names are padded with blanks on the right, so "MARCH" takes nine places like "SEPTEMBER".
    // After FM the padding is gone.
    auto name = [&](const DateToken& t, const char* upper, int width) {
        const QString text = inCaseOf(t.text, QString::fromLatin1(upper));
        return fill ? text.leftJustified(width) : text;
    };
    const int year = date.year();
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // others, which matches the order of kDays.
    const int dayOfWeek = date.dayOfWeek() % 7;  // Sunday 0
    // A statement formats every row with the same mask: it is read once.
    thread_local QString lastMask;
    // The cache is kept per thread, so it needs no lock.
    thread_local std::vector<DateToken> lastTokens;
    // The emptiness test covers the first call, when an empty mask would otherwise equal the empty
    // `lastMask`. `lastMask` is set after parsing, so a mask that fails to parse is never recorded
    // as the cached one.
    if (lastTokens.empty() || mask != lastMask) {
        lastTokens = parseDateMask(mask);
        lastMask = mask;
    }
    const std::vector<DateToken> tokens = lastTokens;
    for (const DateToken& t : tokens) {
        switch (t.field) {
        case DateField::Literal:
        case DateField::Quoted:
            out += t.text;
            break;
        case DateField::SYYYY:
            // The sign takes a place of its own: 2024 gives " 2024" and -44 gives "-0044". After
            // FM a positive year has no leading blank.
            out += (year < 0 ? QStringLiteral("-") : (fill ? QStringLiteral(" ") : QString())) +
                   number(std::abs(year), 4);
            break;
        case DateField::YYYY:
        case DateField::RRRR:
            // The sign is dropped here, so a year before Christ can be told apart only if the mask
            // also has SYYYY or an era element.
            out += number(std::abs(year), 4);
            break;
        case DateField::YYY:
            // The remainder is padded again, so 2024 gives "024" and not "24".
            out += number(std::abs(year) % 1000, 3);
            break;
        case DateField::YY:
        case DateField::RR:
            out += number(std::abs(year) % 100, 2);
            break;
        case DateField::Y:
            out += number(std::abs(year) % 10, 1);
            break;
        case DateField::IYYY: {
            int isoYear = 0;
            // The ISO year can differ from the calendar year around 1 January: 1 January 2021 lies
            // in week 53 of 2020, so IYYY gives 2020.
            date.weekNumber(&isoYear);
            out += number(isoYear, 4);
            break;
        }
        case DateField::Q:
            // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case DateField::MONTH:
            out += name(t, kMonths[date.month() - 1], 9);
            break;
        case DateField::MON:
            // No padding is needed, since each abbreviation is exactly three letters long.
            out += inCaseOf(t.text, QString::fromLatin1(kMonths[date.month() - 1]).left(3));
            break;
        case DateField::MM:
            out += number(date.month(), 2);
            break;
        case DateField::RM:
            // Four places fit the longest numeral, "VIII".
            out += name(t, kRomanMonths[date.month() - 1], 4);
            break;
        case DateField::WW:
            // These weeks count from 1 January whatever its weekday: day 7 of the year is in week
            // 1 and day 8 in week 2. IW below uses ISO weeks instead.
            out += number((date.dayOfYear() - 1) / 7 + 1, 2);
            break;
        case DateField::W:
            // Weeks of the month run from day 1 in sevens, so day 29 gives 28 / 7 + 1 = 5.
            out += QString::number((date.day() - 1) / 7 + 1);
            break;
        case DateField::IW:
            out += number(date.weekNumber(), 2);
            break;
        case DateField::DDD:
            out += number(date.dayOfYear(), 3);
            break;
        case DateField::DD:
            out += number(date.day(), 2);
            break;
        case DateField::DAY:
            out += name(t, kDays[dayOfWeek], 9);
            break;
        case DateField::DY:
            out += inCaseOf(t.text, QString::fromLatin1(kDays[dayOfWeek]).left(3));
            break;
        case DateField::D:
            out += QString::number(dayOfWeek + 1);
            break;
        case DateField::J:
            out += number(date.toJulianDay(), 7);
            break;
        case DateField::HH24:
            out += number(time.hour(), 2);
            break;
        case DateField::HH12:
        case DateField::HH:
            // Hours 0 and 12 both have remainder 0 and are written as 12; hour 15 becomes 3.
            out += number(time.hour() % 12 == 0 ? 12 : time.hour() % 12, 2);
            break;
        case DateField::MI:
            out += number(time.minute(), 2);
            break;
        case DateField::SS:
            out += number(time.second(), 2);
            break;
        case DateField::SSSSS:
            out += number(time.msecsSinceStartOfDay() / 1000, 5);
            break;
        case DateField::AM:
        case DateField::PM:
            // The hour picks the word and the mask gives just its letter case, so "AM" in a mask
            // prints "PM" in the afternoon.
            out += inCaseOf(t.text, time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
            break;
        case DateField::AMDots:
        case DateField::PMDots:
            out += inCaseOf(t.text, time.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."));
            break;
        case DateField::AD:
        case DateField::BC:
            out += inCaseOf(t.text, year < 0 ? QStringLiteral("BC") : QStringLiteral("AD"));
            break;
        case DateField::ADDots:
        case DateField::BCDots:
            out += inCaseOf(t.text, year < 0 ? QStringLiteral("B.C.") : QStringLiteral("A.D."));
            break;
        case DateField::FM:
            // FM is a switch: a second FM in the same mask turns padding back on.
            fill = !fill;
            break;
        case DateField::FX:
            break;
        }
    }
    return out;
}

// The format assumed for text when the caller gives no mask: toDate with one argument, and dateOf
// for text that is not in the storage form.
const QString kDefaultDateInput = QStringLiteral("DD/MM/YYYY HH24:MI:SS");

// TO_DATE's reading: numbers up to the field's width, any run of punctuation for a punctuation
// of the mask, English names in any case; fields the text leaves out take their defaults (the
// first day of the current month, midnight).
QDateTime parseDate(const QString& text, const QString& mask) {
    // The clock is read once, so the default year, the default month and the century guesses below
    // agree even if the call straddles a change of month or year.
    const QDateTime now = platform::Clock::now();
    int year = now.date().year(), month = now.date().month(), day = 1;
    int hour = 0, minute = 0, second = 0;
    std::optional<int> dayOfYear, julian, secondsOfDay, twelveHour;
    std::optional<bool> afternoon;
    bool beforeChrist = false;

    qsizetype pos = 0;
    const qsizetype n = text.size();
    bool shortField = false;  // the last number read stopped before its width
    auto skipBlanks = [&] {
        while (pos < n && text[pos].isSpace())
            ++pos;
    };
    // Reads at most `width` digits and needs at least one. The width limit is what splits
    // "20240315" under "YYYYMMDD". The digit count is returned with the value so that year fields
    // can tell "24" from "0024".
    auto readNumber = [&](int width, bool sign = false) {
        skipBlanks();
        bool negative = false;
        if (sign && pos < n && (text[pos] == u'-' || text[pos] == u'+'))
            negative = text[pos++] == u'-';
        int value = 0, count = 0;
        while (pos < n && count < width && text[pos] >= u'0' && text[pos] <= u'9') {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++pos;
            ++count;
        }
        if (count == 0)
            fail("ORA-01858: a non-numeric character was found where a numeric was expected");
        // The Literal branch uses this: after a number shorter than its field, the separator may
        // not be left out.
        shortField = count < width;
        return std::pair{negative ? -value : value, count};
    };
    // Takes the whole run of letters, so callers compare complete words. The run ends at a digit:
    // "15MAR2024" yields "MAR".
    auto readWord = [&] {
        skipBlanks();
        const qsizetype start = pos;
        while (pos < n && text[pos].isLetter())
            ++pos;
        return text.mid(start, pos - start).toUpper();
    };
    // Returns the position of the first listed word found at `pos`, or -1. Callers list the words
    // in alternating pairs, so an odd position means PM or B.C.
    auto readAny = [&](std::initializer_list<const char*> words) -> int {
        skipBlanks();
        int index = 0;
        for (const char* word : words) {
            const auto length = static_cast<qsizetype>(std::char_traits<char>::length(word));
            if (QStringView(text).mid(pos, length).compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                pos += length;
                return index;
            }
            ++index;
        }
        return -1;
    };
    // YY stays in the current century. RR picks the century by halves: in 2024, 49 gives 2049 and
    // 50 gives 1950; in 2060, 49 would give 2149 and 50 would give 2050.
    auto twoDigitYear = [&](int value, bool rr) {
        const int current = now.date().year();
        const int century = current - current % 100;
        if (!rr)
            return century + value;
        if (value < 50)
            return current % 100 < 50 ? century + value : century + 100 + value;
        return current % 100 < 50 ? century - 100 + value : century + value;
    };

    // Accepts the full name or exactly its first three letters, so "MAR" and "MARCH" are read but
    // "MARC" fails. The result counts from 1.
    auto readMonthName = [&] {
        const QString word = readWord();
        for (int m = 0; m < 12 && word.size() >= 3; ++m) {
            const QString full = QString::fromLatin1(kMonths[m]);
            if (word == full || word == full.left(3))
                return m + 1;
        }
        fail("ORA-01843: not a valid month");
    };
    // Tells whether a mask element is read as digits, which decides how many digits a two-digit
    // year before it may take.
    auto isNumeric = [](DateField f) {
        constexpr DateField numeric[] = {DateField::SYYYY, DateField::YYYY, DateField::YYY,  DateField::YY,
                                         DateField::Y,     DateField::RRRR, DateField::RR,   DateField::MM,
                                         DateField::DDD,   DateField::DD,   DateField::D,    DateField::J,
                                         DateField::HH24,  DateField::HH12, DateField::HH,   DateField::MI,
                                         DateField::SSSSS, DateField::SS};
        return std::find(std::begin(numeric), std::end(numeric), f) != std::end(numeric);
    };

    const std::vector<DateToken> tokens = parseDateMask(mask);
    for (size_t k = 0; k < tokens.size(); ++k) {
        const DateToken& t = tokens[k];
        // Modifiers consume no text, and skipping them here leaves `shortField` as the last number
        // set it.
        if (t.field == DateField::FM || t.field == DateField::FX)
            continue;
        if (t.field == DateField::Literal) {
            // Any run of punctuation matches; it may be left out after a number given in full.
            const qsizetype start = pos;
            // Blanks count as punctuation here, so "15 03" satisfies "DD/MM" just as "15-03" does.
            while (pos < n && !text[pos].isLetterOrNumber())
                ++pos;
            // With "DD/MM", "1503" passes because DD took both its digits. "5MAR" fails because DD
            // stopped after one digit and no separator follows. Reaching the end of the text is no
            // error.
            if (pos == start && pos < n && shortField)
                fail("ORA-01861: literal does not match format string");
            continue;
        }
        skipBlanks();
        // The text may end before the mask. With the default format, "15/03/2024" stops here at
        // HH24 and keeps midnight.
        if (pos >= n)
            break;
        shortField = false;
        // Two-digit years take four digits too, unless another number follows without a separator.
        const int yearWidth = k + 1 < tokens.size() && isNumeric(tokens[k + 1].field) ? 2 : 4;
        switch (t.field) {
        case DateField::Quoted:
            if (QStringView(text).mid(pos, t.text.size()).compare(t.text, Qt::CaseInsensitive) != 0)
                fail("ORA-01861: literal does not match format string");
            pos += t.text.size();
            break;
        case DateField::SYYYY:
        case DateField::YYYY:
        case DateField::RRRR: {
            const auto [value, count] = readNumber(4, t.field == DateField::SYYYY);
            // RRRR completes a year of one or two digits by the RR rule, while YYYY takes it
            // literally: "24" is the year 24.
            year = t.field == DateField::RRRR && count <= 2 ? twoDigitYear(value, true) : value;
            if (year == 0)
                fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
            break;
        }
        case DateField::YYY: {
            const int current = now.date().year();
            // The digits replace the last three of the current year: in 2024, "987" gives 2000 +
            // 987 = 2987.
            year = current - current % 1000 + readNumber(3).first;
            break;
        }
        case DateField::YY:
        case DateField::RR: {
            const auto [value, count] = readNumber(yearWidth);
            year = count <= 2 ? twoDigitYear(value, t.field == DateField::RR) : value;
            // readNumber compared the count with a width of up to four. Two digits are a complete
            // year here, so the flag is set again; otherwise "24MAR" under "YY-MON" would be
            // refused for its missing separator.
            shortField = count < 2;
            break;
        }
        case DateField::Y: {
            const int current = now.date().year();
            year = current - current % 10 + readNumber(1).first;
            break;
        }
        case DateField::MM:
            // MM reads a month name too.
            if (text[pos].isLetter()) {
                month = readMonthName();
                break;
            }
            month = readNumber(2).first;
            if (month < 1 || month > 12)
                fail("ORA-01843: not a valid month");
            break;
        case DateField::MON:
        case DateField::MONTH:
            month = readMonthName();
            break;
        case DateField::RM: {
            // The whole word is compared, so "VIII" cannot be taken for "V".
            const QString word = readWord();
            month = 0;
            for (int m = 0; m < 12; ++m)
                if (word == QLatin1String(kRomanMonths[m]))
                    month = m + 1;
            if (month == 0)
                fail("ORA-01843: not a valid month");
            break;
        }
        case DateField::DD:
            // Only the general range can be checked now, since the month or year may come later in
            // the mask. The real length of the month is checked after the loop.
            day = readNumber(2).first;
            if (day < 1 || day > 31)
                fail("ORA-01847: day of month must be between 1 and last day of month");
            break;
        case DateField::DDD:
            // The range check waits until the loop is over, because the length of the year depends
            // on a year that may still follow.
            dayOfYear = readNumber(3).first;
            break;
        case DateField::DAY:
        case DateField::DY: {
            // The word must be a weekday name, in full or as three letters, but it sets nothing:
            // the date comes from the other fields.
            const QString word = readWord();
            bool valid = false;
            for (const char* name : kDays) {
                const QString full = QString::fromLatin1(name);
                valid = valid || (word.size() >= 3 && (word == full || word == full.left(3)));
            }
            if (!valid)
                fail("ORA-01846: not a valid day of the week");
            break;
        }
        case DateField::D:
            if (const int d = readNumber(1).first; d < 1 || d > 7)
                fail("ORA-01846: not a valid day of the week");
            break;
        case DateField::J:
            // Kept apart from year, month and day, because a Julian day fixes the whole date by
            // itself when it is put together below.
            julian = readNumber(7).first;
            if (*julian < 1)
                fail("ORA-01854: julian date must be between 1 and 5373484");
            break;
        case DateField::HH24:
            hour = readNumber(2).first;
            if (hour > 23)
                fail("ORA-01850: hour must be between 0 and 23");
            break;
        case DateField::HH:
        case DateField::HH12:
            // Held back until the end, since the AM or PM mark may stand before or after the hour
            // in the mask.
            twelveHour = readNumber(2).first;
            if (*twelveHour < 1 || *twelveHour > 12)
                fail("ORA-01849: hour must be between 1 and 12");
            break;
        case DateField::MI:
            minute = readNumber(2).first;
            if (minute > 59)
                fail("ORA-01851: minutes must be between 0 and 59");
            break;
        case DateField::SS:
            second = readNumber(2).first;
            if (second > 59)
                fail("ORA-01852: seconds must be between 0 and 59");
            break;
        case DateField::SSSSS:
            secondsOfDay = readNumber(5).first;
            if (*secondsOfDay > 86399)
                fail("ORA-01853: seconds in day must be between 0 and 86399");
            break;
        case DateField::AM:
        case DateField::PM:
        case DateField::AMDots:
        case DateField::PMDots: {
            // Either spelling is accepted whichever one the mask uses, so "p.m." satisfies AM.
            // Positions 1 and 3 are the PM forms.
            const int which = readAny({"A.M.", "P.M.", "AM", "PM"});
            if (which < 0)
                fail("ORA-01855: AM/A.M. or PM/P.M. required");
            afternoon = which % 2 == 1;
            break;
        }
        case DateField::AD:
        case DateField::BC:
        case DateField::ADDots:
        case DateField::BCDots: {
            const int which = readAny({"A.D.", "B.C.", "AD", "BC"});
            if (which < 0)
                fail("ORA-01856: BC/B.C. or AD/A.D. required");
            beforeChrist = which % 2 == 1;
            break;
        }
        // These elements can be written by formatDate but are refused when reading.
        case DateField::Q:
        case DateField::WW:
        case DateField::W:
        case DateField::IW:
        case DateField::IYYY:
            fail("ORA-01820: format code cannot appear in date input format");
        default:
            break;
        }
    }
    // Trailing blanks are ignored; anything else left over means the text holds more than the mask
    // describes.
    skipBlanks();
    if (pos < n)
        fail("ORA-01830: date format picture ends before converting entire input string");

    // Taking the absolute value first keeps a year that SYYYY already read as negative from
    // turning positive. This must come before the range check below.
    if (beforeChrist)
        year = -std::abs(year);
    if (year < -4713 || year > 9999 || year == 0)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    QDate date;
    // A Julian day wins over a day of the year, which wins over month and day. The fields that
    // lose are ignored, not compared with the winner.
    if (julian) {
        date = QDate::fromJulianDay(*julian);
    } else if (dayOfYear) {
        const QDate first(year, 1, 1);
        if (*dayOfYear < 1 || *dayOfYear > first.daysInYear())
            fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        date = first.addDays(*dayOfYear - 1);
    } else {
        // Checked now that year and month are final: day 29 of February passes for 2024 and fails
        // for 2023.
        if (day > QDate(year, month, 1).daysInMonth())
            fail("ORA-01839: date not valid for month specified");
        date = QDate(year, month, day);
    }
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and 3
    // PM is 15. Without a mark the hour counts as morning. A mark beside HH24 changes nothing, as
    // `twelveHour` is then unset.
    if (twelveHour)
        hour = *twelveHour % 12 + (afternoon.value_or(false) ? 12 : 0);
    QTime time(hour, minute, second);
    // Seconds of the day replace hour, minute and second together: 3661 gives 01:01:01.
    if (secondsOfDay)
        time = QTime(0, 0).addSecs(*secondsOfDay);
    return dateTime(date, time);
}

// A value where Oracle wants a date: dates as they are, text read with the session's format.
QDateTime dateOf(const Value& v) {
    // Turns a value into a date or fails, unlike asDate, which answers with nothing when the value
    // is no date.
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        // The date and clock reading are carried over as they stand, without converting between
        // time zones, so the hour a user sees is kept.
        return dateTime(v.toDateTime().date(), v.toDateTime().time());
    case QMetaType::QDate:
        return dateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString:
        // The storage form must be tried first: the date functions here return their results as
        // such text, and those results may come back as arguments.
        if (const auto dt = storageDate(v.toString()))
            return *dt;
        return parseDate(v.toString(), kDefaultDateInput);
    default:
        // A number is refused outright; otherwise its digits would be read as text in the session
        // format.
        if (isNumberType(v))
            fail("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
        return parseDate(toText(v), kDefaultDateInput);
    }
}

// The date a value holds (a date, or a text in the storage form), read once; nothing otherwise.
std::optional<QDateTime> asDate(const Value& v) {
    // Text is recognised in the storage form alone, so an ordinary string such as "15/03/2024" is
    // not taken for a date.
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return dateOf(v);
    case QMetaType::QString:
        return storageDate(v.toString());
    default:
        return std::nullopt;
    }
}

// A fraction is a part of a day and a negative count goes back: 0.5 adds 43200 seconds, -1 takes
// off 86400.
Value addDays(const Value& date, const Value& days) {
    const double d = numberOf(days).real();
    // Rounding to whole seconds absorbs inexact fractions: 0.0416666 days is 3599.99 seconds and
    // becomes one full hour.
    const double seconds = std::round(d * 86400.0);
    // Must come before the cast, since converting a non-finite or too large double to an integer
    // is undefined. Smaller counts that still leave the calendar's range are caught by the year
    // check in storage.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1.0e15)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return storage(dateOf(date).addSecs(static_cast<qint64>(seconds)));
}

// Maps a format to the unit used by truncateDate and roundDate. Case and outer blanks do not
// matter, but the format must be one single element: "MM/YYYY" is refused.
DateUnit dateUnit(const Value& format) {
    const QString f = toText(format).trimmed().toUpper();
    static const std::map<QString, DateUnit> units = {
        {QStringLiteral("DD"), DateUnit::Day},      {QStringLiteral("DDD"), DateUnit::Day},
        {QStringLiteral("J"), DateUnit::Day},       {QStringLiteral("MM"), DateUnit::Month},
        {QStringLiteral("MON"), DateUnit::Month},   {QStringLiteral("MONTH"), DateUnit::Month},
        {QStringLiteral("RM"), DateUnit::Month},    {QStringLiteral("YYYY"), DateUnit::Year},
        {QStringLiteral("SYYYY"), DateUnit::Year},  {QStringLiteral("YYY"), DateUnit::Year},
        {QStringLiteral("YY"), DateUnit::Year},     {QStringLiteral("Y"), DateUnit::Year},
        {QStringLiteral("YEAR"), DateUnit::Year},   {QStringLiteral("SYEAR"), DateUnit::Year},
        {QStringLiteral("Q"), DateUnit::Quarter},   {QStringLiteral("HH"), DateUnit::Hour},
        {QStringLiteral("HH12"), DateUnit::Hour},   {QStringLiteral("HH24"), DateUnit::Hour},
        {QStringLiteral("MI"), DateUnit::Minute},   {QStringLiteral("D"), DateUnit::Week},
        {QStringLiteral("DY"), DateUnit::Week},     {QStringLiteral("DAY"), DateUnit::Week},
        {QStringLiteral("WW"), DateUnit::YearWeek}, {QStringLiteral("IW"), DateUnit::IsoWeek},
        {QStringLiteral("W"), DateUnit::MonthWeek},
    };
    const auto it = units.find(f);
    if (it == units.end())
        fail("ORA-01821: date format not recognized");
    return it->second;
}

// Returns the first moment of the unit that contains `dt`. roundDate builds on this result.
QDateTime truncateDate(const QDateTime& dt, DateUnit unit) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto midnight = [](const QDate& date) { return dateTime(date, QTime(0, 0)); };
    // The week starts on the weekday of the first day of the year / month, or on Sunday (D) / Monday (IW).
    auto weekFrom = [&](int firstWeekday) { return midnight(d.addDays(-((d.dayOfWeek() - firstWeekday + 7) % 7))); };
    switch (unit) {
    case DateUnit::Day:
        return midnight(d);
    case DateUnit::Month:
        return midnight(QDate(d.year(), d.month(), 1));
    case DateUnit::Year:
        return midnight(QDate(d.year(), 1, 1));
    case DateUnit::Quarter:
        // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, so
        // July.
        return midnight(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1));
    case DateUnit::Hour:
        return dateTime(d, QTime(t.hour(), 0));
    case DateUnit::Minute:
        return dateTime(d, QTime(t.hour(), t.minute()));
    case DateUnit::Week:
        // Weekday 7 is Sunday. A Wednesday is (3 - 7 + 7) % 7 = 3 days after it, so the result is
        // three days earlier; a Sunday stays where it is.
        return weekFrom(7);
    case DateUnit::IsoWeek:
        return weekFrom(1);
    case DateUnit::YearWeek:
        // 1 January 2024 was a Monday, so that year's weeks start on Mondays: Wednesday 10 January
        // goes back two days, to the 8th.
        return weekFrom(QDate(d.year(), 1, 1).dayOfWeek());
    case DateUnit::MonthWeek:
        // 1 March 2024 was a Friday, so 13 March, a Wednesday, goes back (3 - 5 + 7) % 7 = 5 days,
        // to Friday the 8th. The result cannot fall before the first of the month.
        return weekFrom(QDate(d.year(), d.month(), 1).dayOfWeek());
    }
    return dt;
}

QDateTime roundDate(const QDateTime& dt, DateUnit unit) {
    // Rounding starts from the beginning of the unit and adds one whole unit when `dt` lies in its
    // second half.
    const QDateTime start = truncateDate(dt, unit);
    const QDate d = dt.date();
    const QTime t = dt.time();
    switch (unit) {
    case DateUnit::Day:
        return t.hour() >= 12 ? start.addDays(1) : start;
    case DateUnit::Month:
        // The 16th is the limit whatever the month's length, February included.
        return d.day() >= 16 ? start.addMonths(1) : start;
    case DateUnit::Year:
        return d.month() >= 7 ? start.addYears(1) : start;
    case DateUnit::Quarter: {
        // The quarter turns on the 16th of its middle month: 15 February goes back to 1 January,
        // 16 February on to 1 April.
        const int middle = start.date().month() + 1;
        return d.month() > middle || (d.month() == middle && d.day() >= 16) ? start.addMonths(3) : start;
    }
    case DateUnit::Hour:
        return t.minute() >= 30 ? start.addSecs(3600) : start;
    case DateUnit::Minute:
        return t.second() >= 30 ? start.addSecs(60) : start;
    default:
        // Reached by the four week units. Half a week is 302400 seconds, so with weeks from Sunday
        // the change comes at noon on Wednesday.
        return start.secsTo(dt) >= 7 * 86400 / 2 ? start.addDays(7) : start;
    }
}

}  // namespace platform::db::oracle::detail

namespace platform::db::oracle {

using namespace detail;

Value toDate(const QVariantList& args) {
    checkCount(args, 1, 3);
    // A null mask gives NULL just as a null date does, and both are tested before any text is
    // parsed.
    if (isNull(args[0]) || (args.size() > 1 && isNull(args[1])))
        return {};
    // A date given to TO_DATE passes through its text in the session format, as in Oracle.
    const QString text = toText(args[0]);
    return storage(parseDate(text, args.size() > 1 ? toText(args[1]) : kDefaultDateInput));
}

Value addMonths(const QVariantList& args) {
    checkCount(args, 2, 2);
    if (anyNull(args))
        return {};
    const QDateTime dt = dateOf(args[0]);
    const QDate date = dt.date();
    // The limit keeps the cast to int within range and loses nothing: 200000 months are over 16000
    // years, so from any year between 1 and 9999 the result is out of range and refused anyway.
    const qint64 months = std::clamp<qint64>(integerArg(args[1]), -200000, 200000);
    // The last day of a month stays the last day; a day the target month lacks becomes its last.
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(static_cast<int>(months));
    if (!first.isValid())
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    // 31 January 2024 plus one month gives 29 February, and 29 February plus one gives 31 March.
    // 30 January 2023 is not a last day, so it takes the smaller of 30 and 28.
    const int day = date.day() == date.daysInMonth() ? first.daysInMonth() : std::min(date.day(), first.daysInMonth());
    return storage(dateTime(QDate(first.year(), first.month(), day), dt.time()));
}

Value lastDay(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const QDateTime dt = dateOf(args[0]);
    const QDate d = dt.date();
    // Only the day changes; the time of day is kept.
    return storage(dateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time()));
}

// The result is positive when the first date is the later one.
Value monthsBetween(const QVariantList& args) {
    checkCount(args, 2, 2);
    if (anyNull(args))
        return {};
    const QDateTime a = dateOf(args[0]), b = dateOf(args[1]);
    const QDate x = a.date(), y = b.date();
    const qint64 months = (x.year() - y.year()) * 12LL + (x.month() - y.month());
    // Equal days, or two last days of their months, give a whole number and the time of day is
    // ignored: 31 March against 29 February 2024 is exactly 1.
    if (x.day() == y.day() || (x.day() == x.daysInMonth() && y.day() == y.daysInMonth()))
        return months;
    // Otherwise a month counts 31 days, time of day included.
    const double seconds = (x.day() - y.day()) * 86400.0 + (a.time().msecsSinceStartOfDay() -
                                                            b.time().msecsSinceStartOfDay()) / 1000.0;
    // The day difference may be negative and then reduces the month count: 15 March against 1
    // February gives 1 + 14/31, about 1.45, and 1 March against 15 February gives 1 - 14/31, about
    // 0.55.
    return normalized(static_cast<double>(months) + seconds / (31.0 * 86400.0));
}

}  // namespace platform::db::oracle

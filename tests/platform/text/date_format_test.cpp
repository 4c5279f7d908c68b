/*
 * Pins the text written for dates by formatDateTime, dateTimeToStr and dateToStr, and the input
 * that strToDate and strToDateTime take back. Two fixed instants on 5 March 2024, one in the
 * afternoon and one at midnight, serve as input for the writers and as expected values for the
 * readers. The tables hold one mask or one input per row, so a failure names the row that broke.
 */
#include "printers.h"
#include "text/date_format.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {
// Day 5, month 3, minute 7 and second 9 have one digit, so padded and unpadded masks give
// different text; hour 14 tells the 24-hour clock from am/pm.
const QDateTime kTuesday(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
const QDateTime kMidnight(QDate(2024, 3, 5), QTime(0, 0));
}  // namespace

// In "dd/mm/yyyy hh:mm:ss" the first mm is the month (03), while the one after hh is the minutes
// (07).
TEST(FormatDateTime, WritesMasksAsDelphiDoes) {
    const struct {
        const char* mask;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"dd/mm/yyyy hh:mm:ss", "05/03/2024 14:07:09"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"h:n:s.z", "14:7:9.45"},
        {"yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz'Z'", "2024-03-05T14:07:09.045Z"},
        {"yymmdd", "240305"},
        {"ddd dddd mmm mmmm", "ter terça-feira mar março"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"c", "05/03/2024 14:07:09"},
        {"t|tt", "14:07|14:07:09"},
        {"h:nn am/pm|h A/P", "2:07 pm|2 P"},
        {"\"Data: \"dd", "Data: 05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.mask), kTuesday), QString::fromUtf8(c.expected)) << c.mask;
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", QDateTime()), "");
}

TEST(FormatDateTime, ShowsTheTimeOnlyWhenNotMidnight) {
    EXPECT_EQ(dateTimeToStr(kTuesday), "05/03/2024 14:07:09");
    // A midnight value loses its time part, so the text is the same as for a plain date.
    EXPECT_EQ(dateTimeToStr(kMidnight), "05/03/2024");
    EXPECT_EQ(dateToStr(kTuesday), "05/03/2024");
    EXPECT_EQ(dateToStr(QDate(1999, 12, 31)), "31/12/1999");
}

// A date alone reads as midnight in strToDateTime, but strToDate refuses text that carries a time.
TEST(StrToDateTime, ReadsStrictly) {
    const struct {
        const char* text;
        QDateTime date;      // strToDate
        QDateTime dateTime;  // strToDateTime; invalid: nullopt
    } cases[] = {
        {"05/03/2024", kMidnight, kMidnight},
        {" 5/3/2024 ", kMidnight, kMidnight},
        {"05/03/2024 14:30:00", {}, QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {"05/03/2024 14:30", {}, QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {"29/02/2024 23:59:59", {}, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"29/02/2023", {}, {}},
        {"00/01/2024", {}, {}},
        {"05/13/2024", {}, {}},
        {"05/03/24", {}, {}},
        {"05-03-2024", {}, {}},
        {"2024/03/05", {}, {}},
        {"05/03/2024 24:00:00", {}, {}},
        {"05/03/2024 14:60", {}, {}},
        {"05/03/2024 14:30:00 x", {}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        const auto date = strToDate(c.text);
        const auto dateTime = strToDateTime(c.text);
        EXPECT_EQ(date.value_or(QDateTime()), c.date) << c.text;
        // Checked apart from the value, because an optional holding an invalid QDateTime would
        // pass the comparison above.
        EXPECT_EQ(date.has_value(), c.date.isValid()) << c.text;
        EXPECT_EQ(dateTime.value_or(QDateTime()), c.dateTime) << c.text;
        EXPECT_EQ(dateTime.has_value(), c.dateTime.isValid()) << c.text;
    }
}

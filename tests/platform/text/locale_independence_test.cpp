/*
 * Runs number and date conversions while the process defaults are German and expects Brazilian
 * Portuguese text all the same. The fixture swaps the Qt and C library locales around the test,
 * and the table calls the conversions through closures so that they run after the swap.
 */
#include "printers.h"
#include "text/date_format.h"
#include "text/number_format.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <clocale>
#include <functional>
#include <string>

using namespace platform::text;

namespace {

// Under a German default QLocale (and the C library's German locale where installed).
class UnderGermanLocale : public testing::Test {
protected:
    void SetUp() override {
        saved_ = QLocale();
        // Kept as a std::string because a later setlocale call may overwrite the buffer it
        // returns.
        savedC_ = std::setlocale(LC_ALL, nullptr);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override {
        // Both locales are process-wide, so tests that run later would inherit the German ones.
        QLocale::setDefault(saved_);
        std::setlocale(LC_ALL, savedC_.c_str());
    }

private:
    QLocale saved_;
    std::string savedC_;
};

}  // namespace

// German also writes 1.234.567,89, so the day and month names are what expose a leak of the
// default QLocale.
TEST_F(UnderGermanLocale, ResultsStayPtBr) {
    const QDateTime friday(QDate(2024, 3, 8), QTime(9, 5));
    const struct {
        std::function<QString()> run;
        const char* expected;
    } cases[] = {
        {[] { return formatFloat("#,##0.00", 1234567.891); }, "1.234.567,89"},
        {[] { return formatFloat("0.00", 2.675); }, "2,68"},
        {[] { return formatFloatPlain(0.5); }, "0,5"},
        {[] { return QString::number(parseNumber("1.234,5")); }, "1234.5"},
        {[&] { return dateTimeToStr(friday); }, "08/03/2024 09:05:00"},
        {[&] { return formatDateTime("dddd, d 'de' mmmm", friday); }, "sexta-feira, 8 de março"},
        {[] { return dateTimeToStr(*strToDateTime("08/03/2024 09:05")); }, "08/03/2024 09:05:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), QString::fromUtf8(c.expected));
}

/*
 * Checks ExpandDateFormat, which replaces percent codes in a format string with parts of a
 * std::tm, using German day and month names. Most cases are rows of a table expanded against one
 * fixed time, so the results do not depend on the day of the run. Separate tests go through all
 * the names, cut a name that holds a multi-byte letter, and call the variant that reads the clock
 * itself.
 */
#include "list/elements/DateFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

// Wednesday, 5 September 2007, 8:03 local time.
std::tm SampleTime()
{
    std::tm t{};
    t.tm_year = 2007 - 1900;
    // tm_mon counts from 0, so 8 is September, whereas tm_mday counts from 1.
    t.tm_mon = 8;
    t.tm_mday = 5;
    // Nothing derives the weekday from the date here; it has to be set by hand, counted from
    // Sunday as 0.
    t.tm_wday = 3;
    t.tm_hour = 8;
    t.tm_min = 3;
    return t;
}

// The name becomes part of the test name, so it must be unique in the table and consist of letters
// and digits.
struct DateCase {
    const char* name;
    const char* format;
    const char* expected;
};

class DateFormatCases : public testing::TestWithParam<DateCase> {};

TEST_P(DateFormatCases, Expands)
{
    EXPECT_EQ(ExpandDateFormat(GetParam().format, SampleTime()), GetParam().expected);
}

// A precision pads day, month and time numbers with zeros to a minimum width, but limits names to
// a maximum number of characters. The year differs: .2 keeps its last two digits and .0 leaves
// nothing. In "%.2D %.Y %.3M" the digits 2 are handled first and give 05; then "%.Y" has no
// digits, expansion stops, and "%.3M" stays as written. Codes without a precision are still
// expanded, as "%D %.2" giving "5 %.2" shows.
INSTANTIATE_TEST_SUITE_P(
    Codes, DateFormatCases,
    testing::Values(
        DateCase{"NumericDate", "%D.%M.%Y", "5.9.2007"},
        DateCase{"PaddedDayMonth", "%.2D.%.2M.%Y", "05.09.2007"},
        DateCase{"TwoDigitYear", "%.2D.%.2M.%.2Y", "05.09.07"},
        DateCase{"YearPaddedBeyondFour", "%.6Y", "002007"},
        DateCase{"YearWithNoDigits", "[%.0Y]", "[]"},
        DateCase{"Names", "%d, %D. %m %Y", "Mittwoch, 5. September 2007"},
        DateCase{"DayNameCut", "%.2d", "Mi"},
        DateCase{"MonthNameCut", "%.3m", "Sep"},
        DateCase{"NameShorterThanPrecision", "%.20m", "September"},
        DateCase{"Time", "%H:%MI", "8:3"},
        DateCase{"PaddedTime", "%.2H:%.2MI", "08:03"},
        // %MI is taken before %M, so the minute never reads as month + "I".
        DateCase{"MinuteBeforeMonth", "%MI/%M", "3/9"},
        DateCase{"PaddedMinuteBeforeMonth", "%.2MI/%.2M", "03/09"},
        DateCase{"WeekIsZero", "KW %W", "KW 0"},
        DateCase{"EveryOccurrence", "%D-%D %.2D-%.2D", "5-5 05-05"},
        DateCase{"TwoPrecisions", "%.2D %.3D %.2M", "05 005 09"},
        DateCase{"CaseSensitive", "%y %h %i", "%y %h %i"},
        DateCase{"NoCode", "Stand: heute", "Stand: heute"},
        DateCase{"EmptyFormat", "", ""},
        DateCase{"PrecisionWithoutDigitsStops", "%.Y %.2D", "%.Y %.2D"},
        // One pass replaces every code with the same digits, wherever it is.
        DateCase{"SameDigitsReplacedInOnePass", "%.2D %.Y %.2M", "05 %.Y 09"},
        DateCase{"StopKeepsTheRest", "%.2D %.Y %.3M", "05 %.Y %.3M"},
        DateCase{"UnknownLetterStops", "%.2D %.2X %.3M", "05 %.2X %.3M"},
        DateCase{"PrecisionAtEndStops", "%D %.2", "5 %.2"},
        // Absurd precisions are capped instead of allocating without bound.
        DateCase{"HugePrecisionCapped", "%.99999999999999999999Y",
                 "0000000000000000000000000000000000000000000000000000000000002007"}),
    [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

// Each loop changes a single field and leaves the rest of the sample alone, so weekday and date no
// longer agree. The name must therefore come from tm_wday or tm_mon directly, not from a
// recomputed date.
TEST(DateFormatTest, GermanNamesForEveryDayAndMonth)
{
    const char* days[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    const char* months[] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                            "Juli", "August", "September", "Oktober", "November", "Dezember"};
    std::tm t = SampleTime();
    for (int d = 0; d < 7; ++d) {
        t.tm_wday = d;
        EXPECT_EQ(ExpandDateFormat("%d", t), days[d]) << d;
    }
    for (int m = 0; m < 12; ++m) {
        t.tm_mon = m;
        EXPECT_EQ(ExpandDateFormat("%m", t), months[m]) << m;
    }
}

// In UTF-8 the "ä" takes two bytes. Cutting "März" after three bytes would give "Mä" instead of
// "Mär", and cutting after two would split the letter.
TEST(DateFormatTest, NamesAreCutByCharactersNotBytes)
{
    std::tm t = SampleTime();
    t.tm_mon = 2;
    EXPECT_EQ(ExpandDateFormat("%.3m", t), "Mär");
    EXPECT_EQ(ExpandDateFormat("%.2m", t), "Mä");
}

TEST(DateFormatTest, CurrentTimeVariantUsesTheClock)
{
    // Read the clock on both sides, so a change of year in between cannot
    // make the test fail.
    auto year = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // Local time rather than UTC: around New Year the two can lie in different years, and the
        // expanded text is compared with the local one.
        localtime_r(&now, &local);
        return std::to_string(local.tm_year + 1900);
    };
    const std::string before = year();
    const std::string expanded = ExpandDateFormat("%Y");
    const std::string after = year();
    EXPECT_TRUE(expanded == before || expanded == after) << expanded;
}

} // namespace
} // namespace orvex

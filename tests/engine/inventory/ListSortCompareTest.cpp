/*
 * Pins down how a list column is ordered: by folded text, leading integer, decimal number or
 * German date. The tables feed pairs of texts to Compare and look at the sign alone, then test the
 * parsers beneath it directly. A sort of a whole size column shows the comparison at work in a
 * standard algorithm, and the last test follows the sort state through a series of header clicks.
 */
#include "inventory/ListSortCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvex {
namespace {

// Reduces a result to -1, 0 or 1, so the tests do not depend on how large a value Compare returns:
// 5 gives 1 - 0 = 1, -5 gives 0 - 1 = -1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

struct CompareCase {
    const char* why;
    ListSortType type;
    const char* a;
    const char* b;
    int expected; // sign of Compare(a, b)
};

TEST(ListSortCompare, OrdersTwoTextsByTheColumnsSortType)
{
    // Units play no part in the integer type: "1.00 GB" counts as 1 and "500.00 KB" as 500, so the
    // gigabyte comes first. Text without a number still has a place, as 0, and text without a date
    // ranks below the real dates.
    const CompareCase cases[] = {
        {"A to Z fold to lower case", ListSortType::Text, "ABC.txt", "abc.TXT", 0},
        {"folded letters order as lower case", ListSortType::Text, "Zebra", "apfel", 1},
        // "_" (0x5F) lies between "Z" and "a": folding puts it before the letters.
        {"underscore after the folded letters", ListSortType::Text, "_x", "Ax", -1},
        // Ä is not folded: its bytes rank above every ASCII character.
        {"umlauts are not folded", ListSortType::Text, "Äpfel", "äpfel", -1},
        {"a prefix comes first", ListSortType::Text, "abc", "abcd", -1},
        {"only the integer part of a size counts", ListSortType::Integer, "1.00 GB", "500.00 KB", -1},
        {"sizes with equal integer parts are equal", ListSortType::Integer, "2.00 MB", "2.50 KB", 0},
        {"bytes read as their number", ListSortType::Integer, "999 Byte", "1000 Byte", -1},
        {"no digits read as 0", ListSortType::Integer, "abc", "0", 0},
        {"signs count as atoi reads them", ListSortType::Integer, "-5", " +3", -1},
        {"a comma is a decimal point", ListSortType::Decimal, "2,5", "2.25", 1},
        {"decimals below one", ListSortType::Decimal, ",5", "0.4", 1},
        {"no number is 0", ListSortType::Decimal, "nan", "-0.1", 1},
        {"dates by year first", ListSortType::Date, "01.02.2023", "31.12.2022", 1},
        {"dates by month before day", ListSortType::Date, "31.01.2024", "01.02.2024", -1},
        {"equal dates are equal", ListSortType::Date, "1.2.2024", "01.02.2024", 0},
        {"a time of day counts", ListSortType::Date, "01.02.2024 13:00", "01.02.2024 9:30:15", 1},
        {"no date comes before every date", ListSortType::Date, "", "01.01.1900", -1},
        {"an impossible day is no date", ListSortType::Date, "30.02.2024", "01.01.1990", -1},
        {"two texts that are no dates are equal", ListSortType::Date, "gestern", "morgen", 0},
        {"a two-digit year below 30 is in this century", ListSortType::Date, "01.01.29", "01.01.99", 1},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(Sign(ListSortCompare::Compare(c.type, c.a, c.b)), c.expected) << c.why;
        // Swapping the texts must turn the sign round, and equal pairs must stay 0. A sort relies
        // on this symmetry.
        EXPECT_EQ(Sign(ListSortCompare::Compare(c.type, c.b, c.a)), -c.expected) << c.why << " (swapped)";
    }
}

TEST(ListSortCompare, ReadsDatesOnlyInGermanNotation)
{
    // Blanks around a date are accepted, a letter behind it is not. The day is checked against its
    // month and year, so 29.02. passes in 2024 and fails in 2023; a year of three digits or none
    // is refused, and so is the hour 24.
    struct DateCase {
        const char* text;
        bool isDate;
    } const cases[] = {
        {"29.02.2024", true},  {"29.02.2023", false}, {"31.04.2024", false}, {"00.01.2024", false},
        {"01.13.2024", false}, {"2024-01-01", false}, {"01.01.2024x", false}, {"01.01.202", false},
        {" 01.01.2024 ", true}, {"01.01.2024 24:00", false}, {"01.01.2024 23:59:59", true}, {"1.1.", false},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(ListSortCompare::ParseGermanDate(c.text).has_value(), c.isDate) << c.text;

    // One day apart across a year's end, leap day included.
    EXPECT_DOUBLE_EQ(*ListSortCompare::ParseGermanDate("01.01.2025") - *ListSortCompare::ParseGermanDate("31.12.2024"),
                     1.0);
    // From 28.02. over 29.02. to 01.03.2024 makes two days; a whole day counts as 1.0.
    EXPECT_DOUBLE_EQ(*ListSortCompare::ParseGermanDate("01.03.2024") - *ListSortCompare::ParseGermanDate("28.02.2024"),
                     2.0);
}

TEST(ListSortCompare, IntegersBeyondTheRangeStopAtItsLimits)
{
    EXPECT_EQ(ListSortCompare::LeadingInteger("99999999999999999999999 Byte"), 9223372036854775807LL);
    // The lower limit is the negated upper one, one above the smallest 64-bit value.
    EXPECT_EQ(ListSortCompare::LeadingInteger("-99999999999999999999999"), -9223372036854775807LL);
    // 1e999 exceeds what a double can hold; the bound accepts the largest finite value as well as
    // infinity.
    EXPECT_GT(ListSortCompare::LeadingDecimal("1e999"), 1e300);
}

TEST(ListSortCompare, SortsASizeColumnWithAStrictOrder)
{
    // The whole column through std::sort: a comparison that is no strict weak
    // order would scramble or crash here.
    std::vector<std::string> sizes = {"500.00 KB", "1.00 GB", "12 Byte", "2.00 MB", "2.50 KB", "", "7.77 GB"};
    // The three-way result becomes the "less than" the algorithm needs through "< 0"; with "<= 0"
    // equal sizes would each come before the other.
    std::stable_sort(sizes.begin(), sizes.end(), [](const std::string& a, const std::string& b) {
        return ListSortCompare::Compare(ListSortType::Integer, a, b) < 0;
    });
    // The keys are 0, 1, 2, 2, 7, 12 and 500. "2.00 MB" and "2.50 KB" tie at 2 and keep their
    // input order because the sort is stable.
    EXPECT_EQ(sizes, (std::vector<std::string>{"", "1.00 GB", "2.00 MB", "2.50 KB", "7.77 GB", "12 Byte", "500.00 KB"}));
}

TEST(ListSortState, SameHeaderTurnsRoundAnotherSortsAscending)
{
    // No column is sorted at first; -1 matches no header, so the first click counts as one on a
    // new column.
    ListSortState state;
    EXPECT_EQ(state.column, -1);
    const struct {
        int clicked;
        int column;
        bool ascending;
    } clicks[] = {{2, 2, true}, {2, 2, false}, {2, 2, true}, {0, 0, true}, {0, 0, false}, {3, 3, true}};
    // The state carries over from click to click, so the order of the table matters. The last
    // click finds column 0 descending and must still start column 3 ascending.
    for (const auto& click : clicks) {
        state.Click(click.clicked);
        EXPECT_EQ(state.column, click.column);
        EXPECT_EQ(state.ascending, click.ascending) << "click on " << click.clicked;
    }
}

} // namespace
} // namespace orvex

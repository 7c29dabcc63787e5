/*
 * Ranks two cells of a list column by reading both texts the same way and comparing the results.
 * Compare picks the reader from the column type; text that does not fit reads as 0 or, for dates,
 * as no value, so odd input still gets a rank. Nothing is kept between calls and no locale is
 * consulted. The date reader passes one position from field to field and turns the fields into a
 * single number.
 */
#include "inventory/ListSortCompare.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace orvex {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Folds to lower case: 'B' (66) becomes 98, so '_' (95) sorts before the letters. The unsigned
// result puts bytes from 128 up after ASCII.
unsigned char FoldAsciiUpper(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// Needs only <, so it also serves bool and double. A NaN would rank equal to everything, hence
// LeadingDecimal returns none.
template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Reads an unsigned decimal at `pos`; at most `maxDigits` digits. None when
// no digit stands there.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits)
{
    const std::size_t start = pos;
    int value = 0;
    // The callers allow four digits at most, which keeps value far from overflow; pos ends on the
    // first character not taken.
    while (pos < text.size() && IsDigit(text[pos]) && pos - start < maxDigits)
        value = value * 10 + (text[pos++] - '0');
    if (pos == start)
        return std::nullopt;
    return value;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1.1.0001 in the proleptic Gregorian calendar.
long long DayNumber(int year, int month, int day)
{
    const long long y = year - 1;
    // Full years before this one plus their leap days. For 1.3.2024: 738395 + 505 - 20 + 5 =
    // 738885, then 31 + 29 for the months, giving 738945.
    long long days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

} // namespace

int ListSortCompare::Compare(ListSortType type, std::string_view a, std::string_view b)
{
    switch (type) {
    case ListSortType::Integer:
        return Order(LeadingInteger(a), LeadingInteger(b));
    case ListSortType::Decimal:
        return Order(LeadingDecimal(a), LeadingDecimal(b));
    case ListSortType::Date: {
        const std::optional<double> first = ParseGermanDate(a);
        const std::optional<double> second = ParseGermanDate(b);
        // Two texts that are no dates compare as false with false and give 0, so the order stays
        // consistent for a sort.
        if (!first || !second)
            // A text that is no date comes before every date.
            return Order(first.has_value(), second.has_value());
        return Order(*first, *second);
    }
    case ListSortType::Text:
        break;
    }
    return CompareText(a, b);
}

int ListSortCompare::CompareText(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldAsciiUpper(a[i]);
        const unsigned char y = FoldAsciiUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One text is the start of the other; the shorter comes first, "ab" before "ABC".
    return Order(a.size(), b.size());
}

long long ListSortCompare::LeadingInteger(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    constexpr long long limit = std::numeric_limits<long long>::max();
    long long value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        const int digit = text[pos] - '0';
        // Tested before multiplying, since signed overflow is undefined: after 922337203685477580
        // a 7 still fits and gives exactly the limit, an 8 does not.
        if (value > (limit - digit) / 10) {
            // atoi's overflow is undefined; a number this long simply ranks
            // at the end of the range.
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    // The value never exceeds the positive limit, so negating it cannot overflow.
    return negative ? -value : value;
}

double ListSortCompare::LeadingDecimal(std::string_view text)
{
    // Points stay in the copy, so "1.234,5" becomes "1.234.5" and reads as 1.234.
    std::string number(text);
    for (char& c : number)
        if (c == ',')
            c = '.';
    std::size_t pos = 0;
    while (pos < number.size() && IsSpace(number[pos]))
        ++pos;
    // from_chars skips no white space and takes no plus sign, so both are passed over by hand.
    if (pos < number.size() && number[pos] == '+')
        ++pos;
    // Only plain numbers count: from_chars would also take "inf" and "nan",
    // and a NaN would break the ordering of the whole sort.
    const std::size_t first = pos < number.size() && number[pos] == '-' ? pos + 1 : pos;
    if (first >= number.size() || !(IsDigit(number[first]) || number[first] == '.'))
        return 0.0;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(number.data() + pos, number.data() + number.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return number[pos] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    if (error != std::errc() || std::isnan(value))
        return 0.0;
    return value;
}

std::optional<double> ListSortCompare::ParseGermanDate(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    const std::optional<int> day = ReadNumber(text, pos, 2);
    if (!day || pos >= text.size() || text[pos++] != '.')
        return std::nullopt;
    const std::optional<int> month = ReadNumber(text, pos, 2);
    if (!month || pos >= text.size() || text[pos++] != '.')
        return std::nullopt;
    const std::size_t yearStart = pos;
    std::optional<int> year = ReadNumber(text, pos, 4);
    // The digits are counted, not the value judged: "05" becomes 2005, while "0005" stays 5 and is
    // refused below.
    if (!year || (pos - yearStart != 2 && pos - yearStart != 4))
        return std::nullopt;
    if (pos - yearStart == 2)
        *year += *year < 30 ? 2000 : 1900;
    // The month range must be tested before DaysInMonth, which would otherwise read outside its
    // table.
    if (*year < 100 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;

    double fraction = 0.0;
    std::size_t timeStart = pos;
    while (timeStart < text.size() && IsSpace(text[timeStart]))
        ++timeStart;
    // A time needs white space before it; white space with nothing after it is no time and is
    // skipped further down.
    if (timeStart < text.size() && timeStart > pos) {
        pos = timeStart;
        const std::optional<int> hour = ReadNumber(text, pos, 2);
        if (!hour || pos >= text.size() || text[pos++] != ':')
            return std::nullopt;
        const std::optional<int> minute = ReadNumber(text, pos, 2);
        if (!minute)
            return std::nullopt;
        std::optional<int> second = 0;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            second = ReadNumber(text, pos, 2);
            if (!second)
                return std::nullopt;
        }
        if (*hour > 23 || *minute > 59 || *second > 59)
            return std::nullopt;
        // 12:00 gives 43200 / 86400 = 0.5. The fraction stays below 1, so a time never reaches the
        // next day.
        fraction = (*hour * 3600 + *minute * 60 + *second) / 86400.0;
    }
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    // Leftover characters refuse the whole text, such as the last 5 in "1.2.20245".
    if (pos != text.size())
        return std::nullopt;
    return static_cast<double>(DayNumber(*year, *month, *day)) + fraction;
}

} // namespace orvex

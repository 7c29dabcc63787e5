#include "list/elements/DateFormat.h"

#include "platform/TextEncoding.h"

#include <array>
#include <cctype>

namespace orvex {

namespace {

constexpr std::array<std::string_view, 7> kDayNames = {
    "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

// July is "Juli" in German; older layouts printed "July" here.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "Januar", "Februar", "März", "April", "Mai", "Juni",
    "Juli", "August", "September", "Oktober", "November", "Dezember"};

// A precision beyond this is taken as this: nobody pads a date to more
// digits, and a layout file must not be able to make one drawing allocate
// gigabytes.
constexpr int kMaxPrecision = 64;

// Replaces every occurrence of `code`, scanning left to right; replaced text
// is not scanned again.
void ReplaceAll(std::string& text, std::string_view code, std::string_view by)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, from)) {
        out.append(text, from, at - from);
        out.append(by);
        from = at + code.size();
    }
    if (from == 0)
        return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

std::string Padded(int value, int digits)
{
    std::string number = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(number.size()) < digits)
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    return value < 0 ? "-" + number : number;
}

// Cut by characters, not bytes: "März" cut to 3 is "Mär".
std::string CutTo(std::string_view name, int characters)
{
    std::u32string points = DecodeUtf8(name);
    if (static_cast<int>(points.size()) > characters)
        points.resize(static_cast<std::size_t>(characters));
    return EncodeUtf8(points);
}

bool IsPrecisionCode(char c)
{
    return c == 'D' || c == 'Y' || c == 'H' || c == 'd' || c == 'm' || c == 'M';
}

} // namespace

std::string_view GermanDayName(int weekday)
{
    return weekday >= 0 && weekday < 7 ? kDayNames[static_cast<std::size_t>(weekday)] : std::string_view{};
}

std::string_view GermanMonthName(int month)
{
    return month >= 0 && month < 12 ? kMonthNames[static_cast<std::size_t>(month)] : std::string_view{};
}

std::string ExpandDateFormat(std::string_view format, const std::tm& t)
{
    std::string text(format);
    const int year = t.tm_year + 1900;

    ReplaceAll(text, "%D", std::to_string(t.tm_mday));
    ReplaceAll(text, "%Y", std::to_string(year));
    ReplaceAll(text, "%H", std::to_string(t.tm_hour));
    ReplaceAll(text, "%MI", std::to_string(t.tm_min));
    ReplaceAll(text, "%d", GermanDayName(t.tm_wday));
    ReplaceAll(text, "%m", GermanMonthName(t.tm_mon));
    ReplaceAll(text, "%M", std::to_string(t.tm_mon + 1));
    ReplaceAll(text, "%W", "0");

    for (std::size_t at = text.find("%."); at != std::string::npos; at = text.find("%.")) {
        std::size_t end = at + 2;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // No digits, or a letter that no replacement below would consume:
        // stop here, otherwise the same occurrence would be found forever.
        if (end == at + 2 || end == text.size() || !IsPrecisionCode(text[end]))
            break;

        const std::string digits = text.substr(at + 2, end - at - 2);
        int n = 0;
        for (char c : digits) {
            n = n * 10 + (c - '0');
            if (n > kMaxPrecision) {
                n = kMaxPrecision;
                break;
            }
        }

        std::string yearText = Padded(year, n);
        if (n < 4) {
            const std::string four = Padded(year, 4);
            yearText = four.substr(four.size() - static_cast<std::size_t>(n));
        }
        const std::string prefix = "%." + digits;
        ReplaceAll(text, prefix + "D", Padded(t.tm_mday, n));
        ReplaceAll(text, prefix + "Y", yearText);
        ReplaceAll(text, prefix + "H", Padded(t.tm_hour, n));
        ReplaceAll(text, prefix + "MI", Padded(t.tm_min, n));
        ReplaceAll(text, prefix + "d", CutTo(GermanDayName(t.tm_wday), n));
        ReplaceAll(text, prefix + "m", CutTo(GermanMonthName(t.tm_mon), n));
        ReplaceAll(text, prefix + "M", Padded(t.tm_mon + 1, n));
    }
    return text;
}

std::string ExpandDateFormat(std::string_view format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ExpandDateFormat(format, local);
}

} // namespace orvex

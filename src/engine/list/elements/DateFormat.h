#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace orvex {

/// Expands the date and time codes of a date element's format text.
///
/// Simple codes, replaced case-sensitively in this order: "%D" day of the
/// month, "%Y" year, "%H" hour, "%MI" minute, "%d" German day name, "%m"
/// German month name, "%M" month number, "%W" always 0. Numbers carry no
/// leading zeros.
///
/// Precision codes "%." + digits + code (D, Y, H, MI, d, m, M) pad numbers to
/// at least that many digits, keep only the last digits of the year when
/// fewer than four are asked for, and cut the names to at most that many
/// characters. "%." without digits, or followed by digits and a letter that
/// is no code, ends the expansion: the rest of the text stays as written.
std::string ExpandDateFormat(std::string_view format, const std::tm& localTime);

/// The same with the current local time of the machine.
std::string ExpandDateFormat(std::string_view format);

/// German day name for tm_wday (Sunday = 0); empty outside 0..6.
std::string_view GermanDayName(int weekday);

/// German month name for tm_mon (January = 0); empty outside 0..11.
std::string_view GermanMonthName(int month);

} // namespace orvex

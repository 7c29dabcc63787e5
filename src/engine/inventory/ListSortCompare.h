#pragma once

#include <optional>
#include <string_view>

namespace orvex {

/// How a column of the classification dialog's file list sorts its texts.
enum class ListSortType {
    Text = 0,    ///< case-insensitive for A to Z, other characters by code
    Integer = 1, ///< the integer at the start of the text, as atoi reads it
    Decimal = 2, ///< a decimal number, "," read as "."
    Date = 3,    ///< a German date, day.month.year
};

/// The comparison rules of the sortable file list, without the list.
///
/// Compare gives the order of two texts in ascending order: negative when
/// `a` comes first, positive when `b` does, 0 when they rank alike.
/// Descending order is the same comparison with the texts swapped, which
/// also puts texts that are no date after every date.
class ListSortCompare {
public:
    static int Compare(ListSortType type, std::string_view a, std::string_view b);

    /// Case-insensitive text order: only the letters A to Z fold to lower
    /// case; every other byte (UTF-8 keeps code point order) by its value.
    static int CompareText(std::string_view a, std::string_view b);
    /// The integer at the start of `text`: leading white space, an optional
    /// sign and the digits that follow; 0 when there are none. Values beyond
    /// the range of a 64-bit integer stop at its limits. The unit after the
    /// number does not count, so "2.50 KB" and "2.00 MB" both read as 2.
    static long long LeadingInteger(std::string_view text);
    /// The decimal number at the start of `text` after every "," became
    /// "."; 0 when there is none.
    static double LeadingDecimal(std::string_view text);
    /// A date in German notation, "D.M.YYYY" (two-digit years: 00-29 are
    /// 2000-2029, 30-99 are 1930-1999), optionally followed by a time
    /// "H:MM" or "H:MM:SS". The result orders dates: days since 1.1.0001
    /// plus the fraction of the day. None when the text is no valid date.
    static std::optional<double> ParseGermanDate(std::string_view text);
};

/// The sort state of a list whose column headers sort it when clicked.
struct ListSortState {
    int column = -1;       ///< the sorted column; -1 before the first sort
    bool ascending = true; ///< direction of the last sort

    /// A click on the header of `clicked`: the sorted column turns round,
    /// any other column sorts ascending.
    void Click(int clicked)
    {
        ascending = clicked == column ? !ascending : true;
        column = clicked;
    }
};

} // namespace orvex

/*
 * Decides whether a file name fits a mask by turning both into upper-case code points and running
 * an iterative glob over them. Working on code points lets '?' consume a whole character, not one
 * byte of it. A second glob with a shortened mask covers names without a dot.
 */
#include "platform/Wildcard.h"

#include "platform/TextEncoding.h"

#include <string>

namespace orvex {

namespace {

// Classic glob matching with one backtracking point for the last '*': linear
// in practice and never exponential.
bool Glob(std::u32string_view name, std::u32string_view mask)
{
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::u32string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::u32string_view::npos) {
            // The last '*' takes one more character and the rest of the mask is tried again:
            // "*.TXT" on "A.B.TXT" fails at 'B', then goes on until the second dot fits.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*')
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesWildcard(std::string_view name, std::string_view mask)
{
    if (mask == "*" || mask == "*.*")
        return true;
    const std::u32string upperName = DecodeUtf8(ToUpperAnsi(ToUtf8(name)));
    const std::u32string upperMask = DecodeUtf8(ToUpperAnsi(ToUtf8(mask)));
    if (Glob(upperName, upperMask))
        return true;
    // "BERICHT.*" is retried as "BERICHT". The dot test keeps "A.B" from matching "*.B.*" this
    // way.
    if (upperMask.size() >= 2 && upperMask.ends_with(U".*") &&
        upperName.find(U'.') == std::u32string::npos)
        return Glob(upperName, std::u32string_view(upperMask).substr(0, upperMask.size() - 2));
    return false;
}

} // namespace orvex

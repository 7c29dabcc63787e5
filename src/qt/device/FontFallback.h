#pragma once

#include <string>

namespace orvex {

/// Which installed font draws a character that the font asked for lacks,
/// found through fontconfig: the fonts in the order fontconfig sorts them
/// for the family asked for (so a sans-serif face falls back to sans-serif
/// faces first), the first that has the character. The answers are kept
/// for the life of the process and may be asked for from any thread.
class FontFallback {
public:
    /// The family of the first font in the fallback order of `family` that
    /// has `cp`; empty when no installed font has it.
    static std::string FamilyFor(const std::string& family, char32_t cp);

    /// True when some installed font has `cp`. The first time a character
    /// is found in none, standard error says so once, with the label it is
    /// shown by (MissingLabel).
    static bool Covered(char32_t cp);

    /// How a character that no installed font has is shown: "⟨U+E000⟩", as
    /// invisible format characters are.
    static std::u32string MissingLabel(char32_t cp);
};

} // namespace orvex

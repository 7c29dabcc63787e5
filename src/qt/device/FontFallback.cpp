#include "qt/device/FontFallback.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvex {

namespace {

/// One font of a fallback order: its family and the characters it has.
struct Candidate {
    std::string family;
    FcCharSet* chars = nullptr; // owned by the sorted set of the order
};

/// The fallback order of one family, sorted once.
struct Order {
    FcFontSet* fonts = nullptr;
    std::vector<Candidate> candidates;
    std::unordered_map<char32_t, std::string> answers;
};

std::mutex& Lock()
{
    static std::mutex mutex;
    return mutex;
}

Order& OrderFor(const std::string& family)
{
    // Never freed: the orders serve until the process ends.
    static auto* orders = new std::map<std::string, Order>;
    auto [it, added] = orders->try_emplace(family);
    if (!added) {
        return it->second;
    }
    Order& order = it->second;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) {
        return order;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    order.fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!order.fonts) {
        return order;
    }
    for (int i = 0; i < order.fonts->nfont; ++i) {
        FcPattern* font = order.fonts->fonts[i];
        FcChar8* name = nullptr;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch &&
            FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch) {
            order.candidates.push_back({reinterpret_cast<const char*>(name), chars});
        }
    }
    return order;
}

std::string Find(const std::string& family, char32_t cp)
{
    Order& order = OrderFor(family);
    auto [it, added] = order.answers.try_emplace(cp);
    if (added) {
        for (const Candidate& candidate : order.candidates) {
            if (FcCharSetHasChar(candidate.chars, static_cast<FcChar32>(cp))) {
                it->second = candidate.family;
                break;
            }
        }
    }
    return it->second;
}

} // namespace

std::string FontFallback::FamilyFor(const std::string& family, char32_t cp)
{
    // Each thread keeps its answers too: threads drawing pages side by
    // side would queue for the lock on every character of every run.
    thread_local std::map<std::pair<std::string, char32_t>, std::string> known;
    auto [it, added] = known.try_emplace({family, cp});
    if (added) {
        const std::lock_guard lock(Lock());
        it->second = Find(family, cp);
    }
    return it->second;
}

bool FontFallback::Covered(char32_t cp)
{
    // The checks of a thread are kept by the thread as well: the text calls
    // ask for every character they draw that their own face lacks.
    thread_local std::unordered_map<char32_t, bool> known;
    if (const auto it = known.find(cp); it != known.end()) {
        return it->second;
    }
    bool covered = false;
    {
        const std::lock_guard lock(Lock());
        // Any family's order holds every installed font.
        covered = !Find("sans-serif", cp).empty();
        static std::unordered_set<char32_t> told;
        if (!covered && told.insert(cp).second) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            std::fprintf(stderr, "Keine installierte Schrift enthält das Zeichen %s; es wird als „⟨%s⟩“ gezeigt.\n",
                         code, code);
        }
    }
    known.emplace(cp, covered);
    return covered;
}

std::u32string FontFallback::MissingLabel(char32_t cp)
{
    static const char digits[] = "0123456789ABCDEF";
    std::u32string label = U"\u27E8U+";
    char hex[8];
    int n = 0;
    for (char32_t v = cp; v != 0 || n < 4; v >>= 4) {
        hex[n++] = digits[v & 0xF];
    }
    while (n > 0) {
        label += static_cast<char32_t>(hex[--n]);
    }
    label += U'\u27E9';
    return label;
}

} // namespace orvex

/*
 * Checks file names against masks with '*' and '?', ignoring case and counting characters instead
 * of bytes.
 */
#include "platform/Wildcard.h"

#include <gtest/gtest.h>

using orvex::MatchesWildcard;

TEST(Wildcard, MatchesLikeAFolderListing)
{
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // Case is folded one character to one, so ß never equals SS. A final ".*" also accepts a name
    // without an extension: "bericht.*" takes "bericht", but not "berichte".
    const Case cases[] = {
        {"LIESMICH", "*.*", true},   // also names without a dot
        {".profile", "*", true},
        {"bericht.DOC", "*.doc", true},
        {"Größe.txt", "GRÖSSE.txt", false},
        {"größe.txt", "GRÖßE.TXT", true},
        {"bericht.docx", "*.doc", false},
        {"a1.txt", "a?.txt", true},
        {"aä.txt", "a?.txt", true},  // '?' is one character, not one byte
        {"a.txt", "a?.txt", false},
        {"bericht", "bericht.*", true},
        {"bericht.doc", "bericht.*", true},
        {"berichte", "bericht.*", false},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        {"alt\xE4.txt", "ALT\xC4.*", true}, // code-page names compare as text
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

/*
 * Tests the word list used for hyphenation and the settings that say where it lies. A list is read
 * from a file into pairs of a hyphenated form and a plain key, and FindPattern looks up by that
 * key. Which file is read depends on ConfigPaths, built from the three environment values, and on
 * SettingsReader, which searches the machine-wide directories and the user's one in a chosen
 * order. The tests pass temporary folders as those values, so the environment of the process is
 * not changed.
 */
#include "list/settings/HyphenationWords.h"
#include "list/settings/SettingsReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>


namespace orvex {
namespace {

using test::TempDir;

// Of the seven lines, "---" and the blank one leave no plain word and are dropped, which gives
// five entries. The second entry for ABCDEF is kept and counted, so it still takes index 3 and
// "last-line" gets index 4.
TEST(HyphenationWordsTest, LinesAreTrimmedUpperCasedAndEmptyPlainFormsSkipped)
{
    TempDir dir;
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows:
    // the "e" would otherwise become part of the escape.
    const std::string path = dir.Write("words.txt",
                                       "  ab-cd-ef  \r\n"
                                       "---\n"
                                       "\n"
                                       "\tstra-\xc3\x9f" "e\n" // straße: ß has no upper case
                                       "h\xc3\xa4u-ser\n"      // häuser
                                       "AB-CDEF\n"             // second entry of ABCDEF
                                       "last-line");           // no line end
    const HyphenationWords words = HyphenationWords::FromFile(path);

    ASSERT_TRUE(words.Available());
    ASSERT_EQ(words.Count(), 5);
    EXPECT_EQ(words.HyphenatedWord(0), "AB-CD-EF");
    EXPECT_EQ(words.PlainWord(0), "ABCDEF");
    EXPECT_EQ(words.HyphenatedWord(1), "STRA-\xc3\x9f" "E");
    EXPECT_EQ(words.HyphenatedWord(2), "H\xc3\x84U-SER");
    EXPECT_EQ(words.PlainWord(4), "LASTLINE");

    ASSERT_NE(words.FindPattern("ABCDEF"), nullptr);
    EXPECT_EQ(*words.FindPattern("ABCDEF"), "AB-CD-EF") << "the first entry counts";
    EXPECT_EQ(words.FindPattern("abcdef"), nullptr) << "callers look up upper case";
    EXPECT_EQ(words.FindPattern("AB-CD-EF"), nullptr) << "looked up by the plain word";
}

// The byte 0xFC cannot occur in valid UTF-8, so the file has to be read as Windows-1252. The
// expected text is UTF-8 again, with the umlaut in upper case.
TEST(HyphenationWordsTest, Windows1252FileIsDecoded)
{
    TempDir dir;
    const HyphenationWords words =
        HyphenationWords::FromFile(dir.Write("words.txt", "T\xfcr-schild\r\n"));
    ASSERT_EQ(words.Count(), 1);
    EXPECT_EQ(words.HyphenatedWord(0), "T\xc3\x9cR-SCHILD");
}

// A file that exists but yields no entry counts the same as a missing one.
TEST(HyphenationWordsTest, MissingOrEmptyFileGivesNoHyphenation)
{
    TempDir dir;
    EXPECT_FALSE(HyphenationWords::FromFile(dir.File("absent.txt")).Available());
    EXPECT_FALSE(HyphenationWords::FromFile(dir.Write("blank.txt", "  \n---\n")).Available());
}

TEST(HyphenationWordsTest, ShippedWordListHyphenatesTheLevelsAndItsOwnName)
{
    const HyphenationWords words =
        HyphenationWords::FromFile(std::string(ORVEX_SOURCE_DIR) + "/data/Silbentrennung.txt");
    ASSERT_TRUE(words.Available());
    ASSERT_NE(words.FindPattern("SILBENTRENNUNG"), nullptr);
    EXPECT_EQ(*words.FindPattern("SILBENTRENNUNG"), "SIL-BEN-TREN-NUNG");
    EXPECT_NE(words.FindPattern("GEHEIMHALTUNGSGRAD"), nullptr);
    // Goes through the whole shipped list, so an entry with a space that is added to the data file
    // later fails here.
    for (int i = 0; i < words.Count(); ++i) {
        EXPECT_EQ(words.PlainWord(i).find(' '), std::string::npos)
            << words.HyphenatedWord(i) << ": a key is one word";
    }
}

/// Configuration paths made of temporary folders: two machine-wide ones and
/// the user's, as XDG_CONFIG_DIRS, XDG_CONFIG_HOME and HOME would name them.
class SettingsEnvironment : public ::testing::Test {
protected:
    // Built anew on every call from the same folders. The order in the joined text is the search
    // order: machineA_ comes before machineB_. The joined string is a temporary that lives until
    // FromXdg has returned.
    ConfigPaths Paths() const
    {
        return ConfigPaths::FromXdg(user_.Path().c_str(), (machineA_.Path() + ":" + machineB_.Path()).c_str(),
                                    home_.Path().c_str());
    }
    // The same key stands in another section first, with a wrong value, so a reader that ignores
    // sections is caught. The blanks around the second equals sign must not end up in the value.
    static std::string Conf(const std::string& key, const std::string& value)
    {
        return "[Other]\n" + key + "=wrong\n[Script]\n" + key + " = " + value + "\n";
    }

    // The framework creates a new fixture for each test, so no test sees files written by another.
    // The word lists go to files_, apart from the folders that are searched for settings.
    TempDir machineA_, machineB_, user_, home_, files_;
};

// The steps build on each other: the configuration files of earlier steps stay in place until they
// are overwritten, so their order cannot be changed freely. Every check asks for the path again
// and must see the files as they are at that moment.
TEST_F(SettingsEnvironment, WordListIsFoundMachineWideFirstThenPerUser)
{
    const std::string machineList = files_.Write("machine.txt", "ma-schi-ne\n");
    const std::string userList = files_.Write("user.txt", "be-nut-zer\n");
    // Relative to each configuration folder, and the same for the machine and the user. It has to
    // be the path that ConfiguredPath looks up.
    const std::string conf = "Velmark/Shared.conf";

    // Nothing configured: the list shipped in data/ ("Ge-heim-hal-tungs-grad").
    EXPECT_EQ(HyphenationWords::ConfiguredPath(Paths()), "");
    EXPECT_NE(HyphenationWords::FromSettings(Paths()).FindPattern("GEHEIMHALTUNGSGRAD"), nullptr);

    // Only the user names a list: the fallback finds it, and it replaces the
    // shipped one.
    user_.Write(conf, Conf("Silbentrennung", userList));
    EXPECT_EQ(HyphenationWords::ConfiguredPath(Paths()), userList);
    EXPECT_NE(HyphenationWords::FromSettings(Paths()).FindPattern("BENUTZER"), nullptr);
    // A configured list replaces the shipped one completely; the two are not merged.
    EXPECT_EQ(HyphenationWords::FromSettings(Paths()).FindPattern("GEHEIMHALTUNGSGRAD"), nullptr);

    // The second machine directory names one: it wins over the user's. The
    // first directory has the file but not the key.
    machineA_.Write(conf, "[Script]\nAnderes=1\n");
    // The key is written in lower case here to show that its case does not matter.
    machineB_.Write(conf, Conf("silbentrennung", machineList));
    EXPECT_EQ(HyphenationWords::ConfiguredPath(Paths()), machineList);
    EXPECT_NE(HyphenationWords::FromSettings(Paths()).FindPattern("MASCHINE"), nullptr);

    // A machine setting that names no existing file falls back to the user's.
    machineB_.Write(conf, Conf("Silbentrennung", files_.File("gone.txt")));
    EXPECT_EQ(HyphenationWords::ConfiguredPath(Paths()), userList);

    // A folder is no word list; with neither naming a file the shipped list
    // applies again.
    user_.Write(conf, Conf("Silbentrennung", files_.Path()));
    EXPECT_EQ(HyphenationWords::ConfiguredPath(Paths()), "");
    EXPECT_EQ(HyphenationWords::FromSettings(Paths()).FindPattern("MASCHINE"), nullptr);
    EXPECT_NE(HyphenationWords::FromSettings(Paths()).FindPattern("GEHEIMHALTUNGSGRAD"), nullptr);
}

TEST_F(SettingsEnvironment, DefaultsApplyWhenTheVariablesAreUnsetOrRelative)
{
    struct Case {
        const char* name;
        const char* configHome;
        const char* configDirs;
    } cases[] = {
        {"unset", nullptr, nullptr},
        {"empty", "", ""},
        {"relative", "relative/home", "relative/dir:also/relative"},
    };
    for (const Case& c : cases) {
        const ConfigPaths paths = ConfigPaths::FromXdg(c.configHome, c.configDirs, home_.Path().c_str());
        EXPECT_EQ(paths.machineDirectories, std::vector<std::string>{"/etc/xdg"}) << c.name;
        EXPECT_EQ(paths.userDirectory, home_.Path() + "/.config") << c.name;
    }
    // Relative entries between absolute ones are dropped, the others kept
    // in their order.
    EXPECT_EQ(ConfigPaths::FromXdg("/u", "/a:rel::/b", nullptr).machineDirectories,
              (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(ConfigPaths::FromXdg("/u", nullptr, nullptr).userDirectory, "/u");
    // Without HOME the user database names the home folder.
    const std::string fromDatabase = ConfigPaths::FromXdg(nullptr, nullptr, nullptr).userDirectory;
    // The home folder depends on the account that runs the test, so only the shape of the path is
    // checked.
    EXPECT_TRUE(fromDatabase.starts_with("/") && fromDatabase.ends_with("/.config")) << fromDatabase;

    SettingsReader reader(ConfigPaths::FromXdg(nullptr, "relative/dir", home_.Path().c_str()));
    // Blanks and slashes at both ends are removed and ".conf" is added, so "  /Velmark/Shared/ "
    // leads to Velmark/Shared.conf below each directory.
    reader.SetBasePath("  /Velmark/Shared/ ");
    EXPECT_EQ(reader.Files(SettingsReader::Scope::Machine),
              std::vector<std::string>{"/etc/xdg/Velmark/Shared.conf"});
    EXPECT_EQ(reader.Files(SettingsReader::Scope::User),
              std::vector<std::string>{home_.Path() + "/.config/Velmark/Shared.conf"});

    home_.Write(".config/Velmark/Shared.conf", "[Script]\nSilbentrennung=/x\n");
    // The section name is cleaned up too: the leading backslash and the trailing blank are
    // dropped, so this finds [Script].
    EXPECT_EQ(reader.ReadString("\\Script ", "Silbentrennung", "none"), "/x");
}

// The root says which scope is read first, and the fallback says whether the other one is read at
// all. An empty value is treated like a missing key, so it leads to the default.
TEST_F(SettingsEnvironment, ReaderRootFallbackAndNumbers)
{
    machineA_.Write("App/Base.conf", "[Sec]\nBoth=machine\nOnlyMachine=m\nNum=0x10\nBad=12abc\n");
    user_.Write("App/Base.conf", "[Sec]\nBoth=user\nOnlyUser=u\nEmpty=\nBad=7\n");
    SettingsReader reader(Paths());
    reader.SetBasePath("App/Base");

    struct Case {
        const char* name;
        SettingsReader::Scope root;
        bool fallback;
        const char* key;
        std::string expected;
    } cases[] = {
        {"machine first", SettingsReader::Scope::Machine, true, "Both", "machine"},
        {"user root reads the user first", SettingsReader::Scope::User, true, "Both", "user"},
        {"fallback to the user", SettingsReader::Scope::Machine, true, "OnlyUser", "u"},
        {"fallback to the machine", SettingsReader::Scope::User, true, "OnlyMachine", "m"},
        {"no fallback", SettingsReader::Scope::Machine, false, "OnlyUser", "default"},
        {"empty counts as missing", SettingsReader::Scope::User, false, "Empty", "default"},
    };
    for (const Case& c : cases) {
        // One reader serves all cases, so both settings are made afresh for each and nothing
        // carries over from the case before.
        reader.SetRoot(c.root);
        reader.SetFallback(c.fallback);
        EXPECT_EQ(reader.ReadString("Sec", c.key, "default"), c.expected) << c.name;
    }

    reader.SetRoot(SettingsReader::Scope::Machine);
    reader.SetFallback(true);
    // Numbers come back as decimal text, so 0x10 gives "16", and the default -1 is returned as
    // "-1". "12abc" is not accepted as 12: the whole value must be a number, or the search goes on
    // in the other scope.
    EXPECT_EQ(reader.ReadNumber("Sec", "Num", -1), "16");
    EXPECT_EQ(reader.ReadNumber("Sec", "Bad", -1), "7") << "no number on the machine: the user's counts";
    EXPECT_EQ(reader.ReadNumber("Sec", "Missing", -1), "-1");
}

} // namespace
} // namespace orvex

/*
 * Tests when the user is asked before going on with a folder, and in which words. DriveQuestionFor
 * gets the volume from a query object that answers with a fixed VolumeInfo and records the paths
 * it was asked for; an empty question lets the folder pass.
 */
#include "inventory/DriveQuestion.h"

#include "support/FixtureTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvex {
namespace {

TEST(DriveQuestion, OnlyRemovableAndOpticalMediaPassWithoutAsking)
{
    const std::string asked =
        "Der ausgewählte Ordner '/media/stick/Daten' liegt auf keinem Wechseldatenträger und keinem "
        "CD/DVD-Laufwerk (Laufwerk '/media/stick'). Trotzdem weiter?";
    const struct {
        const char* what;
        DriveKind kind;
        bool found;
        std::string question;
    } cases[] = {
        {"USB stick", DriveKind::Removable, true, ""},
        {"DVD", DriveKind::Optical, true, ""},
        {"fixed disk", DriveKind::Other, true, asked},
        // No mount holds it (a vanished mount): asked, as for a fixed disk.
        {"no mount", DriveKind::Removable, false,
         "Der ausgewählte Ordner '/media/stick/Daten' liegt auf keinem Wechseldatenträger und keinem "
         "CD/DVD-Laufwerk. Trotzdem weiter?"},
    };
    for (const auto& c : cases) {
        VolumeInfo info;
        info.mountPoint = "/media/stick";
        info.kind = c.kind;
        // `found` outweighs the kind: the last case is removable but has no volume, so it is
        // asked, and the text names no drive.
        test::FixedVolumeQuery volumes(info, c.found);
        EXPECT_EQ(DriveQuestionFor("/media/stick/Daten", volumes), c.question) << c.what;
    }
}

TEST(DriveQuestion, TheVolumeIsAskedForTheFolderWithoutLinks)
{
    test::TempDir dir;
    test::FixtureTree tree(dir.Path());
    tree.Folder("echt/Daten");
    tree.Link("verweis", tree.Path("echt"));
    VolumeInfo info;
    info.kind = DriveKind::Removable;
    test::FixedVolumeQuery volumes(info);
    DriveQuestionFor(tree.Path("verweis/Daten"), volumes);
    ASSERT_EQ(volumes.asked.size(), 1u);
    // canonical also resolves links in the path of the temporary folder itself, so the comparison
    // holds wherever that folder lies.
    EXPECT_EQ(volumes.asked[0], std::filesystem::canonical(tree.Path("echt/Daten")).string());
}

} // namespace
} // namespace orvex

#include "platform/ShippedData.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// A test program is not installed, so it finds the copies in the sources'
// data/ folder, and only regular files.
TEST(ShippedData, BuildTreeProgramFindsTheSourcesDataFiles)
{
    EXPECT_EQ(ShippedDataFile("Silbentrennung.txt"), std::string(ORVEX_SOURCE_DIR) + "/data/Silbentrennung.txt");
    EXPECT_EQ(ShippedDataFile("MAT_DVInhalt.scl"), std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl");
    EXPECT_EQ(ShippedDataFile("fehlt.txt"), "");
    EXPECT_EQ(ShippedDataFile(""), "") << "the folder itself is no data file";
}

} // namespace
} // namespace orvex

/*
 * Loads the skull and shield pictures from the generated assets, then skulls from a temporary
 * directory with a broken file, to pin which slots are filled and that a failed load leaves a
 * slot's earlier picture in place.
 */
#include <gtest/gtest.h>

#include "client/chrome/icon_sets.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::chrome {
namespace {

namespace fs = std::filesystem;

// The generated assets directory beside this test in the build tree.
fs::path generated_assets() {
    // Three levels up from the running binary: /build/a/b/test gives /build/assets.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "assets";
}

TEST(IconSets, FillTheNamedSlotsAndShareThePicturesOfTheNotSharedShields) {
    if (!fs::exists(generated_assets() / "skulls")) GTEST_SKIP() << "no generated assets";
    SkullIcons skulls;
    load_skull_icons(skulls, generated_assets());
    EXPECT_FALSE(skulls[0]);
    for (std::size_t i = 1; i < skulls.size(); ++i) {
        ASSERT_TRUE(skulls[i]) << i;
        EXPECT_EQ(skulls[i]->size(), 32u * 32u * 4u);
    }
    ShieldIcons shields;
    load_shield_icons(shields, generated_assets());
    EXPECT_FALSE(shields[0]);
    for (std::size_t i = 1; i < shields.size(); ++i) EXPECT_TRUE(shields[i]) << i;
    EXPECT_EQ(shields[9], shields[7]);
    EXPECT_EQ(shields[10], shields[8]);
    // Without this check the two above would also pass if all four slots held one picture.
    EXPECT_NE(shields[7], shields[8]);
}

class IconSetsFiles : public vandel::testing::TempConfigHome {};

TEST_F(IconSetsFiles, AMissingOrBrokenFileLeavesItsSlotAsItWas) {
    vandel::testing::write_file(root / "skulls" / "skull_red.png", "not a png");
    SkullIcons skulls;
    // The size of a real picture, 32 x 32 x 4 = 4096 bytes, so only the content shows whether it
    // was replaced.
    skulls[4] = std::vector<std::uint8_t>(4096, 1);  // from an earlier resume
    load_skull_icons(skulls, root);
    EXPECT_EQ(skulls[4], std::vector<std::uint8_t>(4096, 1));
    EXPECT_FALSE(skulls[1]);
}

}  // namespace
}  // namespace vandel::chrome

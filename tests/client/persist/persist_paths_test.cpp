/*
 * Checks how the client's configuration and assets directories are located, how names become file
 * paths, and how directories and migrated files are created. The location tests set environment
 * variables and compare the returned paths, while the file tests create real entries under the
 * fixture's temporary root and inspect contents and mode bits. Environment and umask belong to the
 * whole process, so a test that depends on a variable sets or clears it before calling a locator,
 * and the tests that clear the umask set it to 022 when they finish.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "client/persist/file_io.hpp"
#include "base/assets_location.hpp"
#include "client/persist/paths.hpp"
#include "client/support/persist_env.hpp"
#include "base/assets_dir.hpp"

namespace vandel::persist {
namespace {

using testing::read_file;
using testing::write_file;

class ConfigDir : public testing::TempConfigHome {};

// An empty optional removes the variable, while an empty string leaves it set to nothing; the
// table below needs both cases. The final 1 lets setenv replace the value of the previous row.
void set_or_unset(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

// Precedence runs LOCALAPPDATA, XDG_CONFIG_HOME, HOME, and only HOME gets `.config` inserted. With
// the first unset, the second empty and HOME=/h, both are passed over and the result is
// /h/.config/Vandel.
TEST_F(ConfigDir, FollowsTheFirstUsableVariable) {
    struct Case {
        std::optional<std::string> local, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/l", "/x", "/h", "/l/Vandel"},
        {"", "/x", "/h", "/x/Vandel"},           // set but empty does not count
        {std::nullopt, "/x", "/h", "/x/Vandel"},
        {std::nullopt, std::nullopt, "/h", "/h/.config/Vandel"},
        {std::nullopt, "", "/h", "/h/.config/Vandel"},
        {"\xFF", "\xFE/x", "/h", "/h/.config/Vandel"},  // not valid Unicode: treated as unset
    };
    for (const auto& c : cases) {
        set_or_unset("LOCALAPPDATA", c.local);
        set_or_unset("XDG_CONFIG_HOME", c.xdg);
        set_or_unset("HOME", c.home);
        const ConfigLocation where = locate_config_dir();
        EXPECT_EQ(where.dir, c.expected);
        EXPECT_FALSE(where.in_assets);
    }
}

// KEMU_ASSETS_DIR is set on purpose: a fallback to the assets would then give a path under /a and
// set in_assets, which the last two checks rule out.
TEST_F(ConfigDir, WithoutVariablesUsesTheAccountsHomeNotTheAssets) {
    for (const char* name : {"LOCALAPPDATA", "XDG_CONFIG_HOME", "HOME"}) ::unsetenv(name);
    ::setenv("KEMU_ASSETS_DIR", "/a", 1);
    // The account database supplies the home directory without HOME, which was just unset.
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    const ConfigLocation where = locate_config_dir();
    EXPECT_EQ(where.dir, fs::path(pw->pw_dir) / ".config" / "Vandel");
    EXPECT_FALSE(where.in_assets);
}

TEST_F(ConfigDir, AssetsDirectoryComesFromTheVariableElseTheBuildTreeAndSaysWhichRuleChoseIt) {
    using kemu::base::AssetsSource;
    ::setenv("KEMU_ASSETS_DIR", "/srv/game data", 1);
    EXPECT_EQ(kemu::base::assets_dir(), "/srv/game data");
    EXPECT_EQ(kemu::base::describe(kemu::base::locate_assets_dir()), "'/srv/game data' (from KEMU_ASSETS_DIR)");
    ::setenv("KEMU_ASSETS_DIR", "/srv/a\nb", 1);
    // The newline is printed as a backslash and an n, so a description stays on one line.
    EXPECT_EQ(kemu::base::describe(kemu::base::locate_assets_dir()), "'/srv/a\\nb' (from KEMU_ASSETS_DIR)");

    // The test executable has no `assets` beside it; it was built in a tree that generates them.
    ::setenv("KEMU_ASSETS_DIR", "", 1);
    // The first parent_path drops the executable's name and the other two climb two directories:
    // /b/x/y/test gives /b.
    const fs::path build_tree = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
    const auto where = kemu::base::locate_assets_dir();
    // Whether the assets have been generated depends on the build, so the test accepts either rule
    // but ties each to its own directory and source.
    if (fs::is_directory(build_tree / "assets")) {
        EXPECT_EQ(where.source, AssetsSource::BuildTree);
        EXPECT_EQ(where.dir, build_tree / "assets");
        EXPECT_EQ(kemu::base::describe(where), "'" + (build_tree / "assets").string() + "' (the build tree's generated assets)");
    } else {
        EXPECT_EQ(where.source, AssetsSource::WorkingDirectory);
        EXPECT_EQ(where.dir, "assets");
    }
    // Built by hand so that this wording is checked whichever branch ran above. The relative
    // directory is described as an absolute path, joined to the current directory.
    const kemu::base::AssetsLocation relative{"assets", AssetsSource::WorkingDirectory};
    EXPECT_EQ(kemu::base::describe(relative), "'" + (fs::current_path() / "assets").string() +
                                                  "' (in the working directory; KEMU_ASSETS_DIR is not set and there "
                                                  "is no assets directory beside the program)");
}

// Replacement goes by character, not by byte, and dots are replaced too, so a name can form
// neither `..` nor an extension. Only an empty name or one of plain spaces becomes `unknown`; a
// lone tab becomes `_`.
TEST(SanitizePathSegment, KeepsOnlySafeCharacters) {
    struct Case {
        std::string name;
        std::string segment;
    };
    const Case cases[] = {
        {"", "unknown"},
        {"   ", "unknown"},
        {" Bob ", " Bob "},
        {"Zo\xC3\xAB", "Zo_"},  // one '_' for the two-byte letter
        {"../x", "___x"},
        {"a.b", "a_b"},
        {"..", "__"},
        {"a/b\\c", "a_b_c"},
        {"Knight Ann-2", "Knight Ann-2"},
        {"\t", "_"},
        {"\xF0\x9F\x98\x80!", "__"},  // a four-byte character, then '!'
        {"\xFF\xFE", "__"},           // stray bytes count one each
    };
    for (const auto& c : cases) EXPECT_EQ(sanitize_path_segment(c.name), c.segment) << c.name;
}

TEST_F(ConfigDir, PerCharacterPathsUseSanitisedSegments) {
    EXPECT_EQ(hotkeys_path_for("", "Ann"), config / "hotkeys" / "unknown" / "Ann.txt");
    EXPECT_EQ(minimap_path_for("Velka", "Ann"), config / "minimap" / "Velka" / "Ann.bin");
    EXPECT_EQ(action_bar_path_for("W", "A"), config / "actionbar" / "W" / "A.txt");
    EXPECT_EQ(dock_path_for("W", "A"), config / "dock" / "W" / "A.txt");
    EXPECT_EQ(map_marks_path_for("W", "A"), config / "mapmarks" / "W" / "A.txt");
    // Both the character and the record name are sanitised: `../A` has three replaced characters
    // and gives `___A`.
    EXPECT_EQ(char_blob_path("W", "../A", "inter.face"), config / "blobs" / "char" / "W" / "___A" / "inter_face.txt");
    EXPECT_EQ(client_blob_path_in(config, "window"), config / "blobs" / "client" / "window.txt");
    EXPECT_EQ(credentials_path(), config / "credentials.cfg");

    // A name past what a file system takes is cut so that the file's name, extension included, still fits.
    const std::string long_name(300, 'a');
    // The directory segment may use all 255 characters; the file's stem gets 251, because `.txt`
    // takes the other four.
    EXPECT_EQ(map_marks_path_for(long_name, long_name), config / "mapmarks" / std::string(255, 'a') /
                                                            (std::string(251, 'a') + ".txt"));
    EXPECT_EQ(char_blob_path("W", "A", long_name).filename().string().size(), 255u);
}

TEST_F(ConfigDir, MigrationCopiesOnceAndNeverOverwrites) {
    const fs::path legacy = root / "assets" / "settings.cfg";
    write_file(legacy, "show_fps=0\n");
    ::chmod(legacy.c_str(), 0644);

    // The copy is owner-only like everything the client keeps, whatever the old file allowed.
    const fs::path target = config / "settings.cfg";
    migrate_from_assets(legacy, target);
    EXPECT_EQ(read_file(target), "show_fps=0\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    write_file(target, "");  // an existing, even empty, target stays
    migrate_from_assets(legacy, target);
    EXPECT_EQ(read_file(target), "");

    // A missing source must not produce an empty target, since an existing target blocks later
    // migrations.
    migrate_from_assets(root / "assets" / "missing.cfg", config / "missing.cfg");
    EXPECT_FALSE(fs::exists(config / "missing.cfg"));
}

TEST_F(ConfigDir, MigrationWritesThroughTheReplacementAndLeavesNoPartialCopy) {
    // The copy is made in the temporary sibling and renamed: when the sibling cannot be made, no file
    // appears that a later run would take for the real one.
    const fs::path legacy = root / "assets" / "hotkeys" / "W" / "A.txt";
    write_file(legacy, "F1|say|1|hi\n");
    const fs::path target = config / "hotkeys" / "W" / "A.txt";
    // Writing a file below the sibling's path turns the sibling into a non-empty directory, so the
    // temporary copy cannot be created there.
    write_file(tmp_sibling(target) / "blocker", "x");
    migrate_from_assets(legacy, target);
    EXPECT_FALSE(fs::exists(target));

    // With the blocker gone the same call succeeds, so the failed attempt left nothing that
    // prevents a retry.
    fs::remove_all(tmp_sibling(target));
    migrate_from_assets(legacy, target);
    EXPECT_EQ(read_file(target), "F1|say|1|hi\n");
    EXPECT_FALSE(fs::exists(tmp_sibling(target)));
}

TEST_F(ConfigDir, StartMakesTheDirectoryOwnerOnlyWhetherNewOrLeftOpen) {
    ::umask(0);
    // A true result means failure, so ASSERT_FALSE is the success check. With the umask cleared,
    // the 0700 below has to come from the call itself.
    ASSERT_FALSE(secure_config_dir());
    struct stat st {};
    ASSERT_EQ(::stat(config.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    ::chmod(config.c_str(), 0755);  // an older client's directory
    ASSERT_FALSE(secure_config_dir());
    ASSERT_EQ(::stat(config.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ::umask(022);

    // A link planted in its place is refused, not followed to whatever it names.
    fs::remove_all(config);
    fs::create_directories(root / "elsewhere");
    ::chmod((root / "elsewhere").c_str(), 0755);
    fs::create_directory_symlink(root / "elsewhere", config);
    EXPECT_TRUE(secure_config_dir());
    // stat reads the link's destination; its mode still being 0755 shows that the call did not
    // tighten the directory behind the link.
    ASSERT_EQ(::stat((root / "elsewhere").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

TEST_F(ConfigDir, CreatedDirectoriesAreOwnerOnly) {
    ::umask(0);  // even a permissive umask leaves the configuration directory private
    ASSERT_FALSE(create_parent_dirs(config / "blobs" / "client" / "window.txt"));
    // The list starts above `config`, because parents created on the way must be private as well.
    for (const fs::path& dir : {root / "xdg", config, config / "blobs", config / "blobs" / "client"}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
    ::umask(022);
}

}  // namespace
}  // namespace vandel::persist

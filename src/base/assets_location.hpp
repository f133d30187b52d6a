#pragma once
// Which assets directory was chosen and by which rule, for messages that must say where the game data was
// looked for when it is missing. assets_dir() gives the same directory.

#include <filesystem>
#include <string>

namespace kemu::base {

enum class AssetsSource {
    Variable,          // KEMU_ASSETS_DIR
    BesideProgram,     // `assets` beside the executable
    BuildTree,         // the generated assets of the build tree the program was built in
    WorkingDirectory,  // `assets` in the working directory
};

struct AssetsLocation {
    std::filesystem::path dir;
    AssetsSource source = AssetsSource::WorkingDirectory;
};

AssetsLocation locate_assets_dir();

// "'/abs/dir' (from KEMU_ASSETS_DIR)" and the like: the directory made absolute and the rule that chose it.
std::string describe(const AssetsLocation& where);

}  // namespace kemu::base

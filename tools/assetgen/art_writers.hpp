#pragma once
// The PNG art of the assets directory (login background, skull and shield icons, HUD pieces, ...).
// Each writer draws its files with code into an Image and saves them with write_png; to add art, write a
// function in its own source file here and add one line to the list in art_writers.cpp.

#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace kemu::assetgen {

struct ArtWriter {
    // What the writer produces, for messages ("login background", "skull icons").
    const char* name;
    // Writes the writer's files below the assets directory `root`; must give the same bytes every run.
    std::expected<void, std::string> (*write)(const std::filesystem::path& root);
};

std::span<const ArtWriter> art_writers();

}  // namespace kemu::assetgen

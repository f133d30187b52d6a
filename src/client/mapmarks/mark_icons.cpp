/*
 * Loads the window art from the assets directory, each picture on its own, so one bad file does
 * not stop the rest. Absence is carried in the result as an empty optional or a null pointer,
 * which users of the art must check.
 */
#include "client/mapmarks/mark_icons.hpp"

#include <fmt/format.h>

namespace vandel::mapmarks {
namespace {

std::shared_ptr<const chrome::PixelArt> shared_art(const std::filesystem::path& path) {
    auto art = chrome::load_pixel_art(path);
    return art ? std::make_shared<const chrome::PixelArt>(std::move(*art)) : nullptr;
}

}  // namespace

MarkIcons load_mark_icons(const std::filesystem::path& assets) {
    MarkIcons out;
    for (std::size_t i = 0; i < out.icons.size(); ++i)
        out.icons[i] = chrome::load_pixel_art(assets / "mapmarks" / fmt::format("flag{}.png", i));

    std::array<chrome::PixelArt, 3> faces;
    bool all_faces = true;
    for (std::uint32_t k = 0; k < faces.size() && all_faces; ++k) {
        // k selects the face by its vertical offset: k = 2 crops 22 x 23 pixels starting at y 46.
        auto face = chrome::load_pixel_art(assets / "ui" / "button.png", kemu::graphics::ImageCrop{0, 23 * k, 22, 23});
        if (face) faces[k] = std::move(*face);
        else all_faces = false;
    }
    // The faces are all or nothing: the loop stops at the first failure and the ones already
    // loaded are dropped, so a present button has all three.
    if (all_faces) out.button = std::move(faces);

    out.title_buttons = shared_art(assets / "ui" / "miniwindow_buttons.png");
    out.progressbar = shared_art(assets / "ui" / "progressbar.png");
    return out;
}

}  // namespace vandel::mapmarks

// "ui/progressbar.png": the nine-slice frame of the HUD's progress bars (border 2). The frame is opaque; the
// centre is a glass sheen with partial alpha over the bar's fill, transparent where the fill should show.

#include "assetgen/art_canvas.hpp"

namespace kemu::assetgen::art {

std::expected<void, std::string> write_progressbar(const std::filesystem::path& root) {
    constexpr int w = 24;
    constexpr int h = 12;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool outer = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool bevel = !outer && (x == 1 || y == 1 || x == w - 2 || y == h - 2);
            if (outer) {
                c.blend(x, y, rgb(16, 14, 12));
            } else if (bevel) {
                const bool lit = x == 1 || y == 1;
                c.blend(x, y, lit ? rgb(120, 112, 96) : rgb(48, 44, 38));
            } else if (y < h / 2) {
                // Upper half: a white sheen that fades towards the middle.
                const float t = static_cast<float>(y - 2) / static_cast<float>(h / 2 - 2);
                c.blend(x, y, Rgba{255, 255, 255, 0.35f * (1.0f - t)});
            } else if (y >= h - 4) {
                c.blend(x, y, Rgba{0, 0, 0, 0.25f});
            }
        }
    }
    return c.save_png(root / "ui" / "progressbar.png");
}

}  // namespace kemu::assetgen::art

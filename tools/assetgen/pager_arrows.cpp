// The container windows' pager arrows ("cyclopedia/icon-left-arrow.png" and its disabled form): a small
// framed button with a left-pointing arrow; the client mirrors it for the next page.

#include "assetgen/art_canvas.hpp"

namespace kemu::assetgen::art {

namespace {

Canvas pager_arrow(bool enabled) {
    constexpr int side = 14;
    Canvas c(side, side);
    c.rect(0, 0, side, side, rgb(12, 10, 8));
    c.rect(1, 1, side - 2, side - 2, enabled ? rgb(78, 70, 58) : rgb(52, 50, 48));
    draw_motif(c, Motif::ArrowLeft, side / 2.0f, side / 2.0f, 4.0f, enabled ? rgb(236, 220, 180) : rgb(110, 106, 100));
    return c;
}

}  // namespace

std::expected<void, std::string> write_pager_arrows(const std::filesystem::path& root) {
    if (auto r = pager_arrow(true).save_png(root / "cyclopedia" / "icon-left-arrow.png"); !r) return r;
    return pager_arrow(false).save_png(root / "cyclopedia" / "icon-left-arrow-disabled.png");
}

}  // namespace kemu::assetgen::art

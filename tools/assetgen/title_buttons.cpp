// "ui/miniwindow_buttons.png": the sheet of title buttons, nine columns of 14 x 14 cells in three rows (normal,
// hovered, pressed). Each cell is a 13 x 13 button with one extra column and one extra row, the seam, which the
// reader cuts out again; the seam repeats its neighbour, so the sheet itself looks like slightly stretched
// buttons. Columns 4 and 5 are unused. Glyphs are drawn at the brightest grey the reader recolours from.

#include <array>
#include <string_view>

#include "assetgen/art_canvas.hpp"

namespace kemu::assetgen::art {
namespace {

constexpr int CELL = 14, FRAME = 13;

struct Column {
    int column;
    int seam_x, seam_y;  // 13 is the cell's last column or row
    // 7 x 7 glyph, row by row, '#' drawn; placed at (3, 3) of the frame.
    std::array<std::string_view, 7> glyph;
};

constexpr std::array<Column, 7> COLUMNS{{
    {0, 8, 8, {".......", ".......", ".......", "#######", ".......", ".......", "......."}},  // collapse
    {1, 8, 8, {"...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."}},  // expand
    {2, 7, 7, {"#.....#", "##...##", ".##.##.", "..###..", ".##.##.", "##...##", "#.....#"}},  // close
    {3, 11, 8, {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###.."}},  // up
    {6, 8, 8, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},  // extra: face only
    {7, 13, 13, {"..###..", ".#...#.", ".#...#.", "#######", "###.###", "###.###", "#######"}},  // locked
    {8, 13, 13, {"..###..", ".#...#.", ".....#.", "#######", "###.###", "###.###", "#######"}},  // unlocked
}};

constexpr Rgba BORDER = rgb(39, 39, 39);
constexpr Rgba GLYPH = rgb(223, 223, 223);
constexpr Rgba SHADOW = rgb(20, 20, 20);
constexpr std::array<Rgba, 3> FACES{rgb(62, 62, 62), rgb(84, 84, 84), rgb(50, 50, 50)};

// One 13 x 13 button; pressed moves the glyph one pixel down and right.
std::array<Rgba, FRAME * FRAME> frame(const Column& c, int row) {
    std::array<Rgba, FRAME * FRAME> px;
    for (int y = 0; y < FRAME; ++y) {
        for (int x = 0; x < FRAME; ++x) {
            const bool edge = x == 0 || y == 0 || x == FRAME - 1 || y == FRAME - 1;
            px[y * FRAME + x] = edge ? BORDER : FACES[row];
        }
    }
    const int shift = row == 2 ? 1 : 0;
    const auto inked = [&](int gx, int gy) {
        return gx >= 0 && gy >= 0 && gx < 7 && gy < 7 && c.glyph[gy][gx] == '#';
    };
    for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            const int x = 3 + gx + shift, y = 3 + gy + shift;
            if (inked(gx, gy)) px[y * FRAME + x] = GLYPH;
            else if (inked(gx - 1, gy - 1)) px[y * FRAME + x] = SHADOW;
        }
    }
    return px;
}

// The frame's column or row that a cell's column or row shows: the seam repeats its left or upper neighbour.
int source(int cell, int seam) { return cell < seam ? cell : cell == seam ? seam - 1 : cell - 1; }

}  // namespace

std::expected<void, std::string> write_title_buttons(const std::filesystem::path& root) {
    Canvas sheet(CELL * 9, CELL * 3);
    for (const Column& c : COLUMNS) {
        for (int row = 0; row < 3; ++row) {
            const auto px = frame(c, row);
            for (int y = 0; y < CELL; ++y) {
                for (int x = 0; x < CELL; ++x) {
                    const Rgba p = px[source(y, c.seam_y) * FRAME + source(x, c.seam_x)];
                    sheet.blend(c.column * CELL + x, row * CELL + y, p);
                }
            }
        }
    }
    return sheet.save_png(root / "ui" / "miniwindow_buttons.png");
}

}  // namespace kemu::assetgen::art

// The window of the login screen that says which game file failed to load and where it must be placed.

#include "client/app/login/entry_windows.hpp"
#include "client/app/login/login_msg.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/flex.hpp"

namespace vandel::app::login {

namespace {

using kemu::ui::layout::Size;
using kemu::ui::strings::Text;
using kemu::ui::widgets::flex::Column;
using kemu::ui::widgets::label::Label;
using kemu::ui::widgets::label::Tone;

constexpr kemu::ui::strings::Str asset_text_ok = 15, title_missing_files = 93, text_place_file = 432;
// Sentences are wrapped 12 pixels narrower than the window, which leaves them a margin. Change
// both widths together, or the text runs into the window's edge.
constexpr float asset_window_width = 420, asset_wrap_width = 408;
constexpr float row_gap = 8, path_gap = 4;
constexpr std::int8_t asset_text_size = 12;

// These three pieces must match, space for space, the wording asset_error_message joins. If only
// one side changes, failure_row finds nothing and each line is shown raw, without its separate
// path.
constexpr std::string_view lead = "Unable to load ";
constexpr std::string_view place = " file, please place a valid ";
constexpr std::string_view in = " in '";

// The sentence and path of a line in the form asset_error_message makes; none for any other line.
std::optional<AssetErrorRow> failure_row(std::string_view line) {
    if (line.size() <= 14 || !line.starts_with(lead)) return std::nullopt;
    const std::string_view rest = line.substr(lead.size());
    // The kind ends where the fixed middle begins. "Unable to load dat file, please place a valid
    // dat in '/opt/art/things.dat'" gives the kind "dat" and leaves "dat in '/opt/art/things.dat'"
    // to search for the path.
    const std::size_t kind_end = rest.find(place);
    if (kind_end == std::string_view::npos) return std::nullopt;
    const std::string_view kind = rest.substr(0, kind_end);
    const std::string_view after = rest.substr(kind_end + place.size());
    const std::size_t path_start = after.find(in);
    if (path_start == std::string_view::npos) return std::nullopt;
    std::string_view quoted = after.substr(path_start + in.size());
    // The path runs to the line's last character, which must be the closing quote. Quotes inside
    // the path are therefore kept.
    if (quoted.empty() || !quoted.ends_with('\'')) return std::nullopt;
    const std::string_view path = quoted.substr(0, quoted.size() - 1);
    // The file's name: the path's last segment, whichever separator the path was written with.
    const std::size_t cut = path.find_last_of("/\\");
    // For "/opt/art/things.dat" the cut is at 8 and the name is "things.dat". A path without a
    // separator is itself the name.
    const std::string_view file = cut == std::string_view::npos ? path : path.substr(cut + 1);
    return AssetErrorRow{Text::fmt(text_place_file, {{"kind", kind}, {"file", file}}), std::string(path)};
}

}  // namespace

std::vector<AssetErrorRow> asset_error_rows(std::string_view text) {
    std::vector<AssetErrorRow> rows;
    if (text.empty()) return rows;
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Only a carriage return before a line feed is dropped; one that ends an unclosed last
        // line stays in the text.
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (auto row = failure_row(line)) {
            rows.push_back(std::move(*row));
        } else {
            rows.push_back(AssetErrorRow{Text::literal(std::string(line)), std::nullopt});
        }
        if (end == std::string_view::npos) break;
        // Empty lines in between count: "a\n\nb" makes three rows, the middle one empty, while
        // "a\n" makes one.
        text.remove_prefix(end + 1);
        // A line feed at the very end closes the last line; it does not open another.
        if (text.empty()) break;
    }
    return rows;
}

kemu::ui::tree::RootSpec asset_root(std::string_view text, const kemu::ui::text::TextMetrics& metrics) {
    const float line_px = kemu::ui::scale::TextSize{asset_text_size}.px();
    Column rows_column = Column{}.keyed("rows").width(Size::fill(1));
    float height = 0;
    // The height is added up next to the column because login_modal sizes the window from it;
    // whatever is added to the one must be added to the other.
    const auto rows = asset_error_rows(text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            rows_column = std::move(rows_column).child(Column{}.height(Size::fixed(row_gap)));
            height += row_gap;
        }
        ModalBody sentence = modal_lines(metrics.wrap(rows[i].text.resolve().view(), line_px, asset_wrap_width), Tone::Red);
        height += sentence.height;
        Column row = Column{}.keyed(i).width(Size::fill(1)).child(std::move(sentence.column));
        if (rows[i].path) {
            // The path is not wrapped: it gets one line of fixed height, so it adds exactly
            // line_px and the gap.
            row = std::move(row)
                      .child(Column{}.height(Size::fixed(path_gap)))
                      .child(Label::of(Text::literal(*rows[i].path))
                                 .keyed("path")
                                 .width(Size::fill(1))
                                 .text_size(asset_text_size)
                                 .tone(Tone::Bright)
                                 .height(Size::fixed(line_px)));
            height += line_px + path_gap;
        }
        rows_column = std::move(rows_column).child(std::move(row));
    }

    // The close control, Escape and the button all send this. It only hides the window: the error
    // itself stays in the state, and submit_login goes on refusing.
    const ui_bridge::UiMsg dismiss{LoginMsg{LoginMsg::DismissAssetError{}}};
    return login_modal("asset_error", title_missing_files, dismiss, ModalBody{std::move(rows_column), height},
                       asset_window_width,
                       kemu::ui::widgets::button::Button::label(Text(asset_text_ok), dismiss)
                           .named("ok")
                           .style(kemu::ui::widgets::button::ButtonStyle::Primary),
                       "ok");
}

}  // namespace vandel::app::login

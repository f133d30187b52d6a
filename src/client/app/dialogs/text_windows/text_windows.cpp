#include "client/app/dialogs/text_windows/text_windows.hpp"

#include <algorithm>

#include "ui/widgets/text_area.hpp"

namespace vandel::app::dialogs::text_windows {

namespace {

// The same text asked again: not a list, the same writability, item and text as received. A writable repeat
// folds too: its window keeps what the player wrote.
bool repeats(const TextWindowUi& w, const TextWindowRequest& r) {
    return !w.is_list && !r.list && w.writable == r.writable && w.item == r.item && w.received_text == r.text;
}

}  // namespace

bool TextWindows::open(TextWindowRequest r) {
    // 1. A repeated text comes to the front (or stays there); a writable repeat answers to the new id.
    if (active && repeats(*active, r)) {
        if (r.writable) active->window_id = r.window_id;
        return true;
    }
    if (const auto found = std::ranges::find_if(waiting, [&](const TextWindowUi& w) { return repeats(w, r); });
        found != waiting.end()) {
        focus(found->key);
        if (r.writable) active->window_id = r.window_id;
        return true;
    }
    // Bounded: with 16 windows the oldest read-only one goes (the active one counts as the newest); a window
    // holding the player's writing never does, so with 16 of those the new one is refused.
    if (waiting.size() + (active ? 1 : 0) >= max_text_windows) {
        const auto read_only = std::ranges::find_if(waiting, [](const TextWindowUi& w) { return !w.writable; });
        if (read_only != waiting.end()) {
            waiting.erase(read_only);
        } else if (active && !active->writable) {
            active.reset();
        } else {
            return false;
        }
    }
    // 2-3. The active window waits; the cascade steps on from it, or starts again at the corner.
    cascade = active ? static_cast<std::uint8_t>((cascade + 1) % 5) : 0;
    if (active) waiting.push_back(std::move(*std::exchange(active, std::nullopt)));
    // 4. The smallest key no waiting window holds.
    std::uint64_t key = 0;
    while (std::ranges::any_of(waiting, [&](const TextWindowUi& w) { return w.key == key; })) ++key;
    // 5. The new window, caret at the end of its text.
    TextWindowUi w;
    w.editor.max_chars = r.max_length;
    w.editor.multiline = true;
    w.editor.caret = r.text.size();
    w.writer = std::move(r.writer);
    w.date = std::move(r.date);
    w.received_text = r.text;
    w.text = std::move(r.text);
    w.key = key;
    w.window_id = r.window_id;
    w.is_list = r.list;
    w.list_kind = r.list ? r.list_kind : 0;
    w.item = r.list ? 0 : r.item;
    w.writable = r.writable;
    w.cascade = cascade;
    active = std::move(w);
    return true;
}

void TextWindows::close_active() {
    active.reset();
    if (!waiting.empty()) {
        active = std::move(waiting.back());
        waiting.pop_back();
    }
}

std::optional<TextWindowUi> TextWindows::take(std::uint64_t key) {
    if (active && active->key == key) {
        auto out = std::move(*active);
        close_active();
        return out;
    }
    const auto found = std::ranges::find(waiting, key, &TextWindowUi::key);
    if (found == waiting.end()) return std::nullopt;
    auto out = std::move(*found);
    waiting.erase(found);
    return out;
}

void TextWindows::focus(std::uint64_t key) {
    const auto found = std::ranges::find(waiting, key, &TextWindowUi::key);
    if (found == waiting.end()) return;
    auto w = std::move(*found);
    waiting.erase(found);
    if (active) waiting.push_back(std::move(*active));
    active = std::move(w);
}

std::vector<const TextWindowUi*> TextWindows::in_stack_order() const {
    std::vector<const TextWindowUi*> out;
    for (const auto& w : waiting) out.push_back(&w);
    if (active) out.push_back(&*active);
    return out;
}

std::vector<TextWindowUi*> TextWindows::in_stack_order() {
    std::vector<TextWindowUi*> out;
    for (auto& w : waiting) out.push_back(&w);
    if (active) out.push_back(&*active);
    return out;
}

void scroll_text_window(TextWindowUi& w, std::int64_t rows) {
    const std::size_t last = w.row_count > w.visible_rows ? w.row_count - w.visible_rows : 0;
    if (rows < 0) {
        const auto up = static_cast<std::size_t>(-rows);
        w.scroll = w.scroll > up ? w.scroll - up : 0;
    } else {
        w.scroll = std::min(last, w.scroll + static_cast<std::size_t>(rows));
    }
    w.follow_caret = false;
}

void settle_text_window(TextWindowUi& w, const std::function<float(std::string_view)>& measure) {
    constexpr std::size_t shown = 10;
    const auto rows = kemu::ui::widgets::text_area::wrap_rows(w.text, measure, 267);
    if (w.follow_caret) {
        const std::size_t c = kemu::ui::widgets::text_area::cursor_row(rows, w.editor.cursor(w.text));
        if (c < w.scroll) {
            w.scroll = c;
        } else if (c >= w.scroll + shown) {
            w.scroll = c - (shown - 1);
        }
    }
    w.row_count = rows.size();
    w.visible_rows = shown;
    w.scroll = std::min(w.scroll, rows.size() > shown ? rows.size() - shown : 0);
    w.follow_caret = false;
}

}  // namespace vandel::app::dialogs::text_windows

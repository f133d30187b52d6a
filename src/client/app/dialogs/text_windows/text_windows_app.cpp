// The server's text windows in the application: opening them from world updates, sending a text back, the
// window messages, their roots (one per window, the active one on top) and the keys of the active window.
// UI thread only.

#include "client/app/core.hpp"
#include "client/ui_bridge/roots.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/shown_log.hpp"
#include "game/game_state.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/slot.hpp"
#include "ui/widgets/text_area.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::dialogs::text_windows {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Text;
using TextMsg = TextWindowMsg;
namespace in = kemu::platform::input;
using kemu::platform::Key;

// Used for the header labels and for the measuring in sync_text_roots; the two must agree, or rows
// would be wrapped for another size than they are drawn in.
constexpr std::int8_t text_size = 10;
constexpr float window_width = 300, area_width = 288, area_height = 166;

// Root names live as long as the program: a root keeps its name as a view. Entry k is k in decimal.
std::string_view slot_name(std::uint64_t key) {
    static std::mutex lock;
    // A deque because push_back leaves its existing strings in place; in a vector, growth would
    // move them and leave the views already handed out dangling. TextWindows::open hands out the
    // smallest free key, so with 16 windows at most the names stay few.
    static std::deque<std::string> names;
    std::lock_guard guard(lock);
    while (names.size() <= key) names.push_back(std::to_string(names.size()));
    return names[key];
}

constexpr std::string_view text_owner = ui_bridge::roots::text_window_owner;
// The root of window `key`: "text_window/{key}".
std::string root_key(std::uint64_t key) { return fmt::format("{}/{}", text_owner, key); }

ku::Msg text_msg(TextMsg::Kind kind, std::uint64_t key) {
    return ku::Msg(ui_bridge::UiMsg{TextMsg{kind, key}});
}

// The pointer leads into the queue and holds only until the queue changes; look the window up
// again after any open, focus or take.
const TextWindowUi* window_with(const TextWindowsFeature& texts, std::uint64_t key) {
    for (const auto* w : texts.queue.in_stack_order()) {
        if (w->key == key) return w;
    }
    return nullptr;
}

// Any press on the window brings it to the front.
struct FocusCatcher final : ku::tree::Widget {
    std::uint64_t key = 0;
    std::string_view kind() const override { return "group"; }
    std::uint8_t hit() const override { return ku::input::Solid; }
    std::optional<ku::Msg> event(const ku::input::WidgetEvent& e) override {
        const auto* click = std::get_if<ku::input::WidgetEvent::Click>(&e.value);
        if (click == nullptr || click->button.kind != kemu::platform::MouseButton::Kind::Left) return std::nullopt;
        return text_msg(TextMsg::Kind::Focus, key);
    }
};

// Built from the key alone. The lambdas below capture just the slot and look the window up when
// they run, because a window moves in memory as it goes between active and waiting.
ku::tree::RootSpec text_root(const TextKey& key) {
    const std::uint64_t slot = key.slot;
    const float header = header_height(key);
    auto body = kw::flex::Column{}.gap(6);
    // The header: the item's picture, then who wrote it and when.
    auto head = kw::flex::Row{}.height(Size::fixed(header)).width(Size::fixed(area_width));
    if (key.item) {
        ku::widgets::slot::SlotState picture;
        // The item fills the low 16 bits and a 1 stands just above them: item 2000 gives 67536.
        // Both operands are widened first so that the shift is done in 64 bits.
        picture.item = std::uint64_t{*key.item} | std::uint64_t{1} << 16;
        picture.hide_count = true;
        head = std::move(head).child(kw::slot::Slot::of(picture).keyed("item"));
    }
    auto lines = kw::flex::Column{};
    for (std::size_t i = 0; i < key.lines.size(); ++i) {
        const auto& [line, kind] = key.lines[i];
        auto label = kw::label::Label::of(Text::literal(line)).text_size(text_size).keyed(fmt::format("desc{}", i));
        if (kind == row_writer) {
            label = std::move(label).style(kemu::graphics::FontStyle::Oblique).tone(kw::label::Tone::White);
        } else {
            label = std::move(label).tone(kind == row_hint ? kw::label::Tone::Muted : kw::label::Tone::Normal);
        }
        // The fixed 16 px is the row height header_height counts with; change both together.
        lines = std::move(lines).child(kw::flex::Row{}.height(Size::fixed(16)).child(std::move(label)));
    }
    head = std::move(head).child(std::move(lines));
    body = std::move(body).child(std::move(head));
    // The text, bound to this window wherever it waits; the caret only while it is active and editable.
    auto area = kw::text_area::TextArea{}
                    .text(kw::bound<std::string>([slot](const TextWindowsFeature& texts) {
                        const auto* w = window_with(texts, slot);
                        // A root can outlive its window until the next sync_text_roots closes it;
                        // it shows an empty text meanwhile.
                        return w ? w->text : std::string();
                    }))
                    .wrapped_by_app(kw::bound<kw::text_area::AppEdit::Caret>([slot](const TextWindowsFeature& texts) {
                                        kw::text_area::AppEdit::Caret caret;
                                        const auto* w = window_with(texts, slot);
                                        if (w == nullptr) return caret;
                                        // Set for waiting windows too, so each keeps its own
                                        // scroll position while another is active.
                                        caret.first_row = w->scroll;
                                        const auto& active = texts.queue.active;
                                        if (active && active->key == slot && w->writable) {
                                            const std::size_t at = w->editor.cursor(w->text);
                                            // Without an anchor both ends are the cursor, which
                                            // makes an empty selection.
                                            caret.ends = {w->editor.anchor.value_or(at), at};
                                        }
                                        return caret;
                                    }),
                                    text_msg(TextMsg::Kind::Focus, slot))
                    .named("text");
    area.common.layout.width = Size::fixed(area_width);
    area.common.layout.height = Size::fixed(area_height);
    body = std::move(body).child(std::move(area));

    // A strip over the title, 16 px high and ending 40 px short of the right edge. It sends the
    // same Focus message as the text area, so a window can be brought forward from either.
    FocusCatcher catcher;
    catcher.key = slot;
    auto title_catcher = ku::tree::Element::make(catcher).named("title");
    title_catcher.common.layout.left = kw::to_parent(kw::Edge::Left, 0);
    title_catcher.common.layout.right = kw::to_parent(kw::Edge::Right, 40);
    title_catcher.common.layout.top = kw::to_parent(kw::Edge::Top, 0);
    title_catcher.common.layout.height = Size::fixed(16);
    title_catcher.common.drags_root = true;

    auto window = kw::window::Window::make(slot_name(slot))
                      .titled(key.title)
                      .with_close()
                      .on_close(text_msg(TextMsg::Kind::Close, slot))
                      .width(Size::fixed(window_width))
                      .height(Size::fixed(text_window_height(key)))
                      .with_body(ku::tree::Element(std::move(body)));
    if (key.editable) {
        window = std::move(window)
                     .button(kw::button::Button::label(Text(ku::strings::str::cancel), text_msg(TextMsg::Kind::Close, slot)).keyed("cancel"))
                     .button(kw::button::Button::label(Text(ku::strings::str::save_edited), text_msg(TextMsg::Kind::Send, slot))
                                 .keyed("ok")
                                 .style(kw::button::ButtonStyle::Primary));
    }
    auto root = kw::window::Window::root(std::move(window));
    root.owner = text_owner;
    // Added to the root's element and not to the body, so its edges are measured from the window.
    root.element.common.children.push_back(std::move(title_catcher));
    return root;
}

}  // namespace

void TextWindowsFeature::open_text_window(TextWindowRequest request) {
    if (queue.open(std::move(request))) return;
    // Every open window holds the player's writing: none is dropped for the new one.
    spdlog::warn("text windows: refused, every window holds writing open={}", max_text_windows);
    core.status_message(too_many_text_windows);
}

void TextWindowsFeature::close_text_window() { queue.close_active(); }

// Only sends. Taking the window out of the queue is left to apply, which needs the result to keep
// the window when sending fails. Lists carry their kind along with the window id.
bool TextWindowsFeature::send_text_window(const TextWindowUi& w) {
    const bool sent = w.is_list ? core.send_game_command(net::cmd::EditList{w.list_kind, w.window_id, w.text})
                                : core.send_game_command(net::cmd::EditText{w.window_id, w.text});
    if (!sent) core.status_message(app::not_sent_text);
    return sent;
}

void TextWindowsFeature::routes(MessageRoutes& routes) { routes.add(*this, &TextWindowsFeature::apply); }

void TextWindowsFeature::apply(const TextMsg& msg) {
    switch (msg.kind) {
        // The queue looks among the waiting windows only, so a press on the active window changes
        // nothing here.
        case TextMsg::Kind::Focus: queue.focus(msg.window); return;
        // The window taken out is dropped together with its unsent text.
        case TextMsg::Kind::Close: (void)queue.take(msg.window); return;
        case TextMsg::Kind::Send: {
            const auto* w = window_with(*this, msg.window);
            if (w == nullptr) return;
            // Offline the window and its text stay where they are.
            if (w->writable && !send_text_window(*w)) return;
            (void)queue.take(msg.window);
            return;
        }
    }
}

// Brings the open roots in line with the queue: it closes what no longer matches, opens what is
// new, then sets the inert flag and the stacking. root_keys remembers what the last pass left
// open.
void TextWindowsFeature::sync_text_roots(bool inert) {
    auto& tw = queue;
    // With no active window but keys left over the pass still runs, because the roots of the
    // closed windows have yet to go.
    if (!tw.active && tw.root_keys.empty()) return;
    core.with_ui([&](ku::tree::Ui& tree) {
        const ku::AppRef ref(std::as_const(core));
        const float px = ku::scale::TextSize{text_size}.px();
        const auto measure = [&](std::string_view s) { return tree.metrics.measure(s, px); };
        // 1-2. Settle each window and build its key, waiting windows first.
        std::vector<std::pair<std::uint64_t, TextKey>> keys;
        std::vector<std::uint8_t> cascades;
        for (auto* w : tw.in_stack_order()) {
            // Settling wraps the text again and limits the scroll, so the bound first row is valid
            // when the root reads it.
            settle_text_window(*w, measure);
            // `keys` and `cascades` are filled side by side, and step 4 pairs them by index. Their
            // order is the stacking order, bottom first.
            keys.emplace_back(w->key, text_key(w->facts(), w->key, measure));
            cascades.push_back(w->cascade);
        }
        // 3. Roots of windows that went, or whose key changed, close.
        for (const auto& [slot, key] : tw.root_keys) {
            // The whole TextKey is compared, so a new title, header row or writability closes the
            // root and step 4 builds it again. The position in the queue is not part of it, so a
            // mere change of focus rebuilds nothing.
            if (std::ranges::find(keys, std::pair{slot, key}) == keys.end()) tree.close(root_key(slot));
        }
        // 4. New windows open at their cascade step.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto& entry = keys[i];
            const auto name = root_key(entry.first);
            // Both must hold: a matching key whose root is no longer open in the tree is opened
            // again.
            if (std::ranges::find(tw.root_keys, entry) != tw.root_keys.end() && tree.is_open(name)) continue;
            // Where the toolkit puts a window, moved 24 px down and right per cascade step, as a drag would.
            tree.open(text_root(entry.second));
            // The cascade runs from 0 to 4, so step 3 moves the window 72 px and the furthest one
            // 96 px.
            const float step = 24.0f * static_cast<float>(cascades[i]);
            tree.set_offset(name, {step, step});
            tree.frame_root(name, ref, core.clock.now());
            app::log_window_shown(tree, name);
        }
        // 5. The active window on top: raised in order only when the stacking differs.
        std::vector<std::string> wanted, present;
        for (const auto& entry : keys) wanted.push_back(root_key(entry.first));
        // Set on each pass and for each window, those just opened included, as the flag depends on
        // the event at hand.
        for (const auto& name : wanted) tree.set_inert(name, inert);
        const std::string prefix = std::string(text_owner) + "/";
        for (const auto& root : tree.roots()) {
            if (root.key.starts_with(prefix)) present.push_back(root.key);
        }
        if (wanted != present) {
            // With windows 1, 2 and 0 wanted and 0, 1, 2 present, raising 1, then 2, then 0 leaves
            // the active window 0 on top.
            for (const auto& key : wanted) tree.raise(key);
        }
        // Stored last: steps 3 and 4 compare against the keys of the previous pass.
        tw.root_keys = std::move(keys);
    });
}

// Events count as taken while a window is active, except typed text over a read-only window and
// event types not handled here.
input_model::TakerResult TextWindowsFeature::keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    auto& active = queue.active;
    if (!active) return TakerResult::NotTaken;
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event)) {
        // NaN has no sign or row count to scroll by, so it is ignored, though the wheel event is
        // still taken.
        if (wheel->dy != 0.0f && !std::isnan(wheel->dy)) {
            // At least one row, so a small turn still moves the text: 0.3 rounds to 0 and becomes
            // 1, while 2.6 becomes 3. A positive dy scrolls up.
            const auto rows = std::max<std::int64_t>(1, std::llround(std::fabs(wheel->dy)));
            scroll_text_window(*active, wheel->dy > 0 ? -rows : rows);
        }
        return TakerResult::Taken;
    }
    if (const auto* text = std::get_if<in::Text>(&event)) {
        if (!active->writable) return TakerResult::NotTaken;
        // The view moves to the caret only if type_char reports success; the event is taken in
        // both cases.
        if (active->editor.type_char(active->text, text->c)) active->follow_caret = true;
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (key == nullptr) return TakerResult::NotTaken;
    // Releases are taken without effect, so the actions below happen once, on the press.
    if (!key->pressed) return TakerResult::Taken;
    // Enter closes only a read-only window; in a writable one it goes on to the multiline editor.
    // Escape closes either and leaves writing unsent.
    if (key->code == Key::Escape || (!active->writable && key->code == Key::Enter)) {
        close_text_window();
        return TakerResult::Taken;
    }
    if (!active->writable) {
        // visible_rows is 0 until settle_text_window has run for the window, so the page is at
        // least one row; afterwards it is 10.
        const std::int64_t page = static_cast<std::int64_t>(std::max<std::size_t>(active->visible_rows, 1));
        switch (key->code) {
            case Key::Up: scroll_text_window(*active, -1); break;
            case Key::Down: scroll_text_window(*active, 1); break;
            case Key::PageUp: scroll_text_window(*active, -page); break;
            case Key::PageDown: scroll_text_window(*active, page); break;
            default: break;
        }
        return TakerResult::Taken;
    }
    std::optional<std::string> paste;
    // The clipboard is read for plain Ctrl+V only; with other keys the editor gets no paste text.
    if (key->code == Key::V && key->modifiers.ctrl && !key->modifiers.alt && !key->modifiers.shift) paste = core.clipboard_text();
    const auto outcome = active->editor.handle_key(active->text, key->code, key->modifiers, paste);
    if (outcome.kind == kemu::ui::widgets::field::cursor::KeyOutcome::Copied) core.copy_to_clipboard(outcome.copied);
    // Set after every press that reaches the editor, so keys that only move the cursor also bring
    // it into view at the next settling.
    active->follow_caret = true;
    return TakerResult::Taken;
}

void TextWindowsFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    // Acts in this one stage only; otherwise the same update would open its windows once per
    // stage.
    if (stage != MergeStage::AfterMessages) return;
    for (const auto& window : next.text_window) {
        // The values follow the field order of TextWindowRequest; the false and 0 before the text
        // are `list` and `list_kind`.
        open_text_window({window.window_id, window.item_id, window.writer, window.date, window.editable,
                          window.max_length, false, 0, window.text});
    }
    for (const auto& list : next.list_window) {
        // A list has no item, writer or date and is writable, with room for 8192 characters.
        // Opened after the texts, a list ends up in front when one update brings both.
        open_text_window({list.window_id, 0, {}, {}, true, 8192, true, list.kind, list.text});
    }
}

void TextWindowsFeature::sync_roots(const SyncPass& pass) { sync_text_roots(pass.keyboard || pass.wheel); }

// The toggle passed in is ignored: an active text window is modal whichever one is asked about.
bool TextWindowsFeature::modal_open(std::optional<ToggleId>) const { return queue.active.has_value(); }

void TextWindowsFeature::leave_game() {
    // The windows go; the roots they stood in close at the next synchronisation, which must still know them.
    auto shown = std::move(queue.root_keys);
    queue = {};
    // The kept keys get sync_text_roots past its early return although no window is active;
    // finding no match for them, it closes those roots.
    queue.root_keys = std::move(shown);
}

}  // namespace vandel::app::dialogs::text_windows

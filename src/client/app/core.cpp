// The application's core: the steps every feature takes through it. UI thread only.

#include "client/app/core.hpp"

#include <utility>

#include <spdlog/spdlog.h>

#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "platform/window.hpp"
#include "ui/text.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app {

namespace {

using State = ui_bridge::UiSlot::State;
using kemu::ui::tree::Ui;

}  // namespace

// In the initialisers `services` means the parameter, which is moved into the member of that name.
// The clock is kept by reference and must outlive the core. The clock and the settings are
// declared ahead of the scene, the base interface and the live panels, whose default initialisers
// read them.
Core::Core(settings::Settings loaded, const kemu::base::Clock& clock, Services services)
    : clock(clock), services(std::move(services)), settings(std::move(loaded)) {}

// Out of line: the renderer is only forward-declared in the header.
Core::~Core() = default;

// The match is on the exact type, and the pointer comes back untyped, so the asker must cast it to
// the type it named.
const void* Core::part(const std::type_info& type) const {
    if (type == typeid(Core)) return this;
    return features.find(type);
}

std::optional<std::string> Core::char_blob_load(std::string_view name) {
    return unreadable_records.load(character, name);
}

std::expected<void, std::error_code> Core::char_blob_save(std::string_view name, std::string_view bytes) {
    return unreadable_records.save(character, name, bytes);
}

// Belongs between char_blob_load and char_blob_save of the same record. All three use the
// character in play at the time of the call, so it must not change in between.
void Core::char_blob_decoded(std::string_view name, std::string_view text, const kemu::base::Decoded& decoded,
                             persist::RecordFormat format) {
    unreadable_records.set_aside_damaged(character, name, text, decoded, format);
}

std::pair<float, float> Core::window_size() const {
    if (window) {
        const auto size = window->inner_size();
        return {static_cast<float>(size.width), static_cast<float>(size.height)};
    }
    if (renderer) return {static_cast<float>(renderer->width()), static_cast<float>(renderer->height())};
    return {1280.0f, 720.0f};
}

kemu::base::SteadyTime Core::input_time() const { return routing.event_at.value_or(clock.now()); }

std::optional<std::string> Core::clipboard_text() {
    // The service may be an empty function, and calling one would throw, so it is tested first.
    return services.clipboard_text ? services.clipboard_text() : std::nullopt;
}

void Core::copy_to_clipboard(const std::string& text) {
    // Nothing is kept open between copies: the next copy tries the clipboard again.
    if (!services.set_clipboard_text) {
        spdlog::warn("clipboard: unavailable e=no clipboard");
        return;
    }
    // Failures end in the log; the caller gets no result and cannot tell that the copy did not
    // happen.
    if (auto copied = services.set_clipboard_text(text); !copied) {
        if (copied.error().unavailable) {
            spdlog::warn("clipboard: unavailable e={}", copied.error().message);
        } else {
            spdlog::warn("clipboard: copy failed e={}", copied.error().message);
        }
    }
}

// The slot goes from Absent through InUse to Ready, or to Disabled for good when the text metrics
// do not load. A call made from inside a running operation finds InUse and returns false without
// running, so its work is dropped, not queued.
bool Core::run_with_ui(const std::function<void(Ui&)>& operation) {
    if (ui.state == State::InUse || ui.state == State::Disabled) return false;
    if (ui.state == State::Absent) {
        // Marked before the load, so a call arriving while the tree is being made is turned away
        // instead of making a second one.
        ui.state = State::InUse;
        auto metrics = kemu::ui::text::TextMetrics::load();
        if (!metrics) {
            // The run goes on without any interface root; nothing retries.
            spdlog::warn("kemu-ui disabled: {}", metrics.error());
            ui.state = State::Disabled;
            return false;
        }
        ui.tree.reset(new Ui(kemu::ui::tokens::client_theme(), std::move(*metrics)));
        // The saved positions go in before the first operation can touch the tree.
        ui.tree->remember_positions(vandel::settings::tree_positions(settings));
    }
    ui.state = State::InUse;
    // While this runs the state is not Ready, so ui_rect_holds, window_stands_at and the other
    // point questions answer false from inside the operation.
    operation(*ui.tree);
    ui.state = State::Ready;
    return true;
}

bool Core::ui_rect_holds(std::string_view path, float x, float y) const {
    if (ui.state != State::Ready || !ui.tree) return false;
    const auto r = ui.tree->rect(path);
    return r && r->contains(x, y);
}

namespace {

bool root_stands_at(const Core& core, float x, float y, kemu::ui::input::BandRange bands) {
    if (core.ui.state != ui_bridge::UiSlot::State::Ready || !core.ui.tree) return false;
    // Roots are looked up in unscaled units, so the physical point is divided by the scale: at
    // 1.5, x 300 becomes 200. A scale of zero or less counts as 1, which avoids dividing by zero.
    const float s = core.ui.tree->scale > 0 ? core.ui.tree->scale : 1;
    return core.ui.tree->root_at(x / s, y / s, bands).has_value();
}

}  // namespace

bool Core::window_stands_at(float x, float y) const {
    return root_stands_at(*this, x, y, {kemu::graphics::Layer::window(1), kemu::graphics::Layer::top()});
}

bool Core::interface_stands_at(float x, float y) const {
    return root_stands_at(*this, x, y, kemu::ui::input::BandRange::all());
}

bool Core::ui_uncovered_at(std::string_view path, float x, float y) const {
    if (ui.state != State::Ready || !ui.tree) return false;
    const auto part = ui.tree->find(path);
    const float s = ui.tree->scale > 0 ? ui.tree->scale : 1;
    // A path that finds no part gives false before the cover test, so the part is never
    // dereferenced when absent.
    return part && !ui.tree->covered_at(*part, x / s, y / s);
}

bool Core::send_game_command(net::NetCommand command) {
    if (!net) {
        spdlog::debug("walk: no network thread, command not sent command={}", net::command_name(command));
        return false;
    }
    // The answer to a look is read where it was asked: over the window it came from, or over the map.
    const bool window_look = std::holds_alternative<net::cmd::InspectTrade>(command) ||
                             std::holds_alternative<net::cmd::InspectShop>(command);
    // Both kinds are read off before the send, because the command is moved away there and may no
    // longer be inspected afterwards.
    const bool map_look = std::holds_alternative<net::cmd::Look>(command) ||
                          std::holds_alternative<net::cmd::LookInBattleList>(command);
    if (!net->send(std::move(command))) return false;
    // Changed only once the network thread took the command, and only by a look: a walk sent after
    // a shop look leaves the flag true, while a look at the map sets it to false.
    if (window_look || map_look) look_from_window = window_look;
    return true;
}

void Core::status_message(std::string_view text, chat_model::StatusTone tone) {
    using chat_model::ScreenZone;
    // The duration follows the length of the text: 20 characters would give 1000 ms and are raised
    // to 3000, while 80 characters give 4000.
    screen_messages.show(ScreenZone::StatusLine, {std::string(text), chat_model::status_colour(tone), clock.now(),
                                                  chat_model::message_duration_ms(text)});
}

// A refusal shows like any plain status line.
void Core::show_walk_failure(std::string_view text) { status_message(text); }

void Core::change_ui_game(const std::function<void(kemu::game::GameState&)>& change) {
    if (!game) return;
    // The current state is shared and const, so the change goes into a copy and the pointer is
    // swapped last. Holders of the old pointer keep an unchanged state, and whoever watches the
    // pointer sees a new one. Inside `change`, `game` still names the old state.
    auto copy = std::make_shared<kemu::game::GameState>(*game);
    change(*copy);
    game = std::move(copy);
}

}  // namespace vandel::app

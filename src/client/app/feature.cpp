// The host's loops, every hook visiting the features in the order they were added.

#include "client/app/feature.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "client/chat_model/screen_messages.hpp"
#include "client/chrome/dock_panel/keys.hpp"
#include "client/input_model/shortcuts.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app {

// Gives the feature hooks their neutral defaults, spreads the host's calls over the features, and
// fills or reads the tables that lead a message, a Ctrl shortcut or a dock panel to its handler.
// Notifications go to all features, while a question stops at the first feature that answers it. A
// default is therefore the answer that lets such a walk go on: false, nullopt, an empty list or
// NotTaken. The tables' entries refer to feature objects, so the features must be added before the
// tables are filled. The message and shortcut tables end the program on a double declaration.
void Feature::routes(MessageRoutes&) {}
void Feature::merge_world(const kemu::game::GameState&, MergeStage) {}
bool Feature::hides_talk(std::string_view, std::uint8_t, const std::vector<kemu::game::VipEntry>&) const { return false; }
void Feature::lay_out(const FrameLayout&) {}
void Feature::upkeep(kemu::base::SteadyTime) {}
void Feature::band_step(kemu::base::SteadyTime) {}
void Feature::sync_roots(const SyncPass&) {}
input_model::TakerResult Feature::take_keys(const kemu::platform::InputEvent&) { return input_model::TakerResult::NotTaken; }
void Feature::key_released(kemu::platform::Key) {}
std::optional<input_model::FocusedField> Feature::focused_field() { return std::nullopt; }
bool Feature::covers_world(float, float) { return false; }
bool Feature::covers_map() const { return false; }
bool Feature::covers_docked_panels(float, float) const { return false; }
bool Feature::hides_map_marks(float, float) const { return false; }
bool Feature::slow_tooltip_at(float, float) const { return false; }
std::optional<DragGhost> Feature::drag_ghost(const kemu::ui::dnd::Payload&) const { return std::nullopt; }
std::vector<chat_model::ScreenMessage> Feature::cascade_messages(kemu::base::SteadyTime) const { return {}; }
std::optional<std::uint8_t> Feature::player_facing(std::uint8_t) const { return std::nullopt; }
std::optional<::vandel::frame::HoverMark> Feature::hover_mark_at(float, float) const { return std::nullopt; }
void Feature::map_texts_cleared() {}
bool Feature::modal_open(std::optional<ToggleId>) const { return false; }
bool Feature::window_open() const { return false; }
bool Feature::holds_ctrl_shortcuts() const { return false; }
void Feature::character_list(const kemu::protocol::login::CharacterList&) {}
void Feature::login_failed(const std::string&) {}
void Feature::waiting_list(const std::string&, std::uint8_t) {}
void Feature::login_settled(const std::optional<std::string>&) {}
void Feature::connection_ended() {}
void Feature::connection_lost() {}
void Feature::rejoined_world() {}
void Feature::leave_game() {}
void Feature::logged_out() {}
void Feature::closing() {}
void Feature::window_roots(std::vector<RootOpening>&) {}

void MessageRoutes::put(std::size_t type, const char* name, const std::type_info& owner,
                        std::function<void(const ui_bridge::UiMsg&)> apply) {
    // The table grows to the highest type number claimed: type 7 on an empty table makes eight
    // slots, and 0 to 6 stay without an owner. The reference below is taken after the resize,
    // which could otherwise leave it dangling.
    if (type >= m_routes.size()) m_routes.resize(type + 1);
    auto& route = m_routes[type];
    // The owner marks the slot as taken, so one feature that names the same type twice is stopped
    // here too.
    if (route.owner) {
        // Two appliers of one message would each see half the truth; the list of features is wrong.
        spdlog::critical("features: the UI message {} is applied by two features", name);
        // Written to stderr as well because abort() neither unwinds nor flushes a logger's
        // buffers.
        std::fprintf(stderr, "features: the UI message %s is applied by two features\n", name);
        std::abort();
    }
    // Keeping the address of the type_info is sound: such objects live until the program ends.
    route = {std::move(apply), &owner};
}

bool MessageRoutes::apply(const ui_bridge::UiMsg& msg) const {
    const auto type = msg.type();
    // This test also guards the index below, as a type number may lie beyond the table's end.
    if (!claims(type)) return false;
    m_routes[type].apply(msg);
    return true;
}

// False both past the end of the table and for a gap inside it, where the slot's function is
// empty.
bool MessageRoutes::claims(std::size_t type) const { return type < m_routes.size() && m_routes[type].apply; }

void FeatureHost::route_messages() {
    // A second run would abort at the first type claimed again, since the slots keep their owners.
    for (auto& feature : m_features) feature->routes(m_routes);
}

void FeatureHost::require(std::span<const std::type_info* const> asked) const {
    for (const auto* type : asked) {
        // Stops at the first missing type, so only that one is named even when several are absent.
        if (!find(*type)) missing(*type);
    }
}

void FeatureHost::missing(const std::type_info& type) { kemu::ui::missing_part(type, "features: a feature asked for"); }

// Matches the exact type only: asking for a base class finds nothing. `get` relies on this when it
// casts the void pointer straight back to T, as `add` stored the address of the whole object.
void* FeatureHost::find(const std::type_info& type) const {
    // A program merges each type's name, so the name's address finds the feature without comparing text; the
    // full comparison covers names that were not merged.
    for (const Part& part : m_parts) {
        if (part.type->name() == type.name()) return part.object;
    }
    // Reached only when no name address matched, so a type that was not declared costs both passes
    // before the null.
    for (const Part& part : m_parts) {
        if (*part.type == type) return part.object;
    }
    return nullptr;
}

void FeatureHost::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    for (auto& feature : m_features) feature->merge_world(next, stage);
}

bool FeatureHost::hides_talk(std::string_view speaker, std::uint8_t mode,
                             const std::vector<kemu::game::VipEntry>& vip) const {
    // The search ends at the first true, so a feature's answer must not depend on side effects in
    // the features after it.
    return std::ranges::any_of(m_features, [&](const auto& feature) { return feature->hides_talk(speaker, mode, vip); });
}

void FeatureHost::lay_out(const FrameLayout& frame) {
    for (auto& feature : m_features) feature->lay_out(frame);
}

void FeatureHost::upkeep(kemu::base::SteadyTime now) {
    for (auto& feature : m_features) feature->upkeep(now);
}

void FeatureHost::band(kemu::base::SteadyTime now, const std::function<void()>& after_each) {
    for (auto& feature : m_features) {
        feature->band_step(now);
        // Runs after the last feature's step too. The test is needed because calling an empty
        // std::function throws.
        if (after_each) after_each();
    }
}

void FeatureHost::order_root_syncs(std::initializer_list<Feature*> first) {
    // Replaces an order set earlier. With features A, B, C, D and `first` holding C and A, the
    // result is C, A, B, D.
    m_sync_order.assign(first.begin(), first.end());
    for (auto& feature : m_features) {
        // Only the features not named yet are appended. Duplicates inside `first` itself are not
        // removed, so it must name a feature once.
        if (std::ranges::find(m_sync_order, feature.get()) == m_sync_order.end()) m_sync_order.push_back(feature.get());
    }
}

std::vector<const Feature*> FeatureHost::root_sync_order() const {
    // An empty list means that no order was declared, the same test `sync_roots` makes, so both
    // follow one order.
    if (!m_sync_order.empty()) return {m_sync_order.begin(), m_sync_order.end()};
    std::vector<const Feature*> out;
    for (const auto& feature : m_features) out.push_back(feature.get());
    return out;
}

void FeatureHost::sync_roots(const SyncPass& pass) {
    if (m_sync_order.empty()) {
        for (auto& feature : m_features) feature->sync_roots(pass);
        return;
    }
    // These pointers do not own the features. They stay valid because `m_features` holds the
    // objects through unique_ptr, and its growth moves the pointers, not the features.
    for (Feature* feature : m_sync_order) feature->sync_roots(pass);
}

input_model::TakerResult FeatureHost::take_keys(const kemu::platform::InputEvent& event) {
    for (auto& feature : m_features) {
        // Any answer but NotTaken ends the walk, and the features after this one do not see the
        // event.
        if (const auto r = feature->take_keys(event); r != input_model::TakerResult::NotTaken) return r;
    }
    return input_model::TakerResult::NotTaken;
}

void FeatureHost::key_released(kemu::platform::Key key) {
    for (auto& feature : m_features) feature->key_released(key);
}

std::optional<input_model::FocusedField> FeatureHost::focused_field() {
    for (auto& feature : m_features) {
        if (auto field = feature->focused_field()) return field;
    }
    return std::nullopt;
}

bool FeatureHost::covers_world(float x, float y) {
    return std::ranges::any_of(m_features, [&](auto& feature) { return feature->covers_world(x, y); });
}

bool FeatureHost::covers_map() const {
    return std::ranges::any_of(m_features, [](const auto& feature) { return feature->covers_map(); });
}

bool FeatureHost::covers_docked_panels(float x, float y) const {
    return std::ranges::any_of(m_features, [&](const auto& feature) { return feature->covers_docked_panels(x, y); });
}

bool FeatureHost::hides_map_marks(float x, float y) const {
    return std::ranges::any_of(m_features, [&](const auto& feature) { return feature->hides_map_marks(x, y); });
}

bool FeatureHost::slow_tooltip_at(float x, float y) const {
    return std::ranges::any_of(m_features, [&](const auto& feature) { return feature->slow_tooltip_at(x, y); });
}

std::optional<DragGhost> FeatureHost::drag_ghost(const kemu::ui::dnd::Payload& payload) const {
    for (const auto& feature : m_features) {
        // The order decides between two features that both answer, so a feature must return none
        // for a payload that is not its own.
        if (auto ghost = feature->drag_ghost(payload)) return ghost;
    }
    return std::nullopt;
}

std::vector<chat_model::ScreenMessage> FeatureHost::cascade_messages(kemu::base::SteadyTime now) const {
    std::vector<chat_model::ScreenMessage> out;
    for (const auto& feature : m_features) {
        auto messages = feature->cascade_messages(now);
        // `messages` is a local copy, so its elements can be moved out. Two messages from the
        // first feature and one from the second come out in exactly that order.
        out.insert(out.end(), std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
    }
    return out;
}

std::uint8_t FeatureHost::player_facing(std::uint8_t shown) const {
    for (const auto& feature : m_features) {
        // The optional is tested, not the number in it, so a facing of 0 counts as an answer.
        if (const auto facing = feature->player_facing(shown)) return *facing;
    }
    return shown;
}

std::optional<::vandel::frame::HoverMark> FeatureHost::hover_mark_at(float x, float y) const {
    for (const auto& feature : m_features) {
        if (auto mark = feature->hover_mark_at(x, y)) return mark;
    }
    return std::nullopt;
}

void FeatureHost::map_texts_cleared() {
    for (auto& feature : m_features) feature->map_texts_cleared();
}

bool FeatureHost::modal_open(std::optional<ToggleId> except_toggle) const {
    // The exception is handed to the features unchanged; each has to leave out the window it
    // names.
    return std::ranges::any_of(m_features, [&](const auto& feature) { return feature->modal_open(except_toggle); });
}

bool FeatureHost::window_open() const {
    return std::ranges::any_of(m_features, [](const auto& feature) { return feature->window_open(); });
}

bool FeatureHost::holds_ctrl_shortcuts() const {
    return std::ranges::any_of(m_features, [](const auto& feature) { return feature->holds_ctrl_shortcuts(); });
}

void FeatureHost::character_list(const kemu::protocol::login::CharacterList& list) {
    for (auto& feature : m_features) feature->character_list(list);
}

void FeatureHost::login_failed(const std::string& reason) {
    for (auto& feature : m_features) feature->login_failed(reason);
}

void FeatureHost::waiting_list(const std::string& message, std::uint8_t seconds) {
    for (auto& feature : m_features) feature->waiting_list(message, seconds);
}

void FeatureHost::login_settled(const std::optional<std::string>& error) {
    for (auto& feature : m_features) feature->login_settled(error);
}

void FeatureHost::connection_ended() {
    for (auto& feature : m_features) feature->connection_ended();
}

void FeatureHost::connection_lost() {
    for (auto& feature : m_features) feature->connection_lost();
}

void FeatureHost::rejoined_world() {
    for (auto& feature : m_features) feature->rejoined_world();
}

void FeatureHost::leave_game() {
    for (auto& feature : m_features) feature->leave_game();
}

void FeatureHost::logged_out() {
    for (auto& feature : m_features) feature->logged_out();
}

std::vector<RootOpening> FeatureHost::window_roots() {
    std::vector<RootOpening> roots;
    // All features append to the same list, so a hook must add to it and not clear it.
    for (auto& feature : m_features) feature->window_roots(roots);
    return roots;
}

void FeatureHost::closing() {
    // The hooks run one after another, so a feature that waits for its thread holds up those
    // behind it.
    for (auto& feature : m_features) feature->closing();
}

void step_without_application(std::string_view name) {
    // A string_view need not end in a null character, so the length is passed as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "features: the core step %.*s reads the application, which its chain was not given\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
}

void CtrlShortcuts::shortcut(Shortcut id, Repeats repeats, void (*core)(ClientApp& app)) {
    // Checked when the shortcut is declared, not when it is pressed, so the step below can
    // dereference the pointer without a test.
    if (!m_app) step_without_application(input_model::shortcuts::shortcut_label(id));
    put(id, repeats, [app = m_app, core] { core(*app); });
}

void CtrlShortcuts::shortcut(Shortcut id, Repeats repeats, std::function<void()> step) {
    put(id, repeats, std::move(step));
}

void CtrlShortcuts::put(Shortcut id, Repeats repeats, std::function<void()> step) {
    const auto number = static_cast<std::size_t>(id);
    if (number >= m_entries.size()) m_entries.resize(number + 1);
    // A slot counts as declared by its step. An empty function put here leaves it undeclared, and
    // `require_all` then reports it.
    if (m_entries[number].step) {
        const auto label = input_model::shortcuts::shortcut_label(id);
        std::fprintf(stderr, "features: the Ctrl shortcut %.*s is declared twice\n", static_cast<int>(label.size()),
                     label.data());
        std::abort();
    }
    m_entries[number] = {std::move(step), repeats};
}

void CtrlShortcuts::require_all() const {
    // Counts through the numbers from 0 to one below kCtrlShortcutCount, so it relies on the
    // shortcuts being numbered without gaps from 0.
    for (int number = 0; number < input_model::shortcuts::kCtrlShortcutCount; ++number) {
        const auto id = static_cast<Shortcut>(number);
        // The table reaches only as far as the highest shortcut declared, so the length is tested
        // before the slot is read.
        if (static_cast<std::size_t>(number) < m_entries.size() && m_entries[number].step) continue;
        const auto label = input_model::shortcuts::shortcut_label(id);
        std::fprintf(stderr, "features: the Ctrl shortcut %.*s has no step\n", static_cast<int>(label.size()),
                     label.data());
        std::abort();
    }
}

bool CtrlShortcuts::fire(Shortcut id, bool repeat) const {
    const auto number = static_cast<std::size_t>(id);
    if (number >= m_entries.size() || !m_entries[number].step) return false;
    const auto& entry = m_entries[number];
    // For a held key whose shortcut has Repeats::No, the first press runs the step and the repeats
    // return false, as if nothing were bound.
    if (repeat && entry.repeats == Repeats::No) return false;
    entry.step();
    // True says that the step ran; steps return nothing, so their outcome is not known here.
    return true;
}

const DockPanels::Fill* DockPanels::find(std::uint64_t panel) const {
    // The first fill with the number wins. The pointer returned leads into the vector, so it holds
    // only until another panel is declared.
    const auto it = std::ranges::find(m_fills, panel, &Fill::number);
    return it == m_fills.end() ? nullptr : &*it;
}

std::uint64_t DockPanels::content_key(std::uint64_t panel) const {
    const Fill* fill = find(panel);
    // An unknown panel and one without a content function both give 0, a constant, so the key does
    // not change for them.
    return fill && fill->content ? fill->content() : 0;
}

std::optional<kemu::ui::tree::Element> DockPanels::body(const chrome::dock_panel::PanelKey& key) const {
    const Fill* fill = find(key.panel);
    if (!fill) return std::nullopt;
    // Called without a test because both forms of `panel` set a body, whereas the content and
    // decorate functions may be empty.
    return fill->body(key);
}

void DockPanels::decorate(std::uint64_t panel, chrome::dock_panel::DockPanel& frame) const {
    if (const Fill* fill = find(panel); fill && fill->decorate) fill->decorate(frame);
}

}  // namespace vandel::app

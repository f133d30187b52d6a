// The quest log and quest line windows and the quest tracker in the application: the server's answers
// merged, the windows' roots kept in step, their messages and keys, the tracked missions saved per
// character and their texts kept fresh with paced requests of the tracker's own; ClientApp's names for them
// forward to the feature. UI thread only.

#include <algorithm>

#include <spdlog/spdlog.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/quests/quests_entries.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/ui_bridge/roots.hpp"
#include "game/game_state.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::quests {

void QuestsEntries::request_quest_line(std::uint16_t quest) {
    entries_core().feature<QuestsFeature>().request_quest_line(quest);
}

void QuestsEntries::ensure_quest_tracker() {
    entries_core().feature<QuestsFeature>().ensure_quest_tracker();
}

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using QuestMsg = QuestLogMsg;
using Kind = QuestMsg::Kind;
using ku::strings::Text;
using ku::layout::Size;
using Element = ku::tree::Element;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using input_model::TakerResult;

constexpr std::string_view log_root = ui_bridge::roots::quest_log, line_root = ui_bridge::roots::quest_line;
constexpr std::size_t shown_description_lines = 9;
// Shared by the wrapping in sync_quest_roots and the labels that show the lines, so both break the
// text at the same edge.
constexpr float description_width = 246;

// Fields a kind does not use stay 0. For SelectMission, mission is the index in the line, counted
// from 0.
ku::Msg quest_msg(Kind kind, std::uint16_t quest = 0, std::uint64_t mission = 0) {
    return ku::Msg(ui_bridge::UiMsg{QuestMsg{kind, quest, mission}});
}

// Mission numbers count from 1, so index 0 becomes 1. The minimum is taken before the cast, so a
// huge index stops at 65535 and does not wrap to a small number.
quests::MissionId mission_id(std::uint16_t quest, std::size_t index) {
    return {quest, static_cast<std::uint16_t>(std::min<std::size_t>(index + 1, 0xFFFF))};
}

// Takes only what gives the window its structure. The selection is read through a function on the
// live feature, so a click on a row needs no new root.
ku::tree::RootSpec quest_log_root(const std::vector<quests::QuestRow>& rows) {
    auto body = kw::flex::Column{}.height(Size::fixed(224));
    if (rows.empty()) {
        body = std::move(body).child(kw::state_view::StateView::empty(Text(ku::strings::str::you_have_not_started)));
    } else {
        auto list = kw::flex::Column{}.named("list");
        list.common.clip = true;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::uint16_t id = rows[i].id;
            auto row = kw::list::ListRow::make()
                           .on_click(quest_msg(Kind::ClickQuest, id))
                           .selected([id](const QuestsFeature& quests) { return quests.windows.selected_quest == id; })
                           .child(kw::placed(kw::label::Label::of(Text::literal(rows[i].name)).keyed("name"), 4, 1, 200, 14))
                           .keyed(std::uint64_t{id});
            if (rows[i].completed) {
                row = std::move(row).child(kw::placed(kw::label::Label::of(Text(ku::strings::str::completed))
                                                          .tone(kw::label::Tone::Green)
                                                          .keyed("completed"),
                                                      210, 1, 74, 14));
            }
            list = std::move(list).child(kw::placed(Element(std::move(row)), 0, 16.0f * static_cast<float>(i), 288, 16));
        }
        body = std::move(body).child(kw::placed(Element(std::move(list)), 0, 0, 288, 224));
    }
    // Copied into the Show button's function. It stays right because a changed list leads to a new
    // root.
    const bool empty = rows.empty();
    auto window = kw::window::Window::make(log_root)
                      .titled(Text(ku::strings::str::quest_log_title))
                      .with_close()
                      .on_close(quest_msg(Kind::CloseLog))
                      .width(Size::fixed(300))
                      .height(Size::fixed(274))
                      .with_body(Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::str::open_tracker), quest_msg(Kind::ToggleTracker)).keyed("tracker"))
                      .button(kw::flex::Row{}.width(Size::fill(1)))
                      .button(kw::button::Button::label(Text(ku::strings::str::show), quest_msg(Kind::OpenQuest))
                                  .keyed("show")
                                  .disabled([empty](const QuestsFeature&) { return empty; }));
    return kw::window::Window::root(std::move(window));
}

const kemu::game::QuestLine* shown_line(const QuestsFeature& quests) {
    return quests.windows.line ? &*quests.windows.line : nullptr;
}

// Gives an index only when there is a line and the index lies in it, so callers can read
// missions[*m] through shown_line without a check of their own.
std::optional<std::size_t> shown_mission(const QuestsFeature& quests) {
    const auto* line = shown_line(quests);
    const auto& m = quests.windows.selected_mission;
    return line && m && *m < line->missions.size() ? m : std::nullopt;
}

// Built from the mission names alone. The check, the title and the description are bound to the
// feature and follow the selection without a rebuild.
ku::tree::RootSpec quest_line_root(const quests::QuestLineKey& names) {
    auto list = kw::flex::Column{}.named("list");
    list.common.clip = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto row = kw::list::ListRow::make()
                       .on_click(quest_msg(Kind::SelectMission, 0, i))
                       .selected([i](const QuestsFeature& quests) { return quests.windows.selected_mission == i; })
                       .child(kw::placed(kw::label::Label::of(Text::literal(names[i])), 4, 1, 200, 14))
                       .keyed(std::uint64_t{i});
        list = std::move(list).child(kw::placed(Element(std::move(row)), 0, 16.0f * static_cast<float>(i), 210, 16));
    }
    auto track = kw::check::Check::make<QuestsFeature>("track", 639,
                                                       [](const QuestsFeature& quests) {
                                                           const auto m = shown_mission(quests);
                                                           return m && quests.tracker.tracked.contains(
                                                                           mission_id(shown_line(quests)->quest_id, *m));
                                                       })
                     .disabled<QuestsFeature>([](const QuestsFeature& quests) { return !shown_mission(quests); })
                     .on_click(quest_msg(Kind::ToggleTrack));
    auto body = kw::flex::Column{}
                    .height(Size::fixed(192))
                    .child(kw::placed(Element(std::move(list)), 0, 0, 210, 192))
                    .child(kw::placed(std::move(track), 222, 0, 246, 16))
                    .child(kw::placed(kw::label::Label::bound([](const QuestsFeature& quests) {
                                          const auto m = shown_mission(quests);
                                          return Text::literal(m ? shown_line(quests)->missions[*m].first : std::string());
                                      })
                                          .bold()
                                          .keyed("mission"),
                                      222, 25, description_width, 14));
    // A fixed set of labels, with empty text past the last line, so a longer or shorter
    // description needs no rebuild. The tops run from 41 to 41 + 16 * 8 = 169, and the last label
    // ends at 183, inside the body's 192.
    for (std::size_t i = 0; i < shown_description_lines; ++i) {
        body = std::move(body).child(kw::placed(kw::label::Label::bound([i](const QuestsFeature& quests) {
                                                    const auto& lines = quests.windows.mission_lines;
                                                    return Text::literal(i < lines.size() ? lines[i] : std::string());
                                                }).keyed("desc" + std::to_string(i)),
                                                222, 41 + 16 * static_cast<float>(i), description_width, 14));
    }
    auto window = kw::window::Window::make(line_root)
                      .titled(Text(ku::strings::str::quest_line))
                      .with_close()
                      .on_close(quest_msg(Kind::BackToLog))
                      .width(Size::fixed(480))
                      .height(Size::fixed(220))
                      .with_body(Element(std::move(body)));
    return kw::window::Window::root(std::move(window));
}

}  // namespace

// Acts in one merge stage only and ignores the others. The line is applied after the log, so when
// both are there show_line has the last word.
void QuestsFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    if (stage != MergeStage::AfterMessages) return;
    if (next.quest_log) apply_log(*next.quest_log);
    if (next.quest_line) apply_line(*next.quest_line);
}

void QuestsFeature::upkeep(kemu::base::SteadyTime now) { tick_quest_tracker(now); }

void QuestsFeature::sync_roots(const SyncPass& pass) { sync_quest_roots(pass.keyboard); }

bool QuestsFeature::covers_world(float, float) { return open(); }

// Its own shortcut still works while the log or a line is open.
bool QuestsFeature::modal_open(std::optional<ToggleId> except_toggle) const { return open() && except_toggle != ToggleId::QuestLog; }

// The pending request is dropped so that a line arriving in the next session is not taken for an
// answer to it.
void QuestsFeature::leave_game() {
    windows.close_both();
    windows.line_request.reset();
    // A tracker the player closed shows again when the character comes back; the tracked missions stay.
    tracker.hidden = false;
}

void QuestsFeature::apply_log(const std::vector<kemu::game::QuestEntry>& entries) {
    auto& w = windows;
    w.quests.clear();
    for (const auto& q : entries) w.quests.push_back({q.quest_id, q.name, q.completed});
    w.show_log();
    // The selection survives a new answer only while its quest is still listed; without one,
    // OpenQuest takes the first row.
    if (w.selected_quest && std::ranges::find(w.quests, *w.selected_quest, &quests::QuestRow::id) == w.quests.end()) {
        w.selected_quest.reset();
    }
    spdlog::info("quests: log shown quests={}", w.quests.size());
}

// Handles answers to two askers, the player and the tracker, which look alike. A pending
// line_request for the same quest marks the player's, which opens the window; otherwise a tracked
// quest only has its texts refreshed.
void QuestsFeature::apply_line(const kemu::game::QuestLine& line) {
    auto& w = windows;
    const bool asked = w.line_request && w.line_request->first == line.quest_id;
    // Loads the current character's missions first, or the two tracker calls below could work on
    // the previous character's.
    ensure_quest_tracker();
    const bool tracked = tracker.tracks_quest(line.quest_id);
    tracker.absorb(line.quest_id, line.missions, asked);
    // An answer to the tracker's own request only refreshes the tracker.
    if (!asked && tracked) return;
    // Also reached by a line that was not asked for when its quest is not tracked; that one is
    // shown too.
    if (asked) w.line_request.reset();
    w.line = line;
    w.show_line();
    // The quest windows and the channel picker never show together.
    core.feature<chat::ChatFeature>().channel_picker.close();
    w.selected_mission = line.missions.empty() ? std::nullopt : std::optional<std::size_t>(0);
    spdlog::info("quests: line shown quest={} missions={}", line.quest_id, line.missions.size());
}

// Opening is only a request: the log shows once the answer reaches apply_log, and nothing happens
// without a connection. Closing is immediate.
void QuestsFeature::toggle_log() {
    if (open()) return windows.close_both();
    if (core.net) core.send_game_command(net::cmd::RequestQuestLog{});
}

// Remembers the quest and the time, by which apply_line knows the answer and tick_quest_tracker
// gives up waiting. A request for another quest replaces the first, whose answer then no longer
// counts as asked for.
void QuestsFeature::request_quest_line(std::uint16_t quest) {
    if (core.net) core.send_game_command(net::cmd::RequestQuestLine{quest});
    windows.line_request = std::pair{quest, core.clock.now()};
}

void QuestsFeature::routes(MessageRoutes& routes) { routes.add(*this, &QuestsFeature::apply); }

void QuestsFeature::apply(const QuestMsg& msg) {
    auto& w = windows;
    const auto now = core.input_time();
    switch (msg.kind) {
        case Kind::ClickQuest:
            if (!w.log_open) return;
            // A double click needs the same quest twice within quest_double_click. Clicking one
            // row and then another only moves the selection and starts the count again from the
            // second.
            if (w.last_click && w.last_click->second == msg.quest && now - w.last_click->first < quests::quest_double_click) {
                request_quest_line(msg.quest);
                w.log_open = false;
            } else {
                w.selected_quest = msg.quest;
                w.last_click = std::pair{now, msg.quest};
            }
            return;
        case Kind::OpenQuest: {
            if (!w.log_open || w.quests.empty()) return;
            // A selection that is missing or no longer listed falls back to the first row; the
            // list is known not to be empty here.
            const bool listed = w.selected_quest &&
                                std::ranges::find(w.quests, *w.selected_quest, &quests::QuestRow::id) != w.quests.end();
            request_quest_line(listed ? *w.selected_quest : w.quests.front().id);
            w.log_open = false;
            return;
        }
        case Kind::ToggleTracker:
            if (w.log_open) toggle_tracker_shown();
            return;
        case Kind::CloseLog: w.log_open = false; return;
        case Kind::SelectMission:
            if (w.line_open) w.selected_mission = static_cast<std::size_t>(msg.mission);
            return;
        case Kind::ToggleTrack: {
            if (!w.line_open || !w.line || !w.selected_mission || *w.selected_mission >= w.line->missions.size()) return;
            ensure_quest_tracker();
            const auto& [title, description] = w.line->missions[*w.selected_mission];
            // Read before the change, for the decision below: tracking a mission brings a hidden
            // tracker back, while dropping one leaves it hidden.
            const bool hidden = tracker.hidden;
            const bool now_tracked =
                tracker.toggle(mission_id(w.line->quest_id, *w.selected_mission), quests::MissionText{title, description});
            sync_quest_tracker_dock();
            if (now_tracked && hidden) {
                tracker.hidden = false;
                sync_quest_tracker_dock();
                core.feature<dock::DockFeature>().fit_docked_in(dock_model::DockKind::panel(dock_model::quest_tracker_panel));
            }
            spdlog::info("quests: tracking quest={} mission={} on={}", w.line->quest_id, *w.selected_mission + 1, now_tracked);
            // Saved on each toggle, also when the last mission was dropped, or it would be back
            // after the next load. A failed save is logged and the change stays in memory.
            if (const auto saved = core.char_blob_save("questtracker", quests::encode_tracked_quests(tracker.tracked)); !saved) {
                spdlog::error("quest tracker: saving the tracked missions failed e={}", saved.error().message());
            }
            return;
        }
        case Kind::BackToLog:
            if (w.line_open) w.show_log();
            return;
    }
}

// While a quest window is open the wheel and the keyboard are taken, so that nothing behind it
// reacts to them; other events are passed on.
TakerResult QuestsFeature::keys(const kemu::platform::InputEvent& event) {
    auto& w = windows;
    if (!w.log_open && !w.line_open) return TakerResult::NotTaken;
    if (std::holds_alternative<in::MouseWheel>(event)) return TakerResult::Taken;
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    // Escape goes back one step per press, from the line to the log and from the log to closed.
    // Its release is taken too but does nothing.
    if (key->pressed && key->code == Key::Escape) {
        if (w.line_open) {
            w.show_log();
        } else {
            w.log_open = false;
        }
    }
    return TakerResult::Taken;
}

// Brings the two window roots in line with the feature's state. An empty key means the window
// should be closed; a filled one holds what the root is built from and is compared with the key of
// the last build.
void QuestsFeature::sync_quest_roots(bool inert) {
    auto& w = windows;
    std::optional<std::vector<quests::QuestRow>> log_key;
    if (w.log_open) log_key = w.quests;
    std::optional<quests::QuestLineKey> line_key;
    if (w.line_open && w.line) {
        ensure_quest_tracker();
        line_key.emplace();
        for (const auto& m : w.line->missions) line_key->push_back(m.first);
    }
    // The remembered keys count too: a window that should close still has its key set, and has to
    // get as far as keep.
    if (!log_key && !line_key && !w.log_key && !w.line_key) return;
    core.with_ui([&](ku::tree::Ui& tree) {
        // Wrapped anew on each pass, as the description is not part of the key. It comes before
        // the roots are opened, so a new window's labels find their lines in their first frame.
        w.mission_lines.clear();
        if (line_key && w.selected_mission && *w.selected_mission < w.line->missions.size()) {
            w.mission_lines = tree.metrics.wrap(w.line->missions[*w.selected_mission].second, ku::scale::TextSize{10}.px(),
                                                description_width);
            if (w.mission_lines.size() > shown_description_lines) w.mission_lines.resize(shown_description_lines);
        }
    });
    // A dialog, the quit question or death leaves the windows in view and only makes them inert.
    const bool blocked =
        core.feature<dialogs::modal_dialog::ModalDialogFeature>().dialog.has_value() || core.quit_dialog.mode.has_value() || core.dead;
    core.with_ui([&](ku::tree::Ui& tree) {
        // Each root is built again only when what gives it structure changed, or when it was closed.
        const auto keep = [&](std::string_view name, const auto& key, auto& memo, auto&& build) {
            if (!key) {
                if (tree.is_open(name)) tree.close(name);
                memo.reset();
                return;
            }
            // A root that something else closed is opened again as long as its key is wanted, even
            // with the key unchanged.
            if (!memo || *memo != *key || !tree.is_open(name)) {
                tree.open(build(*key));
                tree.frame_root(name, ku::AppRef(std::as_const(core)), core.clock.now());
                memo = key;
                if (const auto r = tree.rect(name)) spdlog::info("quests: window shown root={} x={} y={}", name, r->x, r->y);
            }
            // Set on each pass and not just on opening, since the block can change while the key
            // stays the same.
            tree.set_inert(name, inert || blocked);
        };
        keep(log_root, log_key, w.log_key, quest_log_root);
        keep(line_root, line_key, w.line_key, quest_line_root);
    });
}

// Swaps the tracker when the character in play is another one. The whole state is replaced, so the
// last character's requests in flight and hidden flag go with it. It can be called often: with the
// same character it returns at once.
void QuestsFeature::ensure_quest_tracker() {
    const auto& character = core.character;
    if (!character || tracker.identity == character) return;
    const auto text = core.char_blob_load("questtracker");
    tracker = quests::QuestTrackerState{};
    // Set even when nothing could be loaded, or each later call would try to load again.
    tracker.identity = character;
    if (text) {
        kemu::base::Decoded lines;
        tracker.tracked = quests::decode_tracked_quests(*text, &lines);
        core.char_blob_decoded("questtracker", *text, lines);
    }
}

// Keeps the rule that the tracker's panel is in the dock only while a mission is tracked. A panel
// already there is left in its column, order and height.
void QuestsFeature::sync_quest_tracker_dock() {
    auto& dock_feature = core.feature<dock::DockFeature>();
    auto& items = dock_feature.dock.items;
    const auto kind = dock_model::DockKind::panel(dock_model::quest_tracker_panel);
    const auto index = dock_feature.dock_index_of(kind);
    if (tracker.tracked.empty()) {
        if (index) items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index));
        return;
    }
    if (index) return;
    // At the bottom of the first right column.
    dock_model::DockItem item;
    item.kind = kind;
    item.column = dock_feature.dock.left;
    item.order = dock_model::next_free_order(dock_feature.dock, item.column);
    item.height = 60;
    items.push_back(item);
    dock_feature.fit_docked_in(kind);
}

// Hiding only sets a flag, so the dock item keeps its place. Showing adds a missing item, but only
// when missions are tracked; with none there is no panel to fit.
void QuestsFeature::toggle_tracker_shown() {
    ensure_quest_tracker();
    auto& dock_feature = core.feature<dock::DockFeature>();
    const auto kind = dock_model::DockKind::panel(dock_model::quest_tracker_panel);
    if (dock_feature.dock_kind_visible(kind)) {
        tracker.hidden = true;
        return;
    }
    tracker.hidden = false;
    sync_quest_tracker_dock();
    if (dock_feature.dock_index_of(kind)) dock_feature.fit_docked_in(kind);
}

void QuestsFeature::tick_quest_tracker(kemu::base::SteadyTime now) {
    // The character in play's missions before anything is asked: the first frame after a switch of
    // character runs before the frame's draw, and must not ask for the missions of the one who left.
    ensure_quest_tracker();
    if (core.screen != Screen::InGame || !core.net || tracker.tracked.empty()) return;
    // Requests unanswered for request_wait are forgotten, so a lost answer does not leave them in
    // flight for good.
    std::erase_if(tracker.in_flight, [&](const auto& entry) { return now - entry.second >= quests::request_wait; });
    auto& w = windows;
    // The player's request expires as well, or the check below would hold the tracker back until
    // an answer came.
    if (w.line_request && now - w.line_request->second >= quests::quest_line_wait) w.line_request.reset();
    // The tracker stays quiet while the player waits for a line or has a quest window open.
    // Answers do not say who asked, so one meant for the tracker could be taken for the player's.
    if (w.line_request || w.log_open || w.line_open) return;
    for (const std::uint16_t quest : tracker.due_requests(now)) core.send_game_command(net::cmd::RequestQuestLine{quest});
}

}  // namespace vandel::app::quests

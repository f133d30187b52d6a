// The quest log and quest line windows and the quest tracker in the application: the server's answers
// merged, the windows' roots kept in step, their messages and keys, the tracked missions saved per
// character and their texts kept fresh with paced requests of the tracker's own. UI thread only.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "client/app/quests/quests_feature.hpp"
#include "game/game_state.hpp"
#include "ui/scale.hpp"
#include "ui/tree.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/window.hpp"

namespace vandel {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
namespace wl = windows::lists;
namespace qt = windows::trackers;
using QuestMsg = ui_host::DialogMsg::QuestLog;
using Kind = QuestMsg::Kind;
using ku::strings::Text;
using ku::layout::Size;
using Element = ku::tree::Element;
namespace in = kemu::platform::input;
using kemu::platform::Key;
using input::TakerResult;

constexpr std::string_view log_root = "quest_log", line_root = "quest_line";
constexpr std::size_t shown_description_lines = 9;
constexpr float description_width = 246;

ku::Msg quest_msg(Kind kind, std::uint16_t quest = 0, std::uint64_t mission = 0) {
    return ku::Msg(ui_host::UiMsg{ui_host::DialogMsg{QuestMsg{kind, quest, mission}}});
}

qt::MissionId mission_id(std::uint16_t quest, std::size_t index) {
    return {quest, static_cast<std::uint16_t>(std::min<std::size_t>(index + 1, 0xFFFF))};
}

ku::tree::RootSpec quest_log_root(const std::vector<wl::QuestRow>& rows) {
    auto body = kw::flex::Column{}.height(Size::fixed(224));
    if (rows.empty()) {
        body = std::move(body).child(kw::state_view::StateView::empty(Text(ku::strings::Str{638})));
    } else {
        auto list = kw::flex::Column{}.named("list");
        list.common.clip = true;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::uint16_t id = rows[i].id;
            auto row = kw::list::ListRow::make()
                           .on_click(quest_msg(Kind::ClickQuest, id))
                           .selected([id](const ClientApp& app) { return app.quest_windows.selected_quest == id; })
                           .child(kw::placed(kw::label::Label::of(Text::literal(rows[i].name)).keyed("name"), 4, 1, 200, 14))
                           .keyed(std::uint64_t{id});
            if (rows[i].completed) {
                row = std::move(row).child(kw::placed(kw::label::Label::of(Text(ku::strings::Str{637}))
                                                          .tone(kw::label::Tone::Green)
                                                          .keyed("completed"),
                                                      210, 1, 74, 14));
            }
            list = std::move(list).child(kw::placed(Element(std::move(row)), 0, 16.0f * static_cast<float>(i), 288, 16));
        }
        body = std::move(body).child(kw::placed(Element(std::move(list)), 0, 0, 288, 224));
    }
    const bool empty = rows.empty();
    auto window = kw::window::Window::make(log_root)
                      .titled(Text(ku::strings::Str{630}))
                      .with_close()
                      .on_close(quest_msg(Kind::CloseLog))
                      .width(Size::fixed(300))
                      .height(Size::fixed(274))
                      .with_body(Element(std::move(body)))
                      .button(kw::button::Button::label(Text(ku::strings::Str{634}), quest_msg(Kind::ToggleTracker)).keyed("tracker"))
                      .button(kw::flex::Row{}.width(Size::fill(1)))
                      .button(kw::button::Button::label(Text(ku::strings::Str{635}), quest_msg(Kind::OpenQuest))
                                  .keyed("show")
                                  .disabled([empty](const ClientApp&) { return empty; }));
    return kw::window::Window::root(std::move(window));
}

const kemu::game::QuestLine* shown_line(const ClientApp& app) {
    return app.quest_windows.line ? &*app.quest_windows.line : nullptr;
}

std::optional<std::size_t> shown_mission(const ClientApp& app) {
    const auto* line = shown_line(app);
    const auto& m = app.quest_windows.selected_mission;
    return line && m && *m < line->missions.size() ? m : std::nullopt;
}

ku::tree::RootSpec quest_line_root(const wl::QuestLineKey& names) {
    auto list = kw::flex::Column{}.named("list");
    list.common.clip = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto row = kw::list::ListRow::make()
                       .on_click(quest_msg(Kind::SelectMission, 0, i))
                       .selected([i](const ClientApp& app) { return app.quest_windows.selected_mission == i; })
                       .child(kw::placed(kw::label::Label::of(Text::literal(names[i])), 4, 1, 200, 14))
                       .keyed(std::uint64_t{i});
        list = std::move(list).child(kw::placed(Element(std::move(row)), 0, 16.0f * static_cast<float>(i), 210, 16));
    }
    auto track = kw::check::Check::make<ClientApp>("track", 639,
                                                   [](const ClientApp& app) {
                                                       const auto m = shown_mission(app);
                                                       return m && app.quest_tracker.tracked.contains(
                                                                       mission_id(shown_line(app)->quest_id, *m));
                                                   })
                     .disabled<ClientApp>([](const ClientApp& app) { return !shown_mission(app); })
                     .on_click(quest_msg(Kind::ToggleTrack));
    auto body = kw::flex::Column{}
                    .height(Size::fixed(192))
                    .child(kw::placed(Element(std::move(list)), 0, 0, 210, 192))
                    .child(kw::placed(std::move(track), 222, 0, 246, 16))
                    .child(kw::placed(kw::label::Label::bound([](const ClientApp& app) {
                                          const auto m = shown_mission(app);
                                          return Text::literal(m ? shown_line(app)->missions[*m].first : std::string());
                                      })
                                          .bold()
                                          .keyed("mission"),
                                      222, 25, description_width, 14));
    for (std::size_t i = 0; i < shown_description_lines; ++i) {
        body = std::move(body).child(kw::placed(kw::label::Label::bound([i](const ClientApp& app) {
                                                    const auto& lines = app.quest_windows.mission_lines;
                                                    return Text::literal(i < lines.size() ? lines[i] : std::string());
                                                }).keyed("desc" + std::to_string(i)),
                                                222, 41 + 16 * static_cast<float>(i), description_width, 14));
    }
    auto window = kw::window::Window::make(line_root)
                      .titled(Text(ku::strings::Str{631}))
                      .with_close()
                      .on_close(quest_msg(Kind::BackToLog))
                      .width(Size::fixed(480))
                      .height(Size::fixed(220))
                      .with_body(Element(std::move(body)));
    return kw::window::Window::root(std::move(window));
}

}  // namespace

void ClientApp::apply_quest_log(const std::vector<kemu::game::QuestEntry>& quests) {
    auto& w = quest_windows;
    w.quests.clear();
    for (const auto& q : quests) w.quests.push_back({q.quest_id, q.name, q.completed});
    w.show_log();
    if (w.selected_quest && std::ranges::find(w.quests, *w.selected_quest, &wl::QuestRow::id) == w.quests.end()) {
        w.selected_quest.reset();
    }
    spdlog::info("quests: log shown quests={}", w.quests.size());
}

void ClientApp::apply_quest_line(const kemu::game::QuestLine& line) {
    auto& w = quest_windows;
    const bool asked = w.line_request && w.line_request->first == line.quest_id;
    ensure_quest_tracker();
    const bool tracked = quest_tracker.tracks_quest(line.quest_id);
    quest_tracker.absorb(line.quest_id, line.missions, asked);
    // An answer to the tracker's own request only refreshes the tracker.
    if (!asked && tracked) return;
    if (asked) w.line_request.reset();
    w.line = line;
    w.show_line();
    w.selected_mission = line.missions.empty() ? std::nullopt : std::optional<std::size_t>(0);
    spdlog::info("quests: line shown quest={} missions={}", line.quest_id, line.missions.size());
}

void ClientApp::toggle_quest_log() {
    if (quest_windows.log_open || quest_windows.line_open) return quest_windows.close_both();
    if (net) send_game_command(net::cmd::RequestQuestLog{});
}

void ClientApp::request_quest_line(std::uint16_t quest) {
    if (net) send_game_command(net::cmd::RequestQuestLine{quest});
    quest_windows.line_request = std::pair{quest, clock.now()};
}

void ClientApp::apply_quest_msg(const QuestMsg& msg) {
    auto& w = quest_windows;
    const auto now = input_time();
    switch (msg.kind) {
        case Kind::ClickQuest:
            if (!w.log_open) return;
            if (w.last_click && w.last_click->second == msg.quest && now - w.last_click->first < wl::quest_double_click) {
                request_quest_line(msg.quest);
                w.log_open = false;
            } else {
                w.selected_quest = msg.quest;
                w.last_click = std::pair{now, msg.quest};
            }
            return;
        case Kind::OpenQuest: {
            if (!w.log_open || w.quests.empty()) return;
            const bool listed = w.selected_quest &&
                                std::ranges::find(w.quests, *w.selected_quest, &wl::QuestRow::id) != w.quests.end();
            request_quest_line(listed ? *w.selected_quest : w.quests.front().id);
            w.log_open = false;
            return;
        }
        case Kind::ToggleTracker:
            if (w.log_open) toggle_quest_tracker_shown();
            return;
        case Kind::CloseLog: w.log_open = false; return;
        case Kind::SelectMission:
            if (w.line_open) w.selected_mission = static_cast<std::size_t>(msg.mission);
            return;
        case Kind::ToggleTrack: {
            if (!w.line_open || !w.line || !w.selected_mission || *w.selected_mission >= w.line->missions.size()) return;
            ensure_quest_tracker();
            const auto& [title, description] = w.line->missions[*w.selected_mission];
            const bool hidden = quest_tracker.hidden;
            const bool now_tracked =
                quest_tracker.toggle(mission_id(w.line->quest_id, *w.selected_mission), qt::MissionText{title, description});
            sync_quest_tracker_dock();
            if (now_tracked && hidden) {
                quest_tracker.hidden = false;
                sync_quest_tracker_dock();
                fit_docked_in(dock::DockKind::panel(dock::quest_tracker_panel));
            }
            spdlog::info("quests: tracking quest={} mission={} on={}", w.line->quest_id, *w.selected_mission + 1, now_tracked);
            if (const auto saved = char_blob_save("questtracker", qt::encode_tracked_quests(quest_tracker.tracked)); !saved) {
                spdlog::error("quest tracker: saving the tracked missions failed e={}", saved.error().message());
            }
            return;
        }
        case Kind::BackToLog:
            if (w.line_open) w.show_log();
            return;
    }
}

TakerResult ClientApp::quest_window_keys(const kemu::platform::InputEvent& event) {
    auto& w = quest_windows;
    if (!w.log_open && !w.line_open) return TakerResult::NotTaken;
    if (std::holds_alternative<in::MouseWheel>(event)) return TakerResult::Taken;
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    if (key->pressed && key->code == Key::Escape) {
        if (w.line_open) {
            w.show_log();
        } else {
            w.log_open = false;
        }
    }
    return TakerResult::Taken;
}

void ClientApp::sync_quest_roots(bool inert) {
    auto& w = quest_windows;
    std::optional<std::vector<wl::QuestRow>> log_key;
    if (w.log_open) log_key = w.quests;
    std::optional<wl::QuestLineKey> line_key;
    if (w.line_open && w.line) {
        ensure_quest_tracker();
        line_key.emplace();
        for (const auto& m : w.line->missions) line_key->push_back(m.first);
    }
    if (!log_key && !line_key && !w.log_key && !w.line_key) return;
    with_ui([&](ClientApp& app, ku::tree::Ui& tree) {
        auto& q = app.quest_windows;
        q.mission_lines.clear();
        if (line_key && q.selected_mission && *q.selected_mission < q.line->missions.size()) {
            q.mission_lines = tree.metrics.wrap(q.line->missions[*q.selected_mission].second, ku::scale::TextSize{10}.px(),
                                                description_width);
            if (q.mission_lines.size() > shown_description_lines) q.mission_lines.resize(shown_description_lines);
        }
    });
    const bool blocked = modal_dialog.has_value() || quit_dialog.mode.has_value() || dead;
    with_ui([&](ClientApp& app, ku::tree::Ui& tree) {
        // Each root is built again only when what gives it structure changed, or when it was closed.
        const auto keep = [&](std::string_view name, const auto& key, auto& memo, auto&& build) {
            if (!key) {
                if (tree.is_open(name)) tree.close(name);
                memo.reset();
                return;
            }
            if (!memo || *memo != *key || !tree.is_open(name)) {
                tree.open(build(*key));
                tree.frame_root(name, ku::AppRef(std::as_const(app)), app.clock.now());
                memo = key;
                if (const auto r = tree.rect(name)) spdlog::info("quests: window shown root={} x={} y={}", name, r->x, r->y);
            }
            tree.set_inert(name, inert || blocked);
        };
        keep(log_root, log_key, app.quest_windows.log_key, quest_log_root);
        keep(line_root, line_key, app.quest_windows.line_key, quest_line_root);
    });
}

void ClientApp::ensure_quest_tracker() {
    if (!character || quest_tracker.identity == character) return;
    const auto text = char_blob_load("questtracker");
    quest_tracker = qt::QuestTrackerState{};
    quest_tracker.identity = character;
    if (text) quest_tracker.tracked = qt::decode_tracked_quests(*text);
}

void ClientApp::sync_quest_tracker_dock() {
    const auto kind = dock::DockKind::panel(dock::quest_tracker_panel);
    const auto index = dock_index_of(kind);
    if (quest_tracker.tracked.empty()) {
        if (index) dock.items.erase(dock.items.begin() + static_cast<std::ptrdiff_t>(*index));
        return;
    }
    if (index) return;
    // At the bottom of the first right column.
    dock::DockItem item;
    item.kind = kind;
    item.column = dock.left;
    item.order = dock::next_free_order(dock, item.column);
    item.height = 60;
    dock.items.push_back(item);
    fit_docked_in(kind);
}

void ClientApp::toggle_quest_tracker_shown() {
    ensure_quest_tracker();
    const auto kind = dock::DockKind::panel(dock::quest_tracker_panel);
    if (dock_kind_visible(kind)) {
        quest_tracker.hidden = true;
        return;
    }
    quest_tracker.hidden = false;
    sync_quest_tracker_dock();
    if (dock_index_of(kind)) fit_docked_in(kind);
}

void ClientApp::pace_quest_tracker(kemu::base::SteadyTime now) {
    if (screen != Screen::InGame || !net || quest_tracker.tracked.empty()) return;
    std::erase_if(quest_tracker.in_flight, [&](const auto& entry) { return now - entry.second >= qt::request_wait; });
    auto& w = quest_windows;
    if (w.line_request && now - w.line_request->second >= wl::quest_line_wait) w.line_request.reset();
    if (w.line_request || w.log_open || w.line_open) return;
    for (const std::uint16_t quest : quest_tracker.due_requests(now)) send_game_command(net::cmd::RequestQuestLine{quest});
}

}  // namespace vandel

// The quests' part in the core's loops: the tracker paced each frame, the log and a quest line taken from the
// world update, their windows modal except to the quest log's own shortcut.

namespace vandel::app {

namespace {

// The quest log's window toggle: its own shortcut still works while the log or a line is open.
constexpr std::uint8_t quest_log_toggle = 12;

class QuestsFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        if (stage != MergeStage::AfterMessages) return;
        if (next.quest_log) client.apply_quest_log(*next.quest_log);
        if (next.quest_line) client.apply_quest_line(*next.quest_line);
    }
    void upkeep(kemu::base::SteadyTime now) override { client.pace_quest_tracker(now); }
    void sync_roots(const SyncPass& pass) override { client.sync_quest_roots(pass.keyboard); }
    bool covers_world(float, float) override { return open(); }
    bool modal_open(std::uint8_t except_toggle) const override { return open() && except_toggle != quest_log_toggle; }
    void leave_game() override {
        client.quest_windows.close_both();
        client.quest_windows.line_request.reset();
    }

private:
    bool open() const { return client.quest_windows.log_open || client.quest_windows.line_open; }
};

}  // namespace

std::unique_ptr<Feature> quests::make_quests_feature(ClientApp& app) { return std::make_unique<QuestsFeature>(app); }

}  // namespace vandel::app

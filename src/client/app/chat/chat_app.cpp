// The console in the application: each world update's talk and texts into the chat panel, the console's
// keys and its input line in the input routing, and the sending of a finished line as one talk command.

#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include <utility>

#include "base/text.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/walk/walk_feature.hpp"

namespace vandel::app::chat {

using input_model::TakerResult;
using input_model::GameEvent;
using kemu::platform::Key;
namespace in = kemu::platform::input;
namespace ci = chat_model::input;

namespace {

// Compares the enumerators as numbers, so Numpad1 to Numpad9 must stay consecutive and in order in
// Key.
bool in_numpad_1_9(Key key) {
    return static_cast<int>(key) >= static_cast<int>(Key::Numpad1) && static_cast<int>(key) <= static_cast<int>(Key::Numpad9);
}

// The keys whose release chat_line_keys passes on while the line is open. Letters are not among
// them, even with WASD walking switched on.
bool walks(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down || in_numpad_1_9(key);
}

// Finds where a plain line typed in the active tab goes. Tabs of kinds 5 and 7 carry only an id,
// so the name is looked up in the panel; if the tab's entry is gone, the answer is None, as for
// the kinds without a target of their own.
ci::SendTarget target_of(const chat_model::tabs::ChatPanel& panel) {
    const auto tab = panel.active;
    switch (tab.kind) {
        case 3: return ci::target::Report{};
        case 5:
            if (const auto* t = panel.rvr_chat_tab(tab.id)) return ci::target::RvrChat{t->name};
            return ci::target::None{};
        case 6: return ci::target::Channel{tab.id};
        case 7:
            if (const auto* t = panel.private_tab(tab.id)) return ci::target::Private{t->name};
            return ci::target::None{};
        default: return ci::target::None{};
    }
}

// A class-18 text whose trimmed form is at least 9 bytes and ends in "emerging!".
bool is_emerging(const kemu::game::TextMessage& message) {
    if (message.type != 18) return false;
    std::string_view text = message.text;
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    text = last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
    return text.size() >= 9 && text.ends_with("emerging!");
}

}  // namespace

// Runs once for each stage, and the stages depend on their order. Console must come first, because
// it fills merge_notes, whose time and tracked drops the later stages read. Announcements must
// come before OnScreen, because it clears the two centre places that OnScreen may fill again from
// the same update.
void ChatFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    using chat_model::ScreenZone;
    namespace routing = chat_model::routing;
    auto& screen = core.screen_messages;
    switch (stage) {
        case MergeStage::Console:
            merge_notes.tracked_drops = absorb_chat(next);
            merge_notes.at = core.clock.now();
            // Before the quest line's merge, which may show the quest log in its place.
            if (!next.channel_list.empty()) show_server_channels();
            return;
        case MergeStage::Announcements:
            for (const auto& message : next.text_messages) {
                if (!is_emerging(message)) continue;
                state.emerging.push(message.text, routing::classify_message(message.type), merge_notes.at);
                screen.clear(ScreenZone::Zone2);
                screen.clear(ScreenZone::Zone5);
            }
            return;
        case MergeStage::OnScreen: {
            // Server texts first, then talk; the latest of a place wins.
            const auto t = merge_notes.at;
            std::vector<routing::OnScreen> on_screen;
            for (const auto& message : next.text_messages) {
                // Already pushed to the cascade in the Announcements stage; without this skip the
                // text would show twice.
                if (is_emerging(message)) continue;
                const auto placement = routing::classify_message(message.type);
                on_screen.push_back({placement.zone, placement.colour, message.text});
            }
            for (const auto& line : next.talk_lines) {
                if (hides_talk(line.speaker, line.speak_type, next.social->vip)) continue;
                if (auto shown = routing::talk_screen_message(line, core.settings.private_messages_on_screen)) {
                    on_screen.push_back(std::move(*shown));
                }
            }
            for (auto& message : on_screen) {
                if (message.zone == ScreenZone::ConsoleOnly) continue;
                // Zone2 and Zone5 exclude each other: a message for one removes what stands in the
                // other. If one update brings a Zone2 text and then a Zone5 text, only the second
                // stays.
                if (message.zone == ScreenZone::Zone2) screen.clear(ScreenZone::Zone5);
                if (message.zone == ScreenZone::Zone5) screen.clear(ScreenZone::Zone2);
                // Must be worked out before the show call below moves the text out of the message.
                const auto duration = chat_model::message_duration_ms(message.text);
                // The look's answer (its place is zone 1) stands where the look was asked.
                const bool over_windows =
                    message.zone == ScreenZone::Zone1 && std::exchange(core.look_from_window, false);
                screen.show(message.zone, {std::move(message.text), message.colour, t, duration, over_windows});
            }
            // A tracked drop shows in the status line.
            const auto tracked = std::exchange(merge_notes.tracked_drops, {});
            if (!tracked.empty()) {
                auto text = fmt::format("Tracked drop: {}", tracked.back());
                const auto duration = chat_model::message_duration_ms(text);
                screen.show(ScreenZone::StatusLine,
                            {std::move(text), kemu::graphics::Color::from_srgb8(204, 198, 182, 1.0f), t, duration});
            }
            return;
        }
        default: return;
    }
}

std::vector<std::string> ChatFeature::absorb_chat(const kemu::game::GameState& snapshot) {
    // The cyclopedia's tracked names are made ready before they are read on the next line. All
    // options are copied afresh before absorb, so a changed setting counts from the next update
    // on.
    core.feature<cyclopedia::CyclopediaFeature>().ensure_cyclopedia_tracked();
    panel.options.tracked_drops = core.feature<cyclopedia::CyclopediaFeature>().cyclopedia_tracked_names();
    panel.options.info_messages = core.settings.console_info_messages;
    panel.options.event_messages = core.settings.console_event_messages;
    panel.options.status_messages = core.settings.console_status_messages;
    panel.options.show_levels = core.settings.show_levels_in_console;
    auto tracked = panel.absorb(snapshot, core.clock.now());
    for (const auto& channel : snapshot.opened_channels) {
        spdlog::info("chat: channel opened id={} active={}/{}", channel.id, panel.active.kind, panel.active.id);
    }
    for (const auto id : snapshot.closed_channels) spdlog::info("chat: channel closed id={}", id);
    if (!tracked.empty()) spdlog::info("chat: tracked drops seen count={}", tracked.size());
    return tracked;
}

bool ChatFeature::hides_talk(std::string_view speaker, std::uint8_t mode,
                             const std::vector<kemu::game::VipEntry>& vip) const {
    if (mode >= 6 && mode <= 9) return false;
    // The names are views into vip's strings, made for this one call; they must not be kept beyond
    // it.
    std::vector<std::string_view> names;
    names.reserve(vip.size());
    for (const auto& v : vip) names.push_back(v.name);
    return panel.drops_talk(speaker, mode, names);
}

std::vector<chat_model::ScreenMessage> ChatFeature::visible_overlays(kemu::base::SteadyTime now) const {
    std::vector<chat_model::ScreenMessage> out;
    for (const auto& m : state.emerging.visible) {
        // The duration is capped to 32 bits before the cast. A bare cast would wrap, turning
        // 4294967296 ms into 0 and hiding the message at once.
        chat_model::ScreenMessage message{
            m.text, m.color, m.start, static_cast<std::uint32_t>(std::min<std::uint64_t>(m.duration_ms, UINT32_MAX))};
        if (message.showing(now)) out.push_back(std::move(message));
    }
    return out;
}

void ChatFeature::chat_refusal(std::string_view text) {
    core.screen_messages.show(chat_model::ScreenZone::StatusLine,
                                {std::string(text), chat_model::routing::srgb(245, 94, 94), core.clock.now(),
                                 static_cast<std::uint32_t>(chat_model::routing::overlay_duration_ms(text))});
}

void ChatFeature::save_sent_history() {
    // The whole history is encoded and written again after each submitted line, so nothing has to
    // be saved when the client ends.
    const std::string record = state.input.encode_sent_history();
    if (const auto saved = persist::save_client_blob("chat_history", record); !saved) {
        spdlog::error("chat: sent-line history save failed e={}", saved.error().message());
    }
}

void ChatFeature::send_chat_line(const std::string& line) {
    // 1. The active tab's view goes back to its newest line.
    panel.scroll_history(panel.active, 0, 0);
    // 2-3. The line read against the active tab and the say mode.
    const auto target = target_of(panel);
    const auto parsed = ci::parse_chat_line(line);
    const auto outgoing = ci::resolve_outgoing(parsed, target, state.say_mode);
    const std::string me = core.character_name.empty() ? std::string("You") : core.character_name;
    const auto echo = [&](std::string_view text) { return fmt::format("{}: {}", me, text); };
    // Echoes a private message only if the active tab is the conversation with that very partner.
    // A message addressed to Brisa from the tab of Aldric is sent but gets no echo here.
    const auto echo_private = [&](const std::string& partner, std::string_view text) {
        if (const auto* t = std::get_if<ci::target::Private>(&target); t && t->partner == partner) {
            panel.echo_own_private(echo(text));
        }
    };
    // 4-6. One command; nothing is sent or echoed without a connection.
    if (outgoing && core.net) {
        std::visit(
            [&](const auto& out) {
                using O = std::decay_t<decltype(out)>;
                if constexpr (std::is_same_v<O, ci::outgoing::Talk>) {
                    // Mode 1, plain say, has a command of its own; the other modes travel as a
                    // number beside the text.
                    if (out.mode == 1) {
                        core.send_game_command(net::cmd::Say{out.text});
                    } else {
                        core.send_game_command(net::cmd::SayAs{out.mode, out.text});
                    }
                } else if constexpr (std::is_same_v<O, ci::outgoing::ChannelTalk>) {
                    core.send_game_command(net::cmd::SayChannelAs{out.mode, out.channel, out.text});
                } else if constexpr (std::is_same_v<O, ci::outgoing::Private>) {
                    // The echo depends on the send having succeeded, here and in the branches
                    // below, so the console does not show a line as said that never left. Only
                    // private and rule violation lines are echoed here; say and channel lines are
                    // not.
                    if (core.send_game_command(net::cmd::SayPrivate{out.recipient, out.text})) echo_private(out.recipient, out.text);
                } else {
                    // What remains is a line without an address of its own, so the active tab's
                    // target picks the command. A tab without a target falls to the last branch
                    // and says it aloud.
                    std::visit(
                        [&](const auto& t) {
                            using T = std::decay_t<decltype(t)>;
                            if constexpr (std::is_same_v<T, ci::target::Channel>) {
                                core.send_game_command(net::cmd::SayChannel{t.id, out.text});
                            } else if constexpr (std::is_same_v<T, ci::target::Private>) {
                                if (core.send_game_command(net::cmd::SayPrivate{t.partner, out.text})) {
                                    panel.echo_own_private(echo(out.text));
                                }
                            } else if constexpr (std::is_same_v<T, ci::target::Report>) {
                                if (core.send_game_command(net::cmd::ContinueRuleViolation{out.text})) {
                                    panel.echo_own_rvr_continue(echo(out.text));
                                }
                            } else if constexpr (std::is_same_v<T, ci::target::RvrChat>) {
                                if (core.send_game_command(net::cmd::AnswerRuleViolation{t.reporter, out.text})) {
                                    panel.echo_own_rvr_answer(t.reporter, echo(out.text));
                                }
                            } else {
                                core.send_game_command(net::cmd::Say{out.text});
                            }
                        },
                        target);
                }
            },
            *outgoing);
    }
    // 7. The star form puts "*name* " back for the next line to the same player.
    if (parsed.refill) state.input.set_buffer(*parsed.refill);
}

// Closes the tab in the panel first and then tells the server, if there is a connection; without
// one the tab still closes. For kinds 3, 4 and 5 a tab the panel no longer holds returns early, so
// no second closing command goes out. Loot and private tabs are known only to the client, and
// nothing is sent for them.
void ChatFeature::close_chat_tab(chat_model::tabs::ChatTab tab) {
    const auto send = [&](net::NetCommand command) {
        if (core.net) core.send_game_command(std::move(command));
    };
    switch (tab.kind) {
        case 2: panel.close_loot_tab(); break;
        case 3:
            if (!panel.rvr_report) return;
            panel.close_rvr_report_tab();
            send(net::cmd::CancelRuleViolation{});
            break;
        case 4:
            if (panel.gm_channel != tab.id) return;
            panel.close_gm_tab();
            send(net::cmd::CloseChannel{tab.id});
            break;
        case 5: {
            const auto* t = panel.rvr_chat_tab(tab.id);
            if (!t) return;
            // Copied because t points at the panel's own entry, which the next line closes; the
            // name is still needed for the command after it.
            const std::string reporter = t->name;
            panel.close_rvr_chat_tab(tab.id);
            send(net::cmd::CloseRuleViolation{reporter});
            break;
        }
        case 6:
            panel.close_channel_tab(tab.id);
            send(net::cmd::CloseChannel{tab.id});
            break;
        case 7: panel.close_private_tab(tab.id); break;
        default: break;  // Local Chat and Server Log stay
    }
}

// Only the height of the pointer counts. The tab scrolled is the one the scrollbar was painted
// for, which need not be the active tab by now. Where no offset can be worked out, the view stays
// as it is.
void ChatFeature::scroll_chat_to_thumb(float, float y) {
    const auto& bar = state.scrollbar;
    if (const auto offset = chat_model::console::thumb_scroll_offset(bar, y)) panel.scroll_history(bar.tab, *offset, bar.newest);
}

bool ChatFeature::chat_line_edit_keys(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<in::Key>(&event);
    if (!key || !key->pressed || !state.input.open) return false;
    const auto m = key->modifiers;
    const bool ctrl_alone = m.ctrl && !m.shift && !m.alt;
    std::optional<std::string> paste;
    // The clipboard is read only for Ctrl+V without Shift or Alt. The string has to live until
    // handle_key returns, because the field is given just a view of it.
    if (ctrl_alone && key->code == Key::V) paste = core.clipboard_text();
    auto outcome = state.input.handle_key(key->code, m, paste ? std::optional<std::string_view>(*paste) : std::nullopt);
    using Kind = kemu::ui::widgets::field::cursor::KeyOutcome::Kind;
    if (outcome.kind == Kind::Copied) core.copy_to_clipboard(outcome.copied);
    // Ctrl+A counts as taken even if the field had nothing to do with it, so that it does not go
    // on to the takers behind.
    return outcome.kind != Kind::NotHandled || (ctrl_alone && key->code == Key::A);
}

TakerResult ChatFeature::console_keys(GameEvent& game) {
    const auto* key = std::get_if<in::Key>(&game.event);
    if (!key || !key->pressed) return TakerResult::NotTaken;
    const auto m = key->modifiers;
    if (key->code == Key::Tab) {
        // Only Shift by itself steps back. Every other combination steps forward, so
        // Ctrl+Shift+Tab goes to the next tab.
        if (m.shift && !m.ctrl && !m.alt) {
            panel.cycle_back();
        } else {
            panel.cycle();
        }
        return TakerResult::Taken;
    }
    // The input line is asked first. If it copied nothing, the console's selection is copied
    // instead, and the key is taken either way.
    if (key->code == Key::C && m.ctrl) {
        auto outcome = state.input.handle_key(Key::C, m);
        if (outcome.kind == kemu::ui::widgets::field::cursor::KeyOutcome::Copied) {
            core.copy_to_clipboard(outcome.copied);
            return TakerResult::Taken;
        }
        copy_chat_selection();
        return TakerResult::Taken;
    }
    // Only a channel tab (kind 6) is closed by Ctrl+E; on other tabs the key passes on to the
    // later takers.
    if (key->code == Key::E && m.ctrl && panel.active.kind == 6) {
        close_chat_tab(panel.active);
        return TakerResult::Taken;
    }
    return TakerResult::NotTaken;
}

TakerResult ChatFeature::invite_field_keys(GameEvent& game) {
    const auto* key = std::get_if<in::Key>(&game.event);
    const auto* typed = std::get_if<in::Text>(&game.event);
    const bool press = key && key->pressed;
    // Releases and other events pass on even while the field has the focus; only typed characters
    // and key presses are looked at.
    if (!panel.invite_focused || !(typed || press)) return TakerResult::NotTaken;
    if (typed) {
        panel.invite_caret.type_char(panel.invite_text, typed->c);
        return TakerResult::Taken;
    }
    // From here on the event is a key press: typed text has returned above, so key is not null.
    if (key->code == Key::Enter) {
        commit_channel_invite();
        return TakerResult::Taken;
    }
    // Escape gives up only the focus. The typed name stays in the field, unlike after Enter, which
    // clears it.
    if (key->code == Key::Escape) {
        panel.invite_focused = false;
        return TakerResult::Taken;
    }
    const auto m = key->modifiers;
    std::optional<std::string> paste;
    if (m.ctrl && !m.shift && !m.alt && key->code == Key::V) paste = core.clipboard_text();
    auto outcome = panel.invite_caret.handle_key(panel.invite_text, key->code, m,
                                                 paste ? std::optional<std::string_view>(*paste) : std::nullopt);
    if (outcome.kind == kemu::ui::widgets::field::cursor::KeyOutcome::Copied) core.copy_to_clipboard(outcome.copied);
    if (outcome.kind != kemu::ui::widgets::field::cursor::KeyOutcome::NotHandled) return TakerResult::Taken;
    return TakerResult::NotTaken;
}

TakerResult ChatFeature::line_editing_keys(GameEvent& game) {
    return chat_line_edit_keys(game.event) ? TakerResult::Taken : TakerResult::NotTaken;
}

// Reads the history on the first key press but never takes the key, so the same press still
// reaches chat_line_keys, where Shift+Up may already step through the loaded lines.
TakerResult ChatFeature::sent_history_keys(GameEvent& game) {
    const auto* key = std::get_if<in::Key>(&game.event);
    if (key && key->pressed && !state.sent_history_loaded) {
        // Set before the load, so a record that is absent or cannot be read is not tried again at
        // each key press.
        state.sent_history_loaded = true;
        if (const auto record = persist::load_client_blob("chat_history")) {
            kemu::base::Decoded lines;
            state.input.load_sent_history(*record, &lines);
            persist::client_blob_decoded("chat_history", *record, lines, {});
        }
    }
    return TakerResult::NotTaken;
}

// Works in two halves. While the line is open it takes nearly everything and lets through just the
// walk keys and bound hotkeys; while it is closed it takes only what opens the line or steps
// through its history. A letter comes as two events, a key press and then a typed character, and
// both halves have to deal with each.
TakerResult ChatFeature::chat_line_keys(GameEvent& game) {
    const auto& event = game.event;
    const auto* key = std::get_if<in::Key>(&event);
    const auto* typed = std::get_if<in::Text>(&event);
    const bool press = key && key->pressed;
    auto& line = state.input;
    // True when letters walk: the setting is on and the chat mode is off. With chat_on set,
    // letters type again although the setting stays on.
    const bool wasd_in_effect = core.settings.wasd_walking && !console.chat_on;
    const auto recall = [&](Key k) {
        if (k == Key::Up) {
            line.recall_older();
        } else {
            line.recall_newer();
        }
        // Up and Down are walk keys too, so a step through the history also locks walking.
        core.feature<walk::WalkFeature>().lock_walk_for();
    };
    if (line.open) {
        if (typed) {
            line.type_char(typed->c);
            return TakerResult::Taken;
        }
        if (!key) return TakerResult::NotTaken;
        const Key k = key->code;
        if (!key->pressed) {
            if (k == Key::Enter || k == Key::Escape || k == Key::Backspace) return TakerResult::Taken;
            // The release of a walk key must pass on, because its press may have done so;
            // otherwise the takers behind would not see the key let go.
            return walks(k) ? TakerResult::NotTaken : TakerResult::Taken;
        }
        switch (k) {
            case Key::Enter: {
                // A blank line skips both refusals, so Enter with nothing to say brings no
                // complaint on a locked tab or without a connection.
                if (!kemu::base::trim(line.text).empty()) {
                    // A locked tab or a missing connection keeps the line as it is and says why.
                    if (panel.send_locked()) {
                        chat_refusal(panel.active.kind == 5 ? "The reporter has finished the request."
                                                           : "Wait for a gamemaster reply.");
                        return TakerResult::Taken;
                    }
                    if (!core.net) {
                        chat_refusal(app::not_sent_text);
                        return TakerResult::Taken;
                    }
                }
                // Reached only after the refusals above, so a refused line is neither entered in
                // the history nor lost. The history is saved before the line is sent.
                if (auto sent = line.submit()) {
                    save_sent_history();
                    send_chat_line(*sent);
                } else {
                    line.clear_and_close();
                }
                return TakerResult::Taken;
            }
            case Key::Escape: line.clear_and_close(); return TakerResult::Taken;
            case Key::Backspace: line.backspace(); return TakerResult::Taken;
            case Key::Up:
            case Key::Down:
                // Without Shift the arrow goes on to walking, even with the line open.
                if (!key->modifiers.shift) return TakerResult::NotTaken;
                recall(k);
                return TakerResult::Taken;
            default: break;
        }
        // Asked before types_text, so the numpad keys 1 to 9 pass on whether or not they would
        // type a digit.
        if (k == Key::Left || k == Key::Right || in_numpad_1_9(k)) return TakerResult::NotTaken;
        // The character itself follows as a typed event and is added above. Taking the press keeps
        // a hotkey bound to the same key from firing while the player types.
        if (ci::types_text(k, key->modifiers)) return TakerResult::Taken;
        // A key bound to a hotkey line or to a cell with an action closes the line and fires; any other is
        // swallowed.
        auto& bound = core.feature<hotkeys::HotkeysFeature>();
        if (bound.state.hotkeys.matching(k, key->modifiers) || bound.bar_combo_fires_action(k, key->modifiers)) {
            // What was typed stays for when the line opens again.
            line.open = false;
            line.recall.reset();
            return TakerResult::NotTaken;
        }
        return TakerResult::Taken;
    }

    if (typed) {
        // With letters walking, a typed character must not open the line: "w" then only walks.
        // Outside the game world typing does not open it either.
        if (!core.in_world || wasd_in_effect) return TakerResult::NotTaken;
        line.open = true;
        line.type_char(typed->c);
        return TakerResult::Taken;
    }
    if (!press) return TakerResult::NotTaken;
    const Key k = key->code;
    const auto m = key->modifiers;
    // Stands before the tests of in_world and of WASD walking, so Enter opens the line in both
    // cases. It is the way to start typing while letters walk.
    if (k == Key::Enter) {
        line.open = true;
        return TakerResult::Taken;
    }
    if (!core.in_world) return TakerResult::NotTaken;
    if ((k == Key::Up || k == Key::Down) && m.shift) {
        recall(k);
        return TakerResult::Taken;
    }
    if (wasd_in_effect) return TakerResult::NotTaken;
    if (m.ctrl && !m.shift && !m.alt && (k == Key::A || k == Key::C || k == Key::V || k == Key::X)) {
        // The line has to be open before the call, because chat_line_edit_keys does nothing on a
        // closed one.
        line.open = true;
        chat_line_edit_keys(event);
        return TakerResult::Taken;
    }
    // Only opens the line. The typed character comes as the next event and finds the line open, so
    // adding it here would write it twice.
    if (ci::types_text(k, m)) {
        line.open = true;
        return TakerResult::Taken;
    }
    return TakerResult::NotTaken;
}

}  // namespace vandel::app::chat

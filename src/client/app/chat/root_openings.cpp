// How the chat's windows open: the console with the character in the world, its say-mode button on each of its
// modes and its switch off; the channel picker from its "+" tab, and the Ignore List from its button. UI thread
// only.

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/chat_model/console/console_msg.hpp"

namespace vandel::app::chat {

void ChatFeature::window_roots(std::vector<RootOpening>& roots) {
    using chat_model::console::ConsoleMsg;
    const auto send = [this](ConsoleMsg msg) { core.features.apply(ui_bridge::UiMsg{std::move(msg)}); };
    // Say, then yell, then whisper.
    const auto say_mode = [send](int presses) {
        return [send, presses] {
            for (int i = 0; i < presses; ++i) send(ConsoleMsg{ConsoleMsg::CycleSayMode{}});
        };
    };
    roots.push_back({"hud/chat", "say", false, say_mode(0)});
    roots.push_back({"hud/chat", "yell", false, say_mode(1)});
    roots.push_back({"hud/chat", "whisper", false, say_mode(2)});
    roots.push_back({"hud/chat", "switch off", false, [send] { send(ConsoleMsg{ConsoleMsg::ToggleChatOn{}}); }});
    roots.push_back({"channels", "", false, [send] { send(ConsoleMsg{ConsoleMsg::OpenChannelList{}}); }});
    roots.push_back({"ignore_list", "", false, [send] { send(ConsoleMsg{ConsoleMsg::OpenIgnoreList{}}); }});
}

}  // namespace vandel::app::chat

#pragma once
// What the console sends: its switch, tabs, input line, channel invitations and reports. The console builds these
// (console_root.cpp); the chat feature applies them (app/chat), which it tells the host of features.

#include <cstdint>
#include <string>
#include <variant>

#include "client/chat_model/tabs/tab.hpp"
#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::chat_model::console {

struct ConsoleMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Hud, "chat"};

    struct ToggleChatOn {};
    struct OpenIgnoreList {};
    struct ClearActiveTab {};
    struct CycleSayMode {};
    struct SelectTab { tabs::ChatTab tab; };
    struct TabMenu { tabs::ChatTab tab; };
    struct CloseTab { tabs::ChatTab tab; };
    struct OpenChannelList {};
    struct BlurInput {};
    struct PlaceInputCaret { std::uint64_t position = 0; };
    struct FocusInput {};
    struct InviteToOwnChannel {};
    struct ExcludeFromOwnChannel {};
    struct EditInviteName { std::string text; };
    struct SelectReport { std::string reporter; };
    struct ProcessReport {};
    struct CloseReport {};
    std::variant<ToggleChatOn, OpenIgnoreList, ClearActiveTab, CycleSayMode, SelectTab, TabMenu, CloseTab,
                 OpenChannelList, BlurInput, PlaceInputCaret, FocusInput, InviteToOwnChannel, ExcludeFromOwnChannel,
                 EditInviteName, SelectReport, ProcessReport, CloseReport>
        value;
};

}  // namespace vandel::chat_model::console

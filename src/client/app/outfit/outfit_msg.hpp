#pragma once
// What the outfit window sends: a kind with an 8-bit argument or a 64-bit list position. The window builds
// these (app/outfit/outfit_root.cpp); the dialog's state takes its part (outfit_dialog.hpp) and the outfit
// feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::outfit {

struct OutfitMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "outfit"};

    enum class Kind : std::uint8_t {
        ApplyOutfit, CloseOutfit, OutfitEscape,
        RotatePreview,           // arg: the step as a signed byte, +1 or -1
        TogglePreviewFloor, TogglePreviewAnimation,
        ToggleAddon,             // arg: addon bits (1 first, 2 second)
        SelectColourRegion,      // arg: 0 head, 1 body, 2 legs, 3 feet
        PickColour,              // arg: palette index
        ShowPresets,             // arg: 1 show
        SelectOutfit,            // index: position in the outfit list
        ScrollOutfitList,        // arg: 1 down
        OutfitTextEdited, NewPreset, StartPresetRename, OverwritePreset, DeletePreset, CommitPresetRename,
        WearPreset,              // index: position in the preset list
    };
    Kind kind = Kind::CloseOutfit;
    std::uint8_t arg = 0;
    std::uint64_t index = 0;
};

}  // namespace vandel::app::outfit

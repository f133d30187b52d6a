/*
 * Turns each window message into a value and appends it to the list for its kind in GameState. The
 * readers work on local values and apply appends only after a full read, so a body that ends early
 * adds no window. Several windows of one kind can wait side by side in order of arrival.
 */
#include "game/opcodes/windows.hpp"

#include <algorithm>

#include "base/try.hpp"

namespace kemu::game::opcodes::windows {

namespace {

using protocol::InputMessage;
using protocol::Result;

// Characters, not bytes: every byte that does not continue a UTF-8 sequence starts one.
std::size_t character_count(std::string_view text) {
    // The two bytes 0xC3 0xA9 count as one character, because 0xA9 & 0xC0 is 0x80.
    return std::size_t(std::ranges::count_if(text, [](char c) { return (std::uint8_t(c) & 0xC0) != 0x80; }));
}

Result<EditTextWindow> read_text_window(InputMessage& m) {
    EditTextWindow w;
    w.window_id = KEMU_TRY(m.get_u32());
    w.item_id = KEMU_TRY(m.get_u16());
    w.max_length = KEMU_TRY(m.get_u16());
    w.text = KEMU_TRY(m.get_string());
    w.writer = KEMU_TRY(m.get_string());
    w.date = KEMU_TRY(m.get_string());
    // A limit of 0 means read-only. With a limit of 10, nine ASCII letters are editable and ten
    // are not, while six two-byte characters (12 bytes) are.
    w.editable = w.max_length != 0 && w.text.size() != w.max_length && character_count(w.text) < w.max_length;
    return w;
}

Result<ListWindow> read_list_window(InputMessage& m) {
    ListWindow w;
    w.kind = KEMU_TRY(m.get_u8());
    w.window_id = KEMU_TRY(m.get_u32());
    w.text = KEMU_TRY(m.get_string());
    return w;
}

Result<std::vector<std::pair<std::uint8_t, std::string>>> read_labels(InputMessage& m) {
    std::vector<std::pair<std::uint8_t, std::string>> labels;
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        // The text comes before its byte in the message but second in the pair. Reading it in its
        // own statement fixes the order, which function arguments would not.
        std::string label = KEMU_TRY(m.get_string());
        labels.emplace_back(KEMU_TRY(m.get_u8()), std::move(label));
    }
    return labels;
}

Result<ModalDialog> read_modal_dialog(InputMessage& m) {
    ModalDialog d;
    d.dialog_id = KEMU_TRY(m.get_u32());
    d.title = KEMU_TRY(m.get_string());
    d.message = KEMU_TRY(m.get_string());
    // Buttons and choices have the same layout, so swapping these reads would raise no error but
    // mix them up.
    d.buttons = KEMU_TRY(read_labels(m));
    d.choices = KEMU_TRY(read_labels(m));
    d.enter_button = KEMU_TRY(m.get_u8());
    d.escape_button = KEMU_TRY(m.get_u8());
    // Still has to be read, or the next message would start one byte early.
    KEMU_TRY(m.get_u8());  // not used
    return d;
}

}  // namespace

DecodeResult apply(std::uint8_t opcode, InputMessage& message, const dat::Things&, CreatureNames&,
                   GameState& state) {
    switch (opcode) {
        case 0x96:
            state.text_window.push_back(KEMU_TRY_MAP(read_text_window(message), GameError::from_protocol));
            return {};
        case 0x97:
            state.list_window.push_back(KEMU_TRY_MAP(read_list_window(message), GameError::from_protocol));
            return {};
        case 0xFA:
            state.modal_dialog.push_back(KEMU_TRY_MAP(read_modal_dialog(message), GameError::from_protocol));
            return {};
        default: return std::unexpected(GameError::unhandled_opcode(opcode));
    }
}

}  // namespace kemu::game::opcodes::windows

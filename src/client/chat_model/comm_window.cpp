/*
 * Edits a copy of the ignore settings. The copy is filled from the live list, changed through list
 * numbers, flag indexes and the two name fields, and written back in one step, so dropping the
 * window discards the edits. Out-of-range lists, rows and flags are ignored by the mutating
 * methods.
 */
#include "client/chat_model/comm_window.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "client/chat_model/names.hpp"

namespace vandel::chat_model::comm_window {

CommunicationWindow CommunicationWindow::open(const ignore::IgnoreList& live) {
    CommunicationWindow w;
    w.ignore_caret.caret = w.white_caret.caret = 0;
    w.ignore_caret.max_chars = w.white_caret.max_chars = kNameChars;
    w.ignored = live.ignored;
    w.allowed = live.white;
    // This order is the index order of toggle_flag and must match save_into.
    w.flags = {live.use_ignore, live.use_white, live.ignore_private, live.ignore_yelling, live.allow_vips};
    return w;
}

void CommunicationWindow::toggle_flag(std::size_t flag) {
    if (flag < flags.size()) flags[flag] = !flags[flag];
}

void CommunicationWindow::select_row(std::uint8_t list, std::size_t index) {
    if (list <= kAllowedList && index < names(list).size()) selection = std::pair{list, index};
}

void CommunicationWindow::focus_field(std::uint8_t list) {
    if (list > kAllowedList) return;
    // Focusing the same field again keeps its caret and anchor.
    if (focused != list) {
        caret(list).anchor.reset();
        caret(list).caret = text(list).size();
    }
    focused = list;
}

bool CommunicationWindow::can_add(std::uint8_t list) const {
    return list <= kAllowedList && !kemu::base::trim(text(list)).empty();
}

bool CommunicationWindow::can_remove(std::uint8_t list) const {
    return selection && selection->first == list && selection->second < names(list).size();
}

void CommunicationWindow::add(std::uint8_t list) {
    if (!can_add(list)) return;
    // Control characters never reach the record; a pasted line break is dropped here.
    const std::string name(kemu::base::trim(kemu::base::strip_control(text(list))));
    // can_add looked at the text before control characters were stripped, so the name can still be
    // empty here.
    if (name.empty()) return;
    auto& to = names(list);
    // A duplicate leaves the typed text in the field.
    if (std::any_of(to.begin(), to.end(), [&](const std::string& n) { return names_equal(n, name); })) return;
    to.push_back(name);
    text(list).clear();
    caret(list).anchor.reset();
    caret(list).caret = 0;
}

void CommunicationWindow::remove(std::uint8_t list) {
    if (!can_remove(list)) return;
    auto& from = names(list);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(selection->second));
    // The index would now point at the following row: after removing row 1 of three, row 1 is the
    // old row 2.
    selection.reset();
}

void CommunicationWindow::save_into(ignore::IgnoreList& live) const {
    live.ignored = ignored;
    live.white = allowed;
    live.use_ignore = flags[0];
    live.use_white = flags[1];
    live.ignore_private = flags[2];
    live.ignore_yelling = flags[3];
    live.allow_vips = flags[4];
}

}  // namespace vandel::chat_model::comm_window

#pragma once
// The kinds of root: they decide a root's band, its default placement and whether its offset is remembered.

#include <cstdint>
#include <string>

namespace kemu::ui::tree {

struct RootKind {
    enum class Tag : std::uint8_t { Base = 0, Bar = 1, Window = 2, Free = 3, Modal = 4, Overlay = 5, Dialog = 6 };
    Tag tag = Tag::Base;
    std::string parent;  // Dialog: the key of the root it stacks above

    static RootKind base() { return {Tag::Base, {}}; }
    static RootKind bar() { return {Tag::Bar, {}}; }
    static RootKind window() { return {Tag::Window, {}}; }
    static RootKind free() { return {Tag::Free, {}}; }
    static RootKind modal() { return {Tag::Modal, {}}; }
    static RootKind overlay() { return {Tag::Overlay, {}}; }
    static RootKind dialog(std::string parent) { return {Tag::Dialog, std::move(parent)}; }

    // Window, Free, Modal and Dialog roots keep the user's displacement across openings.
    bool movable() const { return tag == Tag::Window || tag == Tag::Free || tag == Tag::Modal || tag == Tag::Dialog; }
    bool operator==(const RootKind&) const = default;
};

}  // namespace kemu::ui::tree

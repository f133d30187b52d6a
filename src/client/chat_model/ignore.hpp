#pragma once
// The player's ignore settings for the character in play: ignored and white-listed names, five switches
// and the character's own name. Decides which incoming talk the console drops, and converts itself to
// and from the per-character record "ignore".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

namespace vandel::chat_model::ignore {

struct IgnoreList {
    std::vector<std::string> ignored;  // in the order added
    std::vector<std::string> white;
    std::string own_name;
    bool use_ignore = false;
    bool use_white = false;
    bool ignore_private = false;
    bool ignore_yelling = false;
    bool allow_vips = false;

    // Whether a talk line of `speaker` in `mode` is dropped; `vips` are the names on the VIP list.
    bool drops(std::string_view speaker, std::uint8_t mode, const std::vector<std::string_view>& vips) const;
    bool is_ignored(std::string_view name) const;
    // The record "ignore". Names lose their control characters, so no name can add a line of its own.
    std::string encode() const;
    // The list from the record (none: no record stored) for the character `own_name`. Names lose their
    // control characters as `encode` writes them; a name left empty is no name. `lines`, when given, counts
    // the lines taken and those skipped (a key it does not know, a value its writer never writes), and as
    // missing each of the five switches the record lacks.
    static IgnoreList loaded(const std::optional<std::string>& text, std::string own_name,
                             kemu::base::Decoded* lines = nullptr);

    // Adds the name (without control characters) unless it is already ignored; either way ignoring is on.
    void add_ignored(std::string_view name);
    // Removes every entry equal to the name.
    void remove_ignored(std::string_view name);

    bool operator==(const IgnoreList&) const = default;
};

}  // namespace vandel::chat_model::ignore

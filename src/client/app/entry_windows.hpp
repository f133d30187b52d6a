#pragma once
// The builders of the login side's connection-state windows, the asset error window and the update gate.
// The root synchronisation decides which are open and calls these to build them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/tree.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app::login {

struct LoginScreen;

kemu::ui::tree::RootSpec reconnect_root(std::uint32_t attempt);
kemu::ui::tree::RootSpec connect_root(const LoginScreen& form, const kemu::ui::text::TextMetrics& metrics);
kemu::ui::tree::RootSpec rejection_root(std::string_view text, const kemu::ui::text::TextMetrics& metrics);
kemu::ui::tree::RootSpec waiting_root(std::string_view message, const kemu::ui::text::TextMetrics& metrics);
kemu::ui::tree::RootSpec asset_root(std::string_view text, const kemu::ui::text::TextMetrics& metrics);

}  // namespace vandel::app::login

namespace vandel::app::update_gate {

kemu::ui::tree::RootSpec update_root_for(std::string_view build_version, const std::optional<std::string>& latest,
                                         const std::optional<std::string>& download);

}  // namespace vandel::app::update_gate

// Placeholders until the connection-state, asset error and update gate windows land: each opens an empty
// modal under its root name, so the root synchronisation can be built and tested beside them.
#include "client/app/entry_windows.hpp"

#include "ui/widgets/modal.hpp"

namespace vandel::app {
namespace {
kemu::ui::tree::RootSpec placeholder(std::string_view key) {
    kemu::ui::widgets::modal::Modal modal;
    modal.window = kemu::ui::widgets::window::Window::make(key);
    return kemu::ui::widgets::modal::Modal::root(std::move(modal));
}
}  // namespace

namespace login {
kemu::ui::tree::RootSpec reconnect_root(std::uint32_t) { return placeholder("reconnect"); }
kemu::ui::tree::RootSpec connect_root(const LoginScreen&, const kemu::ui::text::TextMetrics&) {
    return placeholder("connect");
}
kemu::ui::tree::RootSpec rejection_root(std::string_view, const kemu::ui::text::TextMetrics&) {
    return placeholder("login_rejected");
}
kemu::ui::tree::RootSpec waiting_root(std::string_view, const kemu::ui::text::TextMetrics&) {
    return placeholder("waiting_list");
}
kemu::ui::tree::RootSpec asset_root(std::string_view, const kemu::ui::text::TextMetrics&) {
    return placeholder("asset_error");
}
}  // namespace login

namespace update_gate {
kemu::ui::tree::RootSpec update_root_for(std::string_view, const std::optional<std::string>&,
                                         const std::optional<std::string>&) {
    return placeholder("update_gate");
}
}  // namespace update_gate
}  // namespace vandel::app

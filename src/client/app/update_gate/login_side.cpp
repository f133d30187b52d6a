// The update gate among the entry dialogs of the login side (ClientApp::sync_login_roots). UI thread only.

#include <fmt/format.h>

#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/app/update_gate/update_window.hpp"
#include "client/version.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::update_gate {

namespace {

// An optional text as a key part that tells absent, empty and any text apart.
std::string key_part(const std::optional<std::string>& text) {
    return text ? fmt::format("{}:{}", text->size(), *text) : std::string("-");
}

// The site's download page, offered while the launcher is missing.
std::optional<std::string> download_address(const login::LoginScreen& form, bool launcher_missing) {
    if (!form.site || !launcher_missing) return std::nullopt;
    std::string site = *form.site;
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/download";
}

}  // namespace

void UpdateGateFeature::update_gate_dialog(std::vector<EntryDialog>& wanted) const {
    if (!update_box_up()) return;
    const auto& form = core.feature<login::LoginFeature>().form;
    wanted.push_back({"update_gate",
                      key_part(latest_version) + "|" + key_part(download_address(form, launcher_missing)),
                      [this](const kemu::ui::text::TextMetrics&) {
                          const auto& form = core.feature<login::LoginFeature>().form;
                          return update_root_for(build_version(), latest_version,
                                                 download_address(form, launcher_missing));
                      },
                      {}});
}

}  // namespace vandel::app::update_gate

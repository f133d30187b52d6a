// A character list from the login server: the login the player typed is remembered as the boxes allow, the
// store's session for the account is prepared, and the list replaces the last one with the last used character
// selected; a character chosen before the list was fetched is entered once the whole batch of network events is
// applied.

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/app/charlist/char_select.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"

namespace vandel::app::charlist {

void CharListFeature::character_list(const kemu::protocol::login::CharacterList& list) {
    if (auto found = on_char_list_with(list)) awaited_after_batch = std::move(found);
}

std::optional<std::string> CharListFeature::on_char_list_with(kemu::protocol::login::CharacterList list) {
    auto& form = core.feature<login::LoginFeature>().form;
    // 1. The remembered login, as the boxes allow.
    persist::SavedLogin remembered{form.account, form.password, form.remember.save_account,
                                   form.remember.save_password};
    persist::save_login(remembered);

    // 2. The store's session for this account. The account is the number the login checked, so its token
    //    file is named by digits alone however the field was typed.
    const auto number = login::parse_account(form.account);
    if (number && !form.password.empty()) {
        core.feature<store::StoreFeature>().window.at_login(core.services, std::to_string(*number), form.password,
                                                            core.pending_two_factor);
    }

    // 3. The list itself, with the last used character selected.
    if (list.motd) spdlog::info("net: motd motd={}", kemu::base::escape_control(*list.motd));
    spdlog::info("net: login ok chars={} premium_days={}", list.characters.size(), list.premium_days);
    premium_days = list.premium_days;
    characters = std::move(list.characters);
    const auto record =
        persist::load_blob_from(persist::client_blob_path_in(persist::config_dir(), "last_used_character"));
    // Its writer always writes both names.
    if (record) {
        persist::client_blob_decoded("last_used_character", *record, last_used_lines(*record), {.empty_valid = false});
    }
    selected = record ? last_used_index(characters, *record).value_or(0) : 0;
    core.needs_relogin = false;
    form.connecting = false;
    form.error.reset();
    core.set_screen(Screen::CharSelect);

    // 4. A character chosen before this list was fetched is entered after the batch.
    auto awaited = std::exchange(core.pending_character, std::nullopt);
    if (!awaited) return std::nullopt;
    if (const auto found = find_name_ascii_ci(characters, *awaited)) {
        selected = *found;
        return awaited;
    }
    spdlog::warn("the character is no longer in the list name={}", kemu::base::escape_control(*awaited));
    return std::nullopt;
}

void CharListFeature::enter_after_batch(const NetBatch&) {
    const auto awaited = std::exchange(awaited_after_batch, std::nullopt);
    if (!awaited) return;
    // A later list of the same batch has reset the selection to the last used character: the awaited one is
    // picked again.
    if (const auto index = find_name_ascii_ci(characters, *awaited)) {
        selected = *index;
        play_selected();
    } else {
        spdlog::warn("the character is no longer in the list name={}", kemu::base::escape_control(*awaited));
    }
}

}  // namespace vandel::app::charlist

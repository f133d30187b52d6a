// The items page's records: the own loot values (client-wide) and the tracked drops of the character in play,
// read at their first need, written whole after every change, and the tracked items' names handed to the
// console for its loot lines. UI thread.

#include <charconv>

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/items/items.hpp"
#include "client/app/cyclopedia/items/rules.hpp"
#include "client/persist/records.hpp"
#include "client/settings/cyclopedia_records.hpp"

namespace vandel::app::cyclopedia::items {

namespace {

constexpr std::string_view values_record = "cyclopedia_values", tracked_record = "cyclopedia_tracked";

}  // namespace

void ensure_item_values(ItemsUi& items) {
    if (items.own_values) return;
    const auto text = persist::load_client_blob(values_record);
    kemu::base::Decoded lines;
    items.own_values =
        text ? settings::decode_cyclopedia_values(*text, &lines) : std::map<std::uint16_t, std::uint64_t>{};
    if (text) persist::client_blob_decoded(values_record, *text, lines, {});
    spdlog::info("cyclopedia: own loot values read count={}", items.own_values->size());
}

void ensure_item_tracked(ItemsUi& items, const PageEnv& env) {
    if (!env.identity) return;
    std::pair<std::string, std::string> identity{env.identity->world, env.identity->character};
    if (items.tracked_owner == identity) return;
    const auto text = env.records.load(env.identity, tracked_record);
    kemu::base::Decoded lines;
    items.tracked = text ? settings::decode_cyclopedia_tracked(*text, &lines) : std::set<std::uint16_t>{};
    if (text) env.records.set_aside_damaged(env.identity, tracked_record, *text, lines, {});
    items.tracked_owner = std::move(identity);
    // The names of the tracked items come with the items list.
    const auto& cache = env.cache;
    if (!items.tracked.empty() && !cache.items_list && !cache.items_pending) env.ask_list(kemu::game::cyclopedia::Catalog::Items);
}

void toggle_item_tracked(ItemsUi& items, const PageEnv& env) {
    if (!items.selected) return;
    ensure_item_tracked(items, env);
    if (!items.tracked.erase(*items.selected)) items.tracked.insert(*items.selected);
    const auto text = settings::encode_cyclopedia_tracked(items.tracked);
    if (const auto saved = env.records.save(env.identity, tracked_record, text); !saved) {
        spdlog::error("cyclopedia: saving the tracked drops failed e={}", saved.error().message());
        env.status("Your tracked drops could not be saved.", chat_model::StatusTone::Refusal);
    }
}

std::vector<std::string> tracked_item_names(const ItemsUi& items, const kemu::game::cyclopedia::CyclopediaCache& cache) {
    std::vector<std::string> names;
    const auto& tracked = items.tracked;
    const auto& list = cache.items_list;
    if (tracked.empty() || !list) return names;
    for (const auto& row : list->rows) {
        if (tracked.contains(row.id)) names.push_back(row.name);
    }
    return names;
}

bool set_own_item_value(ItemsUi& items, const PageEnv& env, std::optional<char32_t> typed, bool backspace) {
    if (!items.selected) return false;
    ensure_item_values(items);
    // A value Tab selected whole is replaced by the digit typed, or erased by Backspace.
    const std::string shown = items.own_value_text();
    const bool selected = items.text_caret.selected(shown, static_cast<int>(ItemTextFocus::OwnValue)).has_value();
    const auto text = edit_own_value(selected ? std::string() : shown, typed, backspace);
    if (!text) return false;
    items.text_caret = {};  // nothing stays selected once the value changed
    // 1. The field's text as a number; an empty field removes the item's value.
    auto& values = *items.own_values;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || error != std::errc{} || end != text->data() + text->size()) {
        values.erase(*items.selected);
    } else {
        values[*items.selected] = value;
    }
    // 2. The whole record, at once.
    if (const auto saved = persist::save_client_blob(values_record, settings::encode_cyclopedia_values(values)); !saved) {
        spdlog::error("cyclopedia: saving the own loot values failed e={}", saved.error().message());
        env.status("Your own loot values could not be saved.", chat_model::StatusTone::Refusal);
    }
    return true;
}

}  // namespace vandel::app::cyclopedia::items

/*
 * Turns the charm UI state and the cyclopedia cache into plain values that stand for what the page
 * and its confirm dialog show. charms_key copies the open tab's rows, the selected row and the
 * character's state; wrap is a second step on that key, since breaking the description into lines
 * needs text metrics. confirm_key stands apart from both and starts from the held quote. The UI
 * state and the cache are only read here.
 */
#include "client/app/cyclopedia/charms/keys.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/text_area.hpp"

namespace vandel::app::cyclopedia::charms {

namespace {

using kemu::game::cyclopedia::CyclopediaCache;

// The description column: 271 px of text at size 10.
constexpr float description_width = 271;
// The page draws the description lines at this size too; the two must agree, or lines measured
// here would not fit there.
constexpr std::int8_t description_size = 10;

}  // namespace

app::cyclopedia::CharmsKey charms_key(const CharmsUi& ui, const CyclopediaCache& cache) {
    app::cyclopedia::CharmsKey key;
    if (cache.charms_list) {
        for (const auto& row : cache.charms_list->rows) {
            // The tab number is compared directly with the category's numeric value, so tab 0
            // shows category 0 and tab 1 category 1.
            if (static_cast<std::uint8_t>(row.category) == ui.tab) key.rows.push_back(row);
        }
        if (ui.selected) {
            // Looked up by key rather than among the tab's rows. When the list has no such charm,
            // selected stays empty while selected_key is still set.
            if (const auto* row = charm_row(cache, *ui.selected)) key.selected = *row;
        }
    }
    key.state = cache.charm_state;
    key.tab = ui.tab;
    key.selected_key = ui.selected;
    key.grade = ui.grade;
    key.pending = ui.pending.has_value();
    return key;
}

void wrap(app::cyclopedia::CharmsKey& key, const kemu::ui::text::TextMetrics& metrics) {
    // Emptied before the early return, so a key without a selected charm never keeps old lines.
    key.lines.clear();
    if (!key.selected) return;
    const auto& row = *key.selected;
    const auto grade = std::ranges::find(row.grades, key.grade, &kc::CharmGrade::grade);
    const std::string& text = grade != row.grades.end() ? grade->description : row.description;
    const float px = kemu::ui::scale::TextSize{description_size}.px();
    const auto measure = [&](std::string_view s) { return metrics.measure(s, px); };
    for (const auto& [start, end] : kemu::ui::widgets::text_area::wrap_rows(text, measure, description_width)) {
        const auto line = kemu::base::trim_unicode(std::string_view(text).substr(start, end - start));
        if (!line.empty()) key.lines.emplace_back(line);
    }
}

std::optional<CharmConfirmKey> confirm_key(const CharmsUi& ui, const CyclopediaCache& cache,
                                           std::optional<kemu::graphics::Rect> rect) {
    if (!ui.quote) return std::nullopt;
    CharmConfirmKey key;
    key.quote = *ui.quote;
    key.status = ui.status;
    key.rect = rect;
    const auto& action = ui.quote->action;
    if (const auto charm = action.key()) {
        const auto* row = charm_row(cache, *charm);
        if (row) {
            key.charm_name = row->name;
        } else {
            // Without a row the key's own name stands in, made readable: "ember_brand" becomes
            // "ember brand".
            key.charm_name = std::string(kc::name(*charm));
            std::ranges::replace(key.charm_name, '_', ' ');
        }
        if (const auto* purchase = std::get_if<kc::CharmAction::Purchase>(&action.value); purchase && row) {
            // The grade comes from the quote, not from the page's selection, which may have moved
            // on while the quote is held.
            const auto grade = std::ranges::find(row->grades, purchase->next_grade, &kc::CharmGrade::grade);
            if (grade != row->grades.end()) key.echo_reward = grade->echo_reward;
        }
    }
    if (const auto* assign = std::get_if<kc::CharmAction::Assign>(&action.value)) {
        // The monster key is the fallback; the creature's display name replaces it when the state
        // lists that monster.
        key.creature_name = assign->monster;
        if (cache.charm_state) {
            const auto& creatures = cache.charm_state->creatures;
            const auto it = std::ranges::find(creatures, assign->monster, &kc::CharmCreature::monster);
            if (it != creatures.end()) key.creature_name = it->name;
        }
    }
    return key;
}

}  // namespace vandel::app::cyclopedia::charms

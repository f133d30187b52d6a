// The houses page's memo key: the header, the filters' labels, the preview's floors, the bank, the action panel
// with its buttons and form flags, the panel notice wrapped into rows, and the heights of the panel and the list.
// UI thread.

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/unicode_space.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/houses/form.hpp"
#include "client/app/cyclopedia/houses/list.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/houses/texts.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "ui/format.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/text.hpp"
#include "ui/widgets/text_area.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

namespace ku = kemu::ui;
using ku::strings::Str;
namespace str = kemu::ui::strings::str;
using ku::strings::Text;
using Row = cyclopedia::HousePanelRow;
using Status = wire::HouseOwnOperationStatus;

// Width in pixels to which wrap() breaks the notice and both hints.
constexpr float panel_text_width = 414;

// "You need {gold} in your bank (maximum + first rent)." with the gold a refused bid needs, or without an amount
// "Not enough gold in your bank (maximum + first rent).".
std::string maximum_hint_text(const HouseShortfall& shortfall) {
    if (!shortfall.gold) return std::string(ku::strings::en(895));
    return Text::fmt(str::you_need_gold_in, {{"gold", ku::format::gold(*shortfall.gold)}}).resolve().str();
}

// Negative amounts become 0 before the cast, which would otherwise turn -1 into
// 18446744073709551615.
std::uint64_t gold_of(wire::HouseNumber n) { return static_cast<std::uint64_t>(std::max<wire::HouseNumber>(n, 0)); }

Row pair(Str label, Text value) { return Row{Row::Kind::Pair, label, std::move(value)}; }

// Null without a catalog, without an id or when no row has the id. The pointer goes into the
// cache's own rows, so it must not be kept past a change of the catalog.
const wire::HouseCatalogRow* catalog_row(const wire::HousesCache& cache, std::optional<std::uint32_t> id) {
    if (!cache.catalog || !id) return nullptr;
    const auto& rows = cache.catalog->rows;
    const auto it = std::ranges::find(rows, *id, &wire::HouseCatalogRow::id);
    return it == rows.end() ? nullptr : &*it;
}

// The selected house's state, when the cache holds it.
const wire::HouseState* selected_state(const app::Core& core) {
    const auto& cyclopedia = core.feature<CyclopediaFeature>();
    const auto& state = cyclopedia.cache.houses.state;
    const auto& selected = cyclopedia.ui.houses.selected;
    // The cache holds one state, which may still be that of the house selected before; comparing
    // the ids keeps its owner and bank from showing under another house.
    return state && selected && state->house_id == *selected ? &*state : nullptr;
}

// The house's operation under way: proposed, accepted, scheduled or waiting for a retry, the greatest id.
const wire::HouseOperation* current_operation(const wire::HouseState& state) {
    const wire::HouseOperation* best = nullptr;
    for (const auto& op : state.own.operations) {
        const bool live = op.status == Status::Proposed || op.status == Status::Accepted || op.status == Status::Scheduled ||
                          op.status == Status::RetryPending;
        // Among equal ids the later entry wins. The result points into the state and lives no
        // longer than it does.
        if (op.house_id == state.house_id && live && (!best || op.id >= best->id)) best = &op;
    }
    return best;
}

// Relies on the labels having consecutive string numbers from `first`. A value past the end takes
// the last label: first 795, value 7 and last 3 give 798.
Text filter_label(Str first, std::uint8_t value, std::uint8_t last) { return Text(static_cast<Str>(first + std::min(value, last))); }

std::int64_t unix_now(const app::Core& core) {
    return std::chrono::duration_cast<std::chrono::seconds>(core.clock.wall_now().time_since_epoch()).count();
}

// The action panel of a held state: its title, lines, buttons, form flags and notice.
void fill_panel(HousesKey& key, const app::Core& core, const wire::HouseState& state) {
    const auto& ui = core.feature<CyclopediaFeature>().ui.houses;
    const std::optional<std::string_view> me =
        core.character ? std::optional<std::string_view>(core.character->character) : std::nullopt;
    // False for everybody while no character is known; otherwise the names must match exactly.
    const auto is_me = [&](const std::optional<wire::HouseIdentity>& who) { return me && who && who->name == *me; };
    // A live operation decides the title and lines before ownership is looked at, so an owner with
    // a transfer under way sees the transfer and not the plain owner's panel. Only without one do
    // the owner, the missing auction and the running auction follow, in that order.
    const auto* op = current_operation(state);
    const bool transfer = op && op->kind == wire::HouseOperationKind::Transfer;
    // 1.-3. The title and the lines.
    if (op) {
        // Every live operation that is not a transfer is shown as a move-out.
        if (!transfer) {
            key.panel_title = 863;
            key.rows.push_back(pair(875, Text(str::leave_this_house)));
        } else if (is_me(op->recipient)) {
            key.panel_title = 866;
            // The recipient is shown who offers the house. A state without an owner gives an empty
            // name instead of a read through an empty optional.
            key.rows.push_back(pair(874, Text::literal(state.owner ? state.owner->name : std::string())));
            key.rows.push_back(pair(873, Text::literal(house_gold(op->price.value_or(0)))));
        } else {
            key.panel_title = 863;
            const std::string name = op->recipient ? op->recipient->name : std::string();
            key.rows.push_back(pair(op->status == Status::Accepted ? str::house_transfer_accepted : str::offer, Text::fmt(str::transfer_to_name, {{"name", name}})));
            key.rows.push_back(pair(873, Text::literal(house_gold(op->price.value_or(0)))));
        }
        key.rows.push_back(pair(870, op->effective_at ? Text::fmt(str::server_save_when, {{"when", house_time(*op->effective_at)}}) : Text(str::server_save_waiting_for)));
    } else if (state.owner) {
        key.panel_title = 864;
        key.rows.push_back(Row{Row::Kind::Plain, 886, Text(str::no_transfer_or_move)});
    } else if (!state.auction) {
        key.panel_title = 865;
        key.rows.push_back(pair(867, Text(str::no_bids_yet)));
        key.rows.push_back(pair(868, Text::literal(house_gold(1))));
        key.rows.push_back(pair(869, Text(str::first_08_00_server)));
        key.rows.push_back(Row{Row::Kind::Note, 0, Text(str::at_least_12h_after)});
    } else {
        const auto& auction = *state.auction;
        key.panel_title = 865;
        const std::string standing = house_gold(auction.standing_price);
        key.rows.push_back(pair(867, Text::fmt(is_me(auction.leader) ? str::gold_leader_name_you : str::gold_leader_name,
                                               {{"gold", standing}, {"name", auction.leader.name}})));
        // The lowest bid shown: the standing price, but at least 1, for the character whose own
        // maximum leads, and one gold more for others. At a standing price of 500 that is 500 and
        // 501. INT64_MAX is kept as it is, because adding 1 would overflow a signed number.
        const wire::HouseNumber minimum = state.own.leading_maximum ? std::max<wire::HouseNumber>(auction.standing_price, 1)
                                          : auction.standing_price == INT64_MAX ? auction.standing_price
                                                                                : auction.standing_price + 1;
        key.rows.push_back(pair(868, Text::literal(house_gold(minimum))));
        key.rows.push_back(pair(869, Text::fmt(str::server_save_when, {{"when", house_time(auction.deadline)}})));
        // gold_of serves here only to turn a negative deadline into 0 before the unsigned
        // countdown.
        key.rows.push_back(Row{Row::Kind::Note, 0, Text::literal(house_countdown(gold_of(auction.deadline), unix_now(core)))});
    }
    // 4. The actions: what the state allows, a bid on a house without owner, both answers to an offer to this
    //    character, and the owner's transfer and move-out.
    std::vector<std::uint8_t> actions;
    for (std::uint8_t i = 0; i < 7; ++i) {
        if (house_permission(state, i).enabled) actions.push_back(i);
    }
    // Added whether or not the permission is enabled, so that the button and the reason for its
    // refusal can be shown. A listed action is not yet a usable one: house_action_available still
    // asks for the permission.
    if (!state.owner) actions.push_back(0);
    const bool offered = std::ranges::any_of(state.own.operations, [&](const wire::HouseOperation& o) {
        return o.kind == wire::HouseOperationKind::Transfer && is_me(o.recipient) &&
               (o.status == Status::Proposed || o.status == Status::Accepted);
    });
    // Accepting and rejecting appear as a pair: the permission for either one, or an open offer to
    // this character, brings both.
    if (offered || std::ranges::any_of(actions, [](std::uint8_t a) { return a == 2 || a == 3; })) {
        actions.push_back(2);
        actions.push_back(3);
    }
    // An owner who is allowed nothing at the moment still sees transfer and move-out, which gives
    // the notice below actions whose reasons it can look up.
    if (actions.empty() && is_me(state.owner)) actions = {1, 5};
    // Actions may have been added twice, and unique drops only neighbours, hence the sort: {2, 2,
    // 3} becomes {2, 3}. The order also fixes that of the buttons and which action's reason the
    // notice takes first.
    std::ranges::sort(actions);
    actions.erase(std::unique(actions.begin(), actions.end()), actions.end());
    // 5. Their buttons.
    for (const std::uint8_t a : actions) {
        cyclopedia::HouseActionView view{0, 0, a};
        switch (a) {
            // Bidding and changing a leading maximum are the same action, 0; only the label
            // differs.
            case 0: view = {state.own.leading_maximum ? str::edit_maximum : str::bid, 0, a}; break;
            case 1: view = {transfer ? str::new_transfer : str::transfer, 1, a}; break;
            case 2: view = {817, 0, a}; break;
            case 3: view = {818, 1, a}; break;
            case 4: view = {819, 2, a}; break;
            case 5: view = {820, 2, a}; break;
            default: view = {821, 1, a}; break;
        }
        key.actions.push_back(view);
    }
    // 6. The form.
    key.show_maximum = state.actions.bid.enabled;
    // The form follows the permissions themselves, not the list of buttons, so a bid button added
    // for a house without owner does not bring the maximum field with it.
    key.show_transfer = state.actions.propose_transfer.enabled;
    key.show_date = state.actions.leave.enabled;
    key.new_recipient = transfer;
    key.maximum_hint = key.show_maximum && ui.shortfall.has_value();
    // An empty date gives no hint; only text that house_date cannot read does.
    key.date_hint = (key.show_transfer || key.show_date) && !ui.date_text.empty() && !house_date(ui.date_text);
    if (key.maximum_hint) key.maximum_hint_text = maximum_hint_text(*ui.shortfall);
    if (key.date_hint) key.date_hint_text = std::string(ku::strings::en(893));
    // 7. The notice under the panel.
    if (key.show_maximum && ui.shortfall) {
        key.panel_notice = std::string(ku::strings::en(896));
    } else if (op && op->status == Status::Accepted) {
        key.panel_notice = house_reason("accepted_binding");
    } else if (const auto with_reason = std::ranges::find_if(
                   actions, [&](std::uint8_t a) { return house_permission(state, a).reason.has_value(); });
               with_reason != actions.end()) {
        key.panel_notice = house_reason(*house_permission(state, *with_reason).reason);
    } else if (op && transfer) {
        key.panel_notice = std::string(ku::strings::en(898));
    } else if (!state.owner) {
        key.panel_notice = std::string(ku::strings::en(897));
    }
}

}  // namespace

bool house_enabled(const app::Core& core) {
    const auto& ui = core.feature<CyclopediaFeature>().ui.houses;
    // The character is tested first because both sides of the comparison may be empty, and two
    // empty values would count as equal.
    return core.character && ui.journal.identity() == core.character && ui.state_fresh && selected_state(core) && !ui.pending &&
           !ui.blocked && !ui.terms_request;
}

bool house_action_available(const app::Core& core, std::uint8_t index) {
    // house_enabled must pass before the next line, since it is what ensures that selected_state
    // is not null there.
    if (index > 6 || !house_enabled(core)) return false;
    return house_permission(*selected_state(core), index).enabled && core.feature<CyclopediaFeature>().house_action(index).has_value();
}

HousesKey houses_key(const app::Core& core) {
    const auto& cyclopedia = core.feature<CyclopediaFeature>();
    const auto& ui = cyclopedia.ui.houses;
    const auto& cache = cyclopedia.cache.houses;
    HousesKey key;
    const auto* row = catalog_row(cache, ui.selected);
    // The preview's floors, or the entrance's floor while no scene is held.
    if (ui.preview_scene) {
        for (const auto& f : ui.preview_scene->floors) key.floors.push_back(f.z);
    } else if (row && row->entry) {
        key.entry_floor = row->entry->z;
    }
    // The filters.
    key.town_label = Text(str::town_all);
    if (ui.town_filter && cache.catalog) {
        const auto& rows = cache.catalog->rows;
        // The catalog has no separate list of towns, so the name is read from the first row with
        // the filter's town id. Without such a row the label set above stays.
        if (const auto town = std::ranges::find(rows, *ui.town_filter, &wire::HouseCatalogRow::town_id); town != rows.end()) {
            key.town_label = Text::fmt(str::town, {{"town", town->town}});
        }
    }
    // The three calls use neighbouring ranges of string numbers, 795 to 798, 799 to 801 and 802 to
    // 805, so a new choice in one filter would run into the next one's labels.
    key.state_label = filter_label(795, ui.state_filter, 3);
    key.kind_label = filter_label(799, ui.kind_filter, 2);
    key.sort_label = filter_label(802, ui.sort, 3);
    // The header.
    if (row) {
        key.title = Text::fmt(str::name_town, {{"name", row->name}, {"town", row->town}});
        key.info_line = Text::literal(house_info_text(*row));
    } else if (ui.selected) {
        // A selected house that the catalog does not list is still named, by its id, and has no
        // info line.
        key.title = Text::fmt(str::house_id, {{"id", std::to_string(*ui.selected)}});
    } else {
        key.title = Text(str::choose_house);
    }
    const auto* state = selected_state(core);
    if (state) key.owner_line = state->owner ? Text::fmt(str::owner_name, {{"name", state->owner->name}}) : Text(str::available_at_auction);
    key.show_on_map = row && row->entry.has_value();
    if (!ui.preview_scene) {
        key.preview_note = 848;
        if (ui.selected) {
            // Errors are looked up only while no scene is held, so a failed reload does not put a
            // note over a preview that is still shown.
            if (const auto error = cache.preview_errors.find(*ui.selected); error != cache.preview_errors.end()) {
                key.preview_note = error->second == wire::HouseCacheError::TimedOut ? str::preview_timed_out_refresh : str::preview_unavailable_refresh_to;
            }
        }
    }
    // Set before the early return below, so an operation that is still pending keeps its retry
    // button even when the house's state is not held.
    key.retry_shown = ui.pending.has_value();
    // Without the selected house's state the key ends here with a single line: no bank, no
    // buttons, no form and no notice. wrap() still gives such a key its heights.
    if (!state) {
        key.panel_title = 862;
        const Str line = ui.state_requested_at ? str::loading_selected_house : str::select_house_to_see_ownership;
        key.rows.push_back(Row{Row::Kind::Plain, line, Text(line)});
        return key;
    }
    // The bank.
    std::vector<app::cyclopedia::HouseBankLine> bank{
        {"spendable", 852, ku::format::amount(gold_of(state->own.spendable_gold))},
        {"reserved", 853, ku::format::amount(gold_of(state->own.reserved_gold))},
        {"total", 722, ku::format::amount(state->own.total_gold)}};
    // This line exists only while the character's own maximum leads, so the bank has three or four
    // lines.
    if (state->own.leading_maximum) bank.push_back({"your_maximum", 854, ku::format::amount(gold_of(*state->own.leading_maximum))});
    key.bank = std::move(bank);
    fill_panel(key, core, *state);
    return key;
}

// Needs a key that houses_key has filled: rows, actions, form flags and texts all go into the
// heights. list_height has no use before this has run.
void wrap(HousesKey& key, const kemu::ui::text::TextMetrics& metrics) {
    const float px = ku::scale::TextSize{10}.px();
    const auto measure = [&](std::string_view s) { return metrics.measure(s, px); };
    // A text in rows as wide as the form, each trimmed, empty rows dropped.
    const auto rows_of = [&](const std::string& text) {
        std::vector<std::string> lines;
        // The wrapped rows are start and end offsets into the text. Trimming drops the spaces left
        // at a break, and the notice and hint heights then count only rows that have something to
        // show.
        for (const auto& [start, end] : ku::widgets::text_area::wrap_rows(text, measure, panel_text_width)) {
            const auto line = kemu::base::trim_unicode(std::string_view(text).substr(start, end - start));
            if (!line.empty()) lines.emplace_back(line);
        }
        return lines;
    };
    key.notice_lines = key.panel_notice ? rows_of(*key.panel_notice) : std::vector<std::string>{};
    // The hints take as many lines as their text needs across the form, each as tall as the text.
    key.maximum_hint_lines = rows_of(key.maximum_hint_text);
    key.date_hint_lines = rows_of(key.date_hint_text);
    // A line is at least 14 px and grows, in whole pixels, with the text size, so that enlarged
    // hints do not overlap.
    key.hint_line = std::max(14.0f, std::ceil(metrics.line_height(px)));
    const auto hint_height = [&](const std::vector<std::string>& lines) { return key.hint_line * static_cast<float>(lines.size()); };
    float y = static_cast<float>(key.rows.size()) * 16 + 28;
    if (key.show_maximum) y += 40 + hint_height(key.maximum_hint_lines);
    // Added once when both flags are set, since the date field is shared. The recipient and price
    // add no height of their own.
    if (key.show_transfer || key.show_date) y += 40 + hint_height(key.date_hint_lines);
    // Three buttons to a row, rounded up: none take no row, three take one and four take two.
    y += 26 * static_cast<float>((key.actions.size() + 2) / 3);
    const auto lines = key.notice_lines.size();
    // The test for lines also guards the subtraction, as an unsigned 0 - 1 would wrap to a huge
    // height.
    key.panel_height = lines > 0 ? static_cast<float>(lines - 1) * 14 + y + 18 : y + 2;
    // The list gets what the panel leaves of the page, so each added row, hint or notice line
    // shortens it. keep_selected_house_in_view reacts to that change of height.
    key.list_height = app::cyclopedia::page_height - key.panel_height - 6 - 68;
}

}  // namespace vandel::app::cyclopedia::houses

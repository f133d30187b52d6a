// The house confirm dialog "cyc_house_confirm": the held quote's house, amounts and times, how long it stays
// valid, Cancel and the button that sends the change; 340 px wide and 16 px taller per line, centred over the
// cyclopedia window, rebuilt only when its key changes. UI thread.


#include <algorithm>
#include <chrono>
#include <cmath>

#include <spdlog/spdlog.h>

#include "client/app/cyclopedia/confirm_window.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/houses/list.hpp"
#include "client/app/cyclopedia/houses/page.hpp"
#include "client/app/cyclopedia/window_parts.hpp"
#include "client/app/keyed_root.hpp"
#include "ui/format.hpp"
#include "ui/scale.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/placed.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::app::cyclopedia::houses {

namespace {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using ku::layout::Size;
using ku::strings::Str;
using ku::strings::Text;
using Tag = cyclopedia::CyclopediaMsg::Tag;

constexpr std::string_view dialog_name = "cyc_house_confirm";
constexpr float dialog_width = 340;

// The operation an accept, reject or cancel names; none for the other kinds.
std::optional<wire::HouseNumber> named_operation(const wire::HouseAction& action) {
    if (const auto* a = std::get_if<wire::HouseAction::AcceptTransfer>(&action.value)) return a->operation_id;
    if (const auto* r = std::get_if<wire::HouseAction::RejectTransfer>(&action.value)) return r->operation_id;
    if (const auto* c = std::get_if<wire::HouseAction::CancelTransfer>(&action.value)) return c->operation_id;
    return std::nullopt;
}

}  // namespace

std::optional<HouseConfirmKey> house_confirm_key(const app::Core& core, std::optional<kemu::graphics::Rect> anchor) {
    const auto& cyclopedia = core.feature<CyclopediaFeature>();
    const auto& ui = cyclopedia.ui.houses;
    const auto& cache = cyclopedia.cache.houses;
    if (!ui.quote) return std::nullopt;
    const auto& quote = *ui.quote;
    HouseConfirmKey key;
    key.anchor = anchor;
    // 1. The heading and the wording of the action.
    key.house = Text::fmt(kemu::ui::strings::str::house_id_catalogue_unavailable, {{"id", std::to_string(quote.house_id)}});
    if (cache.catalog) {
        const auto& rows = cache.catalog->rows;
        if (const auto row = std::ranges::find(rows, quote.house_id, &wire::HouseCatalogRow::id); row != rows.end()) {
            key.house = Text::fmt(kemu::ui::strings::str::name_town, {{"name", row->name}, {"town", row->town}});
        }
    }
    const std::size_t kind = quote.action.value.index();
    constexpr Str titles[] = {831, 832, 833, 834, 835, 836, 837}, buttons[] = {813, 815, 817, 818, 819, 820, 821};
    key.title = titles[kind];
    key.button = buttons[kind];
    key.danger = kind == 4 || kind == 5;
    // 2. The lines: who receives, what is paid or reserved, what the bank keeps.
    const auto operation_id = named_operation(quote.action);
    const wire::HouseOperation* operation = nullptr;
    if (operation_id && cache.state) {
        for (const auto& op : cache.state->own.operations) {
            if (op.id == *operation_id && op.house_id == quote.house_id) operation = &op;
        }
    }
    if (quote.recipient) {
        key.lines.emplace_back(900, quote.recipient->name);
    } else if (operation && operation->recipient) {
        key.lines.emplace_back(900, operation->recipient->name);
    }
    const auto& cost = quote.cost;
    if (cost.maximum) key.lines.emplace_back(854, house_gold(*cost.maximum));
    if (cost.transfer_amount) key.lines.emplace_back(901, house_gold(*cost.transfer_amount));
    if (cost.first_rent) key.lines.emplace_back(902, house_gold(*cost.first_rent));
    if (cost.reserved_delta) key.lines.emplace_back(903, house_gold(*cost.reserved_delta));
    if (cost.spendable_gold && cost.reserved_delta) {
        key.lines.emplace_back(904, house_gold(std::max<wire::HouseNumber>(*cost.spendable_gold - *cost.reserved_delta, 0)));
    }
    // 3. When it takes effect.
    std::optional<wire::HouseNumber> when = quote.deadline ? quote.deadline : quote.estimated_deadline;
    if (!when && operation) when = operation->effective_at;
    const auto server_save = [](wire::HouseNumber t) { return Text::fmt(kemu::ui::strings::str::server_save_when, {{"when", house_time(t)}}).resolve().str(); };
    if (kind == 0) {
        if (when) key.lines.emplace_back(869, server_save(*when));
    } else if (kind == 1 || kind == 5) {
        const auto* transfer = std::get_if<wire::HouseAction::ProposeTransfer>(&quote.action.value);
        const auto* leave = std::get_if<wire::HouseAction::Leave>(&quote.action.value);
        const wire::HouseNumber after = transfer ? transfer->execute_after : leave ? leave->execute_after : 0;
        key.lines.emplace_back(870, when ? server_save(*when) : Text::fmt(kemu::ui::strings::str::first_server_save_after, {{"when", house_time(after)}}).resolve().str());
    } else if (when) {
        key.lines.emplace_back(870, server_save(*when));
    }
    // 4. How long the terms hold.
    key.expires = Text(kemu::ui::strings::str::quote_expired);
    if (ui.quote_deadline) {
        const auto now = core.clock.now();
        if (now < *ui.quote_deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(*ui.quote_deadline - now).count();
            key.expires = Text::fmt(kemu::ui::strings::str::quote_expires_in_left, {{"left", ku::format::countdown(static_cast<std::uint64_t>(left))}});
        }
    }
    return key;
}

HouseConfirmPlaces house_confirm_places() {
    // A key-value line is as high as its text and the 3 px above it; a label as its text.
    const auto text = [](std::int8_t size) { return std::ceil(ku::scale::TextSize{size}.px()); };
    return {std::max(16.0f, text(12)), std::max(16.0f, text(10) + 3), std::max(14.0f, text(10))};
}

float house_confirm_height(std::size_t lines) {
    const HouseConfirmPlaces p = house_confirm_places();
    // The heading, 2 px, the lines, 4 px and the expiry in the body; the title strip above it and the button row
    // with its gaps below it (56 px at 100 %; the window adds what its title strip grows by).
    return p.heading + 2 + p.pitch * static_cast<float>(lines) + 4 + p.expiry + 56;
}

ku::tree::RootSpec house_confirm_root(const HouseConfirmKey& key) {
    const float height = house_confirm_height(key.lines.size());
    const HouseConfirmPlaces p = house_confirm_places();
    // 1. The heading, one line per entry, and the expiry under them, each as tall as its text at the text size.
    auto body = kw::flex::Column{}
                    .named("body")
                    .size(Size::fixed(dialog_width - 12), Size::fixed(height - 56))
                    .child(kw::placed(kw::label::Label::of(key.house).text_size(12).tone(kw::label::Tone::White).named("house"), 0, 0,
                                      328, p.heading));
    const float first = p.heading + 2;
    for (std::size_t i = 0; i < key.lines.size(); ++i) {
        body = std::move(body).child(kw::placed(kw::key_value::KeyValue::of(Text(key.lines[i].first), key.lines[i].second).keyed(i), 0,
                                                first + p.pitch * static_cast<float>(i), 328, p.pitch));
    }
    body = std::move(body).child(kw::placed(kw::label::Label::of(key.expires).text_size(10).tone(kw::label::Tone::Muted).named("expires"), 0,
                                            first + p.pitch * static_cast<float>(key.lines.size()) + 4, 328, p.expiry));
    // 2. Cancel, and the button that sends the change while it may.
    const auto cancel = app::cyclopedia::cyc_msg(Tag::DropHouseQuote);
    const auto blocked = [](const app::Core& core) {
        const auto& quote = core.feature<CyclopediaFeature>().ui.houses.quote;
        return !house_enabled(core) || !quote || !quote->eligible;
    };
    auto window = confirm_window(dialog_name, Text(key.title), dialog_width, height, std::move(body), cancel, Text(key.button),
                                 app::cyclopedia::cyc_msg(Tag::ConfirmHouseAction), key.danger, blocked);
    // 3. Centred over the cyclopedia window when its rectangle is known.
    return app::cyclopedia::confirm_root(std::move(window), cancel, key.anchor, dialog_width, height);
}

void sync_house_confirm(Core& app, ku::tree::Ui& tree, bool window_open) {
    auto& shown = app.feature<CyclopediaFeature>().ui.houses.confirm_shown;
    std::optional<HouseConfirmKey> key;
    if (window_open) key = house_confirm_key(app, tree.logical_rect("cyclopedia"));
    const bool opening = !shown;
    const auto build = [](Core&, const HouseConfirmKey& k) { return house_confirm_root(k); };
    if (app::sync_keyed_root(app, tree, dialog_name, key, shown, build) && opening) {
        spdlog::info("houses: confirm shown lines={} confirm={} cancel={}", key->lines.size(),
                     app::part_rect_text(tree, dialog_name, "confirm"), app::part_rect_text(tree, dialog_name, "cancel"));
    }
}

}  // namespace vandel::app::cyclopedia::houses

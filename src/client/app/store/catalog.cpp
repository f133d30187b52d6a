// The built-in catalogue, the description texts, ownership, and which entries, products and variants a tab
// shows. Nothing is cached: the lists are a few dozen entries, rebuilt on each call.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "client/app/store/store.hpp"

namespace vandel::app::store {

namespace {

// ---- Game content: the words the catalogue is made of and the description rules look for.

// The three single Store Inbox products of the Useful tab, one per character each (their item ids in
// one_per_character, in this order); their titles begin with these names.
constexpr std::string_view satchel = "Satchel of Holding";
constexpr std::string_view dummy = "Training Dummy";
constexpr std::string_view forge = "Portable Forge";
constexpr std::string_view satchel_word = "Satchel";
constexpr std::string_view inbox_mark = " (Store Inbox)";
// The slot products share this word; the protections end with it and " Protection".
constexpr std::string_view pouch_word = "Pouch";
constexpr std::string_view protection_suffix = "Pouch Protection";
// The outfit titles: nine "{name} Outfit", six "Addons of the {name}", and two fixed ones.
constexpr std::string_view addons_phrase = "Addons of the";
constexpr std::string_view outfit_word = "Outfit";
constexpr std::string_view vip_group = "VIP Account";
constexpr std::string_view charges_phrase = " charges)";

// Item ids pictured (all drawn by the generated assets).
constexpr std::uint16_t bag = 2870, crate = 393, brazier = 447, lit_torch = 441, pouch = 2872, scroll = 3492,
                        leather_armor = 2935, blank_rune = 3150, energy_rune = 3153, fire_rune = 3156,
                        healing_rune = 3180;

StoreOffer entry(StoreTab tab, std::uint16_t icon, std::string title, std::uint32_t price, std::string group,
                 std::optional<std::string> variant = std::nullopt) {
    StoreOffer o;
    o.icon = icon;
    o.inbox = title.find("Store Inbox") != std::string::npos;
    o.description = std::move(title);
    o.points = price;
    o.tab = tab;
    o.group = std::move(group);
    o.variant = std::move(variant);
    return o;
}

StoreOffer single(StoreTab tab, std::uint16_t icon, std::string title, std::uint32_t price) {
    std::string group = title;
    return entry(tab, icon, std::move(title), price, std::move(group));
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

struct OwnedRow {
    std::uint16_t item;
    std::string_view prefix;
};
constexpr std::array<OwnedRow, 3> owned_rows{{{65101, satchel}, {65103, dummy}, {65104, forge}}};

}  // namespace

std::vector<StoreOffer> catalog() {
    using T = StoreTab;
    std::vector<StoreOffer> out;
    out.reserve(63);

    // Useful: a Store Inbox product, the torch in eight flames, two more Store Inbox products, three pouches
    // in four sizes.
    out.push_back(single(T::Useful, bag, fmt::format("{}{}", satchel, inbox_mark), 250));
    out.push_back(entry(T::Useful, lit_torch, std::string(names::torch), 40, std::string(names::torch), "Plain"));
    for (const std::string_view flame : {"Red", "Blue", "Green", "Yellow", "Black", "Rainbow", "Random"}) {
        out.push_back(entry(T::Useful, lit_torch, fmt::format("Torch of {} Light", lower_ascii(flame)), 60,
                            std::string(names::torch), std::string(flame)));
    }
    out.push_back(single(T::Useful, crate, fmt::format("{}{}", dummy, inbox_mark), 400));
    out.push_back(single(T::Useful, brazier, fmt::format("{}{}", forge, inbox_mark), 600));
    for (const std::string_view name : names::pouches) {
        std::uint32_t price = 80;
        for (const int slots : {4, 8, 12, 16}) {
            const std::string label = fmt::format("+{} slots", slots);
            out.push_back(entry(T::Useful, pouch, fmt::format("{} {}", name, label), price, std::string(name), label));
            price += 60;
        }
    }

    // Runes: five single products of one hundred charges and more.
    out.push_back(single(T::Runes, energy_rune, "Energy Rune (100 charges)", 30));
    out.push_back(single(T::Runes, fire_rune, "Fire Rune (100 charges)", 30));
    out.push_back(single(T::Runes, healing_rune, "Healing Rune (100 charges)", 45));
    out.push_back(single(T::Runes, blank_rune, "Blank Rune (100 charges)", 15));
    out.push_back(single(T::Runes, fire_rune, "Fire Rune (250 charges)", 70));

    // Protection: each pouch of the loot kept through deaths, three ways.
    for (const std::string_view name : {"Rune Pouch", "Potion Pouch", "Creature Pouch", "Gold Pouch", "Loot Pouch"}) {
        const std::string group = fmt::format("{} Protection", name);
        std::uint32_t price = 25;
        for (const std::string_view label : {"1 Death", "5 Deaths", "Permanent"}) {
            out.push_back(entry(T::Protection, pouch, fmt::format("{} ({})", group, lower_ascii(label)), price, group,
                                std::string(label)));
            price *= 3;
        }
    }

    // Outfits: all pictured by the same item, each with two looks for the preview.
    const auto outfit = [&](std::string title, std::uint32_t price, std::uint16_t first, std::uint16_t second) {
        StoreOffer o = single(T::Outfits, leather_armor, std::move(title), price);
        o.outfit = std::pair{first, second};
        out.push_back(std::move(o));
    };
    const std::pair<std::string_view, std::uint16_t> full[] = {{"Hunter", 2},  {"Mage", 3},      {"Knight", 4},
                                                               {"Noble", 5},   {"Summoner", 6},  {"Warrior", 7},
                                                               {"Barbarian", 8}, {"Druid", 25}, {"Pirate", 26}};
    for (const auto& [name, look] : full) outfit(fmt::format("{} {}", name, outfit_word), 500, look, look);
    const std::pair<std::string_view, std::uint16_t> addons[] = {
        {"Monk", 27}, {"Ranger", 28}, {"Paladin", 29}, {"Merchant", 30}, {"Nomad", 31}, {"Citizen", 1}};
    for (const auto& [name, look] : addons) outfit(fmt::format("{} {}", addons_phrase, name), 350, look, look);
    outfit(fmt::format("Wanderer {}", outfit_word), 450, 1, 2);
    outfit(fmt::format("{} Addon Sampler", names::single_addon_word), 150, 4, 29);

    // VIP: one product for 30, 90 or 180 days.
    for (const auto& [days, price] : {std::pair{30, 250u}, std::pair{90, 650u}, std::pair{180, 1200u}}) {
        const std::string label = fmt::format("{} days", days);
        out.push_back(entry(T::Vip, scroll, fmt::format("{} ({})", vip_group, label), price, std::string(vip_group), label));
    }
    return out;
}

std::string_view offer_blurb(const StoreOffer& offer) {
    const std::string& t = offer.description;
    const std::string& g = offer.group;
    const auto has = [](const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; };
    if (t.starts_with(dummy)) {
        return "Train your skills at home: the dummy stands in your house, takes any weapon or spell and never "
               "tires of being hit.";
    }
    if (t.starts_with(forge)) {
        return "Repair and sharpen your gear wherever you are. Set the forge down and it is ready at once.";
    }
    if (offer.inbox && g.starts_with(satchel_word)) {
        return "A satchel that carries more than it should. It waits in your Store Inbox for this character.";
    }
    if (g.ends_with(pouch_word)) return "More room in this loot pouch: the slots are added to the pouch at once.";
    if (g.starts_with(names::torch)) return "A torch that burns with the flame you choose.";
    if (g.ends_with(protection_suffix)) {
        return "What this pouch holds stays with you when you die, for as many deaths as you chose.";
    }
    if (has(t, addons_phrase)) return "Both addons of this outfit, for a look that is complete.";
    if (has(t, outfit_word)) return "A new outfit for your character, to wear from now on.";
    if (g == vip_group) return "VIP time for your account: the VIP list grows and your days are counted down.";
    if (has(t, charges_phrase)) return "Runes charged and ready to use, delivered to your backpack.";
    if (offer.inbox) return "The item waits in your Store Inbox; take it from there with this character.";
    return "The purchase arrives in the game at once.";
}

bool StoreWindow::already_owned(const StoreOffer& offer) const {
    std::optional<std::uint16_t> item;
    if (offer.product) {
        if (std::ranges::find(one_per_character, *offer.product) != std::end(one_per_character)) item = offer.product;
    } else {
        for (const auto& row : owned_rows) {
            if (offer.description.starts_with(row.prefix)) {
                item = row.item;
                break;
            }
        }
    }
    return item && std::ranges::find(owned, *item) != owned.end();
}

std::vector<StoreOffer> StoreWindow::shown() const {
    std::vector<StoreOffer> out;
    if (const auto* loaded = std::get_if<OffersLoaded>(&offers)) {
        for (const auto& o : loaded->offers) {
            if (o.tab == tab) out.push_back(o);
        }
        if (!out.empty()) return out;
    }
    // A tab the site leaves empty shows the built-in entries, never a mix.
    for (auto& o : catalog()) {
        if (o.tab == tab) out.push_back(std::move(o));
    }
    return out;
}

std::vector<StoreGroup> StoreWindow::groups() const {
    std::vector<StoreGroup> out;
    for (auto& o : shown()) {
        auto it = std::ranges::find(out, o.group, &StoreGroup::name);
        if (it == out.end()) it = out.insert(out.end(), StoreGroup{o.group, {}});
        it->offers.push_back(std::move(o));
    }
    return out;
}

std::optional<std::pair<std::size_t, StoreGroup>> StoreWindow::selected_group() const {
    auto all = groups();
    if (all.empty()) return std::nullopt;
    std::size_t index = 0;
    if (group) {
        const auto it = std::ranges::find(all, *group, &StoreGroup::name);
        if (it != all.end()) index = static_cast<std::size_t>(it - all.begin());
    }
    return std::pair{index, std::move(all[index])};
}

std::optional<std::pair<std::size_t, StoreOffer>> StoreWindow::selected_offer() const {
    const auto selected = selected_group();
    if (!selected) return std::nullopt;
    const auto& variants = selected->second.offers;
    const StoreOffer& chosen = variant < variants.size() ? variants[variant] : variants.front();
    const auto all = shown();
    const auto it = std::ranges::find(all, chosen);
    if (it == all.end()) return std::nullopt;
    return std::pair{static_cast<std::size_t>(it - all.begin()), *it};
}

void StoreWindow::forget_account() {
    // First the answers, while the account they belong to is still known.
    drop_account_answers();
    credentials.reset();
    token.reset();
    coins.reset();
    vip_until.reset();
    status.reset();
}

}  // namespace vandel::app::store

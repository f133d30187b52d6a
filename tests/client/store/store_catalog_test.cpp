// The store's model: the built-in catalogue's structure, which entries a tab shows (the site's or the
// built-in ones, never mixed), products and their selected variant, ownership of the one-per-character
// items, and the description rules.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "client/app/store/store.hpp"

namespace vandel {
namespace {

namespace store = app::store;
using store::StoreOffer;
using store::StoreTab;
using store::StoreWindow;

// Builds an offer as if the site had sent it: the id is always set, and the tests below use that
// to tell site entries from built-in ones. The points double as the id, so offers in one list need
// different prices to count as different.
StoreOffer site(std::string description, StoreTab tab, std::uint32_t points, std::string group = {},
                std::optional<std::string> variant = std::nullopt) {
    StoreOffer o;
    o.id = points;
    o.description = std::move(description);
    // Reads o.description because the parameter was moved from two lines up. With no group given
    // the product is its own group, so site("B", Runes, 5) lands in group "B".
    o.group = group.empty() ? o.description : std::move(group);
    o.points = points;
    o.tab = tab;
    o.variant = std::move(variant);
    return o;
}

// Keeps the order of the groups, so a comparison with a literal list checks their order as well as
// their names.
std::vector<std::string> names(const std::vector<store::StoreGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g.name);
    return out;
}

TEST(StoreCatalog, SixtyThreeEntriesInTheirTabsNoneOnSaleAndEveryRuleReached) {
    const auto all = store::catalog();
    ASSERT_EQ(all.size(), 63u);
    std::map<StoreTab, std::size_t> per_tab;
    // Sets collapse the variants of one product, so their sizes count products where per_tab
    // counts entries.
    std::map<StoreTab, std::set<std::string>> products;
    std::set<std::string_view> blurbs;
    for (const auto& o : all) {
        ++per_tab[o.tab];
        products[o.tab].insert(o.group);
        blurbs.insert(store::offer_blurb(o));
        // A built-in entry has no id, which is what "none on sale" means here.
        EXPECT_FALSE(o.id) << o.description;
        EXPECT_TRUE(o.icon) << o.description;
        // The flag and the title must agree in both directions: an entry flagged without the words
        // in its title fails, and so does the reverse.
        EXPECT_EQ(o.inbox, o.description.find("Store Inbox") != std::string::npos) << o.description;
        EXPECT_EQ(o.outfit.has_value(), o.tab == StoreTab::Outfits) << o.description;
        // A single product is its own group and has no variant.
        if (!o.variant) {
            EXPECT_EQ(o.group, o.description);
        }
    }
    // The whole map is compared, so a built-in entry on any other tab, such as Mounts, would add a
    // key and fail. The counts add up to the 63 above.
    EXPECT_EQ(per_tab, (std::map<StoreTab, std::size_t>{{StoreTab::Useful, 23}, {StoreTab::Runes, 5},
                                                         {StoreTab::Protection, 15}, {StoreTab::Outfits, 17},
                                                         {StoreTab::Vip, 3}}));
    // The 23 Useful entries fold into 7 products. Further down, each of the 17 outfits is a
    // product of its own, while the three VIP entries share one.
    EXPECT_EQ(products[StoreTab::Useful].size(), 7u);
    EXPECT_EQ(products[StoreTab::Protection].size(), 5u);
    EXPECT_EQ(products[StoreTab::Outfits].size(), 17u);
    EXPECT_EQ(products[StoreTab::Vip].size(), 1u);
    // The rules' words match the catalogue's: each description but the general Store Inbox one (which only
    // the site's entries reach) belongs to some built-in entry.
    EXPECT_EQ(blurbs.size(), 11u);

    // The three one-per-character products are the Useful tab's single Store Inbox entries, in their order.
    std::vector<std::string> inbox;
    for (const auto& o : all) {
        if (o.tab == StoreTab::Useful && o.inbox && !o.variant) inbox.push_back(o.description);
    }
    // Stops the test here on a mismatch, since the loop below indexes inbox up to 2.
    ASSERT_EQ(inbox.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        StoreWindow s;
        // Only the i-th item is held and the entry carries nothing but its title, so ownership has
        // to be found through the title. Swapping two rows of one_per_character without swapping
        // the catalogue entries fails here.
        s.owned = {store::one_per_character[i]};
        StoreOffer entry;
        entry.description = inbox[i];
        EXPECT_TRUE(s.already_owned(entry)) << inbox[i];
    }
}

TEST(StoreCatalog, ATabShowsTheSitesOffersWhenItHasAnyElseTheBuiltInOnes) {
    // One window serves all cases; each sets both the offers and the tab, the two inputs varied
    // here.
    StoreWindow s;
    struct Case {
        std::string what;
        store::StoreOffers offers;
        StoreTab tab;
        std::size_t shown;
        bool from_site;
    };
    const std::vector<StoreOffer> runes_only{site("Mana Rune", StoreTab::Runes, 10), site("Sudden Rune", StoreTab::Runes, 20)};
    // The counts show that the lists are never merged: with two site runes loaded the Runes tab
    // shows 2, not 2 + 5, while Protection, for which the site sent nothing, still shows its 15
    // built-in entries.
    const std::vector<Case> cases = {
        {"loading: built in", store::OffersLoading{}, StoreTab::Useful, 23, false},
        {"failed: built in", store::OffersFailed{"x"}, StoreTab::Runes, 5, false},
        {"never asked: built in", store::OffersIdle{}, StoreTab::Vip, 3, false},
        {"the site's runes", store::OffersLoaded{runes_only}, StoreTab::Runes, 2, true},
        {"a tab the site leaves empty", store::OffersLoaded{runes_only}, StoreTab::Protection, 15, false},
        {"mounts: nothing built in", store::OffersLoading{}, StoreTab::Mounts, 0, false},
    };
    for (const auto& c : cases) {
        s.offers = c.offers;
        s.tab = c.tab;
        const auto shown = s.shown();
        EXPECT_EQ(shown.size(), c.shown) << c.what;
        for (const auto& o : shown) {
            EXPECT_EQ(o.tab, c.tab) << c.what;
            EXPECT_EQ(o.id.has_value(), c.from_site) << c.what;
        }
    }
}

TEST(StoreCatalog, ProductsStandWhereTheirFirstEntryStandsAndTheSelectionFallsBackToTheFirst) {
    StoreWindow s;
    s.tab = StoreTab::Runes;
    // Entries of one product need not be next to each other; identical offers select the first.
    const auto a1 = site("A small", StoreTab::Runes, 30, "A", "small");
    const auto b = site("B", StoreTab::Runes, 5);
    const auto a2 = site("A large", StoreTab::Runes, 10, "A", "large");
    // Positions in the shown list are a1 = 0, b = 1, a2 = 2 and b again = 3; the shown_index
    // values below refer to these.
    s.offers = store::OffersLoaded{{a1, b, a2, b}};
    const auto groups = s.groups();
    EXPECT_EQ(names(groups), (std::vector<std::string>{"A", "B"}));
    // Variants keep the order of the list, not of the price: a1 at 30 points stays ahead of a2 at
    // 10.
    EXPECT_EQ(groups[0].offers, (std::vector<StoreOffer>{a1, a2}));
    // Equal entries are not merged, so B counts two variants.
    EXPECT_EQ(groups[1].offers.size(), 2u);

    // group_index counts within groups(), shown_index within the tab's whole list from shown().
    // Variant counts within the chosen product.
    struct Case {
        std::optional<std::string> group;
        std::size_t variant;
        std::size_t group_index;
        std::size_t shown_index;
    };
    // The last case shows that the variant number survives the fallback: "gone" becomes A, and
    // variant 1 of A is a2 at position 2, not a1.
    const Case cases[] = {
        {std::nullopt, 0, 0, 0},  // nothing chosen: the first product's first variant
        {"A", 1, 0, 2},           // the second variant stands third in the list
        {"A", 7, 0, 0},           // a variant past the end reads as the first
        {"B", 1, 1, 1},           // two equal entries: the first of them
        {"gone", 1, 0, 2},        // a product no longer on the tab: the first product
    };
    for (const auto& c : cases) {
        s.group = c.group;
        s.variant = c.variant;
        ASSERT_TRUE(s.selected_group());
        EXPECT_EQ(s.selected_group()->first, c.group_index) << c.group.value_or("-");
        EXPECT_EQ(s.selected_offer()->first, c.shown_index) << c.group.value_or("-") << " " << c.variant;
    }
    // The loaded runes and the stale group are still set, but Mounts has neither site nor built-in
    // entries, so there is no first product to fall back to.
    s.tab = StoreTab::Mounts;
    EXPECT_FALSE(s.selected_group());
    EXPECT_FALSE(s.selected_offer());
}

TEST(StoreCatalog, OwnershipGoesByTheDeliveredItemElseByTheTitlesBeginning) {
    const auto titled = [](std::string description, std::optional<std::uint16_t> product) {
        StoreOffer o;
        o.description = std::move(description);
        o.product = product;
        return o;
    };
    const std::string satchel = "Satchel of Holding (Store Inbox)", forge = "Portable Forge";
    struct Case {
        std::string what;
        StoreOffer offer;
        std::vector<std::uint16_t> owned;
        bool expected;
    };
    // A product id, when present, settles the answer alone: the forge title with product 12345 is
    // not owned although 65104, the item that title stands for, is held. The title counts only
    // without a product, and only from its first character, so "New Portable Forge" does not
    // match.
    const Case cases[] = {
        {"product held, whatever the title", titled("Anything", 65103), {65103}, true},
        {"product not held", titled("Anything", 65103), {65101, 65104}, false},
        {"another product is never owned", titled(forge, 12345), {65104, 12345}, false},
        {"no product: the title's table row", titled(forge + " deluxe", std::nullopt), {65104}, true},
        {"no product: a row not held", titled(satchel, std::nullopt), {65104}, false},
        {"a title that only contains the prefix", titled("New " + forge, std::nullopt), {65104}, false},
    };
    for (const auto& c : cases) {
        // A fresh window for each case, so no owned items carry over.
        StoreWindow s;
        s.owned = c.owned;
        EXPECT_EQ(s.already_owned(c.offer), c.expected) << c.what;
    }
}

TEST(StoreCatalog, DescriptionsFollowTheFirstRuleThatHolds) {
    const auto offer = [](std::string title, std::string group, bool inbox) {
        StoreOffer o;
        o.description = std::move(title);
        o.group = std::move(group);
        o.inbox = inbox;
        return o;
    };
    // Looks up the expected text by a built-in entry's exact title, so the cases compare against
    // the catalogue instead of repeating its wording. A title not in the catalogue yields an empty
    // view.
    const auto blurb_of = [](const std::string& title) {
        for (const auto& o : store::catalog()) {
            if (o.description == title) return store::offer_blurb(o);
        }
        return std::string_view{};
    };
    // The offer is a temporary that is gone after this statement while the view is used to the end
    // of the test, so offer_blurb must return text that does not live inside the offer.
    const auto general = store::offer_blurb(offer("Something", "Something", false));
    const auto inbox = store::offer_blurb(offer("Something", "Something", true));
    // If these two were equal, the cases expecting one or the other could not tell the Store Inbox
    // rule from the fallback.
    EXPECT_NE(general, inbox);
    struct Case {
        std::string what;
        StoreOffer offer;
        std::string_view expected;
    };
    // Most titles or groups here are neutral fillers ("X", "G"), so a single rule decides; the
    // others make two rules compete. "Small Pouch" with the inbox flag still gets the pouch text,
    // which puts the general inbox rule behind it, and "Silver Pouch Protection" reads as a
    // protection despite the word Pouch.
    const Case cases[] = {
        // The two title rules come first, whatever the group says.
        {"dummy title over a pouch group", offer("Training Dummy, site", "Big Pouch", false),
         blurb_of("Training Dummy (Store Inbox)")},
        {"forge title", offer("Portable Forge", "VIP Account", true), blurb_of("Portable Forge (Store Inbox)")},
        {"the satchel needs the inbox", offer("X", "Satchel deluxe", false), general},
        {"the satchel in the inbox", offer("X", "Satchel deluxe", true), blurb_of("Satchel of Holding (Store Inbox)")},
        {"a pouch group", offer("X", "Small Pouch", true), blurb_of("Gold Pouch +4 slots")},
        {"the torch", offer("X", "Torch of Light, site", false), blurb_of("Torch of red Light")},
        {"a protection", offer("X", "Silver Pouch Protection", false), blurb_of("Loot Pouch Protection (1 death)")},
        {"addons before outfits", offer("Addons of the Outfit", "G", false), blurb_of("Addons of the Monk")},
        {"an outfit", offer("Site Outfit", "G", false), blurb_of("Wanderer Outfit")},
        {"VIP by its exact group", offer("X", "VIP Account", false), blurb_of("VIP Account (30 days)")},
        {"VIP needs the whole group", offer("X", "VIP Account Plus", false), general},
        {"runes by their charges", offer("Stone Rune (5 charges)", "G", false), blurb_of("Fire Rune (100 charges)")},
        {"any Store Inbox entry", offer("X", "G", true), inbox},
    };
    for (const auto& c : cases) EXPECT_EQ(store::offer_blurb(c.offer), c.expected) << c.what;
}

}  // namespace
}  // namespace vandel

// The houses' pure pieces: the reason and completion texts, the form's readers and the request id, which
// catalogue rows the filters keep and in which order, how the filters step, the row texts, and the time texts
// in the player's time zone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "client/app/cyclopedia/houses/form.hpp"
#include "client/app/cyclopedia/houses/list.hpp"
#include "client/app/cyclopedia/houses/texts.hpp"

namespace vandel::app::cyclopedia::houses {
namespace {

TEST(HouseTexts, ReasonsCompletionsAndRefunds) {
    const std::string fallback = "This action is unavailable. Refresh for current requirements.";
    struct Case {
        std::string code, text;
    };
    // Codes are matched whole and byte for byte: a capital letter, a trailing space or an empty
    // code gives the fallback text. Two codes may share one text, as overflow and refund_pending
    // do.
    const Case cases[] = {
        {"premium", "A Premium Account is required."},
        {"premium_required", "A Premium Account is required."},
        {"Premium", fallback},
        {"premium ", fallback},
        {"", fallback},
        {"insufficient_spendable_gold_and_more", fallback},
        {"overflow", "The refund is waiting to be returned to your bank."},
        {"refund_pending", "The refund is waiting to be returned to your bank."},
        {"house_owned", "This house already has an owner."},
        {"guild_leader_required", "Only a guild leader can acquire a guildhall."},
    };
    for (const auto& c : cases) EXPECT_EQ(house_reason(c.code), c.text) << c.code;
    // The amount is grouped by thousands, and the sentence after it is the one house_reason gives
    // for the same code.
    EXPECT_EQ(house_refund_notice(1234567, "refund_pending"),
              "Refund pending: 1,234,567 gold. The refund is waiting to be returned to your bank.");
    EXPECT_EQ(house_done_text(0), "Bid placed.");
    EXPECT_EQ(house_done_text(6), "Move-out cancelled.");
    // A completion text counts with a house prefix before it or a refresh note after it, but its
    // full stop is part of the match, so "Bid placed" alone fails.
    EXPECT_TRUE(house_notice_is_done("Bid placed."));
    EXPECT_TRUE(house_notice_is_done("House #4: Bid placed."));
    EXPECT_TRUE(house_notice_is_done("Bid placed. Refreshing selected house..."));
    EXPECT_FALSE(house_notice_is_done("Bid placed"));
    EXPECT_FALSE(house_notice_is_done("Waiting for server receipt..."));
}

TEST(HouseForm, ReadsAmountsDatesAndWritesRequestIds) {
    EXPECT_EQ(house_number("5000"), 5000);
    EXPECT_EQ(house_number("0"), 0);
    // 2^63 - 1 is the largest amount read. One more is refused in the list below, not wrapped to a
    // negative number, and so are separators, spaces, signs and leading zeros.
    EXPECT_EQ(house_number("9223372036854775807"), 9223372036854775807);
    for (const char* bad : {"1,000", " 5", "05", "-5", "+5", "", "9223372036854775808", "5a"}) {
        EXPECT_FALSE(house_number(bad)) << bad;
    }
    // Slashed dates are day first, dashed ones year first, and the result is the seconds from 1970
    // to that day's midnight in UTC. So 02/01/1970 is 2 January, one day or 86400 s; spaces around
    // a date are dropped, unlike around a number.
    EXPECT_EQ(house_date("01/01/1970"), 0);
    EXPECT_EQ(house_date(" 02/01/1970 "), 86400);
    EXPECT_EQ(house_date("2024-02-29"), 19782 * 86400);
    // A day its month lacks is refused, not carried into the next month, and 2023 has no 29
    // February. The last day of 1969 would be negative and is refused too.
    EXPECT_FALSE(house_date("31/02/2024"));
    EXPECT_FALSE(house_date("2023-02-29"));
    EXPECT_FALSE(house_date("31/12/1969"));
    EXPECT_FALSE(house_date("tomorrow"));
    std::array<std::uint8_t, 24> bytes{};
    // The bytes run 0, 11, 22, 33 and so on up to 253, which still fits a byte. In hex the first
    // four are 00, 0b, 16 and 21, so small values must keep their leading zero for 24 bytes to
    // give 48 digits.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 11);
    const auto id = house_request_id(bytes);
    EXPECT_EQ(id.size(), 48u);
    EXPECT_EQ(id.substr(0, 8), "000b1621");
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// A catalogue and listing of five houses in two towns.
struct HouseListTest : ::testing::Test {
    wire::HousesCache cache;
    HousesUi ui;
    void SetUp() override {
        const auto row = [](std::uint32_t id, std::string name, std::uint32_t town_id, std::string town, std::int64_t rent,
                            std::uint32_t size, bool guildhall, std::optional<std::uint32_t> beds) {
            wire::HouseCatalogRow r;
            r.id = id;
            r.name = std::move(name);
            r.town_id = town_id;
            r.town = std::move(town);
            r.rent = rent;
            r.size = size;
            r.guildhall = guildhall;
            r.beds = beds;
            return r;
        };
        // The rows stand in neither id nor name order, so an unsorted result shows. Houses 5 and 3
        // have names that differ in case alone, and the town ids do not follow the town names.
        // Tests below address these rows by position: rows[0] is house 5 and rows[4] is house 2.
        cache.catalog = wire::HouseCatalog{"v", {row(5, "beach hut", 2, "Zeeland", 300, 20, false, 1),
                                                 row(3, "Beach Hut", 1, "amber", 900, 60, false, 0),
                                                 row(4, "Guild Hall", 1, "amber", 5000, 300, true, std::nullopt),
                                                 row(1, "Cottage", 2, "Zeeland", 700, 40, false, 2),
                                                 row(2, "Attic", 3, "Brook", 100, 10, false, 1)}};
        const auto live = [](std::uint32_t id, std::optional<std::string> owner, std::int64_t standing) {
            wire::HouseListRow r;
            r.id = id;
            r.generation = 1;
            r.revision = 1;
            if (owner) r.owner = wire::HouseIdentity{7, *owner};
            // A standing of 0 leaves the auction unset, so house 1 gets a listing row with neither
            // owner nor auction.
            if (standing) r.auction = wire::HouseAuction{{9, "Bram"}, standing, 24, 1, 2};
            return r;
        };
        // House 2 has no listing row.
        cache.listing = wire::HouseListing{1, {live(5, std::nullopt, 800), live(3, "Bea", 0), live(4, "bea", 0),
                                               live(1, std::nullopt, 0)}};
    }
    std::vector<std::uint32_t> shown(std::optional<std::string_view> character = "Bea") {
        std::vector<std::uint32_t> ids;
        for (const auto* r : shown_houses(ui, cache, character)) ids.push_back(r->id);
        return ids;
    }
};

TEST_F(HouseListTest, FiltersAndSortsTheCatalogue) {
    using Ids = std::vector<std::uint32_t>;
    EXPECT_EQ(shown(), (Ids{2, 3, 5, 1, 4})) << "by lower-cased name, equal names by id";
    ui.sort = 1;
    // Rents of 100, 300, 700, 900 and 5000 and sizes of 10, 20, 40, 60 and 300 rank the houses
    // alike, so sorts 1 and 2 expect the same order.
    EXPECT_EQ(shown(), (Ids{2, 5, 1, 3, 4}));
    ui.sort = 2;
    EXPECT_EQ(shown(), (Ids{2, 5, 1, 3, 4}));
    ui.sort = 3;
    // House 5 has the one auction, at 800, and comes last; the four at 0 follow their ids, not
    // their names.
    EXPECT_EQ(shown(), (Ids{1, 2, 3, 4, 5})) << "no auction or no listing row counts as 0";
    ui.sort = 0;
    ui.state_filter = 1;
    // House 2 has no owner either, but without a listing row its state is unknown and it is left
    // out.
    EXPECT_EQ(shown(), (Ids{5, 1})) << "auctioned: a listing row without an owner";
    ui.state_filter = 2;
    EXPECT_EQ(shown(), (Ids{3, 4}));
    ui.state_filter = 3;
    EXPECT_EQ(shown(), (Ids{3})) << "own houses: the name byte for byte";
    EXPECT_EQ(shown(std::nullopt), (Ids{}));
    ui.state_filter = 0;
    ui.kind_filter = 2;
    EXPECT_EQ(shown(), (Ids{4}));
    ui.kind_filter = 1;
    ui.town_filter = 2;
    // The filters add up: kind 1 drops the guildhall, and town 2 then leaves houses 5 and 1, still
    // sorted by name.
    EXPECT_EQ(shown(), (Ids{5, 1}));
    cache.catalog.reset();
    // The rows come from the catalogue, so a listing held without one shows nothing.
    EXPECT_EQ(shown(), (Ids{}));
}

TEST_F(HouseListTest, FiltersStepThroughTheirOptions) {
    // The options step in the order they are listed, not by value: 1 is followed by 3, and 2 is
    // the last.
    EXPECT_EQ(house_option_order(house_state_options), (std::vector<std::uint8_t>{0, 1, 3, 2}));
    EXPECT_EQ(house_option_order(house_kind_options), (std::vector<std::uint8_t>{0, 2, 1}));
    EXPECT_EQ(house_option_order(house_sort_options), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(next_house_option(house_state_options, 1), 3);
    EXPECT_EQ(next_house_option(house_state_options, 2), 0);
    // A value that is not among the options goes back to the first one.
    EXPECT_EQ(next_house_option(house_state_options, 9), 0);
    // Towns by lower-cased name: amber (1), Brook (3), Zeeland (2); then all towns.
    const auto& rows = cache.catalog->rows;
    EXPECT_EQ(house_towns(rows), (std::vector<std::uint32_t>{1, 3, 2}));
    EXPECT_EQ(next_house_town(rows, std::nullopt), 1u);
    EXPECT_EQ(next_house_town(rows, 3), 2u);
    // No town means all towns. It follows the last town, and also a town the catalogue lacks, such
    // as 77, or an empty catalogue.
    EXPECT_EQ(next_house_town(rows, 2), std::nullopt);
    EXPECT_EQ(next_house_town(rows, 77), std::nullopt);
    EXPECT_EQ(next_house_town({}, std::nullopt), std::nullopt);
}

TEST_F(HouseListTest, RowTextsTellOwnerAuctionAndSize) {
    const auto& rows = cache.catalog->rows;
    EXPECT_EQ(house_info_text(rows[0]), "20 sqm \u00b7 1 bed \u00b7 Rent 300 gold");
    EXPECT_EQ(house_info_text(rows[1]), "60 sqm \u00b7 0 beds \u00b7 Rent 900 gold");
    // Missing beds are not the same as 0 beds, which house 3 shows as a number.
    EXPECT_EQ(house_info_text(rows[2]), "300 sqm \u00b7 Beds not listed \u00b7 Rent 5,000 gold");
    EXPECT_EQ(house_status_text(ui, cache, rows[0]), "Auction: 800 gold \u00b7 Leader: Bram");
    EXPECT_EQ(house_status_text(ui, cache, rows[1]), "Owner: Bea");
    // A listing row without owner and auction reads as an auction nobody has bid in, while a house
    // without a row is still loading.
    EXPECT_EQ(house_status_text(ui, cache, rows[3]), "Auction, no bid yet");
    EXPECT_EQ(house_status_text(ui, cache, rows[4]), "Loading current state");
    // The selected house's state wins when it is not older than its listing row.
    ui.selected = 1;
    wire::HouseState state;
    state.house_id = 1;
    state.generation = 1;
    state.revision = 2;
    state.owner = wire::HouseIdentity{8, "Cid"};
    cache.state = state;
    EXPECT_EQ(house_status_text(ui, cache, rows[3]), "Owner: Cid");
    // Within the same generation, revision 0 is behind the listing row's 1, so the row is shown
    // again.
    cache.state->revision = 0;
    EXPECT_EQ(house_status_text(ui, cache, rows[3]), "Auction, no bid yet");
}

TEST(HouseTimes, LocalTimesAndCountdowns) {
    const char* old = std::getenv("TZ");
    // The value is copied before setenv, which may invalidate the pointer getenv returned; the
    // pointer itself then tells a set variable from an unset one.
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    // The zone is process-wide, and tzset makes the C library read it again, here and after it is
    // put back.
    tzset();
    EXPECT_EQ(house_time(0), "01/01/1970 01:00");
    // This is midnight UTC on 1 July 2024, two hours behind Berlin in summer; the epoch above is
    // one hour behind.
    EXPECT_EQ(house_time(1719792000), "01/07/2024 02:00") << "summer time";
    EXPECT_EQ(house_time(-1), "an unknown date");
    EXPECT_EQ(house_time(185480451504000), "an unknown date");
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(house_countdown(100, 100), "ending in this server save");
    // A deadline already past reads like one reached now; subtracting these unsigned times first
    // would wrap to a huge span.
    EXPECT_EQ(house_countdown(100, 200), "ending in this server save");
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second, and the text stops after the hours.
    EXPECT_EQ(house_countdown(100 + 90061, 100), "in 1d 1h");
    EXPECT_EQ(house_countdown(100 + 59, 100), "in 59s");
    // The deadline is capped at 2^63 - 1, which is one second after the given now.
    EXPECT_EQ(house_countdown(UINT64_MAX, 9223372036854775806), "in 1s");
}

}  // namespace
}  // namespace vandel::app::cyclopedia::houses

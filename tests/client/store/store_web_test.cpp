// The store's web client: the form encoding, the offer list and POST answers read member by member, and the
// requests themselves against a local HTTPS site whose certificate authority only the test knows (reached
// through a resolve entry for a test host name, as the injected services do).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "client/app/store/site.hpp"
#include "client/app/store/store_web.hpp"
#include "client/support/persist_env.hpp"
#include "client/support/tls_peer.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::base::Secret;
using vandel::testing::http_ok;
using vandel::testing::http_response;
using vandel::testing::HttpRoute;
using vandel::testing::TlsPeer;
namespace store = app::store;
using store::StoreOffer;
using store::StoreTab;

// Pins the encoding byte by byte: a space becomes "+", reserved characters and each byte of a
// non-ASCII letter become "%" with two upper-case hex digits, while "~" and "*" pass unchanged. A
// field with an empty value is still written, as "code=".
TEST(StoreForm, FieldsAreFormEncodedInOrder) {
    // The two hex escapes are the UTF-8 bytes of one accented letter, so they must come out as two
    // escapes, %C3%A9. The "~" after them is no hex digit, which is what ends the second escape in
    // the literal.
    const store::Form form{{"account_number", Secret("42")}, {"password", Secret("a b&c=d/\xc3\xa9~*")}, {"code", Secret()}};
    EXPECT_EQ(store::encode_form(form), "account_number=42&password=a+b%26c%3Dd%2F%C3%A9~*&code=");
}

TEST(StoreForm, AnswersAreReadMemberByMember) {
    // The expected answers below are filled by position: vip_until, token, text, points, ok. A
    // member that is absent or of the wrong kind is expected as nullopt, and a missing "ok" as
    // false.
    struct Case {
        std::string body;
        store::StoreAnswer answer;
    };
    // A number out of range or not written as a whole number drops that member alone. Points
    // 4294967296 is one past 32 bits and is dropped, 4294967295 is kept; 1e2 is dropped although
    // it equals 100. Valid JSON that is no object, such as [1,2], gives an empty answer without
    // the "cannot read" text. For the nesting rows the outer object counts as a level: 1 + 64
    // arrays is refused, 1 + 63 is read.
    const std::vector<Case> cases = {
        {R"({"ok":true,"message":"hi","error":"no","points":12,"token":"t","vip_until":-5})",
         {-5, Secret("t"), "hi", 12u, true}},
        {R"({"ok":false,"message":"hi","error":"no","points":4294967296,"vip_until":1700000000.5})",
         {std::nullopt, std::nullopt, "no", std::nullopt, false}},
        // Only the text the result names is read; "ok" must be a boolean.
        {R"({"ok":true,"error":"no"})", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}},
        {R"({"ok":"yes","error":"no","token":7})", {std::nullopt, std::nullopt, "no", std::nullopt, false}},
        {R"({"vip_until":9223372036854775807,"points":4294967295})",
         {9223372036854775807, std::nullopt, std::nullopt, 4294967295u, false}},
        {R"({"vip_until":9223372036854775808,"points":-1})", {}},
        {R"({"vip_until":-9223372036854775808,"points":1e2})", {INT64_MIN, std::nullopt, std::nullopt, std::nullopt, false}},
        {"[1,2]", {}},
        {"<html>", {std::nullopt, std::nullopt, "The Store sent an answer this client cannot read.", std::nullopt, false}},
        // A NUL byte ends nothing: an answer, a NUL and anything after it is no answer at all.
        {std::string(R"({"ok":true,"message":"hi"})") + '\0' + R"({"ok":false})",
         {std::nullopt, std::nullopt, "The Store sent an answer this client cannot read.", std::nullopt, false}},
        {std::string(R"({"ok":true,"message":"hi"})") + '\0',
         {std::nullopt, std::nullopt, "The Store sent an answer this client cannot read.", std::nullopt, false}},
        // A member named twice, or nesting past 64 levels, makes the whole answer unreadable: no "ok" is guessed.
        {R"({"ok":false,"ok":true,"message":"bought"})",
         {std::nullopt, std::nullopt, "The Store sent an answer this client cannot read.", std::nullopt, false}},
        {R"({"ok":true,"message":"bought","x":)" + std::string(64, '[') + std::string(64, ']') + "}",
         {std::nullopt, std::nullopt, "The Store sent an answer this client cannot read.", std::nullopt, false}},
        {R"({"ok":true,"message":"bought","x":)" + std::string(63, '[') + std::string(63, ']') + "}",
         {std::nullopt, std::nullopt, "bought", std::nullopt, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(store::parse_answer(c.body), c.answer) << c.body;
}

// Matching ignores case but not extra characters: "runes " with its trailing space and "vips" both
// land in Useful, the tab for whatever is not recognised. Outfits and addons share one tab.
TEST(StoreOffers, CategoriesNeedTheWholeWordInAnyLetterCase) {
    const std::pair<std::string_view, StoreTab> cases[] = {
        {"runes", StoreTab::Runes},         {"RUNES", StoreTab::Runes},     {"runes ", StoreTab::Useful},
        {"Protection", StoreTab::Protection}, {"outfits", StoreTab::Outfits}, {"ADDONS", StoreTab::Outfits},
        {"mounts", StoreTab::Mounts},       {"Vip", StoreTab::Vip},         {"", StoreTab::Useful},
        {"useful", StoreTab::Useful},       {"vips", StoreTab::Useful},
    };
    for (const auto& [text, tab] : cases) EXPECT_EQ(store::from_category(text), tab) << text;
}

TEST(StoreOffers, EachElementIsReadByItsMembersAndOneWithoutARequiredMemberIsSkipped) {
    // Parses a list holding just this element and gives nullopt when the element was skipped. The
    // list itself must still parse, so a skipped element is told apart from a refused list. EXPECT
    // with an explicit return is used because a gtest ASSERT returns void and cannot stand in a
    // lambda that returns a value.
    const auto only = [](const std::string& element) -> std::optional<StoreOffer> {
        const auto list = store::parse_offers(R"({"offers":[)" + element + "]}");
        EXPECT_TRUE(list) << element;
        if (!list || list->empty()) return std::nullopt;
        EXPECT_EQ(list->size(), 1u);
        return list->front();
    };
    // Holds the required members without braces, so each case can append its own members, starting
    // with a comma, before the object is closed.
    const std::string base = R"("description":"Fire Rune","points":30,"url":"https://s/o")";
    // What the required members alone give: the group falls back to the description, and the
    // members not set here keep their defaults. Cases whose extra members are all rejected expect
    // exactly this offer.
    StoreOffer plain;
    plain.description = "Fire Rune";
    plain.group = "Fire Rune";
    plain.points = 30;
    plain.url = "https://s/o";
    // Copies the plain offer and changes only what a case names, so the comparison also catches a
    // member that altered something else.
    const auto with = [&](auto change) {
        StoreOffer o = plain;
        change(o);
        return std::optional<StoreOffer>(o);
    };
    struct Case {
        std::string members;
        std::optional<StoreOffer> expected;
    };
    // Icon, product and outfit numbers are held to 16 bits: 65535 is kept, 65536 and 70000 are
    // dropped. 12.0 and 1e3 do not count as whole numbers. An outfit takes the first two numbers
    // of its array and ignores a third; if either is missing or out of range the whole pair is
    // dropped, never half of it.
    const std::vector<Case> cases = {
        {"", plain},
        {R"(,"id":0,"icon":65535)", with([](StoreOffer& o) { o.id = 0; o.icon = 65535; })},
        {R"(,"id":4294967295)", with([](StoreOffer& o) { o.id = 4294967295u; })},
        // An id beyond 32 bits, or not a whole number, leaves the offer shown but not on sale.
        {R"(,"id":4294967296,"icon":70000)", plain},
        {R"(,"id":-1,"icon":12.0)", plain},
        {R"(,"id":1e3)", plain},
        {R"(,"category":"RUNES","group":"Runes","variant":"100")",
         with([](StoreOffer& o) { o.tab = StoreTab::Runes; o.group = "Runes"; o.variant = "100"; })},
        // Empty texts are no group and no variant; members of another type are missing.
        {R"(,"group":"","variant":"","inbox":"yes","category":7)", plain},
        {R"(,"inbox":true,"product":65103)", with([](StoreOffer& o) { o.inbox = true; o.product = 65103; })},
        {R"(,"product":65536)", plain},
        {R"(,"outfit":[1,2,3])", with([](StoreOffer& o) { o.outfit = std::pair<std::uint16_t, std::uint16_t>{1, 2}; })},
        {R"(,"outfit":[1])", plain},
        {R"(,"outfit":[1,70000])", plain},
        {R"(,"outfit":{"a":1,"b":2})", plain},
    };
    for (const auto& c : cases) EXPECT_EQ(only("{" + base + c.members + "}"), c.expected) << c.members;

    // Required members: description (any string), points (a whole number within 32 bits), url; a member named
    // twice skips the element.
    for (const std::string element :
         {R"({"points":30,"url":"u"})", R"({"description":"d","url":"u"})", R"({"description":"d","points":30})",
          R"({"description":"d","points":12.5,"url":"u"})", R"({"description":"d","points":-1,"url":"u"})",
          R"({"description":"d","points":4294967296,"url":"u"})", R"({"description":1,"points":3,"url":"u"})", "7",
          R"({"description":"d","points":3,"points":4,"url":"u"})", R"({"description":"d","points":3,"url":"u","id":1,"id":1})"}) {
        // Since the helper also expects the list to parse, each of these shows that a bad element
        // costs only itself and not the whole list.
        EXPECT_EQ(only(element), std::nullopt) << element;
    }
    // The others in the same list still give theirs, in order.
    const auto list = store::parse_offers(R"({"offers":[{"description":"","points":1,"url":""},{"url":"u"},)"
                                          R"({"description":"b","points":2,"url":""}]})");
    ASSERT_TRUE(list);
    // Three elements went in and the middle one lacks description and points. The first stays
    // although its description and url are empty: a required member must be present, not filled.
    ASSERT_EQ(list->size(), 2u);
    // The fallback from group to description applies to an empty description too, so the group is
    // empty here.
    EXPECT_EQ((*list)[0].group, "");
    EXPECT_EQ((*list)[1].description, "b");
}

TEST(StoreOffers, AListThatIsNotThereIsAFailureThatSaysWhy) {
    for (const std::string body : {R"({"offers":{}})", R"({"shop":[]})", "[]", R"("offers")", R"({"offers":[],"offers":[]})"}) {
        // Readable JSON without exactly one "offers" array gives this bare text. JSON that cannot
        // be read at all gives the same words followed by a reason in brackets, as checked further
        // down.
        EXPECT_EQ(store::parse_offers(body), store::OffersResult(std::unexpect, "the site sent no offer list")) << body;
    }
    const std::string offers = R"({"offers":[{"description":"d","points":3,"url":"u"}]})";
    // The control for the loop below: the same text parses when nothing follows it, so the
    // refusals there come from the NUL byte alone.
    ASSERT_TRUE(store::parse_offers(offers));
    // The NUL is appended as a char to a std::string, which keeps it. Written inside a plain
    // literal, it would end the text when converted and the case would test nothing.
    for (const std::string& body : {std::string("<html>"), offers + '\0', offers + '\0' + "junk"}) {
        const auto refused = store::parse_offers(body);
        ASSERT_FALSE(refused) << body;
        EXPECT_TRUE(refused.error().starts_with("the site sent no offer list (")) << refused.error();
        EXPECT_TRUE(refused.error().ends_with(")"));
    }
    // A shop with nothing on sale is a success with an empty list, not a failure.
    EXPECT_EQ(store::parse_offers(R"({"offers":[]})"), store::OffersResult(std::vector<StoreOffer>{}));
}

// ---- Against the local site.

constexpr std::string_view host = "store.vandel.test";

// Joins the client to a local TlsPeer: both get the same authority file, and the host in the
// address, in the peer's certificate names and in the resolve entry is the same constant. All
// three must agree or the connection fails.
class StoreSite : public vandel::testing::TempConfigHome {
protected:
    std::filesystem::path ca() const { return root / "ca.pem"; }
    // The site's address and the access the injected services would give: the test's authority, and the
    // test host found on this machine.
    std::string site(const TlsPeer& peer, std::string_view scheme = "https") const {
        // The result ends in a slash, so tests append paths without a leading one, as in
        // site(peer) + "fine".
        return fmt::format("{}://{}:{}/", scheme, host, peer.port());
    }
    store::SiteAccess access(const TlsPeer& peer) const {
        return {ca(), {fmt::format("{}:{}:127.0.0.1", host, peer.port())}};
    }
};

// The "j" delimiter is needed because the description ends in a bracket followed by a quote, which
// would close a plain raw string early.
const std::string offers_body =
    R"j({"offers":[{"id":7,"description":"Mana Rune (100 charges)","points":40,"url":"/o/7","category":"runes"}]})j";

TEST_F(StoreSite, TheOfferListComesByGetWithItsHeadersInOrder) {
    TlsPeer peer(ca(), {HttpRoute{"GET", "/shop.json", [](const std::string&) { return http_ok(offers_body); }}},
                 {std::string(host)});
    // With the slash the address already has, the site now ends in three, yet the request line
    // checked below must be exactly /shop.json.
    const auto list = store::fetch_offers(site(peer) + "//", access(peer));
    ASSERT_TRUE(list) << list.error();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().id, 7u);
    EXPECT_EQ(list->front().tab, StoreTab::Runes);
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_TRUE(r.starts_with("GET /shop.json HTTP/1.1\r\n")) << r;
    const auto agent = r.find("User-Agent: vandel-client\r\n"), accept = r.find("Accept: application/json\r\n");
    // Both positions must be known to be found before they are compared: npos is the largest
    // value, so a missing Accept header would otherwise pass the order check.
    ASSERT_NE(agent, std::string::npos) << r;
    ASSERT_NE(accept, std::string::npos) << r;
    EXPECT_LT(agent, accept);
}

TEST_F(StoreSite, AnOfferListThatCannotBeHadSaysWhy) {
    // The 404 carries a perfectly good offer list, so only its status can make it fail. The slow
    // route holds its answer for 3 s, well past the limit the fetch is given.
    const std::vector<HttpRoute> routes = {
        {"GET", "/missing/shop.json", [](const std::string&) { return http_response(404, "Not Found", "application/json", offers_body); }},
        {"GET", "/broken/shop.json", [](const std::string&) { return http_response(500, "Oops", "text/plain", "down"); }},
        {"GET", "/html/shop.json", [](const std::string&) { return http_response(200, "OK", "text/html", "<html>hi</html>"); }},
        {"GET", "/moved/shop.json",
         [](const std::string&) { return "HTTP/1.1 302 Found\r\nLocation: /shop.json\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"; }},
        {"GET", "/slow/shop.json", [](const std::string&) { return http_ok(offers_body); }, 3s},
    };
    TlsPeer peer(ca(), routes, {std::string(host)});
    struct Case {
        std::string path;
        std::string starts;
    };
    const Case cases[] = {
        {"missing", "the Store could not be reached ("},  // an error status is a failure, whatever the body
        {"broken", "the Store could not be reached ("},
        {"html", "the site sent no offer list ("},
        {"moved", "the site sent no offer list ("},  // not followed: its empty body is no list
        {"slow", "the Store could not be reached ("},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        // Each path gets /shop.json appended by the fetch. The limit is 400 ms; the 2500 ms bound
        // below leaves room for a loaded machine but stays under the 3 s delay, so waiting for the
        // slow answer would fail the test.
        const auto list = store::fetch_offers(site(peer) + c.path, access(peer), 400ms);
        ASSERT_FALSE(list) << c.path;
        EXPECT_TRUE(list.error().starts_with(c.starts)) << c.path << ": " << list.error();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms) << c.path << " waited past its limit";
    }
    // One request for each of the five cases; following the redirect would have made a sixth.
    EXPECT_EQ(peer.requests().size(), 5u) << "the redirect was followed";
}

TEST_F(StoreSite, BalancePurchaseAndRefusalsAreReadWhateverTheStatus) {
    const std::vector<HttpRoute> routes = {
        {"POST", "/api/store/balance",
         [](const std::string&) { return http_ok(R"({"ok":true,"points":120,"vip_until":1800000000})"); }},
        {"POST", "/api/store/buy",
         [](const std::string& request) {
             // One route serves both outcomes: a form that carries a token is refused with 401,
             // one with number and password is sold to.
             if (vandel::testing::request_body(request).find("token=") != std::string::npos) {
                 return http_response(401, "Unauthorized", "application/json",
                                      R"({"ok":false,"error":"Enter your two-factor code again."})");
             }
             return http_ok(R"({"ok":true,"message":"Thank you!","points":80})");
         }},
        {"POST", "/api/store/session",
         [](const std::string&) {
             return http_response(403, "Forbidden", "application/json", R"({"ok":false,"error":"Wrong code."})");
         }},
        {"POST", "/html", [](const std::string&) { return http_response(502, "Bad Gateway", "text/html", "<html>x</html>"); }},
    };
    TlsPeer peer(ca(), routes, {std::string(host)});
    // The site ends in a slash and the path begins with one; the request line checked at the end
    // shows they are joined with a single slash.
    const auto post = [&](std::string_view path, const store::Form& form) {
        return store::post_store(app::store::site_page(site(peer), path), form, access(peer));
    };
    const store::Form auth{{"device", Secret("d")}, {"account_number", Secret("42")}, {"password", Secret("p w")}};
    store::Form buy = auth;
    buy.push_back({"offer_id", Secret("7")});
    store::Form with_token{{"device", Secret("d")}, {"token", Secret("t")}, {"offer_id", Secret("7")}};

    struct Case {
        std::string what;
        store::StoreAnswer answer;
        store::StoreAnswer expected;
    };
    // The posts run while this array is filled, and a braced list is evaluated from left to right.
    // The peer therefore sees the requests in row order, which the lookup by index below depends
    // on.
    const Case cases[] = {
        {"balance", post("/api/store/balance", auth), {1800000000, std::nullopt, std::nullopt, 120u, true}},
        {"purchase", post("/api/store/buy", buy), {std::nullopt, std::nullopt, "Thank you!", 80u, true}},
        {"a refusal with status 401", post("/api/store/buy", with_token),
         {std::nullopt, std::nullopt, "Enter your two-factor code again.", std::nullopt, false}},
        {"a refused session", post("/api/store/session", auth), {std::nullopt, std::nullopt, "Wrong code.", std::nullopt, false}},
        {"an HTML page", post("/html", auth),
         {std::nullopt, std::nullopt, "The Store sent an answer this client cannot read.", std::nullopt, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;

    // What went out: the path, the three headers in order, and the form as the body.
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 5u);
    // The second row, the purchase sent with account number and password. Moving or adding rows
    // above it changes which request this is.
    const auto& r = requests[1];
    EXPECT_TRUE(r.starts_with("POST /api/store/buy HTTP/1.1\r\n")) << r;
    const auto agent = r.find("User-Agent: vandel-client\r\n"), accept = r.find("Accept: application/json\r\n"),
               type = r.find("Content-Type: application/x-www-form-urlencoded\r\n");
    ASSERT_TRUE(agent != std::string::npos && accept != std::string::npos && type != std::string::npos) << r;
    EXPECT_LT(agent, accept);
    // The offer number comes last because it was pushed onto a copy of the shared fields, and the
    // space in the password went out as "+".
    EXPECT_EQ(vandel::testing::request_body(r), "device=d&account_number=42&password=p+w&offer_id=7");
}

TEST_F(StoreSite, FormsNeverGoToAnUnknownAuthorityPlainHttpOrARedirectAndAreTimedOut) {
    const std::vector<HttpRoute> routes = {
        {"POST", "/moved",
         [](const std::string&) {
             // A 307 asks the client to repeat the same method and body at the new address, so
             // following it would send the password there.
             return std::string("HTTP/1.1 307 Temporary Redirect\r\nLocation: https://localhost:1/steal\r\n"
                                "Content-Length: 0\r\nConnection: close\r\n\r\n");
         }},
        {"POST", "/slow", [](const std::string&) { return http_ok(R"({"ok":true})"); }, 3s},
        {"POST", "/fine", [](const std::string&) { return http_ok(R"({"ok":true})"); }},
    };
    TlsPeer peer(ca(), routes, {std::string(host)});
    const store::Form form{{"password", Secret("pw")}};
    const auto fine = site(peer) + "fine";

    // The system's authorities do not know the test's; a trust setting in the environment changes nothing.
    for (const auto& [variable, value] : {std::pair{"SSL_CERT_FILE", ca().string()}, std::pair{"CURL_CA_BUNDLE", ca().string()},
                                          std::pair{"SSL_CERT_DIR", root.string()}}) {
        ::setenv(variable, value.c_str(), 1);
    }
    // No authority file is given, but the resolve entry is kept, so the client still reaches the
    // peer and fails on the certificate rather than on the host name.
    const auto unknown = store::post_store(fine, form, {std::nullopt, access(peer).resolve});
    // The environment belongs to the whole process, so the variables are removed at once, before
    // they can reach the later requests or other tests.
    for (const char* variable : {"SSL_CERT_FILE", "CURL_CA_BUNDLE", "SSL_CERT_DIR"}) ::unsetenv(variable);
    EXPECT_FALSE(unknown.ok);
    EXPECT_TRUE(unknown.text->starts_with("The Store could not be reached (")) << *unknown.text;
    // in_doubt separates a request that cannot have been acted on from one that may have been.
    // Here the handshake failed before the form was sent; the slow case below is the opposite, and
    // its text differs too.
    EXPECT_FALSE(unknown.in_doubt) << "nothing went out";

    // Plain http: refused before any connection.
    const auto plain = store::post_store(site(peer, "http") + "fine", form, access(peer));
    // The address names the peer's real port and the right authority, so the scheme is the only
    // reason left for the refusal.
    EXPECT_EQ(plain.text, store::not_https_text);

    // A redirect is read as the answer it is (no JSON), never followed.
    const auto moved = store::post_store(site(peer) + "moved", form, access(peer));
    // The redirect's body is empty, and an empty body is not readable JSON.
    EXPECT_EQ(moved.text, "The Store sent an answer this client cannot read.");

    // An answer slower than the limit is a failure when the limit passes; the request went out, so the site
    // may have acted on it.
    const auto started = std::chrono::steady_clock::now();
    // The route answers after 3 s and would say "ok", so a false result within 2500 ms shows that
    // the 400 ms limit ended the wait.
    const auto slow = store::post_store(site(peer) + "slow", form, access(peer), 400ms);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
    EXPECT_FALSE(slow.ok);
    EXPECT_TRUE(slow.in_doubt);
    EXPECT_TRUE(slow.text->starts_with("The Store did not answer (")) << *slow.text;

    // Only the moved and slow requests were read: the unknown authority's handshake failed, and nothing
    // followed the redirect.
    const auto requests = peer.requests();
    EXPECT_EQ(requests.size(), 2u);
    // The control for the first post: the same address and form succeed once the authority is
    // known. It comes after the count because it adds a request of its own.
    EXPECT_EQ(store::post_store(fine, form, access(peer)).ok, true);
}

}  // namespace
}  // namespace vandel

// The update check: the version line a site may publish, the request against a small HTTP site of our own on
// 127.0.0.1 (hostile answers refused within the time limit), and the check as the frame loop runs it on the
// login screen, raising and lowering the update gate.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "client/app/login/login_feature.hpp"
#include "client/app/update_gate/update_gate.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "graphics/support/log_capture.hpp"
#include "support/wait_until.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using app::update_gate::fetch_latest;
using app::update_gate::version_from_body;

// How the site answers each request.
enum class Answer : std::uint8_t {
    Body,       // 200 with the body
    NotFound,   // 404 with the body
    Trickle,    // 200 announcing a body of 1000 bytes, then one byte every 100 ms
    Oversized,  // 200 with a megabyte of version-like text
    Silent,     // reads the request and never answers
};

// A one-connection-at-a-time HTTP site on 127.0.0.1 that records the request heads it read.
class VersionSite {
public:
    // The port is left at zero, so the system picks a free one and getsockname() reads it back;
    // parallel test runs do not collide. Listening starts before the constructor returns, so a
    // client can connect at once even if the thread has not been scheduled yet.
    VersionSite(Answer answer, std::string body) : m_answer(answer), m_body(std::move(body)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_listener, 4), 0);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends the loops, join() waits for the thread to leave them, and
    // the listener is closed after that. Closed earlier, its descriptor could be reused while the
    // thread still polls it.
    ~VersionSite() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    // Ends without a slash; tests append their own to check how the address is joined.
    std::string site() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Returns a copy made under the lock, since the server thread may be appending at the same
    // time.
    std::vector<std::string> requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    // Waits in steps of 20 ms so that a stop is noticed soon. True also covers a hang-up or an
    // error on the descriptor; the following accept() or recv() tells them apart. False means the
    // site is stopping.
    bool wait_readable(int fd) const {
        pollfd p{fd, POLLIN, 0};
        while (!m_stop) {
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    // send() may take just part of the bytes, so the rest is offered again. A client that hangs up
    // early is expected here and ends the sending quietly; without MSG_NOSIGNAL it would raise
    // SIGPIPE and could end the whole test program.
    void send_all(int fd, std::string_view bytes) const {
        while (!bytes.empty() && !m_stop) {
            const auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void serve() {
        while (wait_readable(m_listener)) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0) continue;
            std::string head;
            char buffer[1024];
            // The head may arrive in several pieces, so reading goes on until the blank line that
            // ends it. If the client closes first, what came so far is recorded.
            while (head.find("\r\n\r\n") == std::string::npos && wait_readable(fd)) {
                const auto n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            {
                // Recorded before the answer goes out, so once a fetch has its answer the request
                // is already in the list.
                std::lock_guard lock(m_mutex);
                m_requests.push_back(head);
            }
            answer(fd);
            ::close(fd);
        }
    }
    void answer(int fd) const {
        const auto reply = [&](const char* status, std::string_view body) {
            send_all(fd, fmt::format("HTTP/1.1 {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n", status,
                                     body.size()));
            send_all(fd, body);
        };
        switch (m_answer) {
            case Answer::Body: reply("200 OK", m_body); break;
            case Answer::NotFound: reply("404 Not Found", m_body); break;
            // 1 << 20 is 1,048,576 bytes, and the announced length is honest. The client has to
            // refuse the size itself, not a mismatch.
            case Answer::Oversized: reply("200 OK", std::string(1 << 20, 'v')); break;
            case Answer::Trickle:
                send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
                // Up to 200 bytes at 100 ms each last about 20 seconds, well past the client's
                // limit, and stay short of the 1000 announced. Since bytes keep arriving, a limit
                // on idle time alone would not end this request. A failed send means the client
                // has gone.
                for (int i = 0; i < 200 && !m_stop; ++i) {
                    if (::send(fd, "v", 1, MSG_NOSIGNAL) != 1) return;
                    std::this_thread::sleep_for(100ms);
                }
                break;
            case Answer::Silent:
                // Polls in rounds of 50 ms, about 10 seconds when nothing arrives. Reading is how
                // the client's closing is noticed: recv() then returns 0 and the connection is
                // finished early.
                for (int i = 0; i < 200 && !m_stop; ++i) {
                    pollfd p{fd, POLLIN, 0};
                    if (::poll(&p, 1, 50) > 0) {
                        char byte;
                        if (::recv(fd, &byte, 1, 0) <= 0) return;  // the client gave up
                    }
                }
                break;
        }
    }

    Answer m_answer;
    std::string m_body;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    // Written by the destructor's thread and read by the server thread, hence atomic.
    std::atomic<bool> m_stop{false};
    // Guards m_requests, the one container both threads touch.
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

TEST(UpdateVersion, OnlyAShortPlainFirstLineIsAVersion) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> version;  // none: refused
    };
    // The length limit is tested on both sides, 64 bytes accepted and 65 refused. The NUL case
    // gives its length explicitly; as a plain literal it would end at "v1" and be accepted.
    const Case cases[] = {
        {"a plain version", "v1.2.3", "v1.2.3"},
        {"CRLF and further lines ignored", "v1.2.3\r\nrelease notes\n", "v1.2.3"},
        {"spaces around it trimmed", "  2026.12-rc_1 \n", "2026.12-rc_1"},
        {"an inner slash", "stable/1.4", "stable/1.4"},
        {"64 bytes", std::string(64, '7'), std::string(64, '7')},
        {"65 bytes", std::string(65, '7'), std::nullopt},
        {"an empty body", "", std::nullopt},
        {"an empty first line", "\nv1.2.3", std::nullopt},
        {"a space inside", "v1 2", std::nullopt},
        {"a parent step", "v1/../2", std::nullopt},
        {"two dots anywhere", "v1..2", std::nullopt},
        {"a double slash", "v1//2", std::nullopt},
        {"a leading slash", "/v1", std::nullopt},
        {"a trailing slash", "v1/", std::nullopt},
        {"a backslash", "v1\\2", std::nullopt},
        {"a colon", "C:v1", std::nullopt},
        {"a percent escape", "v1%2e", std::nullopt},
        {"not ASCII", "v1\xC3\xA9", std::nullopt},
        {"an HTML page", "<html>v1</html>", std::nullopt},
        {"a NUL byte", std::string("v1\0x", 4), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = version_from_body(c.body);
        if (c.version) {
            ASSERT_TRUE(answer.has_value()) << answer.error();
            EXPECT_EQ(*answer, *c.version);
        } else {
            ASSERT_FALSE(answer.has_value()) << *answer;
            // Just the fixed start is compared here; the quoting of the refused line has its own
            // test below.
            EXPECT_TRUE(answer.error().starts_with("the site published an invalid version (\"")) << answer.error();
        }
    }
}

TEST(UpdateVersion, TheRefusedLineIsQuotedWithItsControlCharactersEscaped) {
    struct Case {
        std::string body;
        std::string error;
    };
    const Case cases[] = {
        {"", R"(the site published an invalid version (""))"},
        {"a b", R"(the site published an invalid version ("a b"))"},
        {"say \"hi\"\\", R"(the site published an invalid version ("say \"hi\"\\"))"},
        {"v1\x1b[31m\tx\r\ny", R"(the site published an invalid version ("v1\u{1b}[31m\tx"))"},
        {std::string("a\0b\x7f", 4), R"(the site published an invalid version ("a\0b\u{7f}"))"},
        {"v\xC2\x85z \xC3\xA9", R"(the site published an invalid version ("v\u{85}z é"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const auto answer = version_from_body(c.body);
        ASSERT_FALSE(answer.has_value());
        EXPECT_EQ(answer.error(), c.error);
    }
}

TEST(UpdateVersion, TheRequestAddressHasOneSlashBeforeDownloads) {
    // None, one and two trailing slashes must all give the same address.
    for (const char* site : {"https://example.org", "https://example.org/", "https://example.org//"}) {
        EXPECT_EQ(app::update_gate::latest_url(site), "https://example.org/downloads/latest.txt") << site;
    }
}

TEST(UpdateFetch, AsksTheSiteForItsLatestVersionAsTheClient) {
    VersionSite site(Answer::Body, "  v0.13.0 \r\nchanges\n");
    EXPECT_EQ(fetch_latest(site.site() + "//"), "v0.13.0");
    const auto requests = site.requests();
    // One fetch makes one request, with no retry or preliminary query.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("GET /downloads/latest.txt HTTP/1.1\r\n")) << requests[0];
    // The line breaks on both sides make this match the complete header line, not a longer value
    // that contains it.
    EXPECT_NE(requests[0].find("\r\nUser-Agent: vandel-client\r\n"), std::string::npos) << requests[0];
}

TEST(UpdateFetch, HostileAndFailingSitesAreRefusedWithinTheTimeLimit) {
    struct Case {
        const char* name;
        Answer answer;
        std::string body;
        const char* error_start;
    };
    // The start of the error tells where the fetch stopped: a bad status and a passed time limit
    // fail the request, while an oversized body fails in the reading. The 404 carries a valid
    // version, so it is the status that causes the refusal.
    const Case cases[] = {
        {"an error status", Answer::NotFound, "v9.9.9", "request failed: "},
        {"an answer far too large", Answer::Oversized, "", "read failed: "},
        {"a body that trickles in forever", Answer::Trickle, "", "request failed: "},
        {"a site that never answers", Answer::Silent, "", "request failed: "},
        {"a page that is no version", Answer::Body, "<!DOCTYPE html>\n<html>", "the site published an invalid version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionSite site(c.answer, c.body);
        // Measured with the steady clock, so an adjustment of the system time cannot distort the
        // duration.
        const auto started = std::chrono::steady_clock::now();
        const auto answer = fetch_latest(site.site());
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_FALSE(answer.has_value()) << *answer;
        EXPECT_TRUE(answer.error().starts_with(c.error_start)) << answer.error();
        // Five seconds, and a margin for a loaded machine; never the minutes a trickle could last.
        EXPECT_LT(took, 7s);
    }
    // Nothing listening at all.
    std::string closed_site;
    {
        // Lives just long enough to obtain a port that was free. Once the block ends the listener
        // is closed, and connecting to that address is refused.
        VersionSite gone(Answer::Body, "v1");
        closed_site = gone.site();
    }
    const auto refused = fetch_latest(closed_site);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().starts_with("request failed: ")) << refused.error();
}

// The feature's `check` is set while an answer is awaited and emptied when it has been taken or
// given up. Both waiting helpers watch it, so an empty `check` says that waiting is over, not that
// it succeeded.
class UpdateCheck : public testing::AppFixture {
protected:
    app::update_gate::UpdateGateFeature& gate() const { return app->feature<app::update_gate::UpdateGateFeature>(); }
    void SetUp() override {
        AppFixture::SetUp();
        make_app();
    }
    // Redraws (as the frame loop does) until the check in flight has been answered and taken, for up to 10 s.
    bool redraw_until_answered() {
        // The redraw comes before the look at `check`, because the first redraw is what starts the
        // check. Looked at first, `check` would still be empty and the wait would end before
        // anything was asked.
        return testing::wait_until([&] {
            app->redraw();
            return !gate().check;
        }, 10s, 5ms);
    }
    // The same with the frame loop's poll alone.
    bool poll_until_answered() {
        // Starts no check itself: one must have been started before, or the first round already
        // counts as answered.
        return testing::wait_until([&] {
            app->poll_update_check();
            return !gate().check;
        }, 10s);
    }
};

TEST_F(UpdateCheck, TheFrameLoopOnTheLoginScreenAsksTheSiteAndTheAnswerRaisesOrLowersTheGate) {
    // Taken from the running build, so the case of equal versions holds whatever the number is.
    const std::string build = app::login::build_version();
    struct Case {
        const char* name;
        Answer answer;
        std::string body;
        std::optional<std::string> latest;
        bool gate_up;
        bool warned;
    };
    // The gate compares for difference, not for age: v0.0.1 raises it just as v99.0.0 does, and
    // the build's own version keeps it down. With no version known it stays down, so a failing
    // site does not block the login.
    const Case cases[] = {
        {"a newer version", Answer::Body, "v99.0.0\n", "v99.0.0", true, false},
        {"this build's version, spaces around it", Answer::Body, "  " + build + " \r\n", build, false, false},
        {"an older version raises it too", Answer::Body, "v0.0.1", "v0.0.1", true, false},
        {"an invalid answer: logged, nothing known", Answer::Body, "../../etc", std::nullopt, false, true},
        {"an error status: logged, nothing known", Answer::NotFound, "v99.0.0", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case, so neither the known version nor the time of the last check
        // carries over.
        make_app();
        VersionSite site(c.answer, c.body);
        // Set before the first redraw, since no check starts without a site.
        app->feature<app::login::LoginFeature>().form.site = site.site() + "/";
        kemu::graphics::testing::LogCapture log;
        ASSERT_TRUE(redraw_until_answered());
        // Many frames may pass before the answer arrives, yet the site is asked once.
        EXPECT_EQ(site.requests().size(), 1u);
        EXPECT_EQ(gate().latest_version, c.latest);
        EXPECT_EQ(app->update_box_up(), c.gate_up);
        const auto warnings = log.lines_at(spdlog::level::warn);
        // Only the lines of the update check are counted, as redrawing may log other warnings.
        EXPECT_EQ(std::ranges::count_if(warnings, [](const std::string& line) {
                      return line.starts_with("update check failed error=");
                  }),
                  c.warned ? 1 : 0);
        // The gate stands only in front of the login form.
        app->set_screen(Screen::CharSelect);
        EXPECT_FALSE(app->update_box_up());
    }
}

TEST_F(UpdateCheck, ChecksRunEveryFiveMinutesOnTheLoginScreenOnlyAndAFailureKeepsTheVersionKnown) {
    // The fetch runs on a worker thread, so the counter is atomic and the prepared answer is read
    // and replaced under next_mutex.
    std::atomic<int> asked = 0;
    std::optional<app::update_gate::UpdateAnswer> next = std::string("v2");
    std::mutex next_mutex;
    const auto fetch = [&](const std::string& site) -> app::update_gate::UpdateAnswer {
        EXPECT_EQ(site, "https://example.org");
        ++asked;
        std::lock_guard lock(next_mutex);
        return *next;
    };
    const auto settle = [&] { EXPECT_TRUE(poll_until_answered()); };
    // No site: never asked.
    app->start_update_check_with(fetch);
    EXPECT_FALSE(gate().check);

    app->feature<app::login::LoginFeature>().form.site = "https://example.org";
    // The clock has not moved since the call without a site, and yet this one starts: a call that
    // asks nobody does not use up the interval.
    app->start_update_check_with(fetch);
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gate().latest_version, "v2");

    // Not again within five minutes.
    clock.advance(299s);
    app->start_update_check_with(fetch);
    EXPECT_FALSE(gate().check);
    EXPECT_EQ(asked, 1);

    // After five minutes again; a failure leaves the version known.
    {
        std::lock_guard lock(next_mutex);
        next = std::unexpected(std::string("request failed: no route"));
    }
    // 299 s and 1 s make exactly 300 s, at which a check is due again; the limit is inclusive.
    clock.advance(1s);
    // Capturing begins after the first check, so the log can be compared with a list of exactly
    // one warning.
    kemu::graphics::testing::LogCapture log;
    app->start_update_check_with(fetch);
    settle();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(gate().latest_version, "v2");
    EXPECT_EQ(log.lines_at(spdlog::level::warn),
              std::vector<std::string>{"update check failed error=request failed: no route"});
}

TEST_F(UpdateCheck, AnAnswerThatArrivesOffTheLoginScreenIsTakenBackOnIt) {
    std::atomic<bool> release = false;
    const auto fetch = [&](const std::string&) -> app::update_gate::UpdateAnswer {
        while (!release) std::this_thread::sleep_for(1ms);
        return std::string("v7");
    };
    // The worker says when its answer is on its way: only then has a frame off the login screen had the
    // chance to take it.
    std::atomic<bool> answered = false;
    // Runs the work on a real thread but raises the flag after it returns, when the answer has
    // already been handed over. It has to be installed before the check is started.
    app->services.start_thread = [&](std::function<void()> work) {
        return app::start_detached_thread([work = std::move(work), &answered] {
            work();
            answered = true;
        });
    };
    app->feature<app::login::LoginFeature>().form.site = "https://example.org";
    app->start_update_check_with(fetch);
    // The fetch is still held back by `release` here, so the answer cannot arrive before the login
    // screen has been left.
    app->set_screen(Screen::CharSelect);
    release = true;
    ASSERT_TRUE(testing::wait_until([&] { return answered.load(); }, 10s));
    app->redraw();
    // The frame left the finished answer where it was: `check` stays set and no version is known
    // until the login screen returns.
    EXPECT_TRUE(gate().check);
    EXPECT_EQ(gate().latest_version, std::nullopt);
    app->set_screen(Screen::Login);
    EXPECT_TRUE(redraw_until_answered());
    EXPECT_EQ(gate().latest_version, "v7");
    EXPECT_TRUE(app->update_box_up());
}

TEST_F(UpdateCheck, AWorkerThreadThatCannotStartIsAWarningAndTheCheckIsRetriedAtTheNextInterval) {
    int refused = 0;
    // Refuses each start and counts it, which shows when the app tries.
    app->services.start_thread = [&](std::function<void()>) -> std::expected<void, std::string> {
        ++refused;
        return std::unexpected(std::string("Resource temporarily unavailable"));
    };
    app->feature<app::login::LoginFeature>().form.site = "https://example.org";
    const auto fetch = [](const std::string&) -> app::update_gate::UpdateAnswer { return std::string("v3"); };
    kemu::graphics::testing::LogCapture log;
    app->start_update_check_with(fetch);
    EXPECT_EQ(refused, 1);
    // Nothing may stay in flight after a failed start, as no answer would come to end it and the
    // next check could not begin.
    EXPECT_FALSE(gate().check);
    EXPECT_EQ(log.lines_at(spdlog::level::warn),
              std::vector<std::string>{
                  "update check: the worker thread did not start e=Resource temporarily unavailable"});
    // The program runs on; the next try comes with the next interval, and then a thread starts.
    clock.advance(299s);
    app->start_update_check_with(fetch);
    // Still 1 after 299 s: the failed start used up its interval like a completed check, so a
    // lasting failure is not retried in every frame. At 300 s the next attempt is made.
    EXPECT_EQ(refused, 1);
    app->services.start_thread = [](std::function<void()> work) { return app::start_detached_thread(std::move(work)); };
    clock.advance(1s);
    app->start_update_check_with(fetch);
    EXPECT_TRUE(poll_until_answered());
    EXPECT_EQ(gate().latest_version, "v3");
}

TEST_F(UpdateCheck, AWorkerThatEndsWithoutAnAnswerEndsTheWait) {
    // The thread "runs" the work by dropping it: the sending end goes without a result.
    app->services.start_thread = [](std::function<void()>) -> std::expected<void, std::string> { return {}; };
    app->feature<app::login::LoginFeature>().form.site = "https://example.org";
    // This fetch is dropped with the work and does not run, so "v3" must not turn up as the known
    // version.
    app->start_update_check_with([](const std::string&) -> app::update_gate::UpdateAnswer { return std::string("v3"); });
    ASSERT_TRUE(gate().check);
    // One poll is enough, without waiting: the work was destroyed before the start returned, so
    // the missing answer can already be detected. The wait ends, and no version is made up.
    app->poll_update_check();
    EXPECT_FALSE(gate().check);
    EXPECT_EQ(gate().latest_version, std::nullopt);
}

}  // namespace
}  // namespace vandel

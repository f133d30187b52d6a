// The web site address from update.cfg and handing its pages to the desktop browser.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "client/app/login/login_feature.hpp"
#include "client/app/services.hpp"
#include "client/app/store/site.hpp"
#include "client/support/app_fixture.hpp"
#include "support/wait_until.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using vandel::testing::LogCapture;
using vandel::testing::read_file;
using vandel::testing::write_file;
namespace login = app::login;
namespace store = app::store;

// Adds nothing to AppFixture; it gives these tests a suite name of their own.
class AppSite : public vandel::testing::AppFixture {};

TEST_F(AppSite, AStartedBrowserHoldsOnlyTheStandardDescriptors) {
    // What the client may hold open when the player asks for a page: a connection and a file, neither
    // close-on-exec, at numbers the child can look for.
    const int socket_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int file_fd = ::open((root / "held").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(socket_fd, 0);
    ASSERT_GE(file_fd, 0);
    // The copies sit at fixed numbers, so the probe can name them whatever socket() and open()
    // returned. dup2 leaves close-on-exec off on a copy, so 50 and 51 would pass into the child
    // unless the launch closes them.
    ASSERT_EQ(::dup2(socket_fd, 50), 50);
    ASSERT_EQ(::dup2(file_fd, 51), 51);
    const std::string out = (root / "fds").string();
    // The shell counts which of the five numbers are open in itself ($$). "sh" after the script
    // becomes $0 and the output path $1. Writing to a .tmp name and renaming it means the waiting
    // test can't read a half-written count.
    const std::string probe =
        "n=0; for fd in 3 4 5 50 51; do [ -e /proc/$$/fd/$fd ] && n=$((n+1)); done; echo $n > \"$1.tmp\"; "
        "mv \"$1.tmp\" \"$1\"";
    for (const bool in_dir : {false, true}) {
        // The first round's file has to go, or the second wait would end at once on the old count.
        std::filesystem::remove(out);
        auto launched = in_dir ? app::start_detached({"/bin/sh", "-c", probe, "sh", out}, root)
                               : app::start_detached({"sh", "-c", probe, "sh", out});
        ASSERT_TRUE(launched) << launched.error();
        EXPECT_TRUE(testing::wait_until([&] { return std::filesystem::exists(out); }, 20s, 10ms));
        EXPECT_EQ(read_file(out), "0\n") << "with a working directory: " << in_dir;
    }
    // The dup2 copies are descriptors of their own, so closing the two originals would leave 50
    // and 51 open in the test process.
    for (const int fd : {socket_fd, file_fd, 50, 51}) ::close(fd);
}

TEST_F(AppSite, UpdateCfgGivesTheSiteOnlyWhenItsFirstLineIsAPlainWebAddressWithARealHost) {
    struct Case {
        std::string file;
        std::optional<std::string> site;
    };
    // Blanks around the first line and its line end are cut, but the address itself is kept as
    // written: the first case loses its spaces and its second line, yet keeps the closing slash.
    const std::vector<Case> cases = {
        {"  https://play.example.org/ \nhttp://other\n", "https://play.example.org/"},
        {"http://play.example.org\r\n", "http://play.example.org"},
        {"https://play.example.org:8443/x", "https://play.example.org:8443/x"},
        {"https://[::1]:8443/", "https://[::1]:8443/"},  // the host ends at the first ':'
        {"ftp://play.example.org/", std::nullopt},
        {"https://play.example.org/a b", std::nullopt},
        {"https://play.example.org/\"x", std::nullopt},
        {"https://play.example.org/|x", std::nullopt},
        {"https://play.example.org/%20", std::nullopt},
        {"http://", std::nullopt},              // no host: not a site
        {"https:///path", std::nullopt},
        {"https://localhost/", std::nullopt},   // local and IP hosts never get a made-up replacement
        {"http://127.0.0.1:8080/", std::nullopt},
        {"https://10.1.2.3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(assets() / "update.cfg", c.file);
        EXPECT_EQ(store::browser_site_url_in(assets()), c.site);
    }
    // A missing file gives the same empty result as a refused address.
    std::filesystem::remove(assets() / "update.cfg");
    EXPECT_EQ(store::browser_site_url_in(assets()), std::nullopt);

    LogCapture log;
    write_file(assets() / "update.cfg", "http://localhost:8080/\n");
    EXPECT_EQ(store::browser_site_url_in(assets()), std::nullopt);
    EXPECT_TRUE(log.contains("warning site: update.cfg names a local or IP address")) << log.text();
}

TEST_F(AppSite, OpeningAPageRecordsTheHandOffForTheFormsLine) {
    // The two closing slashes show how a page is joined on: with "/account/create" the result has
    // a single slash between host and path, while the form keeps the address as written. The file
    // must exist before make_app, as the form already holds the site right after it.
    write_file(assets() / "update.cfg", "https://play.example.org//\n");
    make_app();
    ASSERT_EQ(app->feature<app::login::LoginFeature>().form.site, "https://play.example.org//");

    app->open_site_page_with("/account/create");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://play.example.org/account/create"}));
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.opened_url, "https://play.example.org/account/create");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message(clock.now())->first,
              "Opening the website in your browser...");
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message(clock.now())->second, login::tone_notice);
    // The notice depends on the time passed to message(), so moving the test clock by 4 s ends it
    // without any real waiting.
    clock.advance(4s);
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message(clock.now()), std::nullopt);

    // The site root, with a browser that does not start: the failure line names the site and stays.
    app->services.start_process = [](const std::vector<std::string>&) -> std::expected<void, std::string> {
        return std::unexpected("No such file or directory");
    };
    app->open_site_page_with("");
    // The failed start also clears the address left by the successful one above.
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.opened_url, std::nullopt);
    // Far longer than the 4 s that ended the notice, so the failure line is shown not to run out.
    clock.advance(60s);
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message(clock.now())->first,
              "Could not open a browser \u2014 visit https://play.example.org//");
    // A submission takes the line away.
    app->submit_login();
    EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message(clock.now()), std::nullopt);
}

// No update.cfg is written here, so both the site root and a page below it end in the same error
// line.
TEST_F(AppSite, WithoutASiteNothingStartsAndTheFormSaysWhy) {
    make_app();
    for (const std::string_view path : {"", "/x"}) {
        app->open_site_page_with(path);
        EXPECT_TRUE(started.empty());
        // Stops the test before the lines below look into an empty optional.
        ASSERT_TRUE(app->feature<app::login::LoginFeature>().form.message(clock.now()));
        EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message(clock.now())->first, login::no_site_text);
        EXPECT_EQ(app->feature<app::login::LoginFeature>().form.message(clock.now())->second, login::tone_error);
    }
}

TEST_F(AppSite, TheBrowserOpenerIsStartedWithAnArgumentVectorNeverThroughAShell) {
    // A stub xdg-open on PATH writes each argument on a line of its own.
    const auto bin = root / "bin";
    const auto record = root / "argv.txt";
    // "$@" in quotes keeps each argument whole, so one argument gives one line; the rename again
    // makes the record appear only when complete.
    write_file(bin / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.string() +
                                     ".tmp\"\nmv \"" + record.string() + ".tmp\" \"" + record.string() + "\"\n");
    // Without the execute bit the search along PATH could not run the stub.
    ASSERT_EQ(::chmod((bin / "xdg-open").c_str(), 0755), 0);
    // Copied into a string before setenv, which may invalidate the pointer from getenv; an unset
    // PATH becomes empty, as a string can't be built from null.
    const std::string old_path = ::getenv("PATH") ? ::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);

    // A shell would act on the semicolon, ${IFS} and $(id); passed as a plain argument they reach
    // the opener unchanged.
    const std::string url = "https://play.example.org/a;touch${IFS}pwned?x=$(id)";
    // The real services, not the fixture's recording ones, because a process has to start for the
    // stub to write its record.
    const auto services = app::default_services();
    // True tells only that the opener started, so the record is waited for.
    EXPECT_TRUE(store::open_in_browser(services, url));
    EXPECT_TRUE(testing::wait_until([&] { return std::filesystem::exists(record); }, 20s, 10ms));
    EXPECT_EQ(read_file(record), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));

    // No opener at all: logged, and false.
    ::setenv("PATH", (root / "empty").c_str(), 1);
    LogCapture log;
    // The same services object now fails, so the opener is looked up along PATH at each start and
    // not once when the services are built.
    EXPECT_FALSE(store::open_in_browser(services, url));
    EXPECT_TRUE(log.contains("login: could not open the site")) << log.text();
    ::setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace vandel

// Starting the application as the platform layer does, with the game's type or sprite file missing: the
// login screen's asset error names each missing file and its place, its window is wanted, and no login goes out.

#include <gtest/gtest.h>

#include "client/app/client_app.hpp"
#include "client/app/login/entry_windows.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/support/persist_env.hpp"
#include "net/live_client.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class AppAssetError : public testing::TempConfigHome {
protected:
    // The network thread ends once its command sender has gone; it must be gone before the process is.
    void stop(std::unique_ptr<ClientApp>& app) {
        if (!app || !app->net) return;
        auto stopped = app->net->stopped;
        app.reset();
        EXPECT_TRUE(stopped->wait_for(10s));
    }
};

TEST_F(AppAssetError, StartWithoutTheTypeOrSpriteFileShowsWhichIsMissingAndBlocksLogins) {
    const fs::path generated = fs::path(VANDEL_BINARY_DIR) / "assets" / "things" / "800";
    ASSERT_TRUE(fs::exists(generated / "Velka.dat"));
    struct Case {
        const char* name;
        bool dat, spr;  // the file is in the assets directory
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"both missing", false, false, {"dat", "spr"}},
        {"the sprite file missing", true, false, {"spr"}},
        {"the type file missing", false, true, {"dat"}},
        {"both there", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = root / "assets" / c.name;
        fs::create_directories(assets / "things" / "800");
        if (c.dat) fs::copy_file(generated / "Velka.dat", assets / "things" / "800" / "Velka.dat");
        if (c.spr) fs::copy_file(generated / "Velka.spr", assets / "things" / "800" / "Velka.spr");
        ::setenv("KEMU_ASSETS_DIR", assets.c_str(), 1);

        auto app = std::make_unique<ClientApp>(settings::Settings{});
        app->start(std::make_shared<net::test_support::CountingWaker>());
        ASSERT_TRUE(app->net);
        EXPECT_EQ(app->feature<app::login::LoginFeature>().state.asset_error_shown, !c.kinds.empty());
        if (c.kinds.empty()) {
            EXPECT_EQ(app->feature<app::login::LoginFeature>().state.asset_error, std::nullopt);
            stop(app);
            continue;
        }
        ASSERT_TRUE(app->feature<app::login::LoginFeature>().state.asset_error);
        const auto rows = app::login::asset_error_rows(*app->feature<app::login::LoginFeature>().state.asset_error);
        ASSERT_EQ(rows.size(), c.kinds.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string file = "Velka." + c.kinds[i];
            EXPECT_EQ(rows[i].text.resolve().str(),
                      "Unable to load the " + c.kinds[i] + " file. Place a valid " + file + " in:");
            EXPECT_EQ(rows[i].path, (assets / "things" / "800" / file).string());
        }
        // While the files are missing the form sends nothing.
        app->feature<app::login::LoginFeature>().form.account = "4711";
        app->feature<app::login::LoginFeature>().form.password = kemu::base::Secret("qorv");
        app->submit_login();
        EXPECT_FALSE(app->feature<app::login::LoginFeature>().form.connecting);
        stop(app);
    }
}

}  // namespace
}  // namespace vandel

#pragma once
// A ClientApp without window, renderer or network thread: a manual clock, a network handle whose other
// ends the test holds (it reads the commands sent and pushes events), a clipboard, a process starter, the
// store's poster and offer list that record what they were asked, and private configuration and assets
// directories.

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/app/client_app.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::testing {

class FakeNet {
public:
    // The handle the application holds; this object keeps the other ends.
    net::Net handle();
    // Every command sent since the last call, in order.
    std::vector<net::NetCommand> commands();
    // Queues an event as the network thread would (the wake flag goes up).
    void push(net::NetEvent event);
    bool wake_pending() const { return m_wake && m_wake->load(); }
    // The network side goes away: every later command is refused.
    void close_commands() { m_commands.reset(); }

private:
    std::optional<net::Receiver<net::NetCommand>> m_commands;
    std::optional<net::Sender<net::NetEvent>> m_events;
    std::shared_ptr<std::atomic<bool>> m_wake;
};

class AppFixture : public TempConfigHome {
protected:
    void SetUp() override;
    // A root the program opened that no feature declares fails the test by its name (opened_roots.hpp).
    void TearDown() override;
    // A root the test opens itself in the application's tree, which no feature declares.
    void opens_own_root(std::string key) { m_own_roots.insert(std::move(key)); }
    // Builds the application (after the test has written its files) and gives it the fake network.
    void make_app(bool with_net = true);
    std::filesystem::path assets() const { return root / "assets"; }
    // Links the system's DejaVu faces into the assets directory, so that the application's UI runs.
    void link_system_fonts() const;
    // The frame build's hand-over to the UI host and the HUD pass, as a drawn in-game frame runs it, 16 ms
    // apart: the panel roots are built and laid out, so pointer events meet them, and the band runs. (A world
    // without squares draws no map, and its frame build stops before the hand-over.)
    void hud_frames(int n);

    // Posts the store worker made, guarded because they arrive on its thread.
    struct Post {
        std::string url;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    std::vector<Post> posts();
    // The sites the store's offer list was asked of, in order.
    std::vector<std::string> fetches();

    kemu::base::ManualClock clock;
    // The settings the application starts with.
    settings::Settings start_settings;
    FakeNet fake_net;
    std::unique_ptr<ClientApp> app;
    std::optional<std::string> clipboard;
    // Set: every copy fails with it.
    std::optional<kemu::platform::ClipboardError> clipboard_error;
    std::vector<std::vector<std::string>> started;
    std::string device_id = "0123456789abcdef0123456789abcdef";
    app::store::StoreAnswer store_reply;
    app::store::OffersResult store_offers{std::vector<app::store::StoreOffer>{}};

private:
    // The families of the roots the features of every application the test made declare.
    std::set<std::string> m_declared_roots;
    std::set<std::string> m_own_roots;
    std::mutex m_posts_mutex;
    std::vector<Post> m_posts;
    std::vector<std::string> m_fetches;
};

}  // namespace vandel::testing

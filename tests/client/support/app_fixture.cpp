/*
 * Runs a client application inside a test, with its outside services replaced by recorders and
 * canned answers. SetUp prepares a temporary home and starts recording opened roots, make_app then
 * builds the application on the fixture's clock, and TearDown checks the recorded roots against
 * the declared ones. FakeNet keeps the far ends of the network channels, so a test reads the
 * commands sent and pushes events back.
 */
#include "client/support/app_fixture.hpp"

#include <chrono>

#include "client/frame/frame_ctx.hpp"
#include "client/support/opened_roots.hpp"
#include "client/support/thread_state.hpp"
#include "graphics/support/assets_fixture.hpp"

namespace vandel::testing {

net::Net FakeNet::handle() {
    // Each call replaces both channels and the wake flag, so commands() and push() serve only the
    // latest handle.
    auto [command_tx, command_rx] = net::make_channel<net::NetCommand>();
    auto [event_tx, event_rx] = net::make_channel<net::NetEvent>();
    m_commands.emplace(std::move(command_rx));
    m_events.emplace(std::move(event_tx));
    m_wake = std::make_shared<std::atomic<bool>>(false);
    return net::Net{std::move(command_tx), std::move(event_rx), m_wake, false, std::make_shared<net::ThreadEnd>()};
}

std::vector<net::NetCommand> FakeNet::commands() {
    std::vector<net::NetCommand> out;
    // Before the first handle() there is no channel, and the result is empty.
    if (!m_commands) return out;
    while (auto command = m_commands->try_recv()) out.push_back(std::move(*command));
    return out;
}

void FakeNet::push(net::NetEvent event) {
    // Needs an earlier handle(). The event is queued before the flag is raised, so whoever sees
    // the flag finds the event waiting.
    m_events->send(std::move(event));
    m_wake->store(true);
}

void AppFixture::SetUp() {
    TempConfigHome::SetUp();
    fresh_interface_thread_state();
    std::filesystem::create_directories(assets());
    record_opened_roots();
}

void AppFixture::TearDown() {
    for (const auto& fault : undeclared_roots(opened_roots(), m_declared_roots, m_own_roots)) ADD_FAILURE() << fault;
    TempConfigHome::TearDown();
}

void AppFixture::link_system_fonts() const {
    std::filesystem::create_directories(assets() / "fonts");
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        // Throws if the link already exists, so call this once per test.
        std::filesystem::create_symlink(kemu::graphics::testing::system_font(face), assets() / "fonts" / face);
    }
}

void AppFixture::hud_frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Time moves only here, 16 ms a frame: ten frames advance the clock by 160 ms.
        clock.advance(std::chrono::milliseconds(16));
        frame::FrameCtx ctx;
        const auto [w, h] = app->window_size();
        ctx.hud = app->hud(w, h);
        ctx.view = ctx.hud.map;
        ctx.window = {w, h};
        app->hand_over_to_ui(ctx, clock.now());
    }
}

void AppFixture::make_app(bool with_net) {
    app::Services services;
    services.clipboard_text = [this] { return clipboard; };
    services.set_clipboard_text = [this](const std::string& text) -> std::expected<void, kemu::platform::ClipboardError> {
        // A set clipboard_error makes the copy fail and leaves the old text in place.
        if (clipboard_error) return std::unexpected(*clipboard_error);
        clipboard = text;
        return {};
    };
    services.start_process = [this](const std::vector<std::string>& argv) -> std::expected<void, std::string> {
        started.push_back(argv);
        return {};
    };
    services.post_store = [this](const std::string& url, const app::store::Form& form) {
        Post post{url, {}};
        for (const auto& field : form) post.fields.emplace_back(field.name, field.value.expose());
        // Work given to start_thread runs on detached threads, so the records are locked here and
        // copied out under the same lock.
        std::lock_guard lock(m_posts_mutex);
        m_posts.push_back(std::move(post));
        return store_reply;
    };
    services.fetch_offers = [this](const std::string& site) {
        std::lock_guard lock(m_posts_mutex);
        m_fetches.push_back(site);
        return store_offers;
    };
    services.device_id = [this] { return device_id; };
    services.start_thread = [](std::function<void()> work) { return app::start_detached_thread(std::move(work)); };
    app = std::make_unique<ClientApp>(start_settings, clock, std::move(services));
    // Merging keeps the roots declared by an earlier application when a test builds a second one.
    m_declared_roots.merge(declared_root_families(*app));
    if (with_net) app->net.emplace(fake_net.handle());
}

std::vector<AppFixture::Post> AppFixture::posts() {
    std::lock_guard lock(m_posts_mutex);
    return m_posts;
}

std::vector<std::string> AppFixture::fetches() {
    std::lock_guard lock(m_posts_mutex);
    return m_fetches;
}

}  // namespace vandel::testing

#pragma once
// A ClientApp in the game world with the fake network and the system's fonts (so its UI runs without a window),
// for the cyclopedia's tests: answers arrive in world updates as the network thread sends them, and the
// requests the client sends are read back from the command channel.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::testing {

class CyclopediaApp : public AppFixture {
protected:
    using Request = net::CyclopediaRequest;
    using Tab = app::cyclopedia::CyclopediaTab;
    using State = app::cyclopedia::PageState;

    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->pending_identity = persist::CharacterKey{"Aurel", "Bea"};
        fake_net.push(net::ev::EnteredWorld{77, false, false});
        app->woken();
        (void)fake_net.commands();
    }

    // One world update carrying these answers, as parsed on the network thread.
    void answer(std::vector<kemu::game::cyclopedia::CyclopediaMsg> messages) {
        auto snapshot = std::make_unique<kemu::game::GameState>();
        snapshot->cyclopedia_messages = std::move(messages);
        fake_net.push(net::ev::World{std::move(snapshot)});
        app->woken();
    }
    // The same from the answers' JSON texts.
    void answer_texts(const std::vector<std::string>& texts) {
        std::vector<kemu::game::cyclopedia::CyclopediaMsg> messages;
        for (const auto& text : texts) {
            auto m = kemu::game::cyclopedia::parse(text);
            ASSERT_TRUE(m) << text;
            messages.push_back(std::move(*m));
        }
        answer(std::move(messages));
    }
    // The cyclopedia requests sent since the last call.
    std::vector<Request> requests() {
        std::vector<Request> out;
        for (auto& c : fake_net.commands()) {
            if (auto* r = std::get_if<net::cmd::Cyclopedia>(&c)) out.push_back(std::move(r->request));
        }
        return out;
    }
    // A message of the window's group, as a widget sends it.
    void send(app::cyclopedia::CyclopediaMsg::Tag tag, app::cyclopedia::CyclopediaMsg::Payload payload = {}) {
        app->apply_ui_message(ui_bridge::UiMsg{app::cyclopedia::CyclopediaMsg{tag, std::move(payload)}});
    }
    State state(Tab tab) const {
        return app::cyclopedia::page_state(tab, app->feature<app::cyclopedia::CyclopediaFeature>().cache);
    }
    // The modal band of one frame at the clock's time.
    void band() { app->render_modal_band(clock.now()); }
    // The frame's interface pass and two bands: a dialog over the window is placed once the window has been laid
    // out.
    void show_dialogs() {
        app->frame_ui(clock.now());
        band();
        band();
    }
    // The window's node whose path ends in "/" + `name` (parts in unnamed rows and columns are found too).
    std::optional<kemu::ui::tree::NodeId> in_window(std::string_view name) {
        auto& tree = *app->ui.tree;
        const auto start = tree.find("cyclopedia");
        if (!start) return std::nullopt;
        const std::string suffix = "/" + std::string(name);
        std::vector<kemu::ui::tree::NodeId> todo{*start};
        while (!todo.empty()) {
            const auto id = todo.back();
            todo.pop_back();
            const auto& node = tree.node(id);
            if (node.path.text().ends_with(suffix)) return id;
            todo.insert(todo.end(), node.children.begin(), node.children.end());
        }
        return std::nullopt;
    }
    // A left click in the middle of the window's part `name`, through the application's input routing as the
    // player clicks, once the window has stood on screen long enough to take it (one that spends takes no press
    // sooner). False when no such part is laid out.
    bool click_part(std::string_view name) {
        band();
        clock.advance(kemu::ui::tree::SPEND_DELAY);
        band();
        const auto id = in_window(name);
        if (!id) return false;
        const auto& tree = *app->ui.tree;
        const auto r = kemu::ui::layout::physical(tree.node(*id).rect, tree.scale);
        namespace in = kemu::platform::input;
        app->input(in::MouseMoved{r.x + r.w / 2, r.y + r.h / 2});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, true, {}});
        app->input(in::MouseButton{{kemu::platform::MouseButton::Kind::Left, 0}, false, {}});
        return true;
    }
    // The texts of the widgets under a path of the UI, in breadth-first order.
    std::vector<std::string> texts(std::string_view path) {
        std::vector<std::string> out;
        auto& tree = *app->ui.tree;
        const auto start = tree.find(path);
        if (!start) return out;
        std::vector<kemu::ui::tree::NodeId> todo{*start};
        while (!todo.empty()) {
            const auto id = todo.front();
            todo.erase(todo.begin());
            const auto& node = tree.node(id);
            if (auto text = node.widget->state().text) out.push_back(*text);
            todo.insert(todo.end(), node.children.begin(), node.children.end());
        }
        return out;
    }
};

}  // namespace vandel::testing

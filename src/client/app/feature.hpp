#pragma once
// A feature as the core sees it, and the host that keeps them. The core (the frame loop, the world merge, the
// input routing, the modal band and the session's life) asks the host, which asks every feature in the one order
// app/features.cpp declares: a window's messages go to the feature that claims their type, the open windows' keys
// through the key steps declared there, a world update through the merge stages. The core's folders never ask a
// feature by its type: what one feature does for the core is a hook of it or a step in a declared list (the
// include check refuses their including a feature's header). A hook a feature does not need stays empty. UI
// thread only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/toggle_id.hpp"
#include "client/frame/map_marks.hpp"
#include "client/input_model/focused_field.hpp"
#include "client/input_model/routing.hpp"
#include "client/ui_bridge/ui_msg.hpp"
#include "input/action.hpp"
#include "platform/keys.hpp"
#include "ui/app.hpp"

namespace kemu::game {
struct GameState;
struct VipEntry;
}
namespace kemu::protocol::login {
struct CharacterList;
}
namespace kemu::ui::text {
class TextMetrics;
}
namespace kemu::ui::tree {
class Element;
class Ui;
struct RootSpec;
}
namespace kemu::ui::dnd {
struct Payload;
}
namespace vandel::chat_model {
struct ScreenMessage;
}
namespace vandel::input_model::shortcuts {
enum class CtrlShortcut : std::uint8_t;
}
namespace vandel::app::session {
enum class Screen : std::uint8_t;
}
namespace vandel::app::drag {
struct ItemDragOrigin;
}

namespace vandel {
class ClientApp;
}
namespace vandel::frame {
struct FrameCtx;
}
namespace vandel::chrome::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app {

// Where in a world update's merge a feature takes its part, in the order the merge reaches them; the core's own
// steps (the milestones, the combat modes, the walking glides, the map's effects and speech, the creature marks,
// the targets, the information text, death) stand between them.
enum class MergeStage : std::uint8_t {
    // Once the walking glides took the update's map: the squares the character has seen.
    Animation,
    // Before the console reads the update: results the console's lines refer to, such as the tracked drops.
    BeforeConsole,
    // The console takes the update's talk and texts.
    Console,
    // Announcements go to the overlay and empty the centre places of the game view.
    Announcements,
    // The update's messages take their places on the game view.
    OnScreen,
    // Once the update's messages stand on screen: windows the update opens, whose refusals must not be
    // overwritten by the update's own status line.
    AfterMessages,
    // What the update changed leaves the UI thread.
    HandOff,
    // Client-side walking against where the server put the player; the UI-side copy is still the previous one.
    Walk,
};

// The frame the UI pass lays text out for: the tree's text metrics and the viewport's size.
struct FrameLayout {
    const kemu::ui::text::TextMetrics& metrics;
    float width = 0;
    float height = 0;
    // The game world is the screen shown.
    bool in_game = false;
};

// Which pass brings the window roots in step with the state. The frame's pass runs twice a frame; an event's
// runs before the interface sees the event, and lets keys, typed text or the wheel pass the roots that hand
// them to the modal keys.
struct SyncPass {
    enum class Kind : std::uint8_t { Frame, Event };
    Kind kind = Kind::Frame;
    bool keyboard = false;  // the event is a key or typed text
    bool wheel = false;     // the event turns the mouse wheel
};

// What the ghost of a payload the toolkit carries shows under the pointer: an item's picture (an id other than
// 0), else its label in a dark box.
struct DragGhost {
    std::uint16_t item_id = 0;
    std::uint8_t count = 0;
    std::string label;
};

// One window or HUD root a feature keeps, with what opens it as the player or the server opens it
// (Feature::window_roots). The window check opens every declared root on a fresh client at each text size on the
// smallest screen and a large one, and looks at what it paints: a root declared here is checked without a line
// of test, and one the check cannot open fails by its name.
struct RootOpening {
    // The root's name in the widget tree ("vip_edit", "text_window/0", "hud/battle").
    std::string root;
    // Which of its views this opening shows where one root has several (a tab, a form); empty for the root as
    // it opens.
    std::string view;
    // It opens on the login side (the login form, the character list, the entry dialogs): the client starts at
    // the login form. Otherwise the character has just entered the game world.
    bool login_side = false;
    // What the player or the server does to open it, through the application's messages where it has them.
    std::function<void()> open;
};

class Feature;
// What a left release carries to where it lands (app/input/left_release.hpp).
struct LeftRelease;

// Which feature applies which UI message type: each feature names the types it applies (Feature::routes), so
// the dispatcher hands a message on by its type's number, with no branch naming a feature.
class MessageRoutes {
public:
    // `apply` of `feature` takes every message of type M. A type that two features claim ends the program.
    template <ui_bridge::Message M, class F>
    void add(F& feature, void (F::*apply)(const M&)) {
        put(ui_bridge::message_type<M>(), M::ui_message.name, typeid(F),
            [&feature, apply](const ui_bridge::UiMsg& msg) { (feature.*apply)(*msg.get<M>()); });
    }
    // Applies the message when a feature took its type; false when none did.
    bool apply(const ui_bridge::UiMsg& msg) const;
    // Whether a feature took the type numbered `type` (ui_bridge::message_type).
    bool claims(std::size_t type) const;

private:
    struct Route {
        std::function<void(const ui_bridge::UiMsg&)> apply;
        const std::type_info* owner = nullptr;
    };
    void put(std::size_t type, const char* name, const std::type_info& owner,
             std::function<void(const ui_bridge::UiMsg&)> apply);
    std::vector<Route> m_routes;  // by message type number
};

// A feature is a part of the application: the widgets' bindings read it by its type.
class Feature : public kemu::ui::Part {
public:
    virtual ~Feature() = default;

    // The UI message types it applies (MessageRoutes::add); asked once, when the features are declared.
    virtual void routes(MessageRoutes& routes);

    // A world update on its way to becoming the UI-side copy; the copy held until then is the previous one.
    virtual void merge_world(const kemu::game::GameState& next, MergeStage stage);
    // The talk of `speaker` in `mode` is kept off the map (the effects and speech a world update brings);
    // `vip` is the update's VIP list.
    virtual bool hides_talk(std::string_view speaker, std::uint8_t mode,
                            const std::vector<kemu::game::VipEntry>& vip) const;
    // Each UI pass in a ready tree, before the widgets tick: the text it lays out itself.
    virtual void lay_out(const FrameLayout& frame);
    // Each frame in the game world, before the walking keys step.
    virtual void upkeep(kemu::base::SteadyTime now);
    // Its part of the modal band: what polls outside the message flow and what paints with a painter of its
    // own. The band's layer is set again after every feature's step.
    virtual void band_step(kemu::base::SteadyTime now);
    // Opens, closes or rebuilds its window roots to match its state.
    virtual void sync_roots(const SyncPass& pass);
    // Keys that must reach it before any window root does (a capture).
    virtual input_model::TakerResult take_keys(const kemu::platform::InputEvent& event);
    // Every key's release, before any taker is offered it, on every screen: what the held key started ends.
    virtual void key_released(kemu::platform::Key key);
    // Its text field that has the keyboard, for one whose text it keeps itself: typing and the field's
    // editing keys reach it next, before any window root does. None while no field of it has the keyboard.
    virtual std::optional<input_model::FocusedField> focused_field();

    // It stands over the map where the pointer is: no world tooltip shows through it.
    virtual bool covers_world(float x, float y);
    // A window of it stands over the whole map, opaque: the map's own texts in the band lie hidden beneath it.
    virtual bool covers_map() const;
    // A window of it stands over the docked panels at the pointer: they take no pointer event there.
    virtual bool covers_docked_panels(float x, float y) const;
    // A window of it stands over the map at the pointer: neither the hover mark nor the crosshair marks the
    // square under it.
    virtual bool hides_map_marks(float x, float y) const;
    // Its tooltip at the point waits the longer rest before it shows.
    virtual bool slow_tooltip_at(float x, float y) const;
    // The ghost of a payload of its own the toolkit carries; none for a payload not its own.
    virtual std::optional<DragGhost> drag_ghost(const kemu::ui::dnd::Payload& payload) const;
    // Its messages in the overlay's cascade below the centre places, in the order they stand, at `now`.
    virtual std::vector<chat_model::ScreenMessage> cascade_messages(kemu::base::SteadyTime now) const;
    // The direction the player's creature is drawn facing while its outfit shows `shown`, where it knows
    // better than the map (a turn or a refused step not yet answered); none where it does not.
    virtual std::optional<std::uint8_t> player_facing(std::uint8_t shown) const;
    // The thing its picking highlights under the pointer at the point; none where it marks nothing.
    virtual std::optional<::vandel::frame::HoverMark> hover_mark_at(float x, float y) const;
    // The player cleared the texts on the map: what of it stands there as a map text goes.
    virtual void map_texts_cleared();
    // A modal window or dialog of it is open. `except_toggle` names the window toggle whose own window does
    // not count (its shortcut still works while it is open); none leaves out no window.
    virtual bool modal_open(std::optional<ToggleId> except_toggle) const;
    // A window, dialog or menu of it that is not modal is open.
    virtual bool window_open() const;
    // A text line of it has the keyboard: a Ctrl shortcut pressed now fires nothing.
    virtual bool holds_ctrl_shortcuts() const;

    // ---- The session: what the login server and the game server answer, and the character's way into the
    //      world and out of it
    // A character list arrived, answering the login under way.
    virtual void character_list(const kemu::protocol::login::CharacterList& list);
    // The login or the world entry under way was refused, or the server ended the session, for this reason,
    // which the player is shown.
    virtual void login_failed(const std::string& reason);
    // The login server put the account on its waiting list: the entry is tried again after `seconds`.
    virtual void waiting_list(const std::string& message, std::uint8_t seconds);
    // No login or world entry is under way any more (the character entered the world, or a reconnect was
    // given up): what waited for one stops waiting, and shows `error` when there is one.
    virtual void login_settled(const std::optional<std::string>& error);
    // The connection to the game server ended: it closed, or failed with an error.
    virtual void connection_ended();
    // The connection was lost while the character was in the world, and the client tries to come back: what
    // lived on that connection alone (a player trade) is over, whatever the next connection brings.
    virtual void connection_lost();
    // The character is in the world again after a reconnect: what the old connection had asked of the server
    // is asked for again.
    virtual void rejoined_world();
    // The player leaves the game world: what belonged to that session goes.
    virtual void leave_game();
    // Back at the login form: the account is logged out.
    virtual void logged_out();
    // The program is about to end: what a thread of its own still has to write is handed over and waited for.
    virtual void closing();

    // The window and HUD roots it keeps, each with what opens it (RootOpening).
    virtual void window_roots(std::vector<RootOpening>& roots);
};

class Core;

// A feature that reaches the rest of the application through the core alone, and the other features through
// their own types (`core.feature<T>()`).
class CoreFeature : public Feature {
public:
    explicit CoreFeature(Core& core) : core(core) {}

protected:
    Core& core;
};

// The features in their declared order. Every loop visits them in that order, but for the window roots' when an
// order of their own is declared beside it; the order is part of the behaviour (paint order in the band, which
// root opens first, which capture takes a key first).
class FeatureHost {
public:
    // Adds a feature after those already declared; the feature itself is returned, for ClientApp's names of
    // its entries.
    template <class T>
    T& add(std::unique_ptr<T> feature) {
        T& added = *feature;
        m_parts.push_back({&typeid(added), dynamic_cast<void*>(feature.get())});
        if (!m_sync_order.empty()) m_sync_order.push_back(feature.get());
        m_features.push_back(std::move(feature));
        return added;
    }

    // The feature of exactly this type; declaring the features once gives each type one feature. A type that
    // was not declared ends the program with its name, in every build (require() finds it at start).
    template <class T>
    T& get() const {
        void* found = find(typeid(T));
        if (!found) missing(typeid(T));
        return *static_cast<T*>(found);
    }
    // The same by the type's run-time name, for bindings that name the feature they read; null when none.
    void* find(const std::type_info& type) const;
    // The order the window roots follow the state in, where one is fixed that differs from the features' own:
    // these features first, in this order, then the rest in theirs. Called once the features are declared.
    void order_root_syncs(std::initializer_list<Feature*> first);
    // Every feature once, in the order their window roots are kept in step.
    std::vector<const Feature*> root_sync_order() const;
    // Once every feature is added: each asks for the message types it applies.
    void route_messages();
    // Ends the program, naming the type, when one of `asked` was not declared. The application passes every
    // feature type its code asks for (kemu::ui::asked_parts()), so a missing one stops it at start.
    void require(std::span<const std::type_info* const> asked) const;
    [[noreturn]] static void missing(const std::type_info& type);

    // Hands the message to the feature that applies its type; false when no feature does.
    bool apply(const ui_bridge::UiMsg& msg) const { return m_routes.apply(msg); }
    // Whether a feature applies messages of type M: a window's message that none applies would change nothing.
    template <ui_bridge::Message M>
    bool applies() const {
        return m_routes.claims(ui_bridge::message_type<M>());
    }

    void merge_world(const kemu::game::GameState& next, MergeStage stage);
    // Any feature hides the talk.
    bool hides_talk(std::string_view speaker, std::uint8_t mode, const std::vector<kemu::game::VipEntry>& vip) const;
    void lay_out(const FrameLayout& frame);
    void upkeep(kemu::base::SteadyTime now);
    // `after_each` runs after every feature's step.
    void band(kemu::base::SteadyTime now, const std::function<void()>& after_each);
    void sync_roots(const SyncPass& pass);
    // The first feature that takes the event answers; NotTaken when none does.
    input_model::TakerResult take_keys(const kemu::platform::InputEvent& event);
    void key_released(kemu::platform::Key key);
    // The first feature's field that has the keyboard; at most one has it.
    std::optional<input_model::FocusedField> focused_field();

    bool covers_world(float x, float y);
    bool covers_map() const;
    bool covers_docked_panels(float x, float y) const;
    bool hides_map_marks(float x, float y) const;
    bool slow_tooltip_at(float x, float y) const;
    // The first feature's ghost of the payload.
    std::optional<DragGhost> drag_ghost(const kemu::ui::dnd::Payload& payload) const;
    // Every feature's cascade messages, feature after feature.
    std::vector<chat_model::ScreenMessage> cascade_messages(kemu::base::SteadyTime now) const;
    // The first feature's facing, or `shown` itself.
    std::uint8_t player_facing(std::uint8_t shown) const;
    // The first feature's hover mark at the point.
    std::optional<::vandel::frame::HoverMark> hover_mark_at(float x, float y) const;
    void map_texts_cleared();
    bool modal_open(std::optional<ToggleId> except_toggle) const;
    bool window_open() const;
    bool holds_ctrl_shortcuts() const;

    void character_list(const kemu::protocol::login::CharacterList& list);
    void login_failed(const std::string& reason);
    void waiting_list(const std::string& message, std::uint8_t seconds);
    void login_settled(const std::optional<std::string>& error);
    void connection_ended();
    void connection_lost();
    void rejoined_world();
    void leave_game();
    void logged_out();
    void closing();
    // Every feature's window and HUD roots, feature after feature.
    std::vector<RootOpening> window_roots();

private:
    struct Part {
        const std::type_info* type;
        void* object;  // the whole feature, whatever its bases
    };
    std::vector<std::unique_ptr<Feature>> m_features;
    std::vector<Part> m_parts;
    // Every feature once, in the order their roots are kept in step; empty until an order is declared.
    std::vector<Feature*> m_sync_order;
    MessageRoutes m_routes;
};

// How a step's answer ends a walk over declared steps: a taker's when it took the event (anything but
// NotTaken), a test's when it holds. Steps that answer nothing never end one: every step runs.
template <class R>
struct StepAnswer;
template <>
struct StepAnswer<input_model::TakerResult> {
    static constexpr input_model::TakerResult none = input_model::TakerResult::NotTaken;
    static constexpr bool ends(input_model::TakerResult answer) { return answer != none; }
};
template <>
struct StepAnswer<bool> {
    static constexpr bool none = false;
    static constexpr bool ends(bool answer) { return answer; }
};

// A chain of steps tried in one declared order, through several features with steps of the core's between
// them: the order of such a chain (the keys of open windows, the mouse routes, entering and leaving the world,
// ...) is its behaviour, and it is not the host's order (a feature may have steps at several places), so it is
// data, declared once beside the features' list (app/features.cpp). Each step belongs to the feature that owns
// what it reads and writes, or to the core, and is named by what it serves.
template <class Signature>
class Steps;

[[noreturn]] void step_without_application(std::string_view name);

template <class R, class... Args>
class Steps<R(Args...)> {
public:
    // A chain whose core steps are bound by whoever declares it.
    explicit Steps(FeatureHost& host) : m_host(host) {}
    // A chain whose core steps may read the application.
    Steps(FeatureHost& host, ClientApp& app) : m_host(host), m_app(&app) {}

    // A step of the feature of type F, found in the host now: a type that was not declared ends the program
    // with its name, at start.
    template <class F>
    void step(std::string_view name, R (F::*member)(Args...)) {
        F& feature = m_host.get<F>();
        m_steps.push_back({name, [&feature, member](Args... args) -> R { return (feature.*member)(args...); }});
    }
    template <class F>
    void step(std::string_view name, R (F::*member)(Args...) const) {
        const F& feature = m_host.get<F>();
        m_steps.push_back({name, [&feature, member](Args... args) -> R { return (feature.*member)(args...); }});
    }
    // A step of the core's own that reads the application; a chain made without it ends the program with the
    // step's name, at start.
    void step(std::string_view name, R (*core)(ClientApp& app, Args... args)) {
        if (!m_app) step_without_application(name);
        m_steps.push_back({name, [app = m_app, core](Args... args) -> R { return core(*app, args...); }});
    }
    // A step of the core's own, bound by the declaration.
    void step(std::string_view name, std::function<R(Args...)> core) { m_steps.push_back({name, std::move(core)}); }

    // The steps in their order until one's answer ends the walk: that answer, or the one that ends none when
    // no step gives it.
    R run(Args... args) const {
        if constexpr (std::is_void_v<R>) {
            for (const auto& step : m_steps) step.run(args...);
        } else {
            for (const auto& step : m_steps) {
                if (R answer = step.run(args...); StepAnswer<R>::ends(answer)) return answer;
            }
            return StepAnswer<R>::none;
        }
    }
    // What each step serves, in the declared order.
    std::vector<std::string_view> names() const {
        std::vector<std::string_view> out;
        for (const auto& step : m_steps) out.push_back(step.name);
        return out;
    }

private:
    struct Named {
        std::string_view name;
        std::function<R(Args...)> run;
    };
    FeatureHost& m_host;
    ClientApp* m_app = nullptr;
    std::vector<Named> m_steps;
};

// The keys of the open windows and dialogs (ClientApp::modal_keys): the first step that answers other than
// NotTaken decides, so the order is the priority between windows open together and decides what Escape
// closes first. The keys of a window name its roots: while another window stands over it, Escape still
// reaches it in its place, but what is typed, Enter and every other key pass it by, to the window on top. What
// no step takes once a window was passed by is kept from the world while a modal window is open, as that
// window alone would keep it.
class KeySteps {
public:
    using Event = kemu::platform::InputEvent;
    using Result = input_model::TakerResult;
    // One window's step, with the roots it names.
    struct WindowStep {
        std::string_view name;
        std::vector<std::string_view> roots;
    };

    KeySteps(FeatureHost& host, ClientApp& app) : m_steps(host, app), m_host(host), m_app(app) {}
    KeySteps(const KeySteps&) = delete;
    KeySteps& operator=(const KeySteps&) = delete;

    // A step that serves no window of its own (a key capture, the pick of an object, the Ctrl shortcuts): it is
    // asked for every event.
    template <class Step>
    void step(std::string_view name, Step step) {
        m_steps.step(name, step);
    }
    // The keys of the window whose roots are `roots` (a name stands for the roots below it too: "text_window" for
    // "text_window/0"), a member of the feature of type F.
    template <class F>
    void window(std::string_view name, std::initializer_list<std::string_view> roots, Result (F::*keys)(const Event&)) {
        F& feature = m_host.get<F>();
        m_windows.push_back({name, std::vector<std::string_view>(roots)});
        m_steps.step(name, std::function<Result(const Event&)>(
                               [this, &feature, keys, named = m_windows.back().roots](const Event& event) {
                                   return passes_by(event, named) ? Result::NotTaken : (feature.*keys)(event);
                               }));
    }

    // The steps in their order until one takes the event.
    Result run(const Event& event) const;
    // What each step serves, in the declared order.
    std::vector<std::string_view> names() const { return m_steps.names(); }
    // The windows' steps in the declared order.
    const std::vector<WindowStep>& windows() const { return m_windows; }

private:
    // The event passes the window of `roots` by: it is typed text or a key other than Escape, and another window
    // stands over that window (app/input/modal_keys.cpp). Noted for `run`.
    bool passes_by(const Event& event, std::span<const std::string_view> roots) const;

    Steps<Result(const Event&)> m_steps;
    FeatureHost& m_host;
    ClientApp& m_app;
    std::vector<WindowStep> m_windows;
    // The event being run passed a window by.
    mutable bool m_passed_by = false;
};
// The game world's takers after the window roots (ClientApp::route_in_game): the first that takes the event
// ends the routing, before the key-to-action mapper sees it.
using WorldTakers = Steps<input_model::TakerResult(input_model::GameEvent&)>;
// Where a left press would pick up an item (ClientApp::item_drag_origin): the first step whose place holds the
// point decides, by the origin it puts, or by none when what stands there carries nothing.
using DragOrigins = Steps<bool(bool ctrl, float x, float y, std::optional<drag::ItemDragOrigin>& origin)>;
// The keys of the login side's screens that no root and no entry dialog took (ClientApp::route_input): each
// step takes the keys of the screen `shown` when the event came if it is its own, which ends the walk.
using LoginSideKeys = Steps<bool(session::Screen shown, const kemu::platform::InputEvent& event)>;
// The key-to-action mapper's walking, turning and stop keys (ClientApp::map_key_action): the first step whose
// action it is takes it. (The walking keys' steps go from the redraw's poll of the mapper.)
using MapKeyRoute = Steps<bool(const kemu::input::Action& action)>;
// The ends of every mouse gesture at once (ClientApp::cancel_drags): every step runs, in order.
using DragEnds = Steps<void()>;
// The mapper's finished mouse gestures on what the client draws itself (ClientApp::route_click and the routes
// beside it): the first step that takes the gesture ends its route. A left click, a right click and a left
// press, with the gesture's modifiers and point:
using MouseRoute = Steps<bool(kemu::platform::Modifiers, float x, float y)>;
// both buttons at once, at a point;
using BothButtonsRoute = Steps<bool(float x, float y)>;
// a left drag, to a point and by a vertical movement;
using LeftDragRoute = Steps<bool(float x, float y, float dy)>;
// and the release after a left drag, what it carried landing where the steps find room for it.
using LeftUpRoute = Steps<bool(LeftRelease&)>;

// The Ctrl shortcuts (ClientApp::ctrl_shortcuts, the "Ctrl shortcuts" step of the modal keys): each shortcut to
// the step that carries it out, its owner's, a feature's or the core's own. Every shortcut has exactly one; the
// list is declared once (app/features.cpp).
class CtrlShortcuts {
public:
    using Shortcut = input_model::shortcuts::CtrlShortcut;
    // Whether a shortcut acts on the platform's repeats of its held key too, or once per press.
    enum class Repeats : std::uint8_t { No, Yes };

    // A table whose core steps are bound by whoever declares it, or one whose core steps may read the
    // application.
    explicit CtrlShortcuts(FeatureHost& host) : m_host(host) {}
    CtrlShortcuts(FeatureHost& host, ClientApp& app) : m_host(host), m_app(&app) {}

    // The shortcut is carried out by a step of the feature of type F, found in the host now (a type that was
    // not declared ends the program with its name, at start).
    template <class F>
    void shortcut(Shortcut id, Repeats repeats, void (F::*step)()) {
        F& feature = m_host.get<F>();
        put(id, repeats, [&feature, step] { (feature.*step)(); });
    }
    // The shortcut is the core's own; a table made without the application ends the program with the
    // shortcut's name, at start.
    void shortcut(Shortcut id, Repeats repeats, void (*core)(ClientApp& app));
    // The shortcut is carried out by a step bound by the declaration.
    void shortcut(Shortcut id, Repeats repeats, std::function<void()> step);
    // Ends the program, naming the shortcut, when one has no step.
    void require_all() const;

    // Carries the shortcut out; `repeat`: the press repeats its held key, which only a shortcut that repeats
    // acts on. True when it acted.
    bool fire(Shortcut id, bool repeat) const;

private:
    struct Entry {
        std::function<void()> step;
        Repeats repeats = Repeats::No;
    };
    // A shortcut declared twice ends the program with its name: one of the two would never fire.
    void put(Shortcut id, Repeats repeats, std::function<void()> step);

    FeatureHost& m_host;
    ClientApp* m_app = nullptr;
    std::vector<Entry> m_entries;  // by the shortcut's number
};

// A batch of network events the drain applied, as the steps after it see it.
struct NetBatch {
    // At least one world update was merged.
    bool world_updated = false;
};

// ---- The frame's lists: the game view's frame composes the steps of several features between its own, in an
//      order that is what the player sees (what a step reads, another wrote earlier in the frame).
// The frame's housekeeping (ClientApp::frame_housekeeping): every step, on every frame, drawn or not.
using HousekeepingSteps = Steps<void(kemu::base::SteadyTime)>;
// The frame's hand-over to the UI (ClientApp::hand_over_to_ui): every step, in the order that queues the HUD,
// the windows and the band over one another.
using DrawSteps = Steps<void(::vandel::frame::FrameCtx&, kemu::base::SteadyTime)>;
// The in-game HUD's own roots (ClientApp::sync_hud_roots, before the window roots): every step, in the order
// they open and rise over one another.
using HudRootSteps = Steps<void(kemu::ui::tree::Ui& tree)>;
// What follows the interface's answer to an input event (ClientApp::ui_input): the steps in their order, until
// one ends the event's handling (a quit chosen during it).
using AfterUiInput = Steps<bool(const kemu::platform::InputEvent& event)>;
// The application tooltip (ClientApp::band_tooltip): what the pointer rests on, the sources tried in their
// order; the first that answers for the point decides, by the text it puts (or by none, when what stands there
// has no tooltip), with whether the text's first line is a lead line.
using TooltipSources = Steps<bool(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip)>;
// A feature's tooltip text as it answers among the sources: a text decides, with a first line that is not a lead
// line; none leaves the point to the next source.
inline bool answer_tooltip(std::optional<std::string> text, std::optional<std::pair<std::string, bool>>& tooltip) {
    if (!text) return false;
    tooltip.emplace(std::move(*text), false);
    return true;
}

// ---- The dock's side panels (DockFeature::sync_panel_roots): for each panel number, the feature that fills
//      the dock's common frame (a panel with no fill is the frame alone), and the steps of the features whose
//      rows the panels show.
class DockPanels {
public:
    explicit DockPanels(FeatureHost& host) : refreshes(host), hits(host), m_host(host) {}

    // Before the panel roots are kept in step: each panel's rows brought up to date, in this order.
    Steps<void()> refreshes;
    // Once the tree is laid out: where each panel's rows and buttons now stand.
    Steps<void(const kemu::ui::tree::Ui& tree)> hits;

    // The panel `number`, filled by the feature of type F: what it shows now (its content key, a change of
    // which rebuilds the panel's root; none: 0), its body and what it adds to the frame (none: nothing).
    template <class F>
    void panel(std::uint64_t number, kemu::ui::tree::Element (F::*body)(const chrome::dock_panel::PanelKey&) const) {
        const F& feature = m_host.get<F>();
        m_fills.push_back(
            {number, {}, [&feature, body](const chrome::dock_panel::PanelKey& key) { return (feature.*body)(key); }, {}});
    }
    template <class F, class Key>
    void panel(std::uint64_t number, Key (F::*content)() const,
               kemu::ui::tree::Element (F::*body)(const chrome::dock_panel::PanelKey&) const,
               void (F::*decorate)(chrome::dock_panel::DockPanel&) const = nullptr) {
        panel(number, body);
        const F& feature = m_host.get<F>();
        m_fills.back().content = [&feature, content] { return std::uint64_t{(feature.*content)()}; };
        if (decorate) {
            m_fills.back().decorate = [&feature, decorate](chrome::dock_panel::DockPanel& frame) {
                (feature.*decorate)(frame);
            };
        }
    }

    // The panel's content key, 0 for a panel without one.
    std::uint64_t content_key(std::uint64_t panel) const;
    // The panel's body inside the frame, none for a panel that is the frame alone.
    std::optional<kemu::ui::tree::Element> body(const chrome::dock_panel::PanelKey& key) const;
    // What the panel's feature adds to its frame.
    void decorate(std::uint64_t panel, chrome::dock_panel::DockPanel& frame) const;

private:
    struct Fill {
        std::uint64_t number;
        std::function<std::uint64_t()> content;
        std::function<kemu::ui::tree::Element(const chrome::dock_panel::PanelKey&)> body;
        std::function<void(chrome::dock_panel::DockPanel&)> decorate;
    };
    const Fill* find(std::uint64_t panel) const;

    FeatureHost& m_host;
    std::vector<Fill> m_fills;
};

// ---- The login-side roots (ClientApp::sync_login_roots): the login window, the character list, the reconnect
//      banner and the entry dialogs stacked over them.
// An entry dialog wanted now: its root's name, the memo key whose change rebuilds it, its root as the state
// stands when it opens, and what its arrival ends when it was not open before (none: nothing).
struct EntryDialog {
    std::string name;
    std::string key;
    std::function<kemu::ui::tree::RootSpec(const kemu::ui::text::TextMetrics& metrics)> build;
    std::function<void()> arrives;
};
// The entry dialogs wanted now (ClientApp::entry_modals_wanted): every step adds the dialogs it wants, and the
// order is the order they open in, each later one over the earlier.
using EntryDialogs = Steps<void(std::vector<EntryDialog>& wanted)>;
// The login-side roots brought in line with the state, the entry dialogs wanted now last: every step, in the
// order they open and rise over one another.
using LoginSideRoots = Steps<void(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>& wanted)>;

// The one list of the application's features, in their order, added to the application's host
// (app/features.cpp). Called once, when the application is made.
void declare_features(ClientApp& app);
// The one list of the keys of open windows, in their order (app/features.cpp). Called once, after the
// features are declared.
void declare_modal_keys(KeySteps& keys);
// The one list of the Ctrl shortcuts' steps (app/features.cpp). Called once, after the features are declared.
void declare_ctrl_shortcuts(CtrlShortcuts& shortcuts, ClientApp& app);
// The one list of the game world's takers after the window roots, in their order (app/features.cpp).
void declare_world_takers(WorldTakers& takers);
// The login side's keys (app/features.cpp).
void declare_login_side_keys(LoginSideKeys& keys);
// The mapper's key actions (app/features.cpp).
void declare_map_key_route(MapKeyRoute& route);
// Where a drag would pick an item up, in its order (app/features.cpp).
void declare_drag_origins(DragOrigins& origins);
// The one list of the mouse gestures' ends, in their order (app/features.cpp).
void declare_drag_ends(DragEnds& ends);
// The session's chains, each in its order (app/features.cpp), declared once after the features: what a
// character's first entry into the world loads; what leaving the world does around the session reset; the
// saves of leaving without the reset; the session reset; what follows a batch of network events.
void declare_world_entry(Steps<void()>& steps, ClientApp& app);
void declare_leaving(Steps<void()>& steps, ClientApp& app);
void declare_leaving_saves(Steps<void()>& steps, ClientApp& app);
void declare_session_reset(Steps<void()>& steps, ClientApp& app);
void declare_net_batch_end(Steps<void(const NetBatch&)>& steps, ClientApp& app);
// The frame's lists, each in its order (app/features.cpp). Called once, after the features are declared.
void declare_housekeeping(HousekeepingSteps& steps);
void declare_ui_hand_over(DrawSteps& steps);
void declare_tooltip_sources(TooltipSources& sources);
// The dock's side panels, their refreshes and their hit areas.
void declare_dock_panels(DockPanels& panels);
void declare_hud_roots(HudRootSteps& steps);
void declare_after_ui_input(AfterUiInput& steps);
// The login-side lists, each in its order (app/features.cpp): what their roots show is brought up to date
// before the tree is taken (the character list's selection in view); the entry dialogs; the roots; what the
// death dialog's arrival ends.
void declare_login_side_state(Steps<void()>& steps);
void declare_entry_dialogs(EntryDialogs& dialogs);
void declare_login_side_roots(LoginSideRoots& roots);
void declare_death_arrival(Steps<void()>& steps, ClientApp& app);
// What stops when a world update says the character died, in its order (app/features.cpp).
void declare_death(Steps<void()>& steps);
// The mapper's finished mouse gestures' lists, each in its order (app/features.cpp): a click, a right click,
// both buttons, a left press, the drag after it and its release.
void declare_click_route(MouseRoute& route);
void declare_right_click_route(MouseRoute& route);
void declare_both_buttons_route(BothButtonsRoute& route);
void declare_left_down_route(MouseRoute& route);
void declare_left_drag_route(LeftDragRoute& route);
void declare_left_up_route(LeftUpRoute& route);

}  // namespace vandel::app

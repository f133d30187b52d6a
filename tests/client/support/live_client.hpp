#pragma once
// The real client under the tests' private X server, driven as a player drives it (keys and pointer through
// XTEST) and looked at from outside (pixels read back from the X server). Tests of a feature a player uses
// derive from LiveClient, usually enter the small world with enter_small_world, and keep a screenshot. Their
// suites carry "Live" in their names: ctest counts them as two processors' work (tests/client/CMakeLists.txt).

#include <gtest/gtest.h>

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/support/persist_env.hpp"
#include "graphics/image.hpp"
#include "testserver/map_wire.hpp"
#include "testserver/script.hpp"
#include "testserver/test_server.hpp"

// Last: Xlib's macros (None, Bool, Status) would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>
// Nor may its `None` and `Below` (plain numbers nothing here uses) rewrite the enumerators of those names in the
// headers a unity batch reads after this one.
#undef None
#undef Below

namespace kemu::testserver {
struct WorldKeep;
}  // namespace kemu::testserver

namespace vandel::testing {

// Polls `done` every few milliseconds until it holds or `limit` passes.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb rgb_at(const kemu::graphics::RgbaImage& shot, int x, int y);
// Each channel within `tolerance`: the world's light and blending move a pixel by a step or two between frames.
bool near(Rgb a, Rgb b, int tolerance = 3);
// The generated grass: green well above red and blue.
bool grass_like(Rgb c);
// How many pixels of the middle half of a square on screen (its middle at `at`, its side `tile`) are not grass: an
// item or a creature stands there.
int not_grass(const kemu::graphics::RgbaImage& shot, std::pair<int, int> at, int tile);
// The grass-covered world view in a shot as {left, top, right, bottom}: the widest run of columns holding grass
// (the Map View panel's minimap, beside it, holds grass too) and the rows of grass within it.
std::array<int, 4> grass_bounds(const kemu::graphics::RgbaImage& shot);

// A player at the keyboard and the mouse: events sent through the X server, as real devices send them.
class Keyboard {
public:
    Keyboard(Display* display, Window window);
    void key(KeySym sym, bool pressed);
    void tap(KeySym sym);
    // `sym` tapped while `modifier` (say XK_Control_L) is held.
    void chord(KeySym modifier, KeySym sym);
    // Digits, lower-case letters and the space are their own keysyms.
    void type(std::string_view text);
    // The pointer moved to a point of the window.
    void move(int x, int y);
    void press(int button, bool pressed);
    // A click of `button` (1 left, 2 middle, 3 right) at a point of the window.
    void click(int x, int y, int button = 1);
    // `count` left clicks at a point, their presses `apart` apart: a player's quick double or triple click.
    void clicks(int x, int y, int count, std::chrono::milliseconds apart = std::chrono::milliseconds(90));
    // Presses at `from`, moves in a few steps to `to` and releases there.
    void drag(int from_x, int from_y, int to_x, int to_y, int button = 1);
    // Turns the wheel `notches` times (positive: away from the player).
    void wheel(int x, int y, int notches);

private:
    Display* m_display;
    Window m_window;
};

// A live test at each interface text size takes settings.cfg's ui_scale as its parameter (0 is 100 %, 1 125 %,
// 2 150 %): its percent, for the names of its screenshots, and the parameter's name by it ("125").
std::string text_size_percent(int ui_scale);
std::string text_size_name(const ::testing::TestParamInfo<int>& info);

// The middle of a part ("cell0", "cell4", "next") of the container window the client showed last, from its line
// "containers: window shown ... cell0=x,y"; none while it is not there (-1).
std::optional<std::pair<int, int>> container_point(const std::string& log, std::string_view name);

class LiveClient : public TempConfigHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the built client with the assets in `assets` on the private display; its output goes to client.log.
    void start_client();
    // After a failure: what the server heard and what each of the client's threads is doing, on stderr; both
    // sides of the live traffic (every frame the server sent, every message each client run applied) are kept
    // in the build directory under live-traffic/<suite>.<test>/.
    void report_failure_state();
    std::string client_log();
    // What a failed check prints: what the server heard and the log's last lines first (a shortened report
    // keeps its head), then the whole log.
    std::string failure_log();
    // The client's top-level window, once it is mapped.
    std::optional<Window> find_window();
    Rgb pixel_at(Window window, int x, int y);
    // The whole window as the X server shows it, rows top first.
    kemu::graphics::RgbaImage screenshot(Window window);
    // Keeps a screenshot of the window in the build directory under `name` (say "e2e_world.png").
    void save_screenshot(Window window, const std::string& name);
    // The window once its picture has held still for 400 ms (longer than a frame takes on a loaded machine), or
    // after `limit` the last look: a screen with an animation running never holds still.
    kemu::graphics::RgbaImage settled_screenshot(Window window, std::chrono::milliseconds limit = std::chrono::seconds(4));
    // Waits until the square of side 2 x `half` around (x, y) differs from `before`; false when it has not
    // within `limit`.
    bool wait_changed(Window window, const kemu::graphics::RgbaImage& before, int x, int y, int half,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Keeps the settled picture of the window (settled_screenshot) in the build directory under `name`.
    void save_settled_screenshot(Window window, const std::string& name);
    // Right-clicks at the point `where()` gives (asked again at each try: what lies there may still be moving
    // into place) until the client shows a context menu whose rows `wanted` accepts, then waits until that menu
    // is on screen. Its rows by label with their centres; empty when no such menu came within 20 s.
    std::map<std::string, std::pair<int, int>> context_menu_at(
        const std::function<std::pair<int, int>()>& where,
        const std::function<bool(const std::map<std::string, std::pair<int, int>>&)>& wanted =
            [](const auto& rows) { return !rows.empty(); });
    // Where the client last put the player ("world: player position x= y= z=") as (x, y, floor); none before
    // the world.
    std::optional<std::tuple<unsigned, unsigned, unsigned>> logged_position();
    // How often the client's log holds `text` so far; and a wait until it holds it more than `count` times.
    std::size_t log_count(std::string_view text);
    bool wait_log_count(std::string_view text, std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits until the window root `root`, one that spends, takes presses for the (`before` + 1)th time since the
    // start: it has been on screen long enough since it opened.
    bool wait_takes_presses(std::string_view root, std::size_t before);
    // Waits until a frame presented after the client's last log line holding `line` showed what that line told of
    // (its first frame is presented later than the line, and a press made earlier does nothing); false when no
    // such line or frame came within 10 s.
    bool wait_on_screen(std::string_view line);
    std::size_t takes_presses_count(std::string_view root);
    // What the window manager's close button sends.
    void send_close(Window window);
    // The exit status once the process ends within `limit`, or none.
    std::optional<int> wait_exit(std::chrono::milliseconds limit);

    // Serves `script` (an account 1, password "qorv", with the characters the script gives it; the small world
    // unless the script plays another) on a free port and points a private copy of the assets at it.
    void serve(kemu::testserver::Script script);
    // Starts the client with nothing remembered (both fields empty) and waits for its first frame. Afterwards
    // `window` and `keyboard` are set; fails the test (fatally) when the window never draws.
    void start_at_login_form();
    // The same on whatever the configuration directory holds (what an earlier run remembered, say).
    void start_as_saved();
    // serve(), then starts the client, logs in as a player types it and enters the world with the first character.
    // Fails the test (fatally) when any step does not happen. Afterwards `window` and `keyboard` are set.
    void enter_small_world(kemu::testserver::Script script);
    // Starts the client again against the server already serving, logs in and enters the world the same way.
    void start_and_enter();
    // Leaves the world as a player quits (the window's close control, Log Out in the quit question) and closes
    // the client; fails the test (fatally) when it does not end.
    void log_out_and_close();
    // A script with account 1 holding one character, "Aldric", in the small world ticking every 500 ms, its pings
    // echoed as the server program echoes them.
    static kemu::testserver::Script small_world_script();
    // The same, its sessions playing in `keep`, which the test may look into (holding its mutex).
    static kemu::testserver::Script small_world_script(std::shared_ptr<kemu::testserver::WorldKeep> keep);
    // Where the map shows its squares: the grass around the player spans the whole view, 11 squares high,
    // with the player's square in its middle.
    struct MapView {
        int centre_x = 0, centre_y = 0, tile = 0;
        bool operator==(const MapView&) const = default;
    };
    MapView map_view_now();
    // The view once it has held still for 300 ms; none when no map shows within 20 s.
    std::optional<MapView> steady_map_view();
    // The HUD's panels come up one by one and the dock may place them again as the rest comes up: true once
    // every panel kind in `panels` was built ("hud: panel built panel=N") and nothing was built or placed again
    // for a second; false when that does not happen within 30 s.
    bool panels_placed(std::initializer_list<int> panels);
    // The middle of square (x, y) on screen while the player stands at `at`.
    static std::pair<int, int> square_on_screen(const MapView& v, kemu::testserver::mapwire::WirePosition at, int x,
                                                int y);
    // Whether white text that `before` did not hold stands where the client shows what a Look answers: 45 % down the
    // map's 11 squares, within 100 px of its middle.
    bool look_text_shown(const kemu::graphics::RgbaImage& before, const MapView& v);
    // Clicks the middle of square (x, y) while the player stands at `at` and waits until the client puts the player
    // where `arrived` accepts (x, y, floor); false when it does not within 20 s. The last glide has ended on return.
    bool click_to_walk(const MapView& v, kemu::testserver::mapwire::WirePosition at, int x, int y,
                       const std::function<bool(const std::tuple<unsigned, unsigned, unsigned>&)>& arrived);
    // Walks from the start down the small world's stairs into the cave by two clicks (a square beside the stairs
    // first: they are out of view from the start); false when a walk does not arrive.
    bool walk_down_the_stairs(const MapView& v);
    // Walks from the start to the square beside the small world's chest (95, 99) and opens the chest with a right
    // click, clicked again until its use goes out (the last step's glide may not have brought it to its place
    // yet), then waits until its window shows; false, with the failure reported, when a step does not happen.
    bool open_chest(const MapView& v);
    // Every live message the client sent whose first byte is `opcode`.
    std::vector<kemu::testserver::Bytes> sent(std::uint8_t opcode) const;
    // A point near the top of a creature's row in the battle panel as last laid out (rows 22 px apart under the
    // first; the window cuts the panel inside a row, and the panel's lowest 5 px are its resize strip); none
    // while the creature has no row.
    std::optional<std::pair<int, int>> battle_row(std::uint32_t creature);

    // Further environment entries for the client ("NAME=value"), set after the display's; a WAYLAND_DISPLAY here
    // puts the client on that compositor.
    std::vector<std::string> client_env;
    std::filesystem::path binary_dir;  // the build tree
    std::filesystem::path client;
    std::filesystem::path assets;
    Display* display = nullptr;
    pid_t pid = -1;
    std::unique_ptr<kemu::testserver::TestServer> server;
    std::optional<Window> window;
    std::optional<Keyboard> keyboard;
    // Client runs so far: each records the messages it applied into root/applied-<run>.rec.
    int client_runs = 0;
};

}  // namespace vandel::testing

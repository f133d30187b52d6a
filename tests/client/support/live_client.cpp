/*
 * Drives the real client program from a test, with a scripted server on one side and a private X
 * display on the other. A test usually calls serve, then start_and_enter: the client is spawned,
 * its window found, a Keyboard bound to it, and the login typed as X events. Results are read back
 * in three ways: from the client's log file, from pixels of its window, and from the messages the
 * server received. Nearly every step waits by polling one of these until a limit passes. The
 * fixture's pid, window, keyboard, server and assets path are shared by these steps, so their
 * order matters, and TearDown saves the evidence of a failed test before it ends the client.
 */
#include "support/live_client.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <thread>
#include <vector>

#include "support/dialog_driving.hpp"
#include "support/opened_roots.hpp"
#include "support/wait_until.hpp"
#include "support/xvfb.hpp"
#include "testserver/small_world.hpp"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// POSIX leaves the declaration of this variable to the program; start_client walks it to build the
// client's environment.
extern char** environ;

namespace vandel::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Windows come and go while a test looks (the client makes short-lived helper windows while it sets up GL):
// a request about a window that has just gone fails with BadWindow, which must not end the test process.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Tries the condition every 10 ms, so conditions here may be called many times and must bear
// repeating.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return wait_until(done, limit, 10ms);
}

// Pixels lie row by row at four bytes each: in a shot 800 wide, (3, 2) starts at byte (2 * 800 +
// 3) * 4 = 6412. There is no range check, so the caller keeps x and y inside the shot.
Rgb rgb_at(const kemu::graphics::RgbaImage& shot, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x)) * 4;
    return {shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]};
}

// The tolerance holds for each channel by itself, not for their sum: with 5, a colour may be off
// by 5 in red, green and blue at once.
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Green must lead both other channels by a margin, so greys and whites fail at any brightness.
// (60, 120, 40) passes, since 120 > 85 and 120 > 80; (100, 100, 100) does not.
bool grass_like(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 40; }

// Counts the pixels that are not grass in the middle of a square, half a tile wide and high, so
// its edges and neighbours stay out. A tile of 32 looks at offsets -8 to 7, 256 pixels in all; a
// tile below 4 looks at none and gives 0.
int not_grass(const kemu::graphics::RgbaImage& shot, std::pair<int, int> at, int tile) {
    int n = 0;
    for (int dy = -tile / 4; dy < tile / 4; ++dy) {
        for (int dx = -tile / 4; dx < tile / 4; ++dx) n += grass_like(rgb_at(shot, at.first + dx, at.second + dy)) ? 0 : 1;
    }
    return n;
}

// Finds the map by its grass: first the widest unbroken run of columns holding grass, then the
// first and last grassy rows within it. Smaller green spots elsewhere in the window, such as an
// icon, do not stretch the bounds unless they touch that run. All four bounds are inclusive;
// without grass the result is {w, h, -1, -1}.
std::array<int, 4> grass_bounds(const kemu::graphics::RgbaImage& shot) {
    const int w = static_cast<int>(shot.width), h = static_cast<int>(shot.height);
    const auto grass_in_column = [&](int x) {
        for (int y = 0; y < h; ++y) {
            if (grass_like(rgb_at(shot, x, y))) return true;
        }
        return false;
    };
    int left = w, right = -1;
    // Goes one column past the edge, so a run that reaches the right border is closed and measured
    // too.
    for (int x = 0, run_start = -1; x <= w; ++x) {
        if (x < w && grass_in_column(x)) {
            if (run_start < 0) run_start = x;
            continue;
        }
        // The starting bounds give a width of -w, so the first run is always taken; later ones
        // must be strictly wider, and of two equal runs the left one stays.
        if (run_start >= 0 && x - run_start > right - left + 1) left = run_start, right = x - 1;
        run_start = -1;
    }
    int top = h, bottom = -1;
    for (int y = 0; y < h && right >= 0; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!grass_like(rgb_at(shot, x, y))) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            break;
        }
    }
    return {left, top, right, bottom};
}

// Keeps the display pointer without owning it, so the Keyboard must be gone before the display is
// closed. Setting the focus needs a viewable window, which is what find_window returns.
Keyboard::Keyboard(Display* display, Window window) : m_display(display), m_window(window) {
    // No window manager runs on the private display: give the window the focus and the pointer.
    XWarpPointer(display, 0, window, 0, 0, 0, 0, 100, 100);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

// The devices' events come some tens of milliseconds apart, as a person's hands make them: the client's rules
// about time between events (double clicks, repeated keys, a press held on a button) see what they would see.
void Keyboard::key(KeySym sym, bool pressed) {
    // XTEST takes key codes, not symbols: 'A' and 'a' lead to the same key, so the case depends on
    // whether Shift is held at that moment.
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), pressed ? True : False, 0);
    // Xlib buffers requests: without the flush the event would wait through the pause and reach
    // the client together with the next one.
    XFlush(m_display);
    std::this_thread::sleep_for(30ms);
}

void Keyboard::tap(KeySym sym) {
    key(sym, true);
    key(sym, false);
}

// The modifier goes down before the key and comes up after it, so the client sees it held for the
// whole tap.
void Keyboard::chord(KeySym modifier, KeySym sym) {
    key(modifier, true);
    tap(sym);
    key(modifier, false);
}

// Relies on keysyms of plain Latin characters being equal to their character codes. Shift is added
// for A to Z alone, so other text must be of characters that their key gives unshifted.
void Keyboard::type(std::string_view text) {
    for (char c : text) {
        // A capital needs Shift held: the key alone types the small letter.
        if (c >= 'A' && c <= 'Z') chord(XK_Shift_L, static_cast<KeySym>(c));
        else tap(c == ' ' ? XK_space : static_cast<KeySym>(c));
    }
}

void Keyboard::move(int x, int y) {
    int root_x = 0, root_y = 0;
    ::Window child = 0;
    // Callers give positions within the window, while the fake motion below wants them on the root
    // window, so they are translated on each move.
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(m_display, -1, root_x, root_y, 0);
    XFlush(m_display);
    std::this_thread::sleep_for(60ms);
}

void Keyboard::press(int button, bool pressed) {
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), pressed ? True : False, 0);
    XFlush(m_display);
    // The longer pause after a release gives the client time to act on the finished click before
    // the next event comes.
    std::this_thread::sleep_for(pressed ? 30ms : 60ms);
}

void Keyboard::click(int x, int y, int button) {
    move(x, y);
    press(button, true);
    press(button, false);
}

// For tests that set the rhythm themselves: press() has fixed pauses, so the events are sent
// directly here. With 300 ms apart, the button is down for 100 ms and up for 200 ms, and the
// presses start 300 ms from each other.
void Keyboard::clicks(int x, int y, int count, std::chrono::milliseconds apart) {
    move(x, y);
    // The button is held for a third of the time between two presses.
    const auto held = apart / 3;
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XFlush(m_display);
        std::this_thread::sleep_for(held);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
        std::this_thread::sleep_for(apart - held);
    }
}

void Keyboard::drag(int from_x, int from_y, int to_x, int to_y, int button) {
    move(from_x, from_y);
    press(button, true);
    constexpr int steps = 6;
    // The pointer travels in steps, so the client sees motion with the button held rather than a
    // jump. Multiplying before dividing makes the last step land exactly on the target: from 10 to
    // 70 it passes 20, 30, 40, 50, 60 and 70.
    for (int i = 1; i <= steps; ++i) move(from_x + (to_x - from_x) * i / steps, from_y + (to_y - from_y) * i / steps);
    press(button, false);
}

void Keyboard::wheel(int x, int y, int notches) {
    move(x, y);
    // X reports the wheel as buttons: 4 is a notch up, 5 a notch down. Zero notches only move the
    // pointer.
    const int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        press(button, true);
        press(button, false);
    }
}

void LiveClient::SetUp() {
    // The build tree holds the client tests at tests/client/client_tests.
    binary_dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
    client = binary_dir / "src" / "client" / "vandel";
    // The shared assets of the build tree; serve() later points this at the test's own directory.
    assets = binary_dir / "assets";
    ASSERT_TRUE(fs::exists(client)) << client;
    TempConfigHome::SetUp();
    ASSERT_FALSE(private_display().empty()) << "Xvfb did not start";
    display = XOpenDisplay(private_display().c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(ignore_x_errors);
}

// The order counts: the log and the client's threads are looked at while the client still exists,
// the Keyboard goes before the display it points to, and the base class comes last because the log
// and the recordings lie under root until then.
void LiveClient::TearDown() {
    // A root the client opened that no feature declares escapes the window check: the test fails by its name.
    for (const auto& fault : undeclared_roots(opened_roots_in(client_log()), declared_root_families())) ADD_FAILURE() << fault;
    if (HasFailure()) report_failure_state();
    // wait_exit sets pid to -1 once the client is reaped. The check matters because kill() with 0
    // or -1 would signal a whole group of processes, the test's own among them.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    keyboard.reset();
    if (display) XCloseDisplay(display);
    server.reset();
    TempConfigHome::TearDown();
}

namespace {

// What the server heard, in order, and the last frames it sent: a request that never left tells apart from an
// answer never sent and from one sent but never shown.
std::string server_traffic(const kemu::testserver::TestServer* server) {
    std::string text = "server heard (opcodes, in order):";
    if (!server) return text + " (no server)";
    for (const auto& message : server->live_messages()) {
        if (message.empty()) continue;
        // An extended message (0x32) shows its own kind too: "32/36" is a cyclopedia request.
        char hex[8];
        if (message[0] == 0x32 && message.size() > 1) {
            std::snprintf(hex, sizeof hex, " 32/%02X", message[1]);
        } else {
            std::snprintf(hex, sizeof hex, " %02X", message[0]);
        }
        text += hex;
    }
    constexpr std::size_t shown = 60;
    const auto sent = server->live_frames_sent();
    text += "\nserver sent (the last " + std::to_string(std::min(shown, sent.size())) + " of " +
            std::to_string(sent.size()) + " frames, first opcode/size):";
    // The sizes are unsigned, so the subtraction is made only when there is more than the shown
    // number: of 100 frames it starts at 40, of 20 at 0.
    for (std::size_t i = sent.size() > shown ? sent.size() - shown : 0; i < sent.size(); ++i) {
        char frame[16];
        std::snprintf(frame, sizeof frame, " %02X/%zu", sent[i].first, sent[i].second);
        text += frame;
    }
    return text;
}

// Both sides of a failed test's live traffic, in the recorder's form (the magic "VANDELR1", then each record as a
// u32 little-endian length and its bytes), in the build directory where the temporary directory will not take
// them along: every frame the server sent, each client run's applied messages (root/applied-<run>.rec) and the
// client's log.
void keep_traffic(const kemu::testserver::TestServer* server, const fs::path& root, const fs::path& binary_dir) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name of a parameterised test holds slashes, so this may be several directories deep;
    // create_directories makes them all.
    const fs::path kept = binary_dir / "live-traffic" / (std::string(test->test_suite_name()) + "." + test->name());
    std::error_code ec;
    // Clears what an earlier run of the same test kept, so files of two runs do not mix. The error
    // code keeps a file system problem from throwing in the middle of reporting a failure.
    fs::remove_all(kept, ec);
    fs::create_directories(kept, ec);
    if (server) {
        std::string bytes = "VANDELR1";
        for (const auto& frame : server->live_frame_bytes_sent()) {
            const auto n = static_cast<std::uint32_t>(frame.size());
            // Lowest byte first: a frame of 300 bytes (0x12C) gets the length 2C 01 00 00.
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(n >> shift));
            bytes.append(frame.begin(), frame.end());
        }
        write_file(kept / "sent.rec", bytes);
    }
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const bool wanted = entry.path().extension() == ".rec" || entry.path().filename() == "client.log";
        if (wanted) fs::copy_file(entry.path(), kept / entry.path().filename(), ec);
    }
    std::fprintf(stderr, "live traffic kept in %s\n", kept.c_str());
}

// The last `count` lines of `text`.
std::string_view last_lines(std::string_view text, std::size_t count) {
    std::size_t at = text.size();
    if (at > 0 && text[at - 1] == '\n') --at;
    while (count-- > 0 && at > 0) {
        const auto newline = text.rfind('\n', at - 1);
        if (newline == std::string_view::npos) return text;
        at = newline;
    }
    return text.substr(at == 0 ? 0 : at + 1);
}

}  // namespace

// The log is read once, so the tail and the whole text come from the same moment; the local copy
// also keeps the view from last_lines valid.
std::string LiveClient::failure_log() {
    const std::string log = client_log();
    return server_traffic(server.get()) + "\n--- the client log's last 40 lines ---\n" + std::string(last_lines(log, 40)) +
           "\n--- the whole client log ---\n" + log;
}

void LiveClient::report_failure_state() {
    std::fprintf(stderr, "%s\n", server_traffic(server.get()).c_str());
    // Must come before the picture is written: it empties and creates the directory that
    // screen.png goes into.
    keep_traffic(server.get(), root, binary_dir);
    // What the window showed when the test failed, beside the traffic.
    if (window && pid > 0) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path kept = binary_dir / "live-traffic" / (std::string(test->test_suite_name()) + "." + test->name());
        (void)kemu::graphics::write_png(kept / "screen.png", screenshot(*window));
    }
    // Each of the client's threads: its name, its state (R running, S sleeping, D in the disk's wait) and where
    // the kernel has it waiting, so a stalled thread shows.
    if (pid <= 0) return;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", ec)) {
        const std::string stat = read_file(task.path() / "stat");
        // The stat line reads "id (name) state ...", and a thread's name may itself contain spaces
        // or brackets. Searching from the end finds the bracket that closes the name, and the
        // state letter stands two characters after it.
        const auto close = stat.rfind(')');
        const char state = close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
        std::string name = read_file(task.path() / "comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        std::fprintf(stderr, "client thread %s %s state=%c wchan=%s\n", task.path().filename().c_str(), name.c_str(),
                     state, read_file(task.path() / "wchan").c_str());
    }
}

void LiveClient::start_client() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // These are dropped because a value is set for the client below or, for the WAYLAND_ ones,
        // so that it is not pointed at the desktop session of whoever runs the tests. Appending
        // without dropping would leave two entries of the same name.
        if (entry.starts_with("WAYLAND_") || entry.starts_with("ASAN_OPTIONS=") || entry.starts_with("DISPLAY=") ||
            entry.starts_with("KEMU_ASSETS_DIR=") || entry.starts_with("LIBGL_ALWAYS_SOFTWARE=") ||
            entry.starts_with("LP_NUM_THREADS=") || entry.starts_with("VANDEL_RECORD_OPCODES=")) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + private_display());
    env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    // The suite runs a client per core at once: each draws with two threads of the software renderer, as on a
    // two-core machine, instead of one per core each (dozens of drawing threads starved the clients' own).
    env.push_back("LP_NUM_THREADS=2");
    env.push_back("KEMU_ASSETS_DIR=" + assets.string());
    // Mesa unloads its driver before the leak checker runs, so the driver's own leaks could not be told
    // apart from ours; the client's code is leak-checked by the unit tests instead.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // What this run applied, to set beside what the server sent when the test fails.
    env.push_back("VANDEL_RECORD_OPCODES=" + (root / ("applied-" + std::to_string(++client_runs) + ".rec")).string());
    env.insert(env.end(), client_env.begin(), client_env.end());
    std::vector<char*> envp;
    // envp points into the strings of env, so env must not change from here until the spawn.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string out = (root / "client.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Each run truncates the log, so counts and positions taken from it belong to the present run
    // and must not be carried over a restart.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added. Sharing one open file, rather than opening it
    // twice, lets standard output and error follow each other instead of overwriting.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The test's own sockets (the scripted server's listeners among them) stay here: a client holding a copy
    // would keep a stopped server's port accepting connections that nobody answers.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string path = client.string();
    char* argv[] = {path.data(), nullptr};
    // posix_spawn returns the error number itself, with 0 for success, and fills in pid for the
    // later waits and the TearDown.
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
}

// Reads the whole file anew on each call, which lets the waits see lines the client has written
// since the last look.
std::string LiveClient::client_log() { return read_file(root / "client.log"); }

// Looks through the direct children of the root window; no window manager is there to wrap the
// client's window in a frame of its own. Gives nothing if no fitting window shows up within 30
// seconds.
std::optional<Window> LiveClient::find_window() {
    std::optional<Window> found;
    wait_for(
        [&] {
            ::Window root_window = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, DefaultRootWindow(display), &root_window, &parent, &children, &count)) return false;
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display, children[i], &name) && name != nullptr) {
                    // The title alone is not enough: the window must also be viewable, because
                    // focus and XGetImage both fail on one that is not yet mapped.
                    if (std::string(name) == "Vandel" && XGetWindowAttributes(display, children[i], &attributes) &&
                        attributes.map_state == IsViewable) {
                        found = children[i];
                    }
                    // Xlib allocates the name and the list of children for each query, and the
                    // caller frees them; this loop may run many times.
                    XFree(name);
                }
            }
            if (children) XFree(children);
            return found.has_value();
        },
        30s);
    return found;
}

Rgb LiveClient::pixel_at(Window target, int x, int y) {
    XImage* image = XGetImage(display, target, x, y, 1, 1, AllPlanes, ZPixmap);
    // No real channel is negative, so this value equals no colour read from the screen.
    if (image == nullptr) return {-1, -1, -1};
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Taken as 0xRRGGBB: 0x3C7828 becomes (60, 120, 40).
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// Copies the window into four bytes per pixel with full alpha. If the window is gone or cannot be
// read, the shot has no pixels, so check for that before using rgb_at on it.
kemu::graphics::RgbaImage LiveClient::screenshot(Window target) {
    XWindowAttributes attributes;
    kemu::graphics::RgbaImage shot;
    if (!XGetWindowAttributes(display, target, &attributes)) return shot;
    XImage* image = XGetImage(display, target, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return shot;
    shot.width = static_cast<std::uint32_t>(attributes.width);
    shot.height = static_cast<std::uint32_t>(attributes.height);
    shot.pixels.reserve(std::size_t{shot.width} * shot.height * 4);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            for (const int shift : {16, 8, 0}) shot.pixels.push_back(static_cast<std::uint8_t>((p >> shift) & 0xFF));
            shot.pixels.push_back(255);
        }
    }
    XDestroyImage(image);
    return shot;
}

void LiveClient::save_screenshot(Window target, const std::string& name) {
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / name, screenshot(target)).has_value()) << name;
}

// Returns the picture once it has stayed the same for 400 ms. When the limit passes first, as with
// an endless animation, the latest picture is returned all the same and the caller is not told.
kemu::graphics::RgbaImage LiveClient::settled_screenshot(Window target, std::chrono::milliseconds limit) {
    auto last = screenshot(target);
    auto still_since = Clock::now();
    wait_for([&] {
        auto next = screenshot(target);
        if (next.pixels != last.pixels) {
            last = std::move(next);
            still_since = Clock::now();
        }
        return Clock::now() - still_since >= 400ms;
    }, limit);
    return last;
}

// Watches the square from x - half to x + half - 1, likewise in y, cut off at the window's edges.
// With half = 4 that is 64 pixels, and one differing pixel is enough.
bool LiveClient::wait_changed(Window target, const kemu::graphics::RgbaImage& before, int x, int y, int half,
                              std::chrono::milliseconds limit) {
    return wait_for([&] {
        const auto now = screenshot(target);
        // A resized window counts as changed, and leaving here keeps the loops from reading the
        // older shot outside its own size.
        if (now.width != before.width || now.height != before.height) return true;
        for (int py = std::max(y - half, 0); py < std::min<int>(y + half, static_cast<int>(now.height)); ++py) {
            for (int px = std::max(x - half, 0); px < std::min<int>(x + half, static_cast<int>(now.width)); ++px) {
                if (!(rgb_at(now, px, py) == rgb_at(before, px, py))) return true;
            }
        }
        return false;
    }, limit);
}

void LiveClient::save_settled_screenshot(Window target, const std::string& name) {
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / name, settled_screenshot(target)).has_value()) << name;
}

// Right-clicks until a menu opens whose rows the caller accepts, and returns each row's place by
// its label. The map is empty if that does not happen within 40 seconds.
std::map<std::string, std::pair<int, int>> LiveClient::context_menu_at(
    const std::function<std::pair<int, int>()>& where,
    const std::function<bool(const std::map<std::string, std::pair<int, int>>&)>& wanted) {
    std::map<std::string, std::pair<int, int>> rows;
    const bool shown = wait_for([&] {
        const auto before = screenshot(*window);
        // Counted before the click, so that a menu left in the log by an earlier try is not taken
        // for the new one.
        const std::size_t menus = context_menus_shown(client_log());
        // Asked again on every try, because the thing to click may have moved since the last one.
        const auto [x, y] = where();
        keyboard->click(x, y, 3);
        if (!wait_for([&] { return context_menus_shown(client_log()) > menus; }, 8s)) return false;
        rows = context_menu_rows(client_log());
        // The first row is read right after this, so the caller's test must turn down an empty
        // map. First here means first by label, as the map is sorted, not topmost on the screen.
        if (!wanted(rows)) return false;
        // Drawn: the first row's place shows something else than before the click.
        const auto [rx, ry] = rows.begin()->second;
        return wait_changed(*window, before, rx, ry, 4, 8s);
    }, 40s);
    if (!shown) rows.clear();
    return rows;
}

// The last logged position is the present one. Gives nothing before the first such line, or when
// its three numbers cannot all be read.
std::optional<std::tuple<unsigned, unsigned, unsigned>> LiveClient::logged_position() {
    const std::string log = client_log();
    const std::string tag = "world: player position ";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    unsigned x = 0, y = 0, z = 0;
    if (std::sscanf(log.c_str() + at + tag.size(), "x=%u y=%u z=%u", &x, &y, &z) != 3) return std::nullopt;
    return std::tuple{x, y, z};
}

// Counts occurrences that do not overlap. The text must not be empty, since the search moves on by
// its length.
std::size_t LiveClient::log_count(std::string_view text) {
    const std::string log = client_log();
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

// The count is the number seen before the action under test, and the wait ends when there are
// more. Take it before acting: taken afterwards, it may already include the line waited for.
bool LiveClient::wait_log_count(std::string_view text, std::size_t count, std::chrono::milliseconds limit) {
    return wait_for([&] { return log_count(text) > count; }, limit);
}

std::size_t LiveClient::takes_presses_count(std::string_view root) {
    return log_count("kemu-ui: root takes presses root=" + std::string(root));
}

bool LiveClient::wait_takes_presses(std::string_view root, std::size_t before) {
    return wait_log_count("kemu-ui: root takes presses root=" + std::string(root), before, std::chrono::seconds(20));
}

// A logged line only says that something was built. It is on the screen when a frame was presented
// after it, so the search for the frame starts at the line's last occurrence.
bool LiveClient::wait_on_screen(std::string_view line) {
    return wait_for([&] {
        const std::string log = client_log();
        const auto built = log.rfind(line);
        return built != std::string::npos && log.find("kemu-ui: frame presented", built) != std::string::npos;
    }, std::chrono::seconds(10));
}

// Sends the message a window manager sends when its close button is clicked. It is a request: the
// client decides what follows, and in the world it shows the quit question first.
void LiveClient::send_close(Window target) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = target;
    ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, target, False, NoEventMask, &ev);
    XFlush(display);
}

std::optional<int> LiveClient::wait_exit(std::chrono::milliseconds limit) {
    int status = 0;
    if (!wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit)) return std::nullopt;
    // The process is reaped and the kernel may give its number to another, so TearDown must no
    // longer signal it.
    pid = -1;
    // A death by signal is told as a shell does, 128 plus the signal: SIGSEGV, 11, gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

kemu::testserver::Script LiveClient::small_world_script() {
    kemu::testserver::Script script;
    kemu::testserver::Account account;
    kemu::testserver::CharacterEntry aldric;
    aldric.name = "Aldric";
    account.characters = {aldric};
    script.accounts.push_back(account);
    script.live.world = kemu::testserver::SmallWorld::sessions();
    script.live.world_tick = 500ms;
    // As the server program does: the top bar shows the ping's round trip.
    script.live.echo_pings = true;
    return script;
}

kemu::testserver::Script LiveClient::small_world_script(std::shared_ptr<kemu::testserver::WorldKeep> keep) {
    auto script = small_world_script();
    // The server calls this to make a world for a player. Every world made here is handed the same
    // keep, so they share its state, and the captured pointer holds it alive as long as the
    // script's function exists.
    script.live.world = [keep = std::move(keep)](std::uint32_t player_id, const std::string& name) {
        return std::make_unique<kemu::testserver::SmallWorld>(player_id, name, keep);
    };
    return script;
}

void LiveClient::serve(kemu::testserver::Script script) {
    server = std::make_unique<kemu::testserver::TestServer>(std::move(script));
    // The generated assets, with a server.cfg that names this server.
    const fs::path own_assets = root / "assets";
    fs::create_directories(own_assets);
    for (const auto& entry : fs::directory_iterator(assets)) {
        // server.cfg is left out of the links: writing through a link would change the shared file
        // in the build tree, which other tests use.
        if (entry.path().filename() != "server.cfg") fs::create_symlink(entry.path(), own_assets / entry.path().filename());
    }
    // The port is asked of the running server, so the server has to be created before this file is
    // written.
    write_file(own_assets / "server.cfg", "127.0.0.1\n" + std::to_string(server->port()) + "\n");
    // start_client hands this path to the client, so serve() must come before the client is
    // started.
    assets = own_assets;
}

void LiveClient::enter_small_world(kemu::testserver::Script script) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    // Keyboard and mouse events are made through this extension, so its absence is reported here
    // rather than as a login that never happens.
    ASSERT_TRUE(XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) << "no XTEST on the display";
    serve(std::move(script));
    start_and_enter();
}

void LiveClient::start_and_enter() {
    start_at_login_form();
    // A failed ASSERT only leaves the function it stands in. Without this check the typing would
    // go on with a window or keyboard that may not exist.
    if (::testing::Test::HasFatalFailure()) return;

    // The account and password, Enter: the character list; Enter again: the world.
    keyboard->type("1");
    keyboard->tap(XK_Tab);
    keyboard->type("qorv");
    keyboard->tap(XK_Return);
    // Enter is sent again only after the log shows the character list; pressed sooner, it could
    // still go to the login form.
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s)) << failure_log();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=InGame") != std::string::npos; }, 20s)) << failure_log();
}

void LiveClient::log_out_and_close() {
    // The quit question opens over the world; Enter answers it with Log Out.
    const std::size_t asked = log_count("quit: question shown");
    send_close(*window);
    ASSERT_TRUE(wait_log_count("quit: question shown", asked)) << failure_log();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("from=InGame") != std::string::npos; }, 15s)) << failure_log();
    // By now the client has left the world, and this second request is expected to end it without
    // a question. The exit status is not looked at, only that the process ended in time.
    send_close(*window);
    ASSERT_TRUE(wait_exit(15s).has_value()) << failure_log();
}

void LiveClient::start_at_login_form() {
    // Nothing remembered: the form starts empty and the player types both fields.
    write_file(config / "credentials.cfg", "save_account=0\nsave_password=0\n");
    start_as_saved();
}

// Starts with whatever credentials file the test has left in place. The keyboard is bound only
// after the first frame, when the window is there to take the focus and the client has begun to
// draw.
void LiveClient::start_as_saved() {
    start_client();
    window = find_window();
    ASSERT_TRUE(window) << failure_log();
    ASSERT_TRUE(wait_for([&] { return client_log().find("first frame presented") != std::string::npos; }, 30s))
        << failure_log();
    keyboard.emplace(display, *window);
}

// Derives the view from the grass, taking the map to be 11 squares high. Bounds of 200, 10, 679,
// 361 give the centre (439, 185) and a tile of 352 / 11 = 32. With no grass on the screen the tile
// comes out at or below zero.
LiveClient::MapView LiveClient::map_view_now() {
    const auto [left, top, right, bottom] = grass_bounds(screenshot(*window));
    return {(left + right) / 2, (top + bottom) / 2, (bottom - top + 1) / 11};
}

// Waits until each of the panels was built and no panel was built or refitted for a whole second,
// since a late refit would move what the test is about to click.
bool LiveClient::panels_placed(std::initializer_list<int> panels) {
    std::size_t placings = 0;
    auto placed_since = Clock::now();
    return wait_for([&] {
        const std::size_t now_placed = log_count("hud: panel built") + log_count("dock: refit");
        if (now_placed != placings) placings = now_placed, placed_since = Clock::now();
        const auto log = client_log();
        return std::ranges::all_of(panels, [&](int panel) {
                   // The space after the number keeps panel 1 from being found in the line of
                   // panel 12.
                   return log.find("hud: panel built panel=" + std::to_string(panel) + " ") != std::string::npos;
               }) &&
               Clock::now() - placed_since >= 1s;
    }, 30s);
}

// The view must measure the same for 300 ms, so one taken while the window is still laying itself
// out is not used. The least tile size also refuses the result of a screen without grass.
std::optional<LiveClient::MapView> LiveClient::steady_map_view() {
    MapView v = map_view_now();
    auto same_since = Clock::now();
    const bool steady = wait_for(
        [&] {
            const MapView now = map_view_now();
            if (!(now == v)) {
                v = now;
                same_since = Clock::now();
            }
            return v.tile > 8 && Clock::now() - same_since >= 300ms;
        },
        20s);
    if (!steady) return std::nullopt;
    return v;
}

// The player's square is the centre of the view, so other squares lie whole tiles away from it.
// With the centre (439, 185), a tile of 32 and the player at 100, 100, the square 103, 101 is at
// (535, 217). The floor plays no part.
std::pair<int, int> LiveClient::square_on_screen(const MapView& v, kemu::testserver::mapwire::WirePosition at, int x,
                                                 int y) {
    return {v.centre_x + (x - at.x) * v.tile, v.centre_y + (y - at.y) * v.tile};
}

bool LiveClient::look_text_shown(const kemu::graphics::RgbaImage& before, const MapView& v) {
    // The text is looked for just above the middle of the player's square: with the centre at 185
    // and a tile of 32, from row 167 on, for 16 rows.
    const int look_y = static_cast<int>(static_cast<float>(v.centre_y) - 0.55f * static_cast<float>(v.tile));
    const auto now = screenshot(*window);
    int fresh = 0;
    for (int y = look_y; y < look_y + 16; ++y) {
        for (int x = v.centre_x - 100; x < v.centre_x + 100; ++x) {
            const auto c = rgb_at(now, x, y);
            const bool white = c.r > 245 && c.g > 245 && c.b > 245;
            // Only white that was not there before counts, so white parts of the scene itself add
            // nothing. Both shots must be of the same size.
            fresh += white && !(rgb_at(before, x, y) == c) ? 1 : 0;
        }
    }
    return fresh > 20;
}

// The position given must be where the player stands at the click, because the screen place is
// worked out from it. False means that the log never showed an accepted position within 20
// seconds.
bool LiveClient::click_to_walk(const MapView& v, kemu::testserver::mapwire::WirePosition at, int x, int y,
                               const std::function<bool(const std::tuple<unsigned, unsigned, unsigned>&)>& arrived) {
    const auto [px, py] = square_on_screen(v, at, x, y);
    keyboard->click(px, py);
    const bool done = wait_for([&] {
        const auto p = logged_position();
        return p && arrived(*p);
    }, 20s);
    // Called for its waiting alone: the map must have stopped scrolling before the next click is
    // aimed.
    settled_screenshot(*window);
    return done;
}

bool LiveClient::walk_down_the_stairs(const MapView& v) {
    using kemu::testserver::SmallWorld;
    using Logged = std::tuple<unsigned, unsigned, unsigned>;
    const auto at = [](Logged square) { return [square](const Logged& p) { return p == square; }; };
    // The second leg is aimed from the square where the first one ended, and runs only if the
    // first arrived. It is done when the log shows z 8 instead of 7.
    return click_to_walk(v, SmallWorld::start, 103, 101, at({103, 101, 7})) &&
           click_to_walk(v, {103, 101, 7}, SmallWorld::stairs.x, SmallWorld::stairs.y, at({104, 100, 8}));
}

bool LiveClient::open_chest(const MapView& v) {
    using kemu::testserver::SmallWorld;
    constexpr kemu::testserver::mapwire::WirePosition beside{95, 99, 7};
    const auto [gx, gy] = square_on_screen(v, SmallWorld::start, beside.x, beside.y);
    keyboard->click(gx, gy);
    if (!wait_for([&] { return client_log().find("x=95 y=99 z=7") != std::string::npos; }, 15s)) {
        ADD_FAILURE() << "the player did not reach the chest\n" << failure_log();
        return false;
    }
    const auto [cx, cy] = square_on_screen(v, beside, SmallWorld::chest.x, SmallWorld::chest.y);
    // The click is repeated until the server has received a 0x82 request, up to 40 seconds, and
    // each try first lets the picture come to rest. The server's record shows that the click
    // became a request, which the screen alone could not.
    if (!wait_for([&] {
            settled_screenshot(*window);
            keyboard->click(cx, cy, 3);
            return wait_for([&] { return !sent(0x82).empty(); }, 8s);
        }, 40s)) {
        ADD_FAILURE() << "the chest was never used\n" << failure_log();
        return false;
    }
    // The request may be sent well before its answer is shown, so the window's own log line is
    // awaited before the caller looks for its cells.
    if (!wait_for([&] { return container_point(client_log(), "cell0").has_value(); }, 10s)) {
        ADD_FAILURE() << "the chest's window did not show\n" << failure_log();
        return false;
    }
    return true;
}

// Each step adds a quarter: 0 gives "100", 1 gives "125" and 4 gives "200".
std::string text_size_percent(int ui_scale) { return std::to_string(100 + 25 * ui_scale); }

// GoogleTest allows only letters, digits and underscores in such names, so the number stands
// without a percent sign.
std::string text_size_name(const ::testing::TestParamInfo<int>& info) { return text_size_percent(info.param); }

// Reads a named point from the latest line about a shown window: " cell0=12.5,40.0" gives (12,
// 40). Nothing is returned if the name is missing or its x is negative.
std::optional<std::pair<int, int>> container_point(const std::string& log, std::string_view name) {
    const auto at = log.rfind("containers: window shown ");
    if (at == std::string::npos) return std::nullopt;
    // The space before and the equals sign after make the name match whole, so cell1 is not found
    // in cell10. Those two characters are the 2 added below.
    const auto field = log.find(" " + std::string(name) + "=", at);
    float x = 0, y = 0;
    // A match beyond the end of this line belongs to some other message and is refused.
    if (field == std::string::npos || field > log.find('\n', at) ||
        std::sscanf(log.c_str() + field + name.size() + 2, "%f,%f", &x, &y) != 2 || x < 0) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

// Keeps the order in which the server received the messages. The server must exist, so serve()
// comes first.
std::vector<kemu::testserver::Bytes> LiveClient::sent(std::uint8_t opcode) const {
    std::vector<kemu::testserver::Bytes> out;
    for (auto& message : server->live_messages()) {
        if (!message.empty() && message[0] == opcode) out.push_back(std::move(message));
    }
    return out;
}

// Finds where to click for a creature, from the last layout the client logged: the log gives the
// first row's box and the creatures' numbers in order, and the row's place follows from the index.
std::optional<std::pair<int, int>> LiveClient::battle_row(std::uint32_t creature) {
    const std::string log = client_log();
    const std::string tag = "battle list: rows laid out ";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    unsigned count = 0;
    float x = 0, y = 0, w = 0, h = 0;
    int used = 0;
    const char* fields = log.c_str() + at + tag.size();
    // %n stores how many characters were read, which is where the list of numbers begins; it does
    // not count towards the 5 fields expected.
    if (std::sscanf(fields, "count=%u first=%f,%f,%f,%f creatures=%n", &count, &x, &y, &w, &h, &used) != 5) {
        return std::nullopt;
    }
    const std::string ids = log.substr(at + tag.size() + static_cast<std::size_t>(used),
                                       log.find('\n', at) - at - tag.size() - static_cast<std::size_t>(used));
    int row = 0;
    for (std::size_t start = 0; start <= ids.size(); ++row) {
        // The last number has no comma after it, so the end of the text closes it; start then
        // moves past the end and the loop stops.
        const auto end = std::min(ids.find(',', start), ids.size());
        if (std::stoul(ids.substr(start, end - start), nullptr, 16) == creature) {
            // Rows are 22 pixels apart, and the point lies 6 below a row's top. With a first box
            // at x 600, y 200 and 160 wide, the second creature is at (680, 228).
            return std::pair{static_cast<int>(x + w / 2), static_cast<int>(y + 6 + 22.0f * row)};
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace vandel::testing

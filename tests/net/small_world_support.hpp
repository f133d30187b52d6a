#pragma once
// The small world as the network thread plays it in tests: the generated type table the world's items are read
// with, the entry into the world up to the first snapshot that holds the map, and the server program run as the
// run command runs it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "base/files.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "live_client.hpp"
#include "testserver/map_wire.hpp"

// Readable failure output for the records the snapshots are compared by.
namespace kemu::game {
inline void PrintTo(const ContainerState& c, std::ostream* os) {
    *os << "container " << int(c.id) << " (item " << c.item_id << ", \"" << c.name << "\", capacity " << c.capacity
        << ", parent " << c.has_parent << ", first " << c.first_index << ", total " << c.total << ") [";
    for (const auto& [id, count] : c.items) *os << " " << id << "x" << int(count);
    *os << " ]";
}
inline void PrintTo(const TextMessage& m, std::ostream* os) { *os << "type " << int(m.type) << ": " << m.text; }
}  // namespace kemu::game

namespace vandel::net::test_support {

// A square of the small world (the server's own position type) as the client's map names it.
inline kemu::game::world::Position pos(kemu::testserver::mapwire::WirePosition p) { return {p.x, p.y, p.z}; }

inline std::shared_ptr<const kemu::dat::Things> generated_things() {
    static const auto things = [] {
        auto loaded = kemu::dat::load_dat(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.dat");
        EXPECT_TRUE(loaded) << (loaded ? "" : kemu::dat::to_string(loaded.error()));
        return std::make_shared<const kemu::dat::Things>(loaded ? std::move(*loaded) : kemu::dat::Things{});
    }();
    return things;
}

// The first snapshot that holds the map. On a busy machine the entry's packets can reach the network thread in more
// than one burst, and a snapshot of an earlier burst holds the character without the map.
inline std::unique_ptr<kemu::game::GameState> enter(Ui& ui, const TestServer& server) {
    ui.login(server);
    ui.expect<ev::CharacterList>();
    ui.enter(server);
    ui.expect<ev::EnteredWorld>();
    for (;;) {
        auto snapshot = ui.expect<ev::World>().snapshot;
        if (!snapshot || snapshot->world) return snapshot;
    }
}

// The next world update, passing over the round trips of the pings a server that echoes them brings; none, and a
// failure, when another event or none comes.
inline std::unique_ptr<kemu::game::GameState> next_world(Ui& ui) {
    for (;;) {
        auto event = ui.next();
        if (event && std::holds_alternative<ev::Ping>(*event)) continue;
        if (auto* world = event ? std::get_if<ev::World>(&*event) : nullptr) return std::move(world->snapshot);
        ADD_FAILURE() << (event ? "event kind " + std::to_string(event->index()) : std::string("no event"));
        return nullptr;
    }
}

// The server program (vandel-testserver) run with `args`, its output in `dir`: its port once it has said it, and
// SIGTERM at the end, after which it must have ended cleanly.
class ServerProgram {
public:
    ServerProgram(const std::filesystem::path& dir, std::vector<std::string> args) : m_out((dir / "port.txt").string()) {
        m_pid = spawn(std::move(args));
        EXPECT_TRUE(eventually([&] {
            const auto text = kemu::base::read_regular_file(m_out);
            if (!text || !*text || !(*text)->ends_with('\n')) return false;
            m_port = static_cast<std::uint16_t>(std::stoul(**text));
            return true;
        }));
    }
    ~ServerProgram() {
        ::kill(m_pid, SIGTERM);
        EXPECT_EQ(status_of(m_pid), 0) << "the program did not end cleanly";
    }
    std::uint16_t port() const { return m_port; }
    // Logs in as its account 1 and enters the world as Aldric: the first snapshot that holds the map. The program
    // echoes pings, and the first goes out as the session starts: its round trip, and the update the rest of the
    // entry's last frame makes with the echo's, may come before the next update a test waits for.
    std::unique_ptr<kemu::game::GameState> enter(Ui& ui) const {
        ui.net.send(cmd::Login{1, {"127.0.0.1", m_port}, kemu::base::Secret("qorv")});
        ui.expect<ev::CharacterList>();
        ui.net.send(cmd::EnterWorld{1, {"127.0.0.1", m_port}, std::nullopt, "Aldric", kemu::base::Secret("qorv")});
        ui.expect<ev::EnteredWorld>();
        for (;;) {
            auto snapshot = next_world(ui);
            if (!snapshot || snapshot->world) return snapshot;
        }
    }
    // The program's exit status when run with `args` until it ends by itself.
    static int status_when_run(const std::filesystem::path& dir, std::vector<std::string> args) {
        return status_of(spawn(std::move(args), (dir / "port.txt").string()));
    }

private:
    static pid_t spawn(std::vector<std::string> args, const std::string& out) {
        const std::string program = VANDEL_BINARY_DIR "/tools/testserver/vandel-testserver";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    pid_t spawn(std::vector<std::string> args) { return spawn(std::move(args), m_out); }
    static int status_of(pid_t pid) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_out;
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

}  // namespace vandel::net::test_support

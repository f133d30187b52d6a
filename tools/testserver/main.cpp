// vandel-testserver [port [world-file]]: our scripted game server for trying the client by hand. Serves account
// 1 with password "qorv" and three characters (the third the world's gamemaster) on this same port; 0 (the
// default) picks a free port.
// Every character enters the same small world: walk, climb the stairs, open the chest, say "hi". With a world
// file, what the characters carry, own and spend is kept there and found again by the next run.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"

int main(int argc, char** argv) {
    unsigned long port = 0;
    if (argc > 3) {
        std::fprintf(stderr, "usage: %s [port [world-file]]\n", argv[0]);
        return 2;
    }
    if (argc > 1) {
        char* end = nullptr;
        port = std::strtoul(argv[1], &end, 10);
        if (*argv[1] == '\0' || *end != '\0' || port > 65535) {
            std::fprintf(stderr, "usage: %s [port [world-file]]\n", argv[0]);
            return 2;
        }
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    kemu::testserver::Script script;
    kemu::testserver::Account account;
    kemu::testserver::CharacterEntry aldric, brisa, gamemaster;
    aldric.name = "Aldric";
    brisa.name = "Brisa";
    brisa.world = "Corvanne";
    // The world's gamemaster, who handles the rule-violation reports.
    gamemaster.name = kemu::testserver::SmallWorld::gamemaster_name;
    gamemaster.gamemaster = true;
    account.characters = {aldric, brisa, gamemaster};
    account.premium_days = 30;
    script.accounts.push_back(account);
    script.motds.push_back("1\nWelcome to the Vandel test server.");
    std::optional<std::filesystem::path> world_file;
    if (argc > 2) world_file = argv[2];
    script.live.world = kemu::testserver::SmallWorld::sessions(std::move(world_file));
    kemu::testserver::TestServer server(script, static_cast<std::uint16_t>(port));
    std::printf("%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    return 0;
}

// vandel-testserver [--require-protocol=N] [port [world-file]]: our scripted game server for trying the client by
// hand. Serves account 1 with password "qorv" and three characters (the third the world's gamemaster) on this same
// port; 0 (the default) picks a free port; every ping is echoed, as the protocol asks.
// Every character enters the same small world: walk, climb the stairs, open the chest, say "hi". With a world
// file, what the characters carry, own and spend is kept there and found again by the next run. With
// --require-protocol, a client of an older protocol (this client speaks 792) is refused as too old, as a server
// that has moved on to a newer client refuses it.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"

namespace {

// A whole decimal number from 0 to `most`, or none.
std::optional<unsigned long> number(const char* text, unsigned long most) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || value > most) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    const auto usage = [&] {
        std::fprintf(stderr, "usage: %s [--require-protocol=N] [port [world-file]]\n", argv[0]);
        return 2;
    };
    std::optional<std::uint16_t> required_protocol;
    constexpr std::string_view require_flag = "--require-protocol=";
    int first = 1;
    for (; first < argc && std::string_view(argv[first]).starts_with("--"); ++first) {
        const std::string_view flag = argv[first];
        if (!flag.starts_with(require_flag)) return usage();
        const auto protocol = number(argv[first] + require_flag.size(), 65535);
        if (!protocol) return usage();
        required_protocol = static_cast<std::uint16_t>(*protocol);
    }
    const int positional = argc - first;
    if (positional > 2) return usage();
    unsigned long port = 0;
    if (positional > 0) {
        const auto given = number(argv[first], 65535);
        if (!given) return usage();
        port = *given;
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
    script.required_protocol = required_protocol;
    script.live.echo_pings = true;
    std::optional<std::filesystem::path> world_file;
    if (positional > 1) world_file = argv[first + 1];
    script.live.world = kemu::testserver::SmallWorld::sessions(std::move(world_file));
    kemu::testserver::TestServer server(script, static_cast<std::uint16_t>(port));
    std::printf("%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    return 0;
}

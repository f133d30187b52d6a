// The desktop's side of the application's services.

#include "client/app/services.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "client/persist/credentials.hpp"
#include "platform/window.hpp"

extern char** environ;

namespace vandel::app {

std::expected<void, std::string> start_detached(const std::vector<std::string>& argv,
                                                const std::optional<std::filesystem::path>& working_dir) {
    if (argv.empty()) return std::unexpected("no program");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child gets the standard descriptors only: whatever the client holds open (the game and store
    // connections, the display, files) stays with the client even where it is not close-on-exec.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    int e = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (e == 0 && working_dir) e = ::posix_spawn_file_actions_addchdir_np(&actions, working_dir->c_str());
    pid_t pid = 0;
    if (e == 0) {
        e = working_dir ? ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ)
                        : ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    if (e != 0) return std::unexpected(std::string(std::strerror(e)));
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a reaper the child stays a zombie until the client ends; it has started all the same.
    }
    return {};
}

std::expected<void, std::string> start_detached_thread(std::function<void()> work) {
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error& e) {
        return std::unexpected(std::string(e.what()));
    }
    return {};
}

Services default_services(const store::SiteAccess& site) {
    Services services;
    services.clipboard_text = [] { return kemu::platform::clipboard_text(); };
    services.set_clipboard_text = [](const std::string& text) { return kemu::platform::set_clipboard_text(text); };
    services.start_process = [](const std::vector<std::string>& argv) { return start_detached(argv); };
    services.start_process_in = [](const std::vector<std::string>& argv, const std::filesystem::path& dir) {
        return start_detached(argv, dir);
    };
    services.fetch_offers = [site](const std::string& address) { return store::fetch_offers(address, site); };
    services.post_store = [site](const std::string& url, const store::Form& form) {
        return store::post_store(url, form, site);
    };
    services.device_id = [] { return persist::device_id(); };
    services.start_thread = [](std::function<void()> work) { return start_detached_thread(std::move(work)); };
    return services;
}

}  // namespace vandel::app

#pragma once
// What the application asks of the outside world beyond files and the network thread: the clipboard,
// starting a program, the store's HTTP requests and the installation's device id. The defaults use the
// desktop; tests hand in their own.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/app/store/store_web.hpp"
#include "platform/window.hpp"

namespace vandel::app {

struct Services {
    // The clipboard's text (none when it holds none) and its replacement, which says why it failed. UI
    // thread only.
    std::function<std::optional<std::string>()> clipboard_text;
    std::function<std::expected<void, kemu::platform::ClipboardError>(const std::string&)> set_clipboard_text;
    // Starts a program from an argument vector (the first element is looked up on PATH), never through a
    // shell, without waiting for it; the error text says why it could not start.
    std::function<std::expected<void, std::string>(const std::vector<std::string>&)> start_process;
    // The same for a program named by its path, started in the working directory given.
    std::function<std::expected<void, std::string>(const std::vector<std::string>&, const std::filesystem::path&)>
        start_process_in;
    // The store's offer list and its POST requests; called on worker threads.
    std::function<store::OffersResult(const std::string& site)> fetch_offers;
    std::function<store::StoreAnswer(const std::string& url, const store::Form& form)> post_store;
    // 32 hexadecimal digits; empty when the operating system's random source failed.
    std::function<std::string()> device_id;
    // Runs `work` on a new detached thread; the error text says why no thread could start.
    std::function<std::expected<void, std::string>(std::function<void()> work)> start_thread;
};

// The desktop clipboard, posix_spawnp with a reaper thread, libcurl and persist::device_id. The web site is
// reached as `site` says; the client as shipped passes nothing, trusting only the system's certificates.
Services default_services(const store::SiteAccess& site = {});

// A detached std::thread running `work`; the error when the system would not give one.
std::expected<void, std::string> start_detached_thread(std::function<void()> work);

// Starts `argv` detached with only the standard descriptors; a thread of its own reaps the child so no
// zombie is left behind. With a working directory the program is not looked up on PATH and starts in that
// directory.
std::expected<void, std::string> start_detached(const std::vector<std::string>& argv,
                                                const std::optional<std::filesystem::path>& working_dir = {});

}  // namespace vandel::app

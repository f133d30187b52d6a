#pragma once
// The login background: the picture shown behind the login screens' windows outside the game world.
// Runs on the UI thread.

#include <expected>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "graphics/image.hpp"

namespace kemu::graphics {
class Renderer;
}

namespace vandel::app::login {

// "login-bg.png" of the assets directory, read and decoded on a worker thread while the renderer is being made
// (the GPU's start takes far longer), then handed to the renderer once it exists. The outcome and its log are
// those of loading it after the renderer is made.
class PendingBackground {
public:
    // Starts reading the file when it exists; otherwise there is nothing to load.
    static PendingBackground start();

    // Waits for the picture and loads it into the renderer; nothing when the file did not exist.
    void install(kemu::graphics::Renderer& renderer);

private:
    std::filesystem::path m_path;
    // From std::async: dropping it waits for the worker, so the worker never outlives what it reads into.
    std::optional<std::future<std::expected<kemu::graphics::RgbaImage, std::string>>> m_image;
};

// Clears the frame's queues and shows the background picture; the login windows draw over it.
void build_login_backdrop(kemu::graphics::Renderer& renderer);

}  // namespace vandel::app::login

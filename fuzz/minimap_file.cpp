// The saved minimap file as the client reads it back: whatever bytes the file holds reach the decoder
// unchanged. The decoder of its contents comes with the minimap model.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "client/minimap_saver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One scratch file per process, removed when the process ends.
    struct Scratch {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vandel-fuzz-minimap-" + std::to_string(::getpid()) + ".bin");
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const Scratch scratch;
    const std::filesystem::path& path = scratch.path;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto bytes = vandel::persist::read_minimap_file(path);
    if (!bytes || *bytes != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    return 0;
}

#include "graphics/gpu/vulkan/pipeline_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/files.hpp"
#include "graphics/gpu/vulkan/context.hpp"

namespace kemu::graphics::gpu::vulkan {

namespace {

namespace fs = std::filesystem;

// Larger than any cache a driver writes for our few pipelines: a file past it is not ours.
constexpr std::size_t max_cache_bytes = std::size_t{64} << 20;

std::optional<std::string> set_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Why the file's bytes were not handed to the driver, or nothing when they were read whole.
enum class Unread { None, Missing, Unreadable, TooLarge };

Unread read_file(const fs::path& path, std::string& bytes) {
    // Without following a link, and without blocking on a pipe planted there.
    auto read = base::read_regular_file(path, {.follow_links = false, .max_bytes = max_cache_bytes});
    if (!read) return read.error() == std::errc::file_too_large ? Unread::TooLarge : Unread::Unreadable;
    if (!*read) return Unread::Missing;
    bytes = std::move(**read);
    return Unread::None;
}

// The directory the file goes in, made owner-only when this makes it; false with errno set when it cannot be.
bool make_cache_dir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// The file replaced whole: a process reading it meanwhile sees the old bytes or the new, never a torn mix.
// The sibling is named for this process, so that two clients saving at once do not write into one file.
// 0, else the failing call's errno.
int replace(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (!make_cache_dir(path.parent_path())) return errno;
    fs::path tmp = path;
    tmp += fmt::format(".{}.tmp", ::getpid());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::error_code e = base::write_owner_only(tmp, text);
    if (!e && ::rename(tmp.c_str(), path.c_str()) != 0) e = {errno, std::generic_category()};
    if (e) {
        ::unlink(tmp.c_str());
        return e.value();
    }
    base::sync_directory(path.parent_path());
    return 0;
}

const char* unread_text(Unread why) {
    switch (why) {
        case Unread::None: return "foreign";
        case Unread::Missing: return "missing";
        case Unread::Unreadable: return "unreadable";
        case Unread::TooLarge: return "too-large";
    }
    return "unreadable";
}

}  // namespace

std::optional<fs::path> pipeline_cache_path() {
    if (auto xdg = set_env("XDG_CACHE_HOME")) return fs::path(*xdg) / "Vandel" / "pipelines.bin";
    if (auto home = set_env("HOME")) return fs::path(*home) / ".cache" / "Vandel" / "pipelines.bin";
    return std::nullopt;
}

bool cache_fits_adapter(std::span<const std::uint8_t> data, const VkPhysicalDeviceProperties& adapter) {
    VkPipelineCacheHeaderVersionOne header{};
    if (data.size() < sizeof header) return false;
    std::memcpy(&header, data.data(), sizeof header);
    return header.headerSize >= sizeof header && header.headerSize <= data.size() &&
           header.headerVersion == VK_PIPELINE_CACHE_HEADER_VERSION_ONE && header.vendorID == adapter.vendorID &&
           header.deviceID == adapter.deviceID &&
           std::memcmp(header.pipelineCacheUUID, adapter.pipelineCacheUUID, VK_UUID_SIZE) == 0;
}

void open_pipeline_cache(Context& c, const VkPhysicalDeviceProperties& adapter) {
    c.pipeline_cache_file = pipeline_cache_path();
    std::string bytes;
    Unread why = Unread::Missing;
    if (c.pipeline_cache_file) why = read_file(*c.pipeline_cache_file, bytes);
    const bool fits = why == Unread::None && cache_fits_adapter(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), adapter);
    VkPipelineCacheCreateInfo info{.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO,
                                   .initialDataSize = fits ? bytes.size() : 0,
                                   .pInitialData = fits ? bytes.data() : nullptr};
    VkResult made = vkCreatePipelineCache(c.device, &info, nullptr, &c.pipeline_cache);
    bool used = fits && made == VK_SUCCESS;
    if (fits && made != VK_SUCCESS) {
        // The header fitted but the driver refused the rest: start empty.
        info.initialDataSize = 0;
        info.pInitialData = nullptr;
        made = vkCreatePipelineCache(c.device, &info, nullptr, &c.pipeline_cache);
    }
    if (made != VK_SUCCESS) {
        c.pipeline_cache = VK_NULL_HANDLE;
        check(made, "vkCreatePipelineCache");
    }
    const std::string path = c.pipeline_cache_file ? c.pipeline_cache_file->string() : std::string("none");
    if (used) {
        spdlog::info("graphics: vulkan pipeline cache used=true path={} bytes={}", path, bytes.size());
    } else {
        spdlog::info("graphics: vulkan pipeline cache used=false reason={} path={}",
                     fits ? "refused" : unread_text(why), path);
    }
    // A file that was not used is replaced by this run's cache at its first pipeline (which the file
    // could not have held).
    c.pipelines_unsaved = false;
}

void save_pipeline_cache(Context& c) {
    static std::mutex saving;
    std::lock_guard lock(saving);
    if (c.pipeline_cache == VK_NULL_HANDLE || !c.pipeline_cache_file || !c.pipelines_unsaved.exchange(false)) return;
    std::vector<std::uint8_t> bytes;
    VkResult r = VK_INCOMPLETE;
    // The UI thread may add a pipeline between asking the size and copying: then the copy comes back
    // incomplete, and is asked again.
    while (r == VK_INCOMPLETE) {
        std::size_t size = 0;
        r = vkGetPipelineCacheData(c.device, c.pipeline_cache, &size, nullptr);
        if (r != VK_SUCCESS) break;
        bytes.resize(size);
        r = vkGetPipelineCacheData(c.device, c.pipeline_cache, &size, bytes.data());
        bytes.resize(size);
    }
    if (!check(r, "vkGetPipelineCacheData")) return;
    if (const int error = replace(*c.pipeline_cache_file, bytes); error != 0) {
        static std::once_flag logged;
        std::call_once(logged, [&] {
            spdlog::warn("graphics: vulkan pipeline cache not saved path={} error={}", c.pipeline_cache_file->string(),
                         std::strerror(error));
        });
    }
}

}  // namespace kemu::graphics::gpu::vulkan

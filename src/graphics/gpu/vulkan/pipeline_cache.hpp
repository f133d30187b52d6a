#pragma once
// The driver's compiled pipelines kept on disk between runs, so that a start after the first hands the driver
// what it compiled last time instead of compiling every pipeline again before the first frame. The file lives
// in the user's cache directory and is only ever a hint: a missing, unreadable, corrupt or foreign one (another
// adapter's, another driver version's) is ignored and replaced, never a failure. Included only by the back end.

#include <vulkan/vulkan.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace kemu::graphics::gpu::vulkan {

struct Context;

// $XDG_CACHE_HOME/Vandel/pipelines.bin, else $HOME/.cache/Vandel/pipelines.bin; none without either (the
// cache is then kept for the run only).
std::optional<std::filesystem::path> pipeline_cache_path();

// Whether the bytes start with a cache header (version one) that this adapter wrote: its vendor, its device
// and its driver's cache identity. Only such bytes are handed to the driver.
bool cache_fits_adapter(std::span<const std::uint8_t> data, const VkPhysicalDeviceProperties& adapter);

// Makes the context's pipeline cache, seeded from the file when it fits the adapter. Logs one line saying
// whether the file was used, and why not. The device must be made.
void open_pipeline_cache(Context& context, const VkPhysicalDeviceProperties& adapter);

// Writes the cache over its file when a pipeline the cache did not hold was made since it was read or last
// written (`Context::pipelines_unsaved`): to a temporary sibling, owner-only from its first byte, forced to
// disk and renamed over the file. A failure is logged once and leaves the old file as it was. Any thread; the
// cache itself is the driver's to guard.
void save_pipeline_cache(Context& context);

}  // namespace kemu::graphics::gpu::vulkan

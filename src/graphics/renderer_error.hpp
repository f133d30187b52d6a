#pragma once
// The renderer's error type: set-up, surface acquisition, image and font failures.

#include <cstdint>
#include <string>

namespace kemu::graphics {

struct RendererError {
    enum class Kind : std::uint8_t {
        NoAdapter,
        RequestDevice,
        CreateSurface,
        SurfaceLost,
        SurfaceOutdated,
        SurfaceOutOfMemory,
        SurfaceTimeout,
        Surface,
        ImageDecode,
        AssetIo,
        Font,
    };

    Kind kind;
    // Only the six text-carrying kinds use it.
    std::string text;

    static RendererError no_adapter() { return {Kind::NoAdapter, {}}; }
    static RendererError request_device(std::string t) { return {Kind::RequestDevice, std::move(t)}; }
    static RendererError create_surface(std::string t) { return {Kind::CreateSurface, std::move(t)}; }
    static RendererError surface(std::string t) { return {Kind::Surface, std::move(t)}; }
    static RendererError font(std::string t) { return {Kind::Font, std::move(t)}; }

    bool operator==(const RendererError&) const = default;
};

// The display text, e.g. "no compatible GPU adapter found" or "font: {}".
std::string to_string(const RendererError& error);

// The debug form: the variant's name, followed for text variants by the text, quoted, in parentheses.
std::string debug_string(const RendererError& error);

}  // namespace kemu::graphics

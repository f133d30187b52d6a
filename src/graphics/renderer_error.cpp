/*
 * Turns graphics API values and renderer errors into text. Both error forms look the kind up in
 * one table, `info`, which supplies the variant's name, the display wording and whether the
 * error's text is used.
 */
#include "graphics/renderer_error.hpp"

#include <fmt/format.h>

#include "graphics/graphics_api.hpp"

namespace kemu::graphics {

std::string_view to_string(GraphicsApi api) {
    switch (api) {
        case GraphicsApi::Auto: return "Auto";
        case GraphicsApi::Vulkan: return "Vulkan";
        case GraphicsApi::DirectX12: return "DirectX12";
        case GraphicsApi::OpenGl: return "OpenGl";
    }
    return "Auto";
}

namespace {

struct KindInfo {
    const char* name;
    const char* display;  // a "{}" takes the text
    // Must agree with `display`: when false, both forms leave out the error's text, and a "{}"
    // would be shown literally.
    bool has_text;
};

KindInfo info(RendererError::Kind kind) {
    using K = RendererError::Kind;
    switch (kind) {
        case K::NoAdapter: return {"NoAdapter", "no compatible GPU adapter found", false};
        case K::RequestDevice: return {"RequestDevice", "failed to request device: {}", true};
        case K::CreateSurface: return {"CreateSurface", "failed to create surface: {}", true};
        case K::SurfaceLost: return {"SurfaceLost", "surface lost", false};
        case K::SurfaceOutdated: return {"SurfaceOutdated", "surface outdated", false};
        case K::SurfaceOutOfMemory: return {"SurfaceOutOfMemory", "surface out of memory", false};
        case K::SurfaceTimeout: return {"SurfaceTimeout", "surface acquisition timed out", false};
        case K::Surface: return {"Surface", "surface error: {}", true};
        case K::ImageDecode: return {"ImageDecode", "failed to decode image: {}", true};
        case K::AssetIo: return {"AssetIo", "asset io error: {}", true};
        case K::Font: return {"Font", "font: {}", true};
    }
    // Reached only by a value outside the enumeration, which is then worded like Surface.
    return {"Surface", "surface error: {}", true};
}

}  // namespace

std::string to_string(const RendererError& error) {
    const KindInfo i = info(error.kind);
    if (!i.has_text) return i.display;
    // The format string is picked at run time, hence fmt::runtime. The error's text is only an
    // argument, so braces in it stay as they are: Font with "no face" gives "font: no face".
    return fmt::format(fmt::runtime(i.display), error.text);
}

std::string debug_string(const RendererError& error) {
    const KindInfo i = info(error.kind);
    if (!i.has_text) return i.name;
    // {:?} quotes and escapes the text, giving Font("no face").
    return fmt::format("{}({:?})", i.name, error.text);
}

}  // namespace kemu::graphics

#pragma once
// The renderer of the one game window. It owns every GPU object: the surface (size, vertical sync, per-frame
// acquisition and presentation), the painter, the faces, the sprite atlas, the keyed images, the background
// and the off-screen map targets. Every drawing call only queues; `render` paints all queues once per frame,
// in layer order. Everything here runs on the UI thread.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/color.hpp"
#include "graphics/font.hpp"
#include "graphics/graphics_api.hpp"
#include "graphics/image.hpp"
#include "graphics/layers.hpp"
#include "graphics/light_map.hpp"
#include "graphics/map_cull.hpp"
#include "graphics/map_plan.hpp"
#include "graphics/pass_work.hpp"
#include "graphics/renderer_error.hpp"
#include "graphics/texture.hpp"

struct SDL_Window;

namespace kemu::platform {
class Window;
}

namespace kemu::graphics {

class DevicePreparation;

// The platform layer's window: the native SDL window, plus a shared owner that keeps it alive at least as long
// as the renderer's surface. Vulkan draws on any window; OpenGL ES needs one made with SDL_WINDOW_OPENGL and a
// GL ES 3.0 profile, which `remake_for_opengl` (when given) makes in the window's place.
struct WindowHandle {
    WindowHandle(SDL_Window* native = nullptr, std::shared_ptr<void> owner = {},
                 std::function<SDL_Window*()> remake = {})
        : window(native), keep_alive(std::move(owner)), remake_for_opengl(std::move(remake)) {}

    SDL_Window* window = nullptr;
    std::shared_ptr<void> keep_alive;
    std::function<SDL_Window*()> remake_for_opengl;
};

// The handle of a platform window, which it keeps alive and can make again for OpenGL ES.
WindowHandle window_handle(const std::shared_ptr<platform::Window>& window);

// The target acquired for one frame (a texture, or the window itself), presented when the frame is done.
struct FrameTarget {
    gpu::TextureObject* texture = nullptr;
};

// The largest side of the background picture; a larger one is scaled down to fit.
inline constexpr std::uint32_t background_max_side = 2048;

// The colour every frame and the composed map are cleared to: sRGB (22, 22, 28), opaque.
Color frame_clear_color();

// Runs the pixel-art upscaling filter from the composed map into the upscaled target, both seen through
// their raw (linear-twin) views, by the factor s with the filter of the mode. Installed by the filter's owner.
using ComposeFilter = std::function<void(gpu::Device& device, const Texture& source_raw,
                                         const Texture& target_raw, std::uint32_t scale, hd::HdMode mode)>;

// Called with the frame's target after it is drawn and before it is presented (screenshots read it back
// here), and once per frame after presenting (to collect finished read-backs).
struct FrameCaptureHooks {
    std::function<void(gpu::Device& device, gpu::TextureObject& frame)> before_present;
    std::function<void(gpu::Device& device)> after_present;
};

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- Set-up and surface ----

    // `new_with_api` with Auto.
    static std::expected<std::unique_ptr<Renderer>, RendererError> create(WindowHandle window);
    // Blocks until the GPU is open. A forced back end that is unavailable falls back to Auto (logged). The
    // device's opening begun before the window (when given) is taken and finished on it (see open_backend).
    static std::expected<std::unique_ptr<Renderer>, RendererError> new_with_api(
        WindowHandle window, GraphicsApi api, DevicePreparation* prepared = nullptr);

    // Physical pixels; a side of 0 becomes 1.
    void resize(std::uint32_t width, std::uint32_t height);
    void set_vsync(bool on);
    // The presentation mode the surface is configured with.
    gpu::PresentMode present_mode() const;
    std::expected<FrameTarget, RendererError> acquire_frame();
    // Draws everything queued for this frame and presents it. `presenting` runs just before the frame is handed
    // to presentation: nothing of the frame can be on screen earlier, and it may be at any moment after.
    std::expected<void, RendererError> render(const std::function<void()>& presenting = {});
    // Has the driver make, on the device thread and without waiting, its code for the draws the game world's
    // frames add to the login screens' ones, so that the world's first frame does not wait for it. Called once
    // the world is near (a login is under way), not before: the code costs memory. Once per renderer.
    void prepare_world_draws();

    // ---- Per-frame inputs, written by their owners before render ----

    // The band that queue_* operations without a named target file into; Base0 after clear_fills.
    Layer layer = Layer::base0();
    std::optional<MapView> map_view;
    std::pair<float, float> world_scroll{0.0f, 0.0f};
    bool show_background = false;
    bool smooth_map = false;
    hd::HdMode hd_mode = hd::HdMode::Off;
    // Leaves out the world sprites nothing of which can be seen (map_cull.hpp); off only to compare frames.
    bool cull_map_sprites = true;

    // ---- Layers, clipping and clearing ----

    void push_clip(const Rect& r);
    void pop_clip();
    std::span<const FillEntry> queued_modal_fills() const;
    void clear_fills();
    void clear_texts();
    // Also drops the queued light map.
    void clear_sprites();

    // ---- Queuing into layers ----

    void queue_fill(const Rect& area, const Color& color);
    void queue_text(std::string_view text, const Color& color, float x, float y, float size);
    void queue_text_styled(std::string_view text, FontStyle style, const Color& color, float x, float y, float size);
    // The text over a one-pixel outline in the outline colour (see DrawQueues::outlined_text).
    void queue_outlined_text(std::string_view text, FontStyle style, const Color& color, const Color& outline, float x,
                             float y, float size);
    void show_hud_sprite(std::uint64_t key, const Rect& dest, float alpha);
    void draw_panel_frame(const Rect& frame, const PanelStyle& style, std::string_view title);
    void queue_overlay_fill(const Rect& area, const Color& color);
    void queue_overlay_text(std::string_view text, const Color& color, float x, float y, float size);

    // ---- Queuing the map and the overhead lists ----

    void show_sprite(std::uint64_t key, const Rect& dest, float alpha);
    void show_sprite_silhouette(std::uint64_t key, const Rect& dest, const Color& color);
    void show_aura(const Rect& dest, const Color& color);
    void queue_world_fill(const Rect& area, const Color& color);
    void stroke_world_rect(const Rect& r, const Color& color, float thickness);
    void show_world_sprite(std::uint64_t key, const Rect& dest, float alpha);
    void queue_world_image(std::uint64_t key, const Rect& dest, const Rect& source, const Color& color);
    void queue_world_text(std::string_view text, const Color& color, float x, float y, float size);
    void queue_world_text_styled(std::string_view text, const Color& color, FontStyle style, float x, float y,
                                 float size);
    void queue_world_outlined_text(std::string_view text, const Color& color, const Color& outline, FontStyle style,
                                   float x, float y, float size);
    void queue_lightmap(std::uint32_t width, std::uint32_t height, std::span<const Color> cells, const Rect& dest,
                        const Rect& clip);

    // ---- Sprites, keyed images, background ----

    bool has_sprite(std::uint64_t key) const;
    // None raises the full flag (atlas full, or not 32 x 32 RGBA bytes).
    std::optional<Rect> upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels);
    void clear_sprite_atlas();
    // Some sprite found no cell since the atlas was last cleared.
    bool sprite_atlas_full() const;
    std::uint32_t sprite_atlas_side() const;
    std::uint32_t max_image_side() const;
    void set_image(std::uint64_t key, std::uint64_t tag, std::uint32_t width, std::uint32_t height,
                   std::span<const std::uint8_t> pixels);
    std::optional<std::uint64_t> image_tag(std::uint64_t key) const;
    // Uploads the picture shown behind everything while show_background is set, already read and fitted inside
    // 2048 x 2048 by load_image_fitted(path, background_max_side) (which needs no renderer and may run meanwhile on
    // another thread), or logs its error.
    bool set_background(const std::filesystem::path& path, std::expected<RgbaImage, std::string> image);
    bool has_background() const;

    // ---- Text metrics ----

    float measure_text(std::string_view text, float size) const;
    float measure_text_styled(FontStyle style, std::string_view text, float size) const;
    float text_line_height(float size) const;
    std::optional<Rect> text_ink_bounds(std::string_view text, float size) const;
    std::vector<std::string> wrap(std::string_view text, float size, float max_width) const;
    std::vector<std::string> wrap_styled(FontStyle style, std::string_view text, float size, float max_width) const;
    const Font& face(FontStyle style) const;

    // ---- GPU access for the renderer's other parts ----

    gpu::Device& device();
    std::uint32_t width() const;
    std::uint32_t height() const;
    bool software_adapter() const;
    const DrawQueues& queues() const;
    void set_compose_filter(ComposeFilter filter);
    void set_frame_capture(FrameCaptureHooks hooks);
    // What the last frame's map pass queued and drew (hidden sprites are left out; see map_cull.hpp).
    MapCullStats map_cull_stats() const;
    // What the last frame's passes asked of the GPU.
    FrameWork frame_work() const;

    // The last rendered frame's pixels, RGBA rows top first, as stored (sRGB bytes). Blocks; for tests and tools.
    // A frame drawn straight into the window is gone once presented: it is read only while frames are kept,
    // and is empty otherwise.
    std::vector<std::uint8_t> read_frame_pixels();
    // Reads every frame drawn into the window back before presenting it, for read_frame_pixels (a blocking
    // read per frame: tests and tools only).
    void keep_frame_pixels(bool on);

private:
    struct State;
    explicit Renderer(std::unique_ptr<State> state);
    void prepare_text(FontStyle style, std::string_view text, float size, bool outlined = false);
    void compose_map(const MapPlan& plan, struct FrameScene& scene);
    // Marks the queued world sprites that cannot be seen in a target of width x height, each placed there
    // through `place` (none: as queued).
    void cull_map(const std::function<Rect(const Rect&)>& place, std::uint32_t width, std::uint32_t height);
    std::unique_ptr<State> m;
};

}  // namespace kemu::graphics

#include "graphics/renderer.hpp"

#include <SDL.h>
#include <malloc.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "graphics/backend.hpp"
#include "graphics/frame_paint.hpp"
#include "graphics/map_cull.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/image.hpp"
#include "graphics/painter.hpp"
#include "graphics/pass_work.hpp"
#include "graphics/sprite_atlas.hpp"
#include "platform/window.hpp"

namespace kemu::graphics {

Color frame_clear_color() { return Color::from_srgb8(22, 22, 28, 1.0f); }

namespace {

// A software rasteriser allocates and frees megabytes of scratch in every frame (the vertices it shaded, its
// bins), on its own threads. Under the C library's adaptive defaults the larger blocks were mapped afresh and
// the heaps' free tops handed back to the kernel each time, so that every frame faulted the same pages in
// again: over a third of the process's CPU on a busy view. Fixed thresholds keep that scratch in the heaps;
// what stays unused is at most the trim threshold per heap.
void keep_rasteriser_scratch() {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
}

}  // namespace

struct Renderer::State {
    WindowHandle window;
    std::unique_ptr<gpu::Device> device;
    gpu::SurfaceConfig surface_config;
    std::vector<gpu::PresentMode> present_modes;
    bool software_adapter = false;
    bool view_formats_ok = true;

    std::unique_ptr<Painter> painter;
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> oblique;
    std::unique_ptr<Font> bold;
    // The glyph generation of each face when its queued texts were last known to be prepared.
    std::uint64_t prepared_generation[3] = {0, 0, 0};
    std::unique_ptr<SpriteAtlas> atlas;
    bool atlas_full = false;

    DrawQueues queues;
    std::optional<LightMap> light_map;
    std::optional<Texture> light_texture;
    // What the light texture holds: a light map like the last one is not uploaded again.
    std::vector<std::uint8_t> light_uploaded;
    // The cells the last light map's bytes were made from: lights that hold still give the same cells every
    // frame, and their bytes are not made again.
    std::vector<Color> light_made_from;
    std::vector<std::uint8_t> light_made;
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, Texture>> images;
    std::optional<Texture> background;
    // The picture's own size (its texture's sides are powers of two, see Texture::picture).
    std::pair<std::uint32_t, std::uint32_t> background_size;
    std::unordered_set<std::uint64_t> warned_sprites;

    std::optional<Texture> map_target;
    std::optional<Texture> hd_target;
    std::optional<std::pair<Texture, Texture>> raw_views;
    std::uint32_t hd_scale_logged = 0xFFFFFFFFu;
    ComposeFilter compose_filter;
    FrameCaptureHooks capture;

    gpu::TextureObject* last_frame = nullptr;
    bool presented = false;
    bool world_prepared = false;
    // The last frame drawn into the window, read before it was presented (keep_frame_pixels).
    bool keep_frames = false;
    std::vector<std::uint8_t> kept_frame;

    // The map's culling, kept between frames for its storage.
    std::vector<Rect> map_placed;
    std::vector<bool> map_hidden;
    MapCullStats map_stats;
    FrameWork work;

    FaceSet faces() const { return {regular.get(), oblique.get(), bold.get()}; }
    // The face a style draws with, for preparing glyphs.
    Font& face_for(FontStyle style) {
        if (style == FontStyle::Oblique && oblique) return *oblique;
        if (style == FontStyle::Bold && bold) return *bold;
        return *regular;
    }
    // The painter's tint shader, for the world's frames: the login screens keep the full one, so that neither
    // their first frame nor their memory pays for a second shader. Once; a shader that fails leaves the full
    // one drawing.
    void add_tint_shader() {
        if (tint_shader_added || !painter) return;
        tint_shader_added = true;
        if (auto made = painter->add_tint_shader(); !made) {
            spdlog::warn("graphics: the tint shader is not used error={}", made.error());
        }
    }
    bool tint_shader_added = false;
};

WindowHandle window_handle(const std::shared_ptr<platform::Window>& window) {
    if (!window) return {};
    return {window->native(), window, [w = window.get()] { return w->remake_for_opengl(); }};
}

Renderer::Renderer(std::unique_ptr<State> state) : m(std::move(state)) {}

Renderer::~Renderer() = default;

std::expected<std::unique_ptr<Renderer>, RendererError> Renderer::create(WindowHandle window) {
    return new_with_api(std::move(window), GraphicsApi::Auto);
}

std::expected<std::unique_ptr<Renderer>, RendererError> Renderer::new_with_api(WindowHandle window, GraphicsApi api,
                                                                                 DevicePreparation* prepared) {
    auto state = std::make_unique<State>();
    state->window = std::move(window);

    // 1. The window's inner size in physical pixels; a side of 0 becomes 1.
    int w = 0;
    int h = 0;
    if (state->window.window != nullptr) SDL_GL_GetDrawableSize(state->window.window, &w, &h);

    // 2-3. Open the GPU, falling back to the automatic choice for a forced back end.
    std::function<std::expected<std::unique_ptr<gpu::Device>, RendererError>(GraphicsApi)> open =
        [&window = state->window, prepared](GraphicsApi a) { return open_backend(window, a, prepared); };
    auto device = open_with_fallback(api, open);
    if (!device) return std::unexpected(device.error());
    state->device = std::move(*device);
    gpu::Device* dev = state->device.get();

    // 4.
    spdlog::info("graphics adapter backend={} adapter={}", dev->adapter().backend, dev->adapter().name);
    if (dev->adapter().software) keep_rasteriser_scratch();
    spdlog::debug("graphics: frame drawn into the window={}", dev->draws_into_window());

    // 6-7. The first sRGB format; the surface at the window's size with vertical sync on.
    const gpu::SurfaceCapabilities caps = dev->surface_capabilities();
    if (caps.formats.empty()) return std::unexpected(RendererError::create_surface("the surface lists no format"));
    auto format = std::find_if(caps.formats.begin(), caps.formats.end(), gpu::is_srgb);
    if (format == caps.formats.end()) {
        spdlog::warn("no sRGB surface format available; sprite colors may render too dark");
        format = caps.formats.begin();
    }
    state->surface_config = {.format = *format,
                             .width = static_cast<std::uint32_t>(std::max(w, 1)),
                             .height = static_cast<std::uint32_t>(std::max(h, 1)),
                             .present_mode = gpu::PresentMode::Fifo,
                             .desired_maximum_frame_latency = 1,
                             .copy_source = caps.copy_source};
    state->present_modes = caps.present_modes;
    dev->configure_surface(state->surface_config);

    // 8.
    auto painter = Painter::create(*dev, state->surface_config.format);
    if (!painter) return std::unexpected(RendererError::request_device(painter.error()));
    state->painter = std::move(*painter);

    // 9. The regular face is required.
    auto regular = Font::from_asset(dev, font_file(FontStyle::Regular));
    if (!regular) return std::unexpected(RendererError::font(to_string(regular.error())));
    state->regular = std::move(*regular);

    // 10. The optional faces fall back to the regular one.
    for (FontStyle style : {FontStyle::Oblique, FontStyle::Bold}) {
        auto face = Font::from_asset(dev, font_file(style));
        if (!face) {
            spdlog::warn("font face missing; its text falls back to the regular face e={} rel={}",
                         to_string(face.error()), font_file(style));
            continue;
        }
        (style == FontStyle::Oblique ? state->oblique : state->bold) = std::move(*face);
    }

    // 11-12.
    state->atlas = std::make_unique<SpriteAtlas>(dev, kemu::graphics::sprite_atlas_side(dev->limits().max_texture_dimension_2d));
    state->software_adapter = dev->adapter().software;
    state->view_formats_ok = dev->adapter().view_formats;

    return std::unique_ptr<Renderer>(new Renderer(std::move(state)));
}

// ---- Surface ----

void Renderer::resize(std::uint32_t width, std::uint32_t height) {
    m->surface_config.width = std::max<std::uint32_t>(width, 1);
    m->surface_config.height = std::max<std::uint32_t>(height, 1);
    m->device->configure_surface(m->surface_config);
}

void Renderer::set_vsync(bool on) {
    const auto offers = [&](gpu::PresentMode mode) {
        return std::find(m->present_modes.begin(), m->present_modes.end(), mode) != m->present_modes.end();
    };
    gpu::PresentMode wanted = gpu::PresentMode::Fifo;
    if (!on) {
        if (offers(gpu::PresentMode::Mailbox)) {
            wanted = gpu::PresentMode::Mailbox;
        } else if (offers(gpu::PresentMode::Immediate)) {
            wanted = gpu::PresentMode::Immediate;
        }
    }
    if (wanted == m->surface_config.present_mode) return;
    m->surface_config.present_mode = wanted;
    m->device->configure_surface(m->surface_config);
}

gpu::PresentMode Renderer::present_mode() const { return m->surface_config.present_mode; }

std::expected<FrameTarget, RendererError> Renderer::acquire_frame() {
    using K = RendererError::Kind;
    auto acquired = m->device->acquire();
    if (acquired) return FrameTarget{*acquired};
    switch (acquired.error()) {
        case gpu::AcquireStatus::Success:
        case gpu::AcquireStatus::Suboptimal: break;
        case gpu::AcquireStatus::Timeout: return std::unexpected(RendererError{K::SurfaceTimeout, {}});
        case gpu::AcquireStatus::Occluded: return std::unexpected(RendererError::surface("Occluded"));
        case gpu::AcquireStatus::Outdated: return std::unexpected(RendererError{K::SurfaceOutdated, {}});
        case gpu::AcquireStatus::Lost: return std::unexpected(RendererError{K::SurfaceLost, {}});
        case gpu::AcquireStatus::Validation: return std::unexpected(RendererError{K::SurfaceOutOfMemory, {}});
    }
    return std::unexpected(RendererError{K::SurfaceLost, {}});
}

// ---- Frame ----

void Renderer::compose_map(const MapPlan& plan, FrameScene& scene) {
    gpu::Device& dev = *m->device;
    const bool upscale = plan.scale >= 2;
    const std::uint32_t pad = plan.pad();
    const std::uint32_t tw = plan.width + pad;
    const std::uint32_t th = plan.height + pad;
    const auto ensure = [&](std::optional<Texture>& target, std::uint32_t w, std::uint32_t h) {
        if (!target || target->width != w || target->height != h) {
            target = Texture::render_target(&dev, w, h, m->surface_config.format);
            m->raw_views.reset();
        }
    };
    // 1-2. The targets, re-created only when their size must change.
    ensure(m->map_target, tw, th);
    if (upscale) ensure(m->hd_target, tw * plan.scale, th * plan.scale);

    // 3. World sprites re-projected into map pixels; the walking offset is taken out only when upscaling.
    const MapView& view = *map_view;
    const float ox = upscale ? world_scroll.first : 0.0f;
    const float oy = upscale ? world_scroll.second : 0.0f;
    const float half_pad = static_cast<float>(pad) / 2.0f;
    const auto place = [&](const Rect& d) {
        return Rect{(d.x - view.area.x - ox) / plan.k + half_pad, (d.y - view.area.y - oy) / plan.k + half_pad,
                    d.w / plan.k, d.h / plan.k};
    };
    cull_map(place, tw, th);
    Painter& painter = *m->painter;
    painter.begin(tw, th);
    paint_world_sprites(painter, m->queues.world, m->atlas->texture(), place, &m->map_hidden);

    // 4. The "map-compose-pass", submitted before the frame's commands.
    const Color clear = frame_clear_color();
    {
        gpu::RenderPass pass("map-compose-pass", *m->map_target->bind_group,
                             gpu::ClearColor{clear.r, clear.g, clear.b, clear.a});
        painter.flush(pass);
    }
    m->work.map = pass_work(painter, tw, th);

    // 5-6. Upscale through the raw views, or use the composed map as it is.
    scene.map_area = view.area;
    if (upscale) {
        if (!m->raw_views) m->raw_views.emplace(Texture::raw_view(*m->map_target), Texture::raw_view(*m->hd_target));
        m->compose_filter(dev, m->raw_views->first, m->raw_views->second, plan.scale, hd_mode);
        const float s = static_cast<float>(plan.scale);
        scene.composed_map = &*m->hd_target;
        scene.map_source = {(32.0f - ox / plan.k) * s, (32.0f - oy / plan.k) * s,
                            static_cast<float>(plan.width) * s, static_cast<float>(plan.height) * s};
    } else {
        scene.composed_map = &*m->map_target;
        scene.map_source = {0, 0, static_cast<float>(plan.width), static_cast<float>(plan.height)};
    }
}

std::expected<void, RendererError> Renderer::render(const std::function<void()>& presenting) {
    // 1. Acquire, with one reconfiguration and retry for a lost or outdated surface.
    auto frame = acquire_frame();
    if (!frame && (frame.error().kind == RendererError::Kind::SurfaceLost ||
                   frame.error().kind == RendererError::Kind::SurfaceOutdated)) {
        spdlog::warn("surface lost/outdated, reconfiguring and retrying");
        m->device->configure_surface(m->surface_config);
        frame = acquire_frame();
    }
    if (!frame) return std::unexpected(frame.error());

    // A face whose full glyph atlas was cleared while this frame was queued prepares the frame's texts again.
    const FaceSet faces = m->faces();
    const Font* const by_style[3] = {&faces.face(FontStyle::Regular), &faces.face(FontStyle::Oblique),
                                     &faces.face(FontStyle::Bold)};
    bool refreshed = false;
    for (int i = 0; i < 3; ++i) refreshed |= by_style[i]->glyph_generation() != m->prepared_generation[i];
    if (refreshed) {
        const auto reprepare = [&](std::span<const TextEntry> texts, std::span<const FontStyle> styles) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const FontStyle style = i < styles.size() ? styles[i] : FontStyle::Regular;
                m->face_for(style).prepare(texts[i].text, texts[i].size, false, texts[i].outline.has_value());
            }
        };
        reprepare(m->queues.overhead.texts, m->queues.overhead.styles);
        for (std::size_t b = 0; b < layer_count; ++b) reprepare(m->queues.band(b).texts, m->queues.band(b).styles);
    }
    for (int i = 0; i < 3; ++i) m->prepared_generation[i] = by_style[i]->glyph_generation();

    FrameScene scene;
    scene.width = m->surface_config.width;
    scene.height = m->surface_config.height;
    scene.queues = &m->queues;
    scene.faces = faces;
    scene.sprite_atlas = &m->atlas->texture();
    if (show_background && m->background) {
        scene.background = &*m->background;
        scene.background_width = m->background_size.first;
        scene.background_height = m->background_size.second;
    }
    scene.keyed_image = [this](std::uint64_t key) -> const Texture* {
        auto found = m->images.find(key);
        return found == m->images.end() ? nullptr : &found->second.second;
    };
    // The screens that show the background sample fills and glyphs as it is sampled, linearly (see the
    // painter's white texture); every other frame samples them nearest, which costs a software rasteriser less
    // over the large areas that fills cover. They read the same either way: a single texel, and glyphs at
    // their own size on whole pixels.
    const gpu::Filter look = scene.background != nullptr ? gpu::Filter::Linear : gpu::Filter::Nearest;
    if (m->painter->white().bind_group) m->painter->white().bind_group->set_filter(look);
    for (const Font* face : {faces.regular, faces.oblique, faces.bold}) {
        if (face != nullptr && face->atlas().bind_group) face->atlas().bind_group->set_filter(look);
    }

    // 3-4. Plan and, on the compose path, compose the map off-screen. A world entered without a login (no
    // prepare_world_draws) gets its tint shader at its first frame.
    if (map_view) {
        m->add_tint_shader();
        MapPlanInput input{.view = *map_view,
                           .hd_mode = m->compose_filter ? hd_mode : hd::HdMode::Off,
                           .smooth_map = smooth_map,
                           .srgb_surface = gpu::is_srgb(m->surface_config.format),
                           .view_formats_ok = m->view_formats_ok,
                           .software_adapter = m->software_adapter,
                           .max_texture_side = m->device->limits().max_texture_dimension_2d};
        if (const std::optional<MapPlan> plan = plan_map(input)) {
            const std::uint32_t reported = plan->scale >= 2 ? plan->scale : 0;
            if (reported != m->hd_scale_logged) {
                m->hd_scale_logged = reported;
                spdlog::debug(
                    "graphics: HD filter scale mode={} scale={} tile={} software={} view_formats_ok={} format={}",
                    hd::to_string(hd_mode), plan->scale, map_view->tile_size, m->software_adapter,
                    m->view_formats_ok, gpu::to_string(m->surface_config.format));
            }
            if (plan->compose) compose_map(*plan, scene);
        }
    }
    // The direct path draws the world sprites straight into the frame.
    if (scene.composed_map == nullptr) {
        m->work.map = {};
        cull_map({}, scene.width, scene.height);
        scene.world_hidden = &m->map_hidden;
    }

    // 5. The light map serves one frame.
    if (m->light_map) {
        LightMap lm = std::move(*m->light_map);
        m->light_map.reset();
        if (!m->light_texture || m->light_texture->width != lm.width || m->light_texture->height != lm.height) {
            m->light_texture = Texture::empty_linear(m->device.get(), lm.width, lm.height);
            m->light_uploaded.clear();
        }
        if (lm.cells != m->light_uploaded) {
            m->light_texture->write(0, 0, lm.width, lm.height, lm.cells);
            m->light_uploaded = std::move(lm.cells);
        }
        scene.light = &*m->light_texture;
        scene.light_dest = lm.dest;
        scene.light_clip = lm.clip;
    }

    Painter& painter = *m->painter;
    painter.begin(scene.width, scene.height);
    paint_frame(painter, scene);

    // 6. The "frame-pass".
    const Color clear = frame_clear_color();
    {
        gpu::RenderPass pass("frame-pass", *frame->texture, gpu::ClearColor{clear.r, clear.g, clear.b, clear.a});
        painter.flush(pass);
    }
    m->work.frame = pass_work(painter, scene.width, scene.height);
    m->last_frame = frame->texture;

    // 7-9. Read-back hooks around presenting.
    if (m->keep_frames && frame->texture->in_window()) {
        m->kept_frame = m->device->read_pixels(*frame->texture, 0, 0, scene.width, scene.height);
    }
    if (m->capture.before_present) m->capture.before_present(*m->device, *frame->texture);
    if (presenting) presenting();
    m->device->present();
    if (!m->presented) {
        // The start-up milestone: from here on the window shows what the client draws. Presenting only queued
        // the swap; the milestone is the swap done.
        m->device->finish();
        m->presented = true;
        spdlog::info("first frame presented");
        // Start-up's loading and the driver's compiling of this frame's shaders are over and their scratch is
        // freed: hand the free pages back rather than keep them for as long as the first screen shows. It runs
        // behind this frame's work: on GL ES on the device thread, so that the next frame is not held up by it;
        // on Vulkan with the work deferred to the next frame's start, on this thread.
        m->device->submit([] { malloc_trim(0); });
    }
    if (m->capture.after_present) m->capture.after_present(*m->device);
    return {};
}

void Renderer::prepare_world_draws() {
    if (m->world_prepared) return;
    m->world_prepared = true;
    // The world's first frame draws what no login screen does: sprites composed into the off-screen map (a
    // render target of the surface's format; the atlas is a power of two on each side), the composed map
    // smoothed into the frame, and the light map and the keyed pictures (the health and mana circles), both in
    // linear bytes, multiplied and blended over it. The driver makes its code for each at the first draw;
    // asked for here, it is made on the device thread while the login goes on. Stand-ins of each texture's
    // kind serve: that code depends on a texture's format, its filtering and whether its sides are powers of
    // two, not on its size. The world draws its tinted quads with the tint shader, made here; the plain quads
    // and the glyphs of the frame too, sampled nearest there as the atlas is (see render).
    m->add_tint_shader();
    gpu::Device& dev = *m->device;
    const Texture map_target = Texture::render_target(&dev, 3, 3, m->surface_config.format);
    const Texture atlas = Texture::build(&dev, 4, 4, {}, gpu::TextureFormat::Rgba8UnormSrgb, false);
    const Texture linear_bytes = Texture::build(&dev, 3, 3, {}, gpu::TextureFormat::Rgba8Unorm, true);
    Painter& painter = *m->painter;
    painter.prepare(atlas, PipelineKind::Sprite, &map_target);
    painter.prepare(atlas, PipelineKind::Sprite, &map_target, ShadeMode::Silhouette);  // and auras: one shader
    painter.prepare(map_target, PipelineKind::Sprite);
    painter.prepare(linear_bytes, PipelineKind::Multiply);
    painter.prepare(linear_bytes, PipelineKind::Sprite);
    painter.prepare(atlas, PipelineKind::Sprite);
}

void Renderer::cull_map(const std::function<Rect(const Rect&)>& place, std::uint32_t width, std::uint32_t height) {
    const auto& sprites = m->queues.world;
    m->map_placed.clear();
    m->map_placed.reserve(sprites.size());
    for (const PlacedSprite& s : sprites) m->map_placed.push_back(place ? place(s.dest) : s.dest);
    const SpriteAtlas& atlas = *m->atlas;
    m->map_stats = cull_hidden_sprites(
        sprites, m->map_placed, width, height, [&](const Rect& source) { return atlas.opaque(source); },
        m->map_hidden);
    if (!cull_map_sprites) {
        m->map_hidden.assign(sprites.size(), false);
        m->map_stats.drawn = m->map_stats.sprites;
        m->map_stats.drawn_area = m->map_stats.queued_area;
    }
}

MapCullStats Renderer::map_cull_stats() const { return m->map_stats; }
FrameWork Renderer::frame_work() const { return m->work; }

// ---- Layers, clipping and clearing ----

void Renderer::push_clip(const Rect& r) { m->queues.push_clip(r); }
void Renderer::pop_clip() { m->queues.pop_clip(); }
std::span<const FillEntry> Renderer::queued_modal_fills() const { return m->queues.modal_fills(); }

void Renderer::clear_fills() {
    m->queues.clear_fills();
    layer = Layer::base0();
}

void Renderer::clear_texts() { m->queues.clear_texts(); }

void Renderer::clear_sprites() {
    m->queues.clear_sprites();
    m->light_map.reset();
}

// ---- Queuing ----

void Renderer::prepare_text(FontStyle style, std::string_view text, float size, bool outlined) {
    m->face_for(style).prepare(text, size, true, outlined);
}

void Renderer::queue_fill(const Rect& area, const Color& color) { m->queues.fill(layer, area, color); }

void Renderer::queue_text(std::string_view text, const Color& color, float x, float y, float size) {
    queue_text_styled(text, FontStyle::Regular, color, x, y, size);
}

void Renderer::queue_text_styled(std::string_view text, FontStyle style, const Color& color, float x, float y,
                                 float size) {
    prepare_text(style, text, size);
    m->queues.text(layer, text, style, color, x, y, size);
}

void Renderer::queue_outlined_text(std::string_view text, FontStyle style, const Color& color, const Color& outline,
                                   float x, float y, float size) {
    prepare_text(style, text, size, outline_in_one_pass(outline));
    m->queues.outlined_text(layer, text, style, color, outline, x, y, size);
}

void Renderer::show_hud_sprite(std::uint64_t key, const Rect& dest, float alpha) {
    if (auto place = m->atlas->find(key)) m->queues.image(layer, *place, dest, alpha);
}

void Renderer::draw_panel_frame(const Rect& frame, const PanelStyle& style, std::string_view title) {
    if (!title.empty()) prepare_text(FontStyle::Regular, title, 12);
    m->queues.panel_frame(layer, frame, style, title);
}

void Renderer::queue_overlay_fill(const Rect& area, const Color& color) {
    m->queues.fill(Layer::overlay(), area, color);
}

void Renderer::queue_overlay_text(std::string_view text, const Color& color, float x, float y, float size) {
    prepare_text(FontStyle::Regular, text, size);
    m->queues.text(Layer::overlay(), text, FontStyle::Regular, color, x, y, size);
}

void Renderer::show_sprite(std::uint64_t key, const Rect& dest, float alpha) {
    auto place = m->atlas->find(key);
    if (!place) {
        // Logged once per key: a missing sprite would otherwise warn every frame.
        if (m->warned_sprites.insert(key).second) spdlog::warn("show_sprite: sprite not uploaded id={}", key);
        return;
    }
    m->queues.world_sprite(*place, dest, {1, 1, 1, alpha}, SpriteKind::Tint);
}

void Renderer::show_sprite_silhouette(std::uint64_t key, const Rect& dest, const Color& color) {
    auto place = m->atlas->find(key);
    if (!place) {
        if (m->warned_sprites.insert(key).second) {
            spdlog::warn("show_sprite_silhouette: sprite not uploaded id={}", key);
        }
        return;
    }
    m->queues.world_sprite(*place, dest, color, SpriteKind::Silhouette);
}

void Renderer::show_aura(const Rect& dest, const Color& color) {
    m->queues.world_sprite({0, 0, 1, 1}, dest, color, SpriteKind::Aura);
}

void Renderer::queue_world_fill(const Rect& area, const Color& color) { m->queues.overhead_fill(area, color); }

void Renderer::stroke_world_rect(const Rect& r, const Color& color, float thickness) {
    m->queues.overhead_stroke(r, color, thickness);
}

void Renderer::show_world_sprite(std::uint64_t key, const Rect& dest, float alpha) {
    if (auto place = m->atlas->find(key)) m->queues.overhead_sprite(*place, dest, alpha);
}

void Renderer::queue_world_image(std::uint64_t key, const Rect& dest, const Rect& source, const Color& color) {
    m->queues.overhead_image(key, dest, source, color);
}

void Renderer::queue_world_text(std::string_view text, const Color& color, float x, float y, float size) {
    queue_world_text_styled(text, color, FontStyle::Regular, x, y, size);
}

void Renderer::queue_world_text_styled(std::string_view text, const Color& color, FontStyle style, float x, float y,
                                       float size) {
    prepare_text(style, text, size);
    m->queues.overhead_text(text, color, style, x, y, size);
}

void Renderer::queue_world_outlined_text(std::string_view text, const Color& color, const Color& outline,
                                         FontStyle style, float x, float y, float size) {
    prepare_text(style, text, size, outline_in_one_pass(outline));
    m->queues.overhead_outlined_text(text, color, outline, style, x, y, size);
}

void Renderer::queue_lightmap(std::uint32_t width, std::uint32_t height, std::span<const Color> cells,
                              const Rect& dest, const Rect& clip) {
    // A grid whose cells do not cover its size would read past them when uploaded: drop it.
    if (width == 0 || height == 0 || cells.size() != static_cast<std::size_t>(width) * height) {
        m->light_map.reset();
        return;
    }
    const bool same = m->light_made_from.size() == cells.size() &&
                      std::memcmp(m->light_made_from.data(), cells.data(), cells.size_bytes()) == 0;
    if (!same) {
        m->light_made = make_light_map(width, height, cells, dest, clip).cells;
        m->light_made_from.assign(cells.begin(), cells.end());
    }
    m->light_map = LightMap{m->light_made, width, height, dest, clip};
}

// ---- Sprites, keyed images, background ----

bool Renderer::has_sprite(std::uint64_t key) const { return m->atlas->contains(key); }

std::optional<Rect> Renderer::upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) {
    auto place = m->atlas->insert(key, pixels);
    if (!place) m->atlas_full = true;
    return place;
}

void Renderer::clear_sprite_atlas() {
    m->atlas->clear();
    m->atlas_full = false;
}

bool Renderer::sprite_atlas_full() const { return m->atlas_full; }
std::uint32_t Renderer::sprite_atlas_side() const { return m->atlas->width(); }
std::uint32_t Renderer::max_image_side() const { return m->device->limits().max_texture_dimension_2d; }

void Renderer::set_image(std::uint64_t key, std::uint64_t tag, std::uint32_t width, std::uint32_t height,
                         std::span<const std::uint8_t> pixels) {
    // Pixels that do not cover the size would be read past: refuse them.
    if (pixels.size() != static_cast<std::size_t>(width) * height * 4) return;
    auto found = m->images.find(key);
    if (found != m->images.end() && found->second.second.width == width && found->second.second.height == height) {
        found->second.second.write(0, 0, width, height, pixels);
        found->second.first = tag;
        return;
    }
    m->images.insert_or_assign(
        key, std::make_pair(tag, Texture::build(m->device.get(), width, height, pixels, gpu::TextureFormat::Rgba8Unorm,
                                                true)));
}

std::optional<std::uint64_t> Renderer::image_tag(std::uint64_t key) const {
    auto found = m->images.find(key);
    if (found == m->images.end()) return std::nullopt;
    return found->second.first;
}

bool Renderer::set_background(const std::filesystem::path& path, std::expected<RgbaImage, std::string> image) {
    if (!image) {
        spdlog::warn("background image load failed e={} path={}", image.error(), path.string());
        return false;
    }
    m->background = Texture::picture(m->device.get(), image->width, image->height, image->pixels,
                                     gpu::TextureFormat::Rgba8UnormSrgb);
    m->background_size = {image->width, image->height};
    // The login screen draws it first of all: the driver's code for a smoothed picture is made now (where the
    // white texture's did not already make it), behind the upload, while the caller loads the rest.
    m->painter->prepare(*m->background, PipelineKind::Sprite);
    spdlog::info("background image loaded w={} h={}", image->width, image->height);
    return true;
}

bool Renderer::has_background() const { return m->background.has_value(); }

// ---- Text metrics ----

const Font& Renderer::face(FontStyle style) const { return m->faces().face(style); }

float Renderer::measure_text(std::string_view text, float size) const {
    return face(FontStyle::Regular).measure(text, size);
}

float Renderer::measure_text_styled(FontStyle style, std::string_view text, float size) const {
    return face(style).measure(text, size);
}

float Renderer::text_line_height(float size) const { return face(FontStyle::Regular).line_height(size); }

std::optional<Rect> Renderer::text_ink_bounds(std::string_view text, float size) const {
    return face(FontStyle::Regular).ink_bounds(text, size);
}

std::vector<std::string> Renderer::wrap(std::string_view text, float size, float max_width) const {
    return wrap_text(face(FontStyle::Regular), text, size, max_width);
}

std::vector<std::string> Renderer::wrap_styled(FontStyle style, std::string_view text, float size,
                                               float max_width) const {
    return wrap_text(face(style), text, size, max_width);
}

// ---- Access ----

gpu::Device& Renderer::device() { return *m->device; }
std::uint32_t Renderer::width() const { return m->surface_config.width; }
std::uint32_t Renderer::height() const { return m->surface_config.height; }
bool Renderer::software_adapter() const { return m->software_adapter; }
const DrawQueues& Renderer::queues() const { return m->queues; }
void Renderer::set_compose_filter(ComposeFilter filter) { m->compose_filter = std::move(filter); }
void Renderer::set_frame_capture(FrameCaptureHooks hooks) { m->capture = std::move(hooks); }

std::vector<std::uint8_t> Renderer::read_frame_pixels() {
    if (m->last_frame == nullptr) return {};
    if (m->last_frame->in_window()) return m->kept_frame;
    return m->device->read_pixels(*m->last_frame, 0, 0, m->last_frame->width(), m->last_frame->height());
}

void Renderer::keep_frame_pixels(bool on) {
    m->keep_frames = on;
    if (!on) m->kept_frame.clear();
}

}  // namespace kemu::graphics

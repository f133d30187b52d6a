#pragma once
// A recording fake of the renderer for the overlay passes: every queued fill, stroke, sprite, text, light
// map and keyed image in call order, each with the layer set when it was queued (images stored apart, with how
// often each was set), with text measured as 6 pixels a character at size 12 (scaled with the size) and wrapped
// word by word on that measure; a line is 2 pixels taller than the text size.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/frame/overlay_target.hpp"

namespace vandel::testing {

struct Drawn {
    // "fill", "world_fill", "stroke", "world_sprite", "world_text", "styled_text", "outlined_text", "lightmap", ...
    std::string kind;
    std::string text;
    kemu::graphics::Rect rect;  // x, y (and w, h for rectangles)
    kemu::graphics::Color colour;
    float size = 0;  // text size or stroke thickness
    kemu::graphics::FontStyle style = kemu::graphics::FontStyle::Regular;
    std::uint64_t key = 0;
    kemu::graphics::Rect source{};  // the image part of a "world_image"
    kemu::graphics::Color outline{};  // of an "outlined_text"
    kemu::graphics::Layer layer = kemu::graphics::Layer::base0();  // the layer set when it was queued
};

struct StoredImage {
    std::uint64_t tag = 0;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int times_set = 0;
};

class OverlayRecorder final : public frame::OverlayTarget {
public:
    using Color = kemu::graphics::Color;
    using FontStyle = kemu::graphics::FontStyle;
    using Rect = kemu::graphics::Rect;

    bool has_sprite(std::uint64_t key) const override {
        return std::find(atlas.begin(), atlas.end(), key) != atlas.end();
    }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t>) override {
        atlas.push_back(key);
        return true;
    }
    void show_sprite(std::uint64_t key, const Rect& r, float) override { add({"sprite", "", r, {}, 0, {}, key}); }
    void show_hud_sprite(std::uint64_t key, const Rect& r, float) override { add({"hud_sprite", "", r, {}, 0, {}, key}); }
    void show_sprite_silhouette(std::uint64_t key, const Rect& r, const Color& c) override {
        add({"silhouette", "", r, c, 0, {}, key});
    }
    void show_aura(const Rect& r, const Color& c) override { add({"aura", "", r, c}); }
    void queue_text(std::string_view t, const Color& c, float x, float y, float size) override {
        add({"text", std::string(t), {x, y, 0, 0}, c, size});
    }
    void queue_world_text_styled(std::string_view t, const Color& c, FontStyle style, float x, float y,
                                 float size) override {
        add({"styled_text", std::string(t), {x, y, 0, 0}, c, size, style});
    }
    void queue_world_outlined_text(std::string_view t, const Color& c, const Color& outline, FontStyle style, float x,
                                   float y, float size) override {
        Drawn d{"outlined_text", std::string(t), {x, y, 0, 0}, c, size, style};
        d.outline = outline;
        add(std::move(d));
    }
    void set_layer(kemu::graphics::Layer l) override { layer = l; }
    void queue_fill(const Rect& r, const Color& c) override { add({"fill", "", r, c}); }
    void queue_world_fill(const Rect& r, const Color& c) override { add({"world_fill", "", r, c}); }
    void stroke_world_rect(const Rect& r, const Color& c, float thickness) override {
        add({"stroke", "", r, c, thickness});
    }
    void show_world_sprite(std::uint64_t key, const Rect& r, float alpha) override {
        add({"world_sprite", "", r, {0, 0, 0, alpha}, 0, {}, key});
    }
    void queue_world_text(std::string_view t, const Color& c, float x, float y, float size) override {
        add({"world_text", std::string(t), {x, y, 0, 0}, c, size});
    }
    void queue_lightmap(std::uint32_t w, std::uint32_t h, std::span<const Color> cells, const Rect& dest,
                        const Rect& clip) override {
        add({"lightmap", std::to_string(w) + "x" + std::to_string(h), dest, {}, static_cast<float>(cells.size())});
        lightmap_clip = clip;
        if (!cells.empty()) lightmap_first = cells.front();
        lightmap_cells.assign(cells.begin(), cells.end());
    }
    float measure_text_styled(FontStyle, std::string_view text, float size) const override {
        return static_cast<float>(text.size()) * 6.0f * size / 12.0f;
    }
    float text_line_height(float size) const override { return size + 2.0f; }
    std::vector<std::string> wrap_styled(FontStyle style, std::string_view text, float size,
                                         float max_width) const override {
        std::vector<std::string> lines;
        std::istringstream words{std::string(text)};
        std::string word;
        while (words >> word) {
            if (!lines.empty() && measure_text_styled(style, lines.back() + " " + word, size) <= max_width) {
                lines.back() += " " + word;
            } else {
                lines.push_back(word);
            }
        }
        return lines;
    }

    std::uint32_t max_image_side() const override { return max_side; }
    void set_image(std::uint64_t key, std::uint64_t tag, std::uint32_t width, std::uint32_t height,
                   std::span<const std::uint8_t> pixels) override {
        auto& image = images[key];
        image = {tag, width, height, {pixels.begin(), pixels.end()}, image.times_set + 1};
    }
    std::optional<std::uint64_t> image_tag(std::uint64_t key) const override {
        const auto found = images.find(key);
        if (found == images.end()) return std::nullopt;
        return found->second.tag;
    }
    void queue_world_image(std::uint64_t key, const Rect& dest, const Rect& source, const Color& c) override {
        Drawn d{"world_image", "", dest, c, 0, {}, key};
        d.source = source;
        add(std::move(d));
    }

    // The kinds drawn, in order, with runs of one kind and text folded into "kind:text xN".
    std::vector<std::string> summary() const {
        std::vector<std::string> out;
        std::string last;
        int count = 0;
        auto flush = [&] {
            if (count > 0) out.push_back(count == 1 ? last : last + " x" + std::to_string(count));
        };
        for (const auto& d : drawn) {
            const std::string label = d.text.empty() ? d.kind : d.kind + ":" + d.text;
            if (label == last) {
                ++count;
                continue;
            }
            flush();
            last = label;
            count = 1;
        }
        flush();
        return out;
    }
    std::vector<Drawn> of(std::string_view kind) const {
        std::vector<Drawn> out;
        for (const auto& d : drawn) {
            if (d.kind == kind) out.push_back(d);
        }
        return out;
    }

    std::vector<Drawn> drawn;
    std::vector<std::uint64_t> atlas;
    std::map<std::uint64_t, StoredImage> images;
    std::uint32_t max_side = 4096;
    Rect lightmap_clip;
    Color lightmap_first;
    std::vector<Color> lightmap_cells;  // the last light map's
    kemu::graphics::Layer layer = kemu::graphics::Layer::base0();

private:
    void add(Drawn d) {
        d.layer = layer;
        drawn.push_back(std::move(d));
    }
};

}  // namespace vandel::testing

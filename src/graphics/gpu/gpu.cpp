// The GPU layer's handles: the checks every back end shares, then the object's back-end side does the work.

#include "graphics/gpu/gpu.hpp"

#include <algorithm>
#include <cstring>

#include "graphics/gpu/backend_objects.hpp"

namespace kemu::graphics::gpu {

bool is_srgb(TextureFormat format) { return format == TextureFormat::Rgba8UnormSrgb; }

std::string_view to_string(TextureFormat format) {
    return format == TextureFormat::Rgba8UnormSrgb ? "Rgba8UnormSrgb" : "Rgba8Unorm";
}

namespace {

// Whether the w x h block at (x, y) lies inside the texture (and is not empty).
bool block_inside(const TextureObject& texture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    // Each offset is checked against the side before it is subtracted, so the unsigned subtraction
    // cannot wrap, and x + w, which could overflow, is never formed. With a width of 256 and x =
    // 250, 6 columns remain: w = 6 passes and w = 10 is refused.
    return w != 0 && h != 0 && x <= texture.width() && w <= texture.width() - x && y <= texture.height() &&
           h <= texture.height() - y;
}

}  // namespace

// ---- TextureObject ----

TextureObject::TextureObject(TextureInfo info, std::unique_ptr<TextureBackend> backend)
    : m_info(std::move(info)), m_backend(std::move(backend)) {}

// Defined here because the header only forward-declares the back-end class, and the unique_ptr
// needs the complete type to delete it.
TextureObject::~TextureObject() = default;

// A refused block is dropped without a report. Surplus bytes are accepted: a 2 x 2 block needs 16,
// and a longer span still passes.
void TextureObject::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                          std::span<const std::uint8_t> pixels) {
    // A block that does not lie inside the texture or lacks bytes is a caller bug; never let the GPU read past it.
    if (!block_inside(*this, x, y, w, h) || pixels.size() < std::size_t{w} * h * 4 || in_window()) return;
    m_backend->write(x, y, w, h, pixels);
}

void TextureObject::clear() { m_backend->clear(); }

void TextureObject::set_filter(Filter filter) {
    // An unchanged filter sends nothing to the back end, so callers may set it before every draw.
    if (filter == m_info.filter || m_info.in_window) return;
    m_info.filter = filter;
    m_backend->set_filter(filter);
}

void copy_texture(TextureObject& source, TextureObject& target, std::uint32_t w, std::uint32_t h) {
    // The block starts at (0, 0) in both textures, so comparing w and h with the sides is enough.
    // A refused copy leaves the target as it was.
    if (source.format() != target.format() || w > source.width() || w > target.width() || h > source.height() ||
        h > target.height() || w == 0 || h == 0 || source.in_window() || target.in_window()) {
        return;
    }
    source.backend().copy_to(target.backend(), w, h);
}

// ---- Buffer ----

Buffer::Buffer(Device& device, std::string label, std::uint64_t size)
    : m_label(std::move(label)), m_size(size), m_backend(device.make_buffer(size)) {}

Buffer::~Buffer() = default;

void Buffer::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    // Zero bytes, a range outside the buffer and a stopped device all come back as an empty span,
    // so this one test covers them. The copy follows at once because the span must be filled
    // before anything else is recorded.
    const std::span<std::uint8_t> room = write_in_place(offset, bytes.size());
    if (!room.empty()) std::memcpy(room.data(), bytes.data(), bytes.size());
}

std::span<std::uint8_t> Buffer::write_in_place(std::uint64_t offset, std::uint64_t size) {
    // The same wrap-free order as in block_inside: in a 64-byte buffer at offset 60, 4 bytes fit
    // and 8 are refused.
    if (size == 0 || offset > m_size || size > m_size - offset) return {};
    return m_backend->write_in_place(offset, size);
}

// ---- Pipeline ----

Pipeline::Pipeline(PipelineDesc desc, std::unique_ptr<PipelineBackend> backend)
    : m_desc(std::move(desc)), m_backend(std::move(backend)) {}

Pipeline::~Pipeline() = default;

std::expected<std::unique_ptr<Pipeline>, std::string> Pipeline::create(Device& device, PipelineDesc desc) {
    // The description is only lent to the back end here; it moves into the pipeline once the back
    // end has succeeded.
    auto made = device.make_pipeline(desc);
    if (!made) return std::unexpected(std::move(made.error()));
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Pipeline>(new Pipeline(std::move(desc), std::move(*made)));
}

std::unique_ptr<Pipeline> Pipeline::with_blend(const Pipeline& base, std::string label, Blend blend) {
    PipelineDesc desc = base.m_desc;
    desc.label = std::move(label);
    desc.blend = blend;
    // Must come before desc is moved from below, as the back end reads the new blend state out of
    // it.
    std::unique_ptr<PipelineBackend> shared = base.m_backend->with_blend(desc);
    return std::unique_ptr<Pipeline>(new Pipeline(std::move(desc), std::move(shared)));
}

// ---- RenderPass ----

RenderPass::RenderPass(std::string label, TextureObject& target, std::optional<ClearColor> clear)
    : m_label(std::move(label)),
      m_width(target.width()),
      m_height(target.height()),
      m_backend(target.backend().begin_pass(target, clear)) {}

// The pass's work is handed over here, so a pass must be destroyed before a flush or present that
// should include it.
RenderPass::~RenderPass() { m_backend->end(); }

void RenderPass::set_pipeline(const Pipeline& pipeline) { m_backend->set_pipeline(pipeline); }
void RenderPass::set_scissor(std::optional<ScissorRect> scissor) { m_backend->set_scissor(scissor); }
void RenderPass::set_texture(const TextureObject& texture) { m_backend->set_texture(texture); }
void RenderPass::set_vertex_buffer(const Buffer& buffer) { m_backend->set_vertex_buffer(buffer); }
// Applies to the pipeline set last, so set_pipeline has to come first.
void RenderPass::set_uniform(const char* name, std::int32_t value) { m_backend->set_uniform(name, value); }

void RenderPass::set_uniform_buffer(std::uint32_t binding, const Buffer* buffer) {
    m_backend->set_uniform_buffer(binding, buffer);
}

void RenderPass::draw(std::uint32_t first_vertex, std::uint32_t vertex_count) {
    m_backend->draw(first_vertex, vertex_count);
}

// ---- Device ----

Device::~Device() = default;

void Device::prepare_draw(const Pipeline& pipeline, const TextureObject& texture, TextureObject* target) {
    // Keeps the preparation target alive until the function returns; `target` is only a raw
    // pointer into it.
    std::shared_ptr<TextureObject> frame;
    if (target == nullptr) {
        frame = preparation_target();
        target = frame.get();
    }
    if (target == nullptr) return;
    // Three vertices of zeros (one point, a triangle with no area) under an empty scissor: nothing is written
    // even by a pipeline that places its vertices without reading them.
    Buffer vertices(*this, "prepare-draw-vertices",
                    std::uint64_t{std::max<std::uint32_t>(pipeline.desc().stride, 4)} * 3);
    // The size is at least 12 bytes, even for a stride of 0, so the buffer is never empty; a
    // stride of 20 gives 60.
    vertices.write(0, std::vector<std::uint8_t>(vertices.size(), 0));
    {
        // No clear colour, since a clear would change the target's pixels.
        RenderPass pass("prepare-draw-pass", *target, std::nullopt);
        pass.set_pipeline(pipeline);
        // An empty rectangle, not nullopt, which would turn the scissor test off and let the draw
        // reach the target.
        pass.set_scissor(ScissorRect{0, 0, 0, 0});
        pass.set_texture(texture);
        pass.set_vertex_buffer(vertices);
        pass.draw(0, 3);
    }
    // Comes after the inner block because the pass records its end in its destructor.
    flush();
}

std::shared_ptr<TextureObject> Device::create_texture(std::string label, std::uint32_t width, std::uint32_t height,
                                                      TextureFormat format, Filter filter, bool render_target,
                                                      std::span<const std::uint8_t> pixels) {
    TextureInfo info{.label = std::move(label),
                     .width = std::max<std::uint32_t>(width, 1),
                     .height = std::max<std::uint32_t>(height, 1),
                     .format = format,
                     .filter = filter,
                     .render_target = render_target,
                     .in_window = false};
    // Made before the next line moves `info` away.
    std::unique_ptr<TextureBackend> backend = make_texture(info);
    auto texture = std::make_shared<TextureObject>(std::move(info), std::move(backend));
    // The span must cover the whole texture, 64 bytes for 4 x 4; with fewer, write() does nothing
    // and the texture is still returned.
    if (!pixels.empty()) texture->write(0, 0, texture->width(), texture->height(), pixels);
    return texture;
}

std::vector<std::uint8_t> Device::read_pixels(TextureObject& texture, std::uint32_t x, std::uint32_t y,
                                              std::uint32_t w, std::uint32_t h) {
    Readback readback(texture, x, y, w, h);
    // A failed or refused read-back gives an empty vector, so callers should check the size before
    // indexing.
    return readback.try_map(true).value_or(std::vector<std::uint8_t>{});
}

// ---- Readback ----

Readback::Readback(TextureObject& texture, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                   std::uint32_t row_bytes)
    : m_width(w), m_height(h) {
    if (block_inside(texture, x, y, w, h)) {
        const std::uint32_t tight = w * 4;
        // A row pitch that is too short or not a whole number of pixels falls back to tight rows.
        // For w = 10, 0 and 42 both become 40, while 64 is kept.
        const std::uint32_t row = row_bytes < tight || row_bytes % 4 != 0 ? tight : row_bytes;
        m_backend = texture.backend().read_back(texture, x, y, w, h, row);
    }
    // Reached for a refused block and for a back end that returned nothing; zero sides then agree
    // with the empty pixels try_map gives.
    if (!m_backend) {
        m_width = 0;
        m_height = 0;
    }
}

Readback::~Readback() = default;

std::optional<std::vector<std::uint8_t>> Readback::try_map(bool wait) {
    // An empty vector, not nullopt, which means still in flight and would keep a polling caller
    // waiting forever.
    if (!m_backend) return std::vector<std::uint8_t>{};
    return m_backend->try_map(wait);
}

// A read-back without a back end does not count as failed; its zero width and height tell it
// apart.
bool Readback::failed() const { return m_backend && m_backend->failed(); }

}  // namespace kemu::graphics::gpu

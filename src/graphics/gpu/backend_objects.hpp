#pragma once
// The back end's side of each GPU object (gpu.hpp): what a back end implements for its textures, buffers,
// pipelines, passes and read-backs. A handle of gpu.hpp owns one, made by its device, and hands every operation
// to it after the checks all back ends share (a block inside its texture, enough bytes, a write inside its
// buffer). Objects of one device only ever meet objects of the same device, so a back end takes another
// object's side for its own kind. Included by gpu.cpp and the back ends only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "graphics/gpu/gpu.hpp"

namespace kemu::graphics::gpu {

class TextureBackend {
public:
    // Releases what the texture holds once the work recorded before has run.
    virtual ~TextureBackend() = default;
    // The block lies inside the texture and `pixels` holds its w x h x 4 bytes; the texture is not the window.
    virtual void write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                       std::span<const std::uint8_t> pixels) = 0;
    virtual void clear() = 0;
    // The texture's filtering from the next draw on (its TextureObject already says the new one).
    virtual void set_filter(Filter filter) = 0;
    // `target` holds the same format, and the top-left w x h block fits both; neither is the window.
    virtual void copy_to(TextureBackend& target, std::uint32_t w, std::uint32_t h) = 0;
    // A pass into `target`, whose side this is.
    virtual std::unique_ptr<PassBackend> begin_pass(TextureObject& target, std::optional<ClearColor> clear) = 0;
    // A copy of the block at (x, y) of `texture` (whose side this is) into rows `row_bytes` apart (at least
    // w x 4, a multiple of 4); the block lies inside the texture. Null when none can be made: it then maps
    // to no pixels.
    virtual std::unique_ptr<ReadbackBackend> read_back(const TextureObject& texture, std::uint32_t x,
                                                       std::uint32_t y, std::uint32_t w, std::uint32_t h,
                                                       std::uint32_t row_bytes) = 0;
};

class BufferBackend {
public:
    virtual ~BufferBackend() = default;
    // Room for `size` bytes (more than none) queued to be written at `offset`, inside the buffer; empty when
    // the device cannot take the write.
    virtual std::span<std::uint8_t> write_in_place(std::uint64_t offset, std::uint64_t size) = 0;
};

class PipelineBackend {
public:
    virtual ~PipelineBackend() = default;
    // The same program with the blend state of `desc` (the new pipeline's), compiling nothing again.
    virtual std::unique_ptr<PipelineBackend> with_blend(const PipelineDesc& desc) const = 0;
};

class PassBackend {
public:
    virtual ~PassBackend() = default;
    // Ends the pass: what it recorded goes to the device. Called once, last.
    virtual void end() = 0;
    virtual void set_pipeline(const Pipeline& pipeline) = 0;
    virtual void set_scissor(std::optional<ScissorRect> scissor) = 0;
    virtual void set_texture(const TextureObject& texture) = 0;
    virtual void set_vertex_buffer(const Buffer& buffer) = 0;
    virtual void set_uniform(const char* name, std::int32_t value) = 0;
    virtual void set_uniform_buffer(std::uint32_t binding, const Buffer* buffer) = 0;
    virtual void draw(std::uint32_t first_vertex, std::uint32_t vertex_count) = 0;
};

class ReadbackBackend {
public:
    virtual ~ReadbackBackend() = default;
    virtual std::optional<std::vector<std::uint8_t>> try_map(bool wait) = 0;
    virtual bool failed() const = 0;
};

}  // namespace kemu::graphics::gpu

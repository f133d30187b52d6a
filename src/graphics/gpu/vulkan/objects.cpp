// The Vulkan back end's GPU objects: textures, buffers, pipelines, render passes and read-backs.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "graphics/gpu/vulkan/context.hpp"

namespace kemu::graphics::gpu::vulkan {

namespace {

// Creates the Vulkan objects behind textures, buffers, pipelines, passes and read-backs, and
// records their work into the command buffer of a shared Context. Vulkan forbids transfers and the
// layout changes used here inside rendering, so writes, clears, copies and read-backs first
// suspend the open pass; its next draw resumes it through ensure_rendering and records all its
// state again. Written textures wait on the context's pending_reads list until a pass begins and
// settles them for sampling. Pass setters mostly store values and set dirty bits, which draw turns
// into commands. Destructors hand their handles to the context's drop instead of destroying them
// on the spot.
Context& owning_context(const TextureState& t) { return *t.owner; }

// Copies recorded into buffers are seen by the vertex and uniform reads after them, and nothing written
// before is overwritten while a draw still reads it.
void buffer_barrier(VkCommandBuffer cmd, VkBuffer buffer) {
    const VkBufferMemoryBarrier2 barrier{.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER_2,
                                         .srcStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT,
                                         .srcAccessMask = VK_ACCESS_2_MEMORY_WRITE_BIT,
                                         .dstStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT,
                                         .dstAccessMask = VK_ACCESS_2_MEMORY_READ_BIT | VK_ACCESS_2_MEMORY_WRITE_BIT,
                                         .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                         .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                         .buffer = buffer,
                                         .offset = 0,
                                         .size = VK_WHOLE_SIZE};
    const VkDependencyInfo dependency{.sType = VK_STRUCTURE_TYPE_DEPENDENCY_INFO,
                                      .bufferMemoryBarrierCount = 1,
                                      .pBufferMemoryBarriers = &barrier};
    // Stands outside rendering wherever it is called: write_in_place and read_back both suspend
    // the open pass first, since a buffer barrier like this one is not allowed between the begin
    // and end of dynamic rendering.
    vkCmdPipelineBarrier2(cmd, &dependency);
}

// The flag keeps a texture from entering the list twice, however many writes it gets before the
// next pass begins. The list holds a bare pointer, so a texture must leave it before it dies.
// Swapchain images stay out of the list.
void mark_pending(Context& c, TextureState& t) {
    if (t.swapchain || t.pending) return;
    t.pending = true;
    c.pending_reads.push_back(&t);
}

// Clears the flag together with the list entry. The two must agree: a flag left set would make
// mark_pending skip the texture's next write, and an entry left behind would outlive the texture.
void forget_pending(Context& c, TextureState& t) {
    if (!t.pending) return;
    std::erase(c.pending_reads, &t);
    t.pending = false;
}

// Attributes are 32-bit floats, so 2 components take 8 bytes of the vertex. Any count outside 1 to
// 3 is read as four floats, 16 bytes, and the stride and offsets of the description must leave
// room for them.
VkFormat attribute_format(std::uint32_t components) {
    switch (components) {
        case 1: return VK_FORMAT_R32_SFLOAT;
        case 2: return VK_FORMAT_R32G32_SFLOAT;
        case 3: return VK_FORMAT_R32G32B32_SFLOAT;
        default: return VK_FORMAT_R32G32B32A32_SFLOAT;
    }
}

// The write mask is set for all three modes, because a zero mask would write no channel at all,
// even with blending off.
VkPipelineColorBlendAttachmentState blend_state(Blend blend) {
    VkPipelineColorBlendAttachmentState s{.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT |
                                                            VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT};
    switch (blend) {
        case Blend::Alpha:
            // Colour is weighted by source alpha: 1.0 at alpha 0.25 over 0.5 gives 0.25 + 0.375 =
            // 0.625. Alpha uses factor ONE for the source, so coverage adds up: 0.25 over an
            // opaque target gives 0.25 + 0.75 = 1, and the target stays opaque.
            s.blendEnable = VK_TRUE;
            s.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
            s.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
            s.colorBlendOp = VK_BLEND_OP_ADD;
            s.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
            s.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
            s.alphaBlendOp = VK_BLEND_OP_ADD;
            break;
        case Blend::Multiply:
            // The result is source times target, 0.5 over 0.5 giving 0.25. The alpha factors ZERO
            // and ONE keep the target's own alpha, and the source's alpha has no effect.
            s.blendEnable = VK_TRUE;
            s.srcColorBlendFactor = VK_BLEND_FACTOR_DST_COLOR;
            s.dstColorBlendFactor = VK_BLEND_FACTOR_ZERO;
            s.colorBlendOp = VK_BLEND_OP_ADD;
            s.srcAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
            s.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
            s.alphaBlendOp = VK_BLEND_OP_ADD;
            break;
        case Blend::Replace: s.blendEnable = VK_FALSE; break;
    }
    return s;
}

// The pipeline of the program for targets of this format, made at its first use.
VkPipeline pipeline_for(ProgramState& state, VkFormat format) {
    // A null handle found here is a creation that failed before. It is returned as it is, so a
    // refused pipeline is not tried again at each draw.
    if (auto found = state.pipelines.find(format); found != state.pipelines.end()) return found->second;
    Program& p = *state.program;
    Context& c = *p.context;
    const VkPipelineShaderStageCreateInfo stages[2] = {
        {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
         .stage = VK_SHADER_STAGE_VERTEX_BIT,
         .module = p.vertex,
         .pName = "main"},
        {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
         .stage = VK_SHADER_STAGE_FRAGMENT_BIT,
         .module = p.fragment,
         .pName = "main"}};
    const VkVertexInputBindingDescription binding{0, state.stride, VK_VERTEX_INPUT_RATE_VERTEX};
    std::vector<VkVertexInputAttributeDescription> attributes;
    for (const VertexAttribute& a : state.attributes) {
        attributes.push_back({a.location, 0, attribute_format(a.components), a.offset});
    }
    // A program without a stride or attributes gets no vertex input at all, and its vertex shader
    // must work from the vertex index. draw tests the same two conditions before it asks for a
    // vertex buffer, so the two tests must change together.
    const bool vertices = state.stride != 0 && !attributes.empty();
    const VkPipelineVertexInputStateCreateInfo input{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
        .vertexBindingDescriptionCount = vertices ? 1u : 0u,
        .pVertexBindingDescriptions = &binding,
        .vertexAttributeDescriptionCount = vertices ? static_cast<std::uint32_t>(attributes.size()) : 0u,
        .pVertexAttributeDescriptions = attributes.data()};
    const VkPipelineInputAssemblyStateCreateInfo assembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
        .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
    // Counts only, without rectangles: both are dynamic state, so ensure_rendering must set the
    // viewport and draw the scissor before the first draw call of each rendering.
    const VkPipelineViewportStateCreateInfo viewport{.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
                                                     .viewportCount = 1,
                                                     .scissorCount = 1};
    // Nothing is culled, which matters because set_pipeline may flip clip-space y, and a flip
    // reverses the winding of every triangle.
    const VkPipelineRasterizationStateCreateInfo raster{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
        .polygonMode = VK_POLYGON_MODE_FILL,
        .cullMode = VK_CULL_MODE_NONE,
        .frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE,
        .lineWidth = 1.0f};
    const VkPipelineMultisampleStateCreateInfo multisample{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
        .rasterizationSamples = VK_SAMPLE_COUNT_1_BIT};
    const VkPipelineColorBlendAttachmentState attachment = blend_state(state.blend);
    const VkPipelineColorBlendStateCreateInfo blend{.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
                                                    .attachmentCount = 1,
                                                    .pAttachments = &attachment};
    const VkDynamicState dynamic_states[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    const VkPipelineDynamicStateCreateInfo dynamic{.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
                                                   .dynamicStateCount = 2,
                                                   .pDynamicStates = dynamic_states};
    // Dynamic rendering has no render pass object, so the pipeline itself names the format of its
    // colour target. It must equal the format of the view that ensure_rendering attaches, which is
    // why the map is keyed by format.
    const VkPipelineRenderingCreateInfo rendering{.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO,
                                                  .colorAttachmentCount = 1,
                                                  .pColorAttachmentFormats = &format};
    // Whether the cache held the pipeline: only a pipeline it did not hold puts the file behind.
    VkPipelineCreationFeedback feedback{};
    const VkPipelineCreationFeedbackCreateInfo asked_feedback{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_CREATION_FEEDBACK_CREATE_INFO,
        .pNext = &rendering,
        .pPipelineCreationFeedback = &feedback};
    // The extension structures form a chain: this one points to the feedback request, which points
    // to the rendering formats. Dropping the middle link would also lose the colour format.
    const VkGraphicsPipelineCreateInfo info{.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
                                            .pNext = &asked_feedback,
                                            .stageCount = 2,
                                            .pStages = stages,
                                            .pVertexInputState = &input,
                                            .pInputAssemblyState = &assembly,
                                            .pViewportState = &viewport,
                                            .pRasterizationState = &raster,
                                            .pMultisampleState = &multisample,
                                            .pColorBlendState = &blend,
                                            .pDynamicState = &dynamic,
                                            .layout = p.layout};
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (!check(vkCreateGraphicsPipelines(c.device, c.pipeline_cache, 1, &info, nullptr, &pipeline),
               "vkCreateGraphicsPipelines")) {
        pipeline = VK_NULL_HANDLE;
    } else if ((feedback.flags & VK_PIPELINE_CREATION_FEEDBACK_VALID_BIT) == 0 ||
               (feedback.flags & VK_PIPELINE_CREATION_FEEDBACK_APPLICATION_PIPELINE_CACHE_HIT_BIT) == 0) {
        // Feedback that the driver did not mark valid counts as a miss, so an unknown answer sets
        // the flag too. The flag is only raised here, so a later hit does not take back an earlier
        // miss.
        c.pipelines_unsaved = true;
    }
    // Stored on failure as well, as a null handle; see the lookup at the top.
    state.pipelines[format] = pipeline;
    return pipeline;
}

// Begins the pass's rendering when it is not being recorded: other passes' rendering ends, images written
// since are made readable, the target becomes an attachment, cleared on the pass's first begin.
void ensure_rendering(PassState& pass) {
    // Returning here is right even if the pass samples a freshly written texture: the operations
    // that mark a texture pending suspend rendering first, so the next draw passes this test and
    // settles the list.
    if (pass.rendering) return;
    TextureState& target = *pass.target;
    Context& c = owning_context(target);
    // Must come before the transitions below, because their barriers cannot be recorded inside
    // another pass's rendering.
    c.suspend_rendering();
    c.settle_pending_reads(&target);
    // The target is about to become an attachment. Left on the list, it would still count as an
    // image waiting to be made readable by shaders.
    forget_pending(c, target);
    c.transition(target, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
    VkRenderingAttachmentInfo color{.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO,
                                    .imageView = target.view,
                                    .imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                                    .loadOp = VK_ATTACHMENT_LOAD_OP_LOAD,
                                    .storeOp = VK_ATTACHMENT_STORE_OP_STORE};
    if (pass.clear) {
        color.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
        color.clearValue.color = {{pass.clear->r, pass.clear->g, pass.clear->b, pass.clear->a}};
        // Used up at the first begin. When a texture write splits the pass, the second begin finds
        // no clear colour and loads the target, so what was drawn before the split is kept.
        pass.clear.reset();
    }
    const VkRenderingInfo info{.sType = VK_STRUCTURE_TYPE_RENDERING_INFO,
                               .renderArea = {{0, 0}, target.extent},
                               .layerCount = 1,
                               .colorAttachmentCount = 1,
                               .pColorAttachments = &color};
    vkCmdBeginRendering(c.cmd(), &info);
    // The frame's rows fill the target from the top, at the size the caller draws for.
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(pass.width), static_cast<float>(pass.height), 0.0f,
                              1.0f};
    vkCmdSetViewport(c.cmd(), 0, 1, &viewport);
    pass.rendering = true;
    // State bound in an earlier rendering is not relied on: pipeline, resources, constants,
    // vertices and scissor are all recorded again by the draw that follows.
    pass.dirty = PassState::DirtyAll;
    c.rendering = &pass;
}

}  // namespace

// One Garbage carries a single module, so the vertex module goes in a drop of its own and the
// layouts travel with the fragment module. A program abandoned halfway through make_pipeline also
// comes here, with the handles it did not reach still unset.
Program::~Program() {
    Garbage g;
    g.module = vertex;
    context->drop(g);
    g.module = fragment;
    g.layout = layout;
    g.set_layout = set_layout;
    context->drop(g);
}

// ---- Textures ----

namespace {

// The image, its memory and its view, in the state's format and extent.
void make_image(Context& c, TextureState& t) {
    const VkImageCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
                                 .imageType = VK_IMAGE_TYPE_2D,
                                 .format = t.format,
                                 .extent = {t.extent.width, t.extent.height, 1},
                                 .mipLevels = 1,
                                 .arrayLayers = 1,
                                 .samples = VK_SAMPLE_COUNT_1_BIT,
                                 .tiling = VK_IMAGE_TILING_OPTIMAL,
                                 .usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                                          VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
                                 .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
                                 .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED};
    // The usage flags cover every role a texture takes in this code: sampled by draws, copied to
    // and from, cleared, and drawn into as a target. A role missing here would make the matching
    // transition or command invalid.
    if (!check(vkCreateImage(c.device, &info, nullptr, &t.image), "vkCreateImage")) return;
    VkMemoryRequirements needs{};
    vkGetImageMemoryRequirements(c.device, t.image, &needs);
    // The size is the driver's, which can exceed width * height * 4 because of alignment and
    // tiling. Device-local memory is preferred, then any type the image accepts, and index 0 when
    // neither search finds one.
    const VkMemoryAllocateInfo alloc{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
        .allocationSize = needs.size,
        .memoryTypeIndex = c.memory_type(needs.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT)
                               .value_or(c.memory_type(needs.memoryTypeBits, 0).value_or(0))};
    if (!check(vkAllocateMemory(c.device, &alloc, nullptr, &t.memory), "vkAllocateMemory")) return;
    check(vkBindImageMemory(c.device, t.image, t.memory, 0), "vkBindImageMemory");
    const VkImageViewCreateInfo view{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                     .image = t.image,
                                     .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                     .format = t.format,
                                     .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
    check(vkCreateImageView(c.device, &view, nullptr, &t.view), "vkCreateImageView");
}

}  // namespace

// The shared context keeps the Context alive for as long as the texture exists, since the
// destructor needs it to drop the handles. A texture whose image could not be made is still
// returned, and write, clear, copy_to and read_back do nothing useful with it because they test
// the image first.
std::unique_ptr<TextureBackend> VulkanDevice::make_texture(const TextureInfo& info) {
    Context& c = *m_context;
    auto t = std::make_unique<TextureState>();
    t->owner = &c;
    t->context = c.shared_from_this();
    t->format = vk_format(info.format);
    t->extent = {info.width, info.height};
    make_image(c, *t);
    return t;
}

std::shared_ptr<TextureObject> VulkanDevice::preparation_target() {
    Context& c = *m_context;
    if (c.images.empty()) return nullptr;
    // Format and channel order are taken from the first of the context's images. Pipelines are
    // kept by format, so a draw into this texture makes the same pipeline that a draw into such an
    // image would look up. Without images there is no format to copy, hence the null result.
    const TextureState& frame = vk_side(*c.images.front().texture);
    auto t = std::make_unique<TextureState>();
    t->owner = &c;
    t->context = c.shared_from_this();
    t->format = frame.format;
    t->bgra = frame.bgra;
    make_image(c, *t);
    return std::make_shared<TextureObject>(TextureInfo{.label = "frame-stand-in",
                                                       .width = 1,
                                                       .height = 1,
                                                       .format = c.config.format,
                                                       .filter = Filter::Nearest,
                                                       .render_target = true,
                                                       .in_window = false},
                                           std::move(t));
}

void VulkanDevice::flush() {
    Context& c = *m_context;
    // A batch that waits for an acquired image holds the frame being drawn: it goes with the present.
    if (c.acquired || c.batches.empty() || c.batches.back()->submitted) return;
    // Reached only when the newest batch is still being recorded and no acquired image is waiting
    // to be presented.
    c.submit(VK_NULL_HANDLE);
}

TextureState::~TextureState() {
    // A swapchain image skips all of the clean-up below, so its handles are not dropped from here.
    if (swapchain) return;
    Context& c = *context;
    // The list and the open rendering both refer to this object by bare pointer. Both ties are cut
    // before the handles go, so no later barrier or attachment names a dead image.
    forget_pending(c, *this);
    if (c.rendering != nullptr && c.rendering->target == this) c.suspend_rendering();
    Garbage g;
    g.image = image;
    g.view = view;
    g.memory = memory;
    c.drop(g);
}

// Pixels are tightly packed rows of 4 bytes each, so a 16 by 8 region reads 512 bytes. The span's
// length is not compared with that size, and the region must lie inside the image: both are up to
// the caller.
void TextureState::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                         std::span<const std::uint8_t> pixels) {
    TextureState& t = *this;
    if (t.image == VK_NULL_HANDLE || t.swapchain) return;
    Context& c = *t.context;
    // Widened before multiplying, so that large regions do not wrap in 32 bits.
    const std::size_t size = static_cast<std::size_t>(w) * h * 4;
    c.suspend_rendering();
    std::uint8_t* room = nullptr;
    const auto [buffer, offset] = c.stage(size, room);
    // Without staging room nothing has been recorded for the image, so its layout and contents are
    // as before.
    if (room == nullptr) return;
    std::memcpy(room, pixels.data(), size);
    c.transition(t, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    const VkBufferImageCopy region{.bufferOffset = offset,
                                   .imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                                   .imageOffset = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0},
                                   .imageExtent = {w, h, 1}};
    // The copy runs when the batch executes, but the pixels were already copied to staging memory,
    // so the caller may reuse its own right after the call. A bufferRowLength left at zero means
    // rows follow each other without padding.
    vkCmdCopyBufferToImage(c.cmd(), buffer, t.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    mark_pending(c, t);
}

// Fills the whole image with transparent black. It uses a transfer command instead of a pass, so
// the image has to be in the transfer layout and outside rendering.
void TextureState::clear() {
    TextureState& t = *this;
    if (t.image == VK_NULL_HANDLE || t.swapchain) return;
    Context& c = *t.context;
    c.suspend_rendering();
    c.transition(t, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    const VkClearColorValue zero{};
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdClearColorImage(c.cmd(), t.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &zero, 1, &range);
    mark_pending(c, t);
}

// Copies the top-left w by h texels of this texture to the top-left of the target. vkCmdCopyImage
// neither scales nor converts, so the size must fit both images and the formats must be
// compatible. The cast is unchecked: the target must be a texture of this back end.
void TextureState::copy_to(TextureBackend& target, std::uint32_t w, std::uint32_t h) {
    TextureState& s = *this;
    TextureState* t = &static_cast<TextureState&>(target);
    if (s.image == VK_NULL_HANDLE || t->image == VK_NULL_HANDLE) return;
    Context& c = *s.context;
    c.suspend_rendering();
    c.transition(s, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    c.transition(*t, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    const VkImageCopy region{.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                             .dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                             .extent = {w, h, 1}};
    vkCmdCopyImage(c.cmd(), s.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, t->image,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    // The source is marked as well, because the copy took it out of the layout that shaders read
    // from.
    mark_pending(c, s);
    mark_pending(c, *t);
}

// ---- Buffers ----

std::unique_ptr<BufferBackend> VulkanDevice::make_buffer(std::uint64_t size) {
    // The memory is device-local, so contents arrive only through copies recorded by
    // write_in_place; that is why transfer destination stands beside the vertex and uniform uses.
    // One buffer can serve as either of those two.
    Context& c = *m_context;
    auto b = std::make_unique<BufferState>();
    b->context = c.shared_from_this();
    b->size = size;
    check(c.make_buffer(size,
                        VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT |
                            VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                        VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, b->buffer, b->memory),
          "vertex buffer");
    return b;
}

BufferState::~BufferState() {
    Garbage g;
    g.buffer = buffer;
    g.memory = memory;
    context->drop(g);
}

// Returns staging memory for the caller to fill, with the copy into the buffer already recorded.
// The bytes must be written before the batch is submitted, or the GPU copies whatever the memory
// held. An empty span means nothing was recorded.
std::span<std::uint8_t> BufferState::write_in_place(std::uint64_t offset, std::uint64_t size) {
    BufferState& b = *this;
    // The range test subtracts instead of adding, so huge values cannot wrap past it. With a
    // buffer of 100 bytes, offset 90 and size 20 fail because 20 exceeds 100 - 90 = 10. Offset is
    // tested first, which keeps the subtraction from going below zero.
    if (size == 0 || offset > b.size || size > b.size - offset || b.buffer == VK_NULL_HANDLE) return {};
    Context& c = *b.context;
    c.suspend_rendering();
    std::uint8_t* room = nullptr;
    const auto [staging, at] = c.stage(size, room);
    if (room == nullptr) return {};
    // One barrier on each side of the copy: this one holds the copy back until earlier commands
    // are done with the buffer, the one after it lets later draws see the new bytes.
    buffer_barrier(c.cmd(), b.buffer);
    const VkBufferCopy region{at, offset, size};
    vkCmdCopyBuffer(c.cmd(), staging, b.buffer, 1, &region);
    buffer_barrier(c.cmd(), b.buffer);
    return {room, static_cast<std::size_t>(size)};
}

// ---- Pipelines ----

std::expected<std::unique_ptr<PipelineBackend>, std::string> VulkanDevice::make_pipeline(const PipelineDesc& d) {
    Context& c = *m_context;
    if (d.vertex_spirv.empty() || d.fragment_spirv.empty()) {
        return std::unexpected(d.label + ": no SPIR-V for the Vulkan back end");
    }
    auto program = std::make_shared<Program>();
    program->context = c.shared_from_this();

    // 1. What the stages take: push constants by name, the texture and uniform blocks by binding.
    for (auto [words, stage] : {std::pair{d.vertex_spirv, "vertex"}, std::pair{d.fragment_spirv, "fragment"}}) {
        auto found = reflect(words);
        if (!found) return std::unexpected(d.label + ": " + stage + " stage: " + found.error());
        for (const PushMember& m : found->push) {
            program->push.push_back(m);
            // The block must reach the end of the furthest member of either stage. If the vertex
            // members end at byte 16 and a fragment member of 4 bytes starts at 20, the size
            // becomes 24. A member used by both stages is listed twice, and setting it writes the
            // same bytes twice.
            program->push_size = std::max(program->push_size, m.offset + m.size);
        }
        for (const Resource& r : found->resources) {
            // A binding used by both stages is kept once, as the first stage described it; a set
            // layout may not name the same binding twice.
            const bool known = std::any_of(program->resources.begin(), program->resources.end(),
                                           [&](const Resource& k) { return k.binding == r.binding; });
            if (!known) program->resources.push_back(r);
        }
    }
    // Vulkan guarantees room for 128 bytes of push constants on every device, so a program within
    // this limit needs no query of the device.
    if (program->push_size > 128) return std::unexpected(d.label + ": push constants over 128 bytes");

    // 2. Modules and layouts.
    for (auto [words, module] : {std::pair{d.vertex_spirv, &program->vertex}, std::pair{d.fragment_spirv, &program->fragment}}) {
        // The size is in bytes although the code is passed as 32-bit words.
        const VkShaderModuleCreateInfo info{.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
                                            .codeSize = words.size_bytes(),
                                            .pCode = words.data()};
        if (VkResult r = vkCreateShaderModule(c.device, &info, nullptr, module); r != VK_SUCCESS) {
            *module = VK_NULL_HANDLE;
            return std::unexpected(d.label + ": shader module refused (VkResult " + std::to_string(r) + ")");
        }
    }
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    for (const Resource& r : program->resources) {
        // Visible to both stages, since the merged list no longer tells which stage asked for the
        // binding.
        bindings.push_back({.binding = r.binding,
                            .descriptorType = r.kind == ResourceKind::Texture
                                                  ? VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER
                                                  : VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,
                            .descriptorCount = 1,
                            .stageFlags = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT});
    }
    // The push-descriptor flag lets draw record its bindings straight into the command buffer,
    // with no descriptor pool or sets to allocate and keep alive.
    const VkDescriptorSetLayoutCreateInfo set_info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
                                                   .flags = VK_DESCRIPTOR_SET_LAYOUT_CREATE_PUSH_DESCRIPTOR_BIT_KHR,
                                                   .bindingCount = static_cast<std::uint32_t>(bindings.size()),
                                                   .pBindings = bindings.data()};
    if (!check(vkCreateDescriptorSetLayout(c.device, &set_info, nullptr, &program->set_layout),
               "vkCreateDescriptorSetLayout")) {
        return std::unexpected(d.label + ": descriptor set layout refused");
    }
    // One range for both stages, starting at 0. vkCmdPushConstants in draw must name the same
    // stages. Vulkan does not allow a range of size zero, so a program without constants passes a
    // count of 0 below.
    const VkPushConstantRange range{VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0, program->push_size};
    const VkPipelineLayoutCreateInfo layout_info{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                                 .setLayoutCount = 1,
                                                 .pSetLayouts = &program->set_layout,
                                                 .pushConstantRangeCount = program->push_size > 0 ? 1u : 0u,
                                                 .pPushConstantRanges = &range};
    if (!check(vkCreatePipelineLayout(c.device, &layout_info, nullptr, &program->layout), "vkCreatePipelineLayout")) {
        return std::unexpected(d.label + ": pipeline layout refused");
    }
    auto state = std::make_unique<ProgramState>();
    state->program = std::move(program);
    state->blend = d.blend;
    state->stride = d.stride;
    state->attributes = d.attributes;
    state->uniform_blocks = d.uniform_blocks;
    return state;
}

// Only the blend mode is read from the description; everything else comes from this state. The
// program is shared, so modules and layouts are not built again and live until the last state
// using them is gone. The map of pipelines starts empty, because blending is baked into each one.
std::unique_ptr<PipelineBackend> ProgramState::with_blend(const PipelineDesc& desc) const {
    auto state = std::make_unique<ProgramState>();
    state->program = program;
    state->blend = desc.blend;
    state->stride = stride;
    state->attributes = attributes;
    state->uniform_blocks = uniform_blocks;
    return state;
}

ProgramState::~ProgramState() {
    Context& c = *program->context;
    // The pass being rendered keeps a bare pointer to its pipeline state. Cleared here, it makes
    // the pass's later draw and set_uniform calls return early instead of following a dead
    // pointer.
    if (c.rendering != nullptr && c.rendering->pipeline == this) c.rendering->pipeline = nullptr;
    // One pipeline per target format drawn so far. The program is released after this body, as a
    // member, so its layout outlasts this loop.
    for (const auto& [format, made] : pipelines) {
        Garbage g;
        g.pipeline = made;
        c.drop(g);
    }
}

// ---- Render passes ----

std::unique_ptr<PassBackend> TextureState::begin_pass(TextureObject& target, std::optional<ClearColor> clear) {
    auto state = std::make_unique<PassState>();
    state->target = this;
    state->width = target.width();
    state->height = target.height();
    state->clear = clear;
    return state;
}

void PassState::end() {
    Context& c = owning_context(*target);
    // A pass that drew nothing still clears its target.
    if (clear) ensure_rendering(*this);
    // Only the pass that is open is closed: if a write or another pass has already suspended this
    // one, there is nothing left to end.
    if (c.rendering == this) c.suspend_rendering();
}

// Does not mark the pipeline dirty: draw compares the handle with the one bound last and records
// everything again if they differ. Constants written earlier keep their bytes, so a new program
// reads them at its own offsets unless they are set again.
void PassState::set_pipeline(const Pipeline& made) {
    PassState& s = *this;
    s.pipeline = &vk_side(made);
    // Every target of ours stores its top row first: clip-space y is flipped on the way in (see the
    // sprite shader's u_clip_y).
    for (const PushMember& m : s.pipeline->program->push) {
        if (m.name == "u_clip_y" && m.offset + 4 <= s.push.size()) {
            const float flip = -1.0f;
            std::memcpy(s.push.data() + m.offset, &flip, 4);
        }
    }
    s.dirty |= DirtyPush;
}

void PassState::set_scissor(std::optional<ScissorRect> rect) {
    // Two absent rectangles count as the same. The fields are compared only when both are present,
    // so neither optional is read while empty.
    const bool same = rect.has_value() == scissor.has_value() &&
                      (!rect || (rect->x == scissor->x && rect->y == scissor->y && rect->w == scissor->w &&
                                 rect->h == scissor->h));
    if (same) return;
    scissor = rect;
    dirty |= DirtyScissor;
}

void PassState::set_texture(const TextureObject& sampled) {
    // Compared by address, and only the pointer is kept: the texture must stay alive until the
    // draws that use it have been recorded. Vertex and uniform buffers are held the same way.
    if (texture == &sampled) return;
    texture = &sampled;
    dirty |= DirtyResources;
}

void PassState::set_vertex_buffer(const Buffer& buffer) {
    if (vertex_buffer == &buffer) return;
    vertex_buffer = &buffer;
    dirty |= DirtyVertices;
}

// Needs a pipeline, because the name is turned into a byte offset at once: a value set before
// set_pipeline is lost. The integer's 4 bytes are copied unchanged, and an unknown name changes no
// constant.
void PassState::set_uniform(const char* name, std::int32_t value) {
    PassState& s = *this;
    if (s.pipeline == nullptr) return;
    for (const PushMember& m : s.pipeline->program->push) {
        if (m.name == name && m.offset + 4 <= s.push.size()) std::memcpy(s.push.data() + m.offset, &value, 4);
    }
    s.dirty |= DirtyPush;
}

// The number is the caller's binding, which need not be the shader's; draw joins the two through
// the block's name. Null removes the entry, after which a program that needs the block draws
// nothing.
void PassState::set_uniform_buffer(std::uint32_t binding, const Buffer* buffer) {
    if (buffer != nullptr) {
        uniform_buffers[binding] = buffer;
    } else {
        uniform_buffers.erase(binding);
    }
    dirty |= DirtyResources;
}

void PassState::draw(std::uint32_t first_vertex, std::uint32_t vertex_count) {
    PassState& s = *this;
    // Every early return in this method skips the draw but leaves the dirty bits set, so state not
    // yet recorded is tried again by the next draw.
    if (s.pipeline == nullptr || vertex_count == 0) return;
    TextureState& target = *s.target;
    if (target.view == VK_NULL_HANDLE) return;
    ProgramState& state = *s.pipeline;
    const Program& program = *state.program;
    const VkPipeline made = pipeline_for(state, target.format);
    if (made == VK_NULL_HANDLE) return;
    Context& c = owning_context(target);
    // A texture that was never written (nor waits to be made readable) is made readable here, splitting the
    // pass if need be: its texels are undefined, as a fresh GL texture's are.
    if (s.texture != nullptr) {
        TextureState& t = vk_side(*s.texture);
        // A pending texture is left alone, as ensure_rendering settles it along with the rest of
        // the list. This test has to run before ensure_rendering, since a layout change inside the
        // rendering it begins is not allowed.
        if (!t.swapchain && !t.pending && t.layout != VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL) {
            c.suspend_rendering();
            c.transition(t, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
        }
    }
    ensure_rendering(s);
    const VkCommandBuffer cmd = c.cmd();
    // Another pipeline's layout may take its resources and constants elsewhere: they are all recorded again.
    if (made != s.bound_pipeline) s.dirty = DirtyAll;
    if ((s.dirty & DirtyPipeline) != 0) {
        // Also reached when the same pipeline continues after a split, because ensure_rendering
        // set all the bits.
        vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, made);
        s.bound_pipeline = made;
    }
    if ((s.dirty & DirtyResources) != 0 && !program.resources.empty()) {
        // The texture and uniform blocks, pushed with the draw. The infos are reserved first: the writes
        // point into them.
        s.writes.clear();
        s.image_infos.clear();
        s.buffer_infos.clear();
        s.image_infos.reserve(program.resources.size());
        s.buffer_infos.reserve(program.resources.size());
        for (const Resource& r : program.resources) {
            if (r.kind == ResourceKind::Texture) {
                // A declared texture with nothing set would leave its descriptor undefined, so the
                // draw is skipped.
                if (s.texture == nullptr) return;
                const TextureState& t = vk_side(*s.texture);
                // The sampler array is indexed by filter: 1 for linear, 0 for everything else.
                s.image_infos.push_back({c.samplers[s.texture->filter() == Filter::Linear ? 1 : 0], t.view,
                                         VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL});
                s.writes.push_back({.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                                    .dstBinding = r.binding,
                                    .descriptorCount = 1,
                                    .descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                    .pImageInfo = &s.image_infos.back()});
                continue;
            }
            const Buffer* bound = nullptr;
            // Goes from the shader's block name to the caller's binding, then to the buffer. If
            // the shader has block B at binding 1 and the description lists B with binding 3, the
            // buffer set under 3 is pushed to 1.
            for (const UniformBlock& block : s.pipeline->uniform_blocks) {
                if (block.name == r.name) {
                    auto found = s.uniform_buffers.find(block.binding);
                    if (found != s.uniform_buffers.end()) bound = found->second;
                }
            }
            if (bound == nullptr) return;
            s.buffer_infos.push_back({vk_side(*bound).buffer, 0, VK_WHOLE_SIZE});
            s.writes.push_back({.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                                .dstBinding = r.binding,
                                .descriptorCount = 1,
                                .descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,
                                .pBufferInfo = &s.buffer_infos.back()});
        }
        // Only dstBinding is filled in the writes: pushed descriptors have no set object, and
        // Vulkan ignores dstSet for them.
        c.push_descriptor(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, program.layout, 0,
                          static_cast<std::uint32_t>(s.writes.size()), s.writes.data());
    }
    if ((s.dirty & DirtyPush) != 0 && program.push_size > 0) {
        // The whole block goes out even if one member changed, up to the furthest byte either
        // stage reads.
        vkCmdPushConstants(cmd, program.layout, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                           program.push_size, s.push.data());
    }
    if ((s.dirty & DirtyVertices) != 0 && state.stride != 0 && !state.attributes.empty()) {
        if (s.vertex_buffer == nullptr) return;
        const VkDeviceSize zero = 0;
        vkCmdBindVertexBuffers(cmd, 0, 1, &vk_side(*s.vertex_buffer).buffer, &zero);
    }
    if ((s.dirty & DirtyScissor) != 0) {
        // The scissor, within the target; none is the whole target.
        const std::uint32_t w = target.extent.width;
        const std::uint32_t h = target.extent.height;
        VkRect2D rect{{0, 0}, {w, h}};
        // The corner is clamped first, so w - x cannot wrap below zero. On a target 100 wide, x 90
        // with width 30 becomes 90 with width 10, and x 150 becomes 100 with width 0, which draws
        // nothing.
        if (s.scissor) {
            const std::uint32_t x = std::min(s.scissor->x, w);
            const std::uint32_t y = std::min(s.scissor->y, h);
            rect = {{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)},
                    {std::min(s.scissor->w, w - x), std::min(s.scissor->h, h - y)}};
        }
        vkCmdSetScissor(cmd, 0, 1, &rect);
    }
    // Cleared only here, once each set bit that applies to the program has been recorded.
    s.dirty = 0;
    vkCmdDraw(cmd, vertex_count, 1, first_vertex, 0);
}

// ---- Read-back ----

std::unique_ptr<ReadbackBackend> TextureState::read_back(const TextureObject&, std::uint32_t x, std::uint32_t y,
                                                         std::uint32_t w, std::uint32_t h, std::uint32_t row_bytes) {
    TextureState& t = *this;
    if (t.image == VK_NULL_HANDLE) return nullptr;
    Context& c = owning_context(t);
    auto state = std::make_unique<ReadbackState>();
    state->context = c.shared_from_this();
    state->height = h;
    state->row_bytes = row_bytes;
    state->bgra = t.bgra;
    // Multiplied in 64 bits. The caller's row_bytes may exceed w * 4, and then each row in the
    // buffer carries padding.
    const VkDeviceSize size = VkDeviceSize{row_bytes} * h;
    if (!check(c.make_buffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                             VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT |
                                 VK_MEMORY_PROPERTY_HOST_CACHED_BIT,
                             state->buffer, state->memory),
               "read-back buffer")) {
        state->failure = true;
        return state;
    }
    c.suspend_rendering();
    // Rows the image does not have (a window smaller than the frame) stay zero.
    const std::uint32_t cw = x < t.extent.width ? std::min(w, t.extent.width - x) : 0;
    const std::uint32_t ch = y < t.extent.height ? std::min(h, t.extent.height - y) : 0;
    Batch& b = c.batch();
    vkCmdFillBuffer(b.cmd, state->buffer, 0, VK_WHOLE_SIZE, 0);
    // Orders the zero fill before the image copy; both write the same buffer, and without this the
    // zeros could land on top of the pixels.
    buffer_barrier(b.cmd, state->buffer);
    if (cw > 0 && ch > 0) {
        // Remembered before the transition changes it, to tell a frame still being drawn from an
        // image in any other state.
        const VkImageLayout before = t.layout;
        c.transition(t, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
        // Vulkan counts the row length in texels, so 256 bytes become 64. Because the stride is
        // given apart from the extent, rows cut short by the clipping still start where the caller
        // expects them.
        const VkBufferImageCopy region{.bufferOffset = 0,
                                       .bufferRowLength = row_bytes / 4,
                                       .imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                                       .imageOffset = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0},
                                       .imageExtent = {cw, ch, 1}};
        vkCmdCopyImageToBuffer(b.cmd, t.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, state->buffer, 1, &region);
        // A frame read before it is presented goes on being drawn into; other images are read by shaders.
        if (t.swapchain && before == VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL) {
            c.transition(t, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
        } else {
            mark_pending(c, t);
        }
    }
    buffer_barrier(b.cmd, state->buffer);
    // Ties the result to the batch that fills it; try_map compares this number with the last
    // finished one.
    state->serial = b.serial;
    return state;
}

ReadbackState::~ReadbackState() {
    Garbage g;
    g.buffer = buffer;
    g.memory = memory;
    context->drop(g);
}

// An empty result without the failure flag means the pixels are not ready, and the caller may ask
// again. With wait false nothing is submitted; with wait true the batch is sent if it is still
// open and the call asks the context to retire up to its serial.
std::optional<std::vector<std::uint8_t>> ReadbackState::try_map(bool wait) {
    ReadbackState& s = *this;
    if (s.buffer == VK_NULL_HANDLE) return std::nullopt;
    Context& c = *s.context;
    // Not yet submitted: it goes with the frame, unless the caller waits now.
    bool submitted = true;
    // A serial that matches no listed batch counts as submitted; the comparison with
    // finished_serial below then decides.
    for (const auto& b : c.batches) {
        if (b->serial == s.serial && !b->submitted) submitted = false;
    }
    if (!submitted) {
        if (!wait) return std::nullopt;
        c.submit(VK_NULL_HANDLE);
    }
    c.retire(wait ? std::optional<std::uint64_t>(s.serial) : std::nullopt);
    // Mapping before the batch has finished would read a buffer the GPU is still filling.
    if (c.finished_serial < s.serial) return std::nullopt;
    const std::size_t size = std::size_t{s.row_bytes} * s.height;
    void* mapped = nullptr;
    if (!check(vkMapMemory(c.device, s.memory, 0, VK_WHOLE_SIZE, 0, &mapped), "vkMapMemory")) {
        s.failure = true;
        return std::nullopt;
    }
    std::vector<std::uint8_t> pixels(size);
    // The memory was requested as host-coherent, so no cache invalidation comes before the read.
    // The copy keeps any row padding: the result is row_bytes * height long, not width * 4 *
    // height.
    std::memcpy(pixels.data(), mapped, size);
    vkUnmapMemory(c.device, s.memory);
    if (s.bgra) {
        // Swaps first and third byte of each texel so that callers get red first: the bytes 10,
        // 20, 30, 255 become 30, 20, 10, 255. The bound i + 3 keeps an incomplete texel at the end
        // untouched.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    }
    return pixels;
}

}  // namespace kemu::graphics::gpu::vulkan

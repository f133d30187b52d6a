/*
 * Opens a hidden window and a GPU device on it before each test body, skipping the test when there
 * is no display and failing it when the window or device cannot be opened.
 */
#pragma once
// A GPU device on a small private window, with no renderer around it: OpenGL ES unless the test asks for Vulkan.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/gpu/gl/gl_backend.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/gpu/vulkan/vulkan_backend.hpp"
#include "graphics/graphics_api.hpp"
#include "graphics/support/gl_window.hpp"

namespace kemu::graphics::testing {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
        window = std::make_unique<GlWindow>(16, 16);
        ASSERT_TRUE(*window);
        if (backend() == GraphicsApi::Vulkan) {
            auto opened = gpu::vulkan::open_device(window->get());
            ASSERT_TRUE(opened.has_value()) << opened.error().text;
            device = std::move(*opened);
        } else {
            auto opened = gpu::gl::open_device(window->get());
            ASSERT_TRUE(opened.has_value()) << opened.error();
            device = std::move(*opened);
        }
    }

    // SetUp calls this to choose the API, so a derived fixture overrides it and needs nothing
    // else.
    virtual GraphicsApi backend() const { return GraphicsApi::OpenGl; }

    // Declared before the device because members are destroyed in reverse order: the device goes
    // first, while its window still exists.
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<gpu::Device> device;
};

}  // namespace kemu::graphics::testing

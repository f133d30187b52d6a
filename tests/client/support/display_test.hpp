#pragma once
// A fixture for tests that draw on a window: a private configuration directory and the private display; the
// test is skipped, with the reason, when no display can be had.

#include <gtest/gtest.h>

#include <string>

#include "client/support/persist_env.hpp"
#include "client/support/thread_state.hpp"
#include "graphics/support/gl_window.hpp"

namespace vandel::testing {

class DisplayTest : public TempConfigHome {
protected:
    void SetUp() override {
        TempConfigHome::SetUp();
        fresh_interface_thread_state();
        std::string why;
        if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    }
};

}  // namespace vandel::testing

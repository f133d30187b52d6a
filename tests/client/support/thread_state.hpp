#pragma once
// What the interface keeps per thread, made as a fresh process has it: tests of one executable share their
// thread, and a test that ran frames leaves the text zoom and the progress bar's art (which the frame loop hands
// the chrome) behind for the next.

#include "client/chrome/chrome.hpp"
#include "ui/scale.hpp"

namespace vandel::testing {

inline void fresh_interface_thread_state() {
    kemu::ui::scale::set_text_zoom(1.0f);
    chrome::set_progressbar_art(nullptr);
}

}  // namespace vandel::testing

#pragma once
// The live client with the houses page's form in reach: typing an amount into a field of the cyclopedia, a window
// that spends and so refuses a press that comes before it has been on screen long enough.

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "support/live_client.hpp"
#include "support/logged_parts.hpp"

namespace vandel::testing {

class HouseFormLive : public LiveClient {
protected:
    // Clicks `field` and types `text`, again while the client says it refused the press, until the typed text is
    // drawn in the field: a slow client then holds the text before anything clicked next reads it.
    void type_into(const PartBox& field, std::string_view text) {
        using namespace std::chrono_literals;
        const auto untyped = screenshot(*window);
        const auto refusals = [&] { return log_count("kemu-ui: press before the node was seen"); };
        ASSERT_TRUE(wait_for([&] {
            const std::size_t refused = refusals();
            keyboard->click(field.mid_x(), field.mid_y());
            keyboard->type(text);
            bool drawn = false;
            wait_for([&] {
                drawn = wait_changed(*window, untyped, field.x + 12, field.mid_y(), 8, 100ms);
                return drawn || refusals() > refused;
            }, 20s);
            return drawn && refusals() == refused;
        }, 60s)) << failure_log();
        settled_screenshot(*window);
    }
};

}  // namespace vandel::testing

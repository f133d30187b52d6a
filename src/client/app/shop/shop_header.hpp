#pragma once
// The shop window's captions measured at the text size in use: the capacity stands after the Buy and Sell tabs,
// the window is wide enough that the capacity and the money beside it keep apart, and the amount's buttons and
// field stand after its caption.

#include "client/app/shop/shop_window.hpp"
#include "ui/text.hpp"

namespace vandel::app::shop {

struct ShopHeader {
    float capacity_left = 76;
    float window_width = 380;
    float amount_shift = 0;  // how far the amount's controls move right of their usual places
};

ShopHeader shop_header(const kemu::ui::text::TextMetrics& metrics);

// The window root "shop", its top line laid out as `header` says.
kemu::ui::tree::RootSpec shop_root(const ShopKey& key, FaceFn face, const ShopHeader& header);

}  // namespace vandel::app::shop

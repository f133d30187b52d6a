#pragma once
// The update gate's side of a login failure: whether the server refused this client as too old.

#include <string_view>

namespace vandel::app::update_gate {

// The text, lower-cased, contains "too old" or "please update".
bool is_refusal(std::string_view text);

}  // namespace vandel::app::update_gate

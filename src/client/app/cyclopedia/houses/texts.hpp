#pragma once
// The houses' fixed English texts: what a reason code the server gives means to the player, what each action
// says when it is done, and whether a notice reports such a completion. Pure functions.

#include <cstdint>
#include <string>
#include <string_view>

namespace vandel::app::cyclopedia::houses {

// The player's text for a reason code; a code it does not know gives the general one.
std::string house_reason(std::string_view code);
// "Bid placed." ... "Move-out cancelled.", by action kind (0 bid ... 6 keep).
std::string_view house_done_text(std::size_t kind);
// Whether the notice begins or ends with a completion text.
bool house_notice_is_done(std::string_view text);
// "Refund pending: 1,234,567 gold. The refund is waiting to be returned to your bank."
std::string house_refund_notice(std::uint64_t amount, std::string_view reason);

}  // namespace vandel::app::cyclopedia::houses

// The least the modal band needs of the windows that bring painters of their own (the market, the
// cyclopedia with its charms and houses) until their owners build them: none of their roots is opened and
// nothing of theirs is polled.

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::sync_market_root() {}
void ClientApp::poll_cyclopedia(kemu::base::SteadyTime) {}
void ClientApp::sync_cyclopedia_root() {}
void ClientApp::refresh_cyclopedia_hits() {}

}  // namespace vandel

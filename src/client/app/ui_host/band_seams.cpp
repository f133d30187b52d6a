// The least the modal band needs of the windows that bring painters of their own (the market) until their owners
// build them: none of their roots is opened and nothing of theirs is polled.

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::sync_market_root() {}

}  // namespace vandel

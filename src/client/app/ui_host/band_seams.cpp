// The least the modal band needs of the windows that bring painters of their own (the cyclopedia with its
// charms and houses, the store) until their owners build them: none of their roots is opened and nothing of
// theirs is polled.

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::poll_cyclopedia(kemu::base::SteadyTime) {}
void ClientApp::sync_cyclopedia_root() {}
void ClientApp::refresh_cyclopedia_hits() {}
void ClientApp::sync_store_root() {}

}  // namespace vandel

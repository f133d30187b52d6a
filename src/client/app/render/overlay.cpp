#include "client/app/client_app.hpp"

namespace vandel {

// Overhead names and bars, animated texts, speech, the light map and the health and mana circles come here.
void ClientApp::overlay_passes(app::render::FrameCtx& /*ctx*/, kemu::base::SteadyTime /*now*/) {}

}  // namespace vandel

#pragma once
// The network loop: everything the network thread does, from commands to packets and from frames to
// events. It owns the connection, the live session and the postponed commands, and brings a lost live
// session back on its own unless the session ended for good. Network thread only; include where the
// loop is run (it pulls in Asio).

#include <functional>
#include <memory>

#include <asio/awaitable.hpp>

#include "client/net/channel.hpp"
#include "client/net/command.hpp"
#include "client/net/config.hpp"
#include "client/net/event.hpp"
#include "dat/things.hpp"

namespace vandel::net {

// Delivers one event to the UI (send, then wake the UI only when it was not already due to wake).
using EventSink = std::function<void(NetEvent)>;

// Runs until every command sender has gone.
asio::awaitable<void> net_loop(EventSink sink, Receiver<NetCommand> commands,
                               std::shared_ptr<const kemu::dat::Things> things, NetConfig config);

}  // namespace vandel::net

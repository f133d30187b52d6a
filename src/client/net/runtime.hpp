#pragma once
// How the network thread builds its single-threaded runtime. Tests put a builder in its place to see a
// runtime the operating system refuses (no descriptors left) handled as the client handles it.

#include <functional>
#include <memory>

namespace asio {
class io_context;
}

namespace vandel::net {

// Throws what the runtime's construction throws.
using RuntimeBuilder = std::function<std::unique_ptr<asio::io_context>()>;

// The builder of the threads spawned from now on; none: a fresh io_context for one thread.
void set_runtime_builder(RuntimeBuilder builder);

}  // namespace vandel::net

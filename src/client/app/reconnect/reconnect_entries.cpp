// ClientApp's reconnect entry, forwarded to the feature. UI thread only.

#include "client/app/reconnect/reconnect_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/reconnect/reconnect_feature.hpp"

namespace vandel::app::reconnect {

void ReconnectEntries::cancel_reconnect() { entries_core().feature<ReconnectFeature>().cancel_reconnect(); }

}  // namespace vandel::app::reconnect

// ClientApp's Options entries, each forwarded to the feature. UI thread only.

#include "client/app/options/options_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/options/options_feature.hpp"

namespace vandel::app::options {

void OptionsEntries::sync_options_root(bool key_event) {
    entries_core().feature<OptionsFeature>().sync_options_root(key_event);
}

}  // namespace vandel::app::options

// ClientApp's Options entries, each forwarded to the feature. UI thread only.

#include "client/app/options/options_entries.hpp"

#include "client/app/options/options_feature.hpp"

namespace vandel::app::options {

void OptionsEntries::sync_options_root(bool key_event) { options_feature->sync_options_root(key_event); }

void OptionsEntries::toggle_options() { options_feature->toggle_options(); }

void OptionsEntries::refresh_hotkey_lines() { options_feature->refresh_hotkey_lines(); }

}  // namespace vandel::app::options

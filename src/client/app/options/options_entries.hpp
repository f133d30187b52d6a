#pragma once
// ClientApp's names for the entries of the Options window. The record inherits them; each forwards to the
// feature (options_feature.hpp), which the feature host owns. UI thread only.

namespace vandel::app::options {

class OptionsFeature;

class OptionsEntries {
public:
    void sync_options_root(bool key_event);
    void toggle_options();
    void refresh_hotkey_lines();

    // Set once when the features are declared.
    OptionsFeature* options_feature = nullptr;
};

}  // namespace vandel::app::options

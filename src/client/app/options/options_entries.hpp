#pragma once
// ClientApp's names for the entries of the Options window. The record inherits them; each forwards to the
// feature method of the same name (options_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"

namespace vandel::app::options {

class OptionsEntries : public EntriesBase {
public:
    void sync_options_root(bool key_event);
};

}  // namespace vandel::app::options

#pragma once
// ClientApp's names for the entries of the outfit dialog. The record inherits them; each forwards to the feature
// method of the same name (outfit_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"

namespace vandel::app::outfit {

class OutfitEntries : public EntriesBase {
public:
    void ensure_outfit_presets();
};

}  // namespace vandel::app::outfit

#pragma once
// ClientApp's names for the entries of the update gate. The record inherits them; each forwards to the feature
// (update_gate_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/update_gate/update_answer.hpp"

namespace vandel::app::update_gate {

class UpdateGateFeature;

class UpdateGateEntries {
public:
    bool update_box_up() const;
    void start_update_check_with(UpdateFetch fetch);
    void poll_update_check();

    // Set once when the features are declared.
    UpdateGateFeature* update_gate = nullptr;
};

}  // namespace vandel::app::update_gate

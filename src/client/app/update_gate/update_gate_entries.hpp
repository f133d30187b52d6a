#pragma once
// ClientApp's names for the entries of the update gate. The record inherits them; each forwards to the feature
// method of the same name (update_gate_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"
#include "client/app/update_gate/update_answer.hpp"

namespace vandel::app::update_gate {

class UpdateGateEntries : public EntriesBase {
public:
    bool update_box_up() const;
    void start_update_check_with(UpdateFetch fetch);
    void poll_update_check();
};

}  // namespace vandel::app::update_gate

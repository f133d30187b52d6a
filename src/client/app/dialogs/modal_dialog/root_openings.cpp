// How the server's dialog opens: a question with its message, three choices and two buttons. UI thread only.

#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_root.hpp"
#include "game/window_records.hpp"

namespace vandel::app::dialogs::modal_dialog {

void ModalDialogFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({std::string(modal_root_name), "", false, [this] {
                         kemu::game::ModalDialog question;
                         question.dialog_id = 4;
                         question.title = "Travel";
                         question.message = "Where do you want to travel? The boat leaves at once.";
                         question.choices = {{1, "The meadow"}, {2, "The stone house"}, {3, "The cave"}};
                         question.buttons = {{1, "Ok"}, {2, "No"}};
                         question.enter_button = 1;
                         question.escape_button = 2;
                         open(question);
                     }});
}

}  // namespace vandel::app::dialogs::modal_dialog

#pragma once
// The login form as a feature of the application: the form's record for the whole run and the login screens'
// state beside it (login.hpp), the submission to the network thread, the fields' keys and typing, what a login
// failure clears, the waiting list, the remember boxes, cancelling an attempt, logging out to the form, the
// site's pages handed to the browser with the form's line saying how that went, and the login screens'
// messages. ClientApp's login entries forward here (login_entries.hpp). UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/feature.hpp"
#include "client/app/login/login.hpp"
#include "client/app/login/login_msg.hpp"
#include "platform/keys.hpp"

namespace vandel::app::login {

class LoginFeature final : public CoreFeature {
public:
    // The form as its files give it at start (server.cfg, credentials.cfg, update.cfg's site), with the
    // settings' default login when no credentials are saved.
    explicit LoginFeature(Core& core);

    // The login screens' windows' messages (login_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void apply(const LoginMsg& msg);

    // Checks the form and asks the network thread to log in (Enter, the login button).
    void submit_login();
    // One key press for the focused field (Backspace, Ctrl+V); returns the text to put on the clipboard, if
    // any. Selections, and so copying and cutting, come with the toolkit's text field editor; the password
    // field refuses Ctrl+C and Ctrl+X whatever it holds.
    std::optional<std::string> login_field_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers);
    // One typed character for the focused field.
    void type_char(char32_t c);
    // The login screen's keys and typing, once no window took them: Enter submits, Tab moves the focus
    // through the account, password and two-factor fields and round again (Shift+Tab the other way), the
    // caret at the end of the field it moves to with nothing selected; any other key edits the focused field,
    // and what it copies goes to the clipboard. Taken while the login form is the screen `shown`.
    bool login_keys(session::Screen shown, const kemu::platform::InputEvent& event);
    void on_login_failed(const std::string& reason);
    void login_failed(const std::string& reason) override;
    // The waiting list's place: the form stops waiting and the list shows (when one is held) with the countdown
    // to the next try.
    void on_login_wait(const std::string& message, std::uint8_t seconds);
    void waiting_list(const std::string& message, std::uint8_t seconds) override;
    // The form stops waiting and shows the error, or none.
    void login_settled(const std::optional<std::string>& error) override;
    // The login side's windows (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // Leaves the game and goes to the login form at once, forgetting what the player did not ask to remember.
    void logout();
    // A remember box (0 account, 1 password) was clicked.
    void toggle_remember(std::uint8_t box);
    // Cancels the attempt under way, or dismisses the error when none is.
    void cancel();
    // Opens a page of the site (the root for an empty path) and records the hand-off for the form's line.
    void open_site_page_with(std::string_view path);

    // ---- Its login-side roots and entry dialogs (side_roots.cpp)
    // The entry dialogs it wants, in their order: the connect window (its waiting form or its error form), the
    // login server's rejection, the waiting list and the asset error.
    void connect_dialog(std::vector<EntryDialog>& wanted) const;
    void rejection_dialog(std::vector<EntryDialog>& wanted) const;
    void waiting_dialog(std::vector<EntryDialog>& wanted) const;
    void asset_error_dialog(std::vector<EntryDialog>& wanted) const;
    // The reconnect banner shows the attempt under way: the next attempt's banner replaces the last one in
    // place, so a press on Cancel as the number changes still cancels.
    void sync_reconnect_banner(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>& wanted);
    // The login window lives while the screen is Login.
    void sync_login_window(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>& wanted);
    // The entry dialogs follow the wanted ones: from the first difference on, the open ones close and the
    // wanted ones open in order, so a later dialog always stands above an earlier one; then what the arrival
    // of a dialog that was not open before ends.
    void sync_entry_dialogs(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>& wanted);

    // The login form and the state of the login screens.
    LoginScreen form;
    State state;
};

}  // namespace vandel::app::login

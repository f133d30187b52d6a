#pragma once
// The login form's model: its fields and their defaults, the two remember boxes and credentials.cfg, the
// checks a submission makes before the network thread is asked to log in, and where each login error is
// shown (inline under the form, in the connect window's error form, or in the rejection window).

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "base/secret.hpp"
#include "client/net/command.hpp"
#include "client/persist/credentials.hpp"
#include "client/version.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::login {

// The stage of the attempt under way, or of the last one; the names go into a memo key.
enum class ConnectStep : std::uint8_t { Account = 0, World = 1 };
std::string_view to_string(ConnectStep step);

// The fields a key or a typed character goes to (`LoginScreen::focus`).
enum class Field : std::uint8_t { Account = 0, Password = 1, TwoFactor = 2 };

// Texts the form shows.
inline constexpr const char* account_not_number_text = "Account must be a number";
inline constexpr const char* bad_server_text = "Server must be an IP:port";
// The network thread puts this before a login server's own rejection text.
inline constexpr std::string_view rejected_prefix = "login rejected: ";
// Shown when the operating system's random source cannot give the device id a login carries.
inline constexpr const char* no_random_text = "The system's random source failed, so the login was not sent.";

// Shown when "Visit website" or a site link is clicked and update.cfg names no usable site.
inline constexpr const char* no_site_text = "No website is configured for this client (update.cfg names no usable site)";

// Shown when an entry would need a new login and the last one used a one-time code.
inline constexpr const char* fresh_code_text = "Enter a new two-factor code to enter the world.";

// Label tones of the message line under the form.
inline constexpr std::uint8_t tone_notice = 7;
inline constexpr std::uint8_t tone_error = 8;

// The login form's record for the whole run.
struct LoginScreen {
    std::string account;
    kemu::base::Secret password;
    // Emptied at every submission; digits only, at most six.
    kemu::base::Secret two_factor;
    // From server.cfg; never edited on screen.
    std::string server_host = "127.0.0.1";
    std::string server_port = "7171";
    // Only the two flags are used: they are the remember boxes.
    persist::SavedLogin remember;
    std::string version_label;
    std::optional<std::string> error;
    // The web site's base address, and the last page of it handed to the browser.
    std::optional<std::string> site;
    std::optional<std::string> opened_url;
    std::optional<kemu::base::SteadyTime> browser_opened_at;
    bool browser_launched = false;
    // A login or a world entry started from the login screens is under way.
    bool connecting = false;
    ConnectStep connect_step = ConnectStep::Account;
    std::uint8_t focus = 0;

    // The record at start: server.cfg (the assets copy first), credentials.cfg, update.cfg's site. Without a
    // readable credentials.cfg the form holds the default account and password of the settings, both
    // remember boxes ticked.
    static LoginScreen from_files(const std::filesystem::path& config_dir, const std::filesystem::path& assets_dir,
                                  std::string_view default_account, const kemu::base::Secret& default_password);

    // The inline line under the form: a text with its tone.
    std::optional<std::pair<std::string, std::uint8_t>> message(kemu::base::SteadyTime now) const;
    // The connect window's error form: any error that is neither inline nor a login server's rejection.
    std::optional<std::string> modal_error() const;
    // The rejection window: a login server's own text without the prefix.
    std::optional<std::string> rejection() const;
    // Editing a field clears an inline error and leaves the others.
    void forget_field_error();
};

// The caret and selection of each form field (account, password, code). An absent editor is made at the
// field's next key with the caret at the end of its text; a field whose text the form changes loses its
// editor, so the caret goes back to the end.
using FieldEditors = std::array<std::optional<kemu::ui::widgets::field::cursor::TextField>, 3>;
kemu::ui::widgets::field::cursor::TextField& editor_for(FieldEditors& editors, Field field);

// Every path back to the login screen forgets what the remember boxes do not keep.
void forget_unremembered(LoginScreen& form, FieldEditors& editors);

// The login-side state beside the form (the parts the login and character-list screens keep).
struct WaitingList {
    std::string message;
    kemu::base::SteadyTime since;
    kemu::base::SteadyTime until;
    // "Trying to reconnect in {time}." with the remaining time rounded to whole seconds.
    std::string time_text(kemu::base::SteadyTime now) const;
};


struct State {
    // Why the asset files failed to load; no login can be submitted while it is set. The window that shows
    // it is wanted until the player dismisses it.
    std::optional<std::string> asset_error;
    bool asset_error_shown = false;
    // The first visible row of the character list (six rows show), and the selection the list last saw.
    std::size_t char_scroll = 0;
    std::optional<std::size_t> selection_seen;
    std::optional<WaitingList> waiting;
    FieldEditors editors;

    // What the login roots have open, so that a frame in which nothing changed builds nothing: the entry
    // dialogs as (root name, memo key) pairs in opening order, the character list's memo key and the
    // reconnect attempt the banner shows.
    std::vector<std::pair<std::string, std::string>> entry_dialogs;
    std::optional<std::string> charlist_key;
    std::optional<std::uint32_t> reconnect_shown;
};

// The build version, "v0.12.5".
using vandel::build_version;
// The build version, and the release date of the built-in notes when they name this version.
std::string version_label();

// An unsigned 32-bit decimal account: trimmed, an optional '+', digits only, no overflow.
std::optional<std::uint32_t> parse_account(std::string_view text);
// "a.b.c.d:port" or "[v6]:port"; host names are not looked up, the port is 0 to 65535.
std::optional<net::SocketAddress> parse_socket_address(std::string_view text);
// The login server's address from the form's host and port, both trimmed.
std::optional<net::SocketAddress> server_address(const LoginScreen& form);
// The password text a login sends: the password alone, or joined by U+001F with the code and device id.
kemu::base::Secret login_password_text(const kemu::base::Secret& password, std::string_view code,
                                       std::string_view device_id);

bool is_two_factor_error(std::string_view text);
bool is_credentials_error(std::string_view text);
// Shown under the form rather than in a window.
bool is_inline_error(std::string_view text);

// Whether a field takes a typed character: printable (32 or more, outside 127..159), and for the code only
// digits. How many characters fit is the editor's limit (64, six for the code).
bool accepts_char(Field field, char32_t c);
// The characters of `text` the field takes, in order: a paste obeys the same rules as typing.
std::string typeable(Field field, std::string_view text);
// A scalar value as UTF-8; empty for a surrogate or a value past U+10FFFF.
std::string utf8_of(char32_t c);

// Toggles a remember box (0 account, 1 password) and rewrites credentials.cfg with the new flags.
void toggle_remember_at(const std::filesystem::path& path, persist::SavedLogin& remember, std::uint8_t box);

// The failure text when the type or sprite file failed to load; none when neither did.
std::optional<std::string> asset_error_message(const std::optional<std::string>& dat_path,
                                               const std::optional<std::string>& spr_path);

}  // namespace vandel::app::login

// The login form: its defaults, the submission to the network thread, login failures and where each error
// is shown, the remember boxes, the form's typing rules and what the login screens' windows send.

#include "client/app/login/login.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <variant>

#include <spdlog/spdlog.h>

#include "base/assets_dir.hpp"
#include "base/overloaded.hpp"
#include "base/text.hpp"
#include "client/app/charlist/char_select.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/store/site.hpp"
#include "client/app/update_gate/update_gate.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/input_model/tab_focus.hpp"
#include "client/persist/paths.hpp"
#include "client/version.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::login {

using kemu::base::Secret;
using kemu::base::trim;

namespace {

// The first two lines of the release notes: the release date and the version it describes.
constexpr std::string_view release_notes = "2026-10-25\nv0.12.5\n";

// Typing and pasting cannot put this character into a field, because accepts_char refuses
// everything below 32. It can therefore mark where the typed password ends in login_password_text.
constexpr char32_t unit_separator = 0x1F;
// Both limits reach the fields through editor_for, which gives them to an editor when it makes it.
// A changed limit does not touch an editor that already exists.
constexpr std::size_t field_limit = 64;
constexpr std::size_t code_limit = 6;

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    // The character passes through unsigned char because std::tolower is undefined for negative
    // values, which bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::string utf8_of(char32_t c) {
    std::string out;
    // Surrogates and values past 0x10FFFF have no UTF-8 form and give an empty string, so
    // append_utf8 adds nothing for them.
    if (c >= 0x110000 || (c >= 0xD800 && c <= 0xDFFF)) return out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The first byte carries the length mark and the top bits, each later byte six more bits:
        // 0xE9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Three bytes hold 4, 6 and 6 bits: the dash 0x2014 in the version label becomes E2 80 94.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

namespace {

void append_utf8(std::string& out, char32_t c) { out += utf8_of(c); }

// Decodes valid UTF-8 (the clipboard may hold anything: its text is decoded like a file's first).
std::u32string decode(std::string_view bytes) {
    const std::string text = kemu::base::decode_utf8_or_latin1(bytes);
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The first byte alone tells the length, which works only because the text is valid UTF-8
        // by now. On raw bytes a stray continuation byte would be taken for the start of a
        // character.
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // Each further byte adds its low six bits: C3 A9 starts with 3 and ends as 0xE9. The bound
        // on i + k keeps the reading inside the text.
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

// Checks the shape only: three groups of 4, 2 and 2 digits with dashes between them. The month and
// the day are not compared with a calendar.
bool valid_date(std::string_view date) {
    std::size_t parts = 0;
    std::array<std::size_t, 3> widths{4, 2, 2};
    // The loop also runs when start equals the size, so a trailing dash yields an empty part and
    // is refused. For "2026-10-25" the parts start at 0, 5 and 8; the next start is 11, past the
    // size of 10, and the loop ends with three parts.
    for (std::size_t start = 0; start <= date.size(); ++parts) {
        const std::size_t end = std::min(date.find('-', start), date.size());
        const std::string_view part = date.substr(start, end - start);
        // The count is tested first, so a fourth part is refused before widths would be read past
        // its end.
        if (parts >= 3 || part.size() != widths[parts] ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        start = end + 1;
    }
    return parts == 3;
}

}  // namespace

std::string_view to_string(ConnectStep step) { return step == ConnectStep::World ? "World" : "Account"; }

std::string version_label() {
    const std::size_t first_end = release_notes.find('\n');
    const std::string_view date = trim(release_notes.substr(0, first_end));
    const std::string_view rest = first_end == std::string_view::npos ? "" : release_notes.substr(first_end + 1);
    const std::string_view version = trim(rest.substr(0, rest.find('\n')));
    const std::string build = build_version();
    // The date belongs to the version named in the notes. When the build is another one, or the
    // date is malformed, the label is the build's version alone.
    if (!valid_date(date) || version != build) return build;
    // The fixed positions rely on valid_date having passed. With the build v0.12.5 the date
    // "2026-10-25" is shown turned round, as 25/10/2026.
    return fmt::format("{} \u2014 {}/{}/{}", build, date.substr(8, 2), date.substr(5, 2), date.substr(0, 4));
}

LoginScreen LoginScreen::from_files(const std::filesystem::path& config_dir, const std::filesystem::path& assets_dir,
                                    std::string_view default_account, const Secret& default_password) {
    LoginScreen form;
    // 1. The login server: the installation's server.cfg wins over the configuration directory's copy.
    const auto in_assets = assets_dir / "server.cfg";
    const auto in_config = config_dir / "server.cfg";
    // This comes before the existence check and the reading below, so both see the files as the
    // migration leaves them.
    persist::migrate_from_assets(in_assets, in_config);
    std::error_code ec;
    // The installation's copy may be a link of its packaging; the configuration directory's is a saved file.
    constexpr kemu::base::ReadLimits installed{.max_bytes = persist::kMaxSavedText};
    // The error code keeps the check from throwing. When the check itself fails it counts as "not
    // there", and the configuration directory's copy is read.
    const auto address = std::filesystem::exists(in_assets, ec) ? persist::load_server_config(in_assets, installed)
                                                                : persist::load_server_config(in_config);
    form.server_host = address.host;
    form.server_port = address.port;

    // 2. The remembered login; without a readable file the default account and password, both remembered,
    //    so the first character list keeps what was typed (the password in the keyring or an owner-only file).
    if (auto saved = persist::load_login_from(config_dir / "credentials.cfg")) {
        form.account = saved->account;
        form.password = saved->password;
        form.remember.save_account = saved->save_account;
        form.remember.save_password = saved->save_password;
    } else {
        form.account = std::string(default_account);
        form.password = default_password;
        form.remember.save_account = true;
        form.remember.save_password = true;
    }

    // 3. The site and the version.
    form.site = store::browser_site_url_in(assets_dir);
    // The namespace is spelled out because the form has a member of the same name, which would
    // hide the function here.
    form.version_label = login::version_label();
    return form;
}

// Gives the text and tone of the line shown in the form itself, or nothing. An error comes before
// any browser notice, and even an error that is shown elsewhere keeps the notice away.
std::optional<std::pair<std::string, std::uint8_t>> LoginScreen::message(kemu::base::SteadyTime now) const {
    if (error) {
        if (!is_inline_error(*error)) return std::nullopt;
        std::string_view text = *error;
        // Only some inline errors come from the server and carry the prefix; the form's own texts
        // are shown whole.
        if (text.starts_with(rejected_prefix)) text.remove_prefix(rejected_prefix.size());
        return std::pair{std::string(text), tone_error};
    }
    if (!browser_opened_at) return std::nullopt;
    // A browser that did not start has no time limit: its text stays until an error takes its
    // place or the next submission resets browser_opened_at.
    if (!browser_launched) {
        if (!opened_url && !site) {
            return std::pair{std::string(no_site_text), tone_error};
        }
        // The page that was asked for wins over the general site. One of the two is set here, as
        // the case without either has returned above.
        const std::string address = opened_url ? *opened_url : *site;
        return std::pair{"Could not open a browser \u2014 visit " + address, tone_error};
    }
    // The notice lasts just under four seconds: at 3.9 it is still given, at 4.0 no longer.
    if (now - *browser_opened_at < std::chrono::seconds(4)) {
        return std::pair{std::string("Opening the website in your browser..."), tone_notice};
    }
    return std::nullopt;
}

// Each error has exactly one place: message() takes the inline ones, rejection() the others with
// the server's prefix, and this one the rest. A change to one of the three conditions must keep
// them apart, or an error shows twice or not at all.
std::optional<std::string> LoginScreen::modal_error() const {
    if (!error || is_inline_error(*error) || error->starts_with(rejected_prefix)) return std::nullopt;
    return error;
}

std::optional<std::string> LoginScreen::rejection() const {
    if (!error || is_inline_error(*error) || !error->starts_with(rejected_prefix)) return std::nullopt;
    return error->substr(rejected_prefix.size());
}

// Called when a field's text changes, since an inline error speaks of what was typed before. An
// error shown in a window is kept while the player types.
void LoginScreen::forget_field_error() {
    if (error && is_inline_error(*error)) error.reset();
}

// Takes surrounding blanks, one leading plus and then digits only: " +0012 " gives 12, while "-1",
// "+" and an empty text give nothing.
std::optional<std::uint32_t> parse_account(std::string_view text) {
    text = trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit refuses anything above 4294967295 and also keeps the next
        // multiplication far inside 64 bits, however long the text is.
        if (value > 0xFFFF'FFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<net::SocketAddress> parse_socket_address(std::string_view text) {
    std::string_view host;
    std::string_view port;
    int family = AF_INET;
    if (text.starts_with('[')) {
        const std::size_t close = text.find("]:");
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        family = AF_INET6;
    } else {
        // The split is at the first colon, so an IPv6 address without brackets fails: its port
        // part would still contain colons.
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // At most five digits get through, so std::stoul below can neither throw nor overflow; the
    // range check then refuses 65536 to 99999.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const unsigned long number = std::stoul(std::string(port));
    if (number > 65535) return std::nullopt;
    const std::string host_text(host);
    // Sixteen bytes hold an IPv6 address, the larger of the two. The bytes are not used: inet_pton
    // only judges whether the text is an address, and the text itself is returned.
    unsigned char parsed[16];
    if (::inet_pton(family, host_text.c_str(), parsed) != 1) return std::nullopt;
    return net::SocketAddress{host_text, static_cast<std::uint16_t>(number)};
}

// Host and port are joined and parsed as one text, so an IPv6 host must already have its brackets
// in the form's host field.
std::optional<net::SocketAddress> server_address(const LoginScreen& form) {
    return parse_socket_address(fmt::format("{}:{}", trim(form.server_host), trim(form.server_port)));
}

// The code and the device id travel inside the password, each after a separator. Both separators
// are written even when the code is empty, so the device id is always the third part: "abc" with
// no code and the device "d1" gives "abc", two separators and "d1".
Secret login_password_text(const Secret& password, std::string_view code, std::string_view device_id) {
    if (code.empty() && device_id.empty()) return password;
    std::string joined = password.expose();
    append_utf8(joined, unit_separator);
    joined += code;
    append_utf8(joined, unit_separator);
    joined += device_id;
    return Secret(std::move(joined));
}

// Only a text with the rejection prefix counts, and the case of the letters after it does not
// matter.
bool is_two_factor_error(std::string_view text) {
    return text.starts_with(rejected_prefix) &&
           lower_ascii(text.substr(rejected_prefix.size())).find("two-factor") != std::string::npos;
}

bool is_credentials_error(std::string_view text) {
    // The two-factor case is ruled out first. A refusal such as "Invalid two-factor code" also
    // contains "invalid", and would otherwise make on_login_failed clear the account and password.
    if (!text.starts_with(rejected_prefix) || is_two_factor_error(text)) return false;
    const std::string rest = lower_ascii(text.substr(rejected_prefix.size()));
    return rest.find("invalid") != std::string::npos || rest.find("not correct") != std::string::npos ||
           rest.find("or password") != std::string::npos;
}

// Decides where an error is shown and whether typing clears it. The two local texts are compared
// whole, so they must be set from these same constants.
bool is_inline_error(std::string_view text) {
    return is_credentials_error(text) || is_two_factor_error(text) || text == account_not_number_text ||
           text == fresh_code_text;
}

bool accepts_char(Field field, char32_t c) {
    // Refuses the control characters: 0 to 31, and 127 to 159. Tab, Enter and line breaks
    // therefore never become part of a field's text.
    if (c < 32 || (c >= 127 && c <= 159)) return false;
    return field != Field::TwoFactor || (c >= '0' && c <= '9');
}

// Drops what the field refuses and keeps the rest in order: "123 456" pasted into the code field
// becomes "123456". Lengths are not checked here; that limit belongs to the editor.
std::string typeable(Field field, std::string_view text) {
    std::string out;
    for (const char32_t c : decode(text)) {
        if (accepts_char(field, c)) append_utf8(out, c);
    }
    return out;
}

// An editor is made when its field is first used. Code that clears a field resets its editor too,
// and the next use makes a new one here with its limit set again.
kemu::ui::widgets::field::cursor::TextField& editor_for(FieldEditors& editors, Field field) {
    auto& editor = editors[static_cast<std::size_t>(field)];
    if (!editor) {
        editor.emplace();
        editor->max_chars = field == Field::TwoFactor ? code_limit : field_limit;
    }
    return *editor;
}

void toggle_remember_at(const std::filesystem::path& path, persist::SavedLogin& remember, std::uint8_t box) {
    if (box == 1) {
        remember.save_password = !remember.save_password;
        // A password is never remembered without its account: ticking the password ticks the
        // account, and unticking the account unticks the password. From both off, a tick on the
        // password gives both on.
        if (remember.save_password) remember.save_account = true;
    } else {
        remember.save_account = !remember.save_account;
        if (!remember.save_account) remember.save_password = false;
    }
    // The saved record is read again and only its two marks are replaced, so an account or
    // password typed but not yet sent does not reach the file through a tick. Without a readable
    // file an empty record is the start.
    persist::SavedLogin saved = persist::load_login_from(path).value_or(persist::SavedLogin{});
    saved.save_account = remember.save_account;
    saved.save_password = remember.save_password;
    persist::save_login_to(path, saved);
}

// A path is given for each file that failed to load; with neither, the result is empty and logins
// may go out. Two failures make two lines joined by a line feed, which asset_error_rows splits
// again.
std::optional<std::string> asset_error_message(const std::optional<std::string>& dat_path,
                                               const std::optional<std::string>& spr_path) {
    std::string text;
    if (dat_path) text = "Unable to load dat file, please place a valid dat in '" + *dat_path + "'";
    if (spr_path) {
        if (!text.empty()) text += '\n';
        text += "Unable to load spr file, please place a valid spr in '" + *spr_path + "'";
    }
    if (text.empty()) return std::nullopt;
    return text;
}

// Each text goes together with its editor, whose caret is a position in that text and would point
// past the end of an emptied one.
void forget_unremembered(LoginScreen& form, FieldEditors& editors) {
    if (!form.remember.save_account) {
        form.account.clear();
        editors[0].reset();
    }
    // The password goes as well when only the account is not remembered, the same rule the boxes
    // keep.
    if (!form.remember.save_account || !form.remember.save_password) {
        form.password.clear();
        editors[1].reset();
    }
}

}  // namespace vandel::app::login

namespace vandel::app::login {

using kemu::base::Secret;

// The core's settings must be loaded before this feature is made, because the default account and
// password are taken from them here.
LoginFeature::LoginFeature(Core& core)
    : CoreFeature(core),
      form(LoginScreen::from_files(persist::config_dir(), kemu::base::assets_dir(), core.settings.default_account,
                                   core.settings.default_password)) {}

void LoginFeature::submit_login() {
    // 1. Nothing while the asset files are missing or the update gate is up.
    if (state.asset_error || core.feature<update_gate::UpdateGateFeature>().update_box_up()) return;
    form.browser_opened_at.reset();

    // 2. The form's checks, each stopping the submission with its text.
    const auto account = parse_account(form.account);
    if (!account) {
        form.error = account_not_number_text;
        return;
    }
    const auto address = server_address(form);
    if (!address) {
        form.error = bad_server_text;
        return;
    }
    // Blanks around the code are dropped, so a code of blanks counts as none. The password is sent
    // exactly as typed.
    const std::string code(kemu::base::trim(form.two_factor.expose()));
    const std::string device = core.services.device_id ? core.services.device_id() : std::string();
    if (device.empty()) {
        // Without the device id the server would see a different login than the player asked for.
        spdlog::error("login: the system's random source failed; the login was not sent");
        form.error = no_random_text;
        return;
    }
    // The joined text is made before the code field is cleared below, as the code is part of it.
    Secret sent = login_password_text(form.password, code, device);

    // 3. What the submission leaves behind: a code is used once, and a later entry logs in with what was sent.
    core.pending_two_factor = code.empty() ? std::nullopt : std::optional<Secret>(Secret(code));
    form.two_factor.clear();
    state.editors[2].reset();
    form.error.reset();
    // Stays set until the attempt ends by an answer, a cancel or a logout; cancel() reads it to
    // tell a running attempt from a mere notice.
    form.connecting = true;
    form.connect_step = ConnectStep::Account;
    // Keeps a copy of the joined text and whether a code was part of it. This must come before the
    // send, which moves the text away.
    core.relogin = session::Relogin{*account, sent, !code.empty()};

    if (core.net) core.net->send(net::cmd::Login{*account, *address, std::move(sent)});
    // The world comes next: the driver's code for its draws is made while the login goes on.
    if (core.renderer) core.renderer->prepare_world_draws();
}

namespace {

// The text of a form field, edited in place and written back.
std::string field_text(const LoginScreen& form, Field field) {
    return field == Field::Account    ? form.account
           : field == Field::Password ? form.password.expose()
                                      : form.two_factor.expose();
}

void set_field_text(LoginScreen& form, Field field, std::string text) {
    if (field == Field::Account) form.account = std::move(text);
    else if (field == Field::Password) form.password = Secret(std::move(text));
    else form.two_factor = Secret(std::move(text));
}

}  // namespace

// Returns text only when the key copied some, for the caller to put on the clipboard; after any
// other key the result is empty.
std::optional<std::string> LoginFeature::login_field_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers) {
    using kemu::platform::Key;
    using Outcome = kemu::ui::widgets::field::cursor::KeyOutcome;
    // The focus can be 3, which FocusField allows and which is no text field. The limit turns it
    // into the code field instead of an index past the last editor.
    const auto field = static_cast<Field>(std::min<std::uint8_t>(form.focus, 2));
    const bool ctrl_only = modifiers.ctrl && !modifiers.shift && !modifiers.alt;
    // The password is never copied or cut, selected or not.
    if (field == Field::Password && ctrl_only && (key == Key::C || key == Key::X)) return std::nullopt;

    // A paste takes what typing would: the code field only its digits.
    std::optional<std::string> paste;
    if (key == Key::V && ctrl_only && core.services.clipboard_text) {
        if (auto pasted = core.services.clipboard_text()) paste = typeable(field, *pasted);
    }
    std::string text = field_text(form, field);
    const std::string before = text;
    auto outcome = editor_for(state.editors, field).handle_key(text, key, modifiers, paste);
    // Only a real change is written back and clears the inline error; moving the caret leaves the
    // message standing.
    if (text != before) {
        set_field_text(form, field, std::move(text));
        form.forget_field_error();
    }
    if (outcome.kind == Outcome::Copied) return std::move(outcome.copied);
    return std::nullopt;
}

void LoginFeature::type_char(char32_t c) {
    const auto field = static_cast<Field>(std::min<std::uint8_t>(form.focus, 2));
    if (!accepts_char(field, c)) return;
    std::string text = field_text(form, field);
    // The editor may refuse the character, for instance when the field is full. Then nothing is
    // written back and the error stays.
    if (!editor_for(state.editors, field).type_char(text, c)) return;
    set_field_text(form, field, std::move(text));
    form.forget_field_error();
}

// On the login screen every event is reported as taken, key releases and unused keys included; on
// other screens none is.
bool LoginFeature::login_keys(Screen shown, const kemu::platform::InputEvent& event) {
    namespace in = kemu::platform::input;
    using kemu::platform::Key;
    if (shown != Screen::Login) return false;
    if (const auto* text = std::get_if<in::Text>(&event)) {
        // Refuses what the focused field does not take (a seventh digit or a letter in the two-factor code)
        // and clears an inline error when the text changed.
        type_char(text->c);
        return true;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key || !key->pressed) return true;
    if (key->code == Key::Enter) {
        submit_login();
    } else if (const auto back = input_model::tab_press(event)) {
        // The account, the password, the two-factor code: the field Tab moves to shows its whole text, the caret
        // at its end.
        static constexpr std::uint8_t fields[] = {0, 1, 2};
        form.focus = *input_model::tab_focus(fields, form.focus, *back);
        const auto field = static_cast<Field>(form.focus);
        auto& editor = editor_for(state.editors, field);
        // The caret is a byte position, so the text's size puts it after the last character,
        // whatever position an earlier visit had left.
        editor.caret = field_text(form, field).size();
        editor.anchor.reset();
    } else if (auto copied = login_field_key(key->code, key->modifiers)) {
        core.copy_to_clipboard(*copied);
    }
    return true;
}

// The reason comes from outside, so its control characters are escaped for the log; the form keeps
// it unchanged, since the error checks compare its text.
void LoginFeature::on_login_failed(const std::string& reason) {
    spdlog::warn("net: login failed reason={}", kemu::base::escape_control(reason));
    form.connecting = false;
    const auto step = form.connect_step;
    // Only the account step empties the login. A refusal while entering a world leaves the account
    // and password that had already given a character list.
    if (step == ConnectStep::Account && is_credentials_error(reason)) {
        form.account.clear();
        form.password.clear();
        state.editors[0].reset();
        state.editors[1].reset();
        form.focus = 0;
        // The saved login that was just refused goes too; the remember boxes stay as they are.
        const auto path = persist::credentials_path();
        // The file is written only when it still holds an account or a password, which spares a
        // write after a refused login that was never saved.
        if (auto saved = persist::load_login_from(path); saved && (!saved->account.empty() || !saved->password.empty())) {
            saved->account.clear();
            saved->password.clear();
            persist::save_login_to(path, *saved);
        }
    }
    // Account and password stay, so only a new code has to be typed, and the focus is already on
    // its field.
    if (is_two_factor_error(reason)) {
        form.two_factor.clear();
        state.editors[2].reset();
        form.focus = 2;
    }
    if (update_gate::is_refusal(reason)) core.feature<update_gate::UpdateGateFeature>().refused_too_old = true;
    form.error = reason;
    // A failed world entry with characters at hand leaves the screen as it is. A failed account
    // step, or an empty list, leads back to the form.
    if (step == ConnectStep::Account || core.feature<charlist::CharListFeature>().characters.empty()) {
        core.set_screen(Screen::Login);
    }
}

void LoginFeature::login_failed(const std::string& reason) { on_login_failed(reason); }

std::string WaitingList::time_text(kemu::base::SteadyTime now) const {
    // A wait that is over counts as zero; a negative rest would become a huge number in the
    // unsigned conversion below.
    const auto left = now >= until ? std::chrono::nanoseconds(0) : until - now;
    // Rounded to the nearest second: 2.4 seconds left show as 2, and 2.6 as 3.
    const auto seconds = static_cast<std::uint64_t>(std::llround(std::chrono::duration<double>(left).count()));
    return fmt::format("Trying to reconnect in {}.", charlist::countdown(seconds));
}

void LoginFeature::on_login_wait(const std::string& message, std::uint8_t seconds) {
    const auto now = core.clock.now();
    spdlog::info("net: waiting list message={} seconds={}", kemu::base::escape_control(message), seconds);
    form.connecting = false;
    core.reconnect_attempt.reset();
    // With a character list the wait is shown over the character selection; without one the
    // current screen stays.
    if (!core.feature<charlist::CharListFeature>().characters.empty()) core.set_screen(Screen::CharSelect);
    // The wait is at most 255 seconds, as the count is a single byte. Zero makes the end equal the
    // start, a wait that is over at once.
    state.waiting = WaitingList{message, now, now + std::chrono::seconds(seconds)};
}

void LoginFeature::waiting_list(const std::string& message, std::uint8_t seconds) { on_login_wait(message, seconds); }

void LoginFeature::login_settled(const std::optional<std::string>& error) {
    form.connecting = false;
    form.error = error;
}

// Ends the game first, then clears what the last attempt left, so the form opens without an old
// notice and with only the remembered texts in it.
void LoginFeature::logout() {
    core.leave_game();
    form.connecting = false;
    form.error.reset();
    forget_unremembered(form, state.editors);
    core.set_screen(Screen::Login);
}

void LoginFeature::toggle_remember(std::uint8_t box) {
    toggle_remember_at(persist::credentials_path(), form.remember, box);
}

void LoginFeature::cancel() {
    // With no attempt running there is nothing to tell the network thread, so this only clears the
    // notice.
    if (!form.connecting) {
        form.error.reset();
        return;
    }
    form.connecting = false;
    form.error.reset();
    // The character and identity chosen for the cancelled attempt go with it, so they are not left
    // over for the next one.
    core.pending_character.reset();
    core.pending_identity.reset();
    if (core.net) {
        // Results of the cancelled attempt that are still on their way are dropped until Cancelled arrives.
        core.net->stale_results = true;
        core.net->send(net::cmd::Cancel{});
    }
}

void LoginFeature::routes(MessageRoutes& routes) { routes.add(*this, &LoginFeature::apply); }

void LoginFeature::apply(const LoginMsg& msg) {
    using M = LoginMsg;
    // There is no catch-all handler, so a new message kind does not compile until it has one here.
    // For the remember boxes, any number but 0 means the password's.
    std::visit(kemu::base::Overloaded{
                   [this](const M::FocusField& m) {
                       // Larger numbers are ignored and the focus stays where it was.
                       if (m.field <= 3) form.focus = m.field;
                   },
                   [this](const M::Submit&) { submit_login(); },
                   [this](const M::ToggleRemember& m) { toggle_remember(m.which == 0 ? 0 : 1); },
                   [this](const M::OpenSite&) { open_site_page_with(""); },
                   [this](const M::OpenSitePage& m) { open_site_page_with(m.path ? m.path : ""); },
                   [this](const M::DismissNotice&) { form.error.reset(); },
                   // Cancels the attempt under way (late answers of it are dropped), or only clears the notice.
                   [this](const M::CancelConnect&) { cancel(); },
                   [this](const M::LeaveWaitingList&) { state.waiting.reset(); },
                   [this](const M::DismissAssetError&) { state.asset_error_shown = false; },
               },
               msg.value);
}

}  // namespace vandel::app::login

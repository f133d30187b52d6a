/*
 * Gives tree tests a widget that reports what reaches it and a Ui to mount it in. An event handed
 * to a Probe is turned into "name:event", logged, and for some kinds also returned as a string
 * message, which strings_of later unpacks for comparison. The probe builders let a setup callback
 * adjust the widget before it is moved into its Element. make_ui readies the assets first and then
 * loads the metrics the Ui takes over.
 */
#include "ui/support/tree_fixture.hpp"

#include <gtest/gtest.h>

namespace kemu::ui::testing {

namespace {
std::string describe(const input::WidgetEvent& e) {
    struct V {
        std::string operator()(const input::WidgetEvent::Click& c) const {
            return c.button.kind == platform::MouseButton::Kind::Left ? "click" : "click-other";
        }
        std::string operator()(const input::WidgetEvent::Wheel&) const { return "wheel"; }
        std::string operator()(const input::WidgetEvent::Key& k) const {
            // Modifiers are appended in a fixed order, ctrl before shift, so a key with both reads
            // "key-<key>+ctrl+shift".
            return "key-" + std::string(platform::key_text(k.key)) + (k.ctrl ? "+ctrl" : "") + (k.shift ? "+shift" : "");
        }
        std::string operator()(const input::WidgetEvent::Char&) const { return "char"; }
        std::string operator()(const input::WidgetEvent::Submit&) const { return "submit"; }
        std::string operator()(const input::WidgetEvent::Paste& p) const { return "paste-" + p.text; }
        std::string operator()(const input::WidgetEvent::Held&) const { return "held"; }
    };
    return std::visit(V{}, e.value);
}
}  // namespace

std::optional<Msg> Probe::event(const input::WidgetEvent& e) {
    const std::string what = name + ":" + describe(e);
    // Logging comes before the filters below, so the log also shows clicks, keys and held events
    // that give no message.
    if (log) log->push_back(what);
    if (std::holds_alternative<input::WidgetEvent::Click>(e.value) && !click_msg) return std::nullopt;
    if (std::holds_alternative<input::WidgetEvent::Held>(e.value)) return std::nullopt;
    if (std::holds_alternative<input::WidgetEvent::Key>(e.value)) {
        // The text only waits here; take_copy hands it out later.
        if (!copy_on_key.empty()) pending_copy = copy_on_key;
        return std::nullopt;
    }
    return Msg(what);
}

std::optional<Msg> Probe::press(const Rect&, const layout::MeasureCx&, std::pair<float, float>) {
    if (log) log->push_back(name + ":press");
    return std::nullopt;
}

std::optional<std::string> Probe::take_copy() {
    if (pending_copy.empty()) return std::nullopt;
    // The exchange empties the pending text, so one key press yields one copy and a second call
    // returns nullopt.
    return std::exchange(pending_copy, {});
}

Element probe(std::string name, std::function<void(Probe&)> setup) {
    return probe(std::move(name), layout::Layout{}, std::move(setup));
}

Element probe(std::string name, const layout::Layout& l, std::function<void(Probe&)> setup) {
    Probe p;
    p.name = name;
    // Runs after the name is set and before the move, so setup may change any public field, the
    // name included; an empty function is skipped.
    if (setup) setup(p);
    Common c;
    c.layout = l;
    return Element::make(std::move(p), std::move(c));
}

std::unique_ptr<Ui> make_ui() {
    // Static, so it is built on the first call, before the metrics load, and shared by every later
    // Ui of the process.
    static graphics::testing::AssetsFixture assets;
    auto metrics = text::TextMetrics::load();
    EXPECT_TRUE(metrics.has_value());
    auto ui = std::make_unique<Ui>(tokens::client_theme(), std::move(*metrics));
    ui->viewport = {0, 0, 800, 600};
    ui->center_area = {0, 0, 800, 600};
    return ui;
}

std::vector<std::string> strings_of(const std::vector<Msg>& msgs) {
    std::vector<std::string> out;
    // The cast throws std::bad_any_cast if a message holds anything but a std::string.
    for (const Msg& m : msgs) out.push_back(std::any_cast<std::string>(m));
    return out;
}

}  // namespace kemu::ui::testing

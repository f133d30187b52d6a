#pragma once
// The retained widget tree: elements describe what to show, `Ui` mounts them as nodes in a generational arena
// and keeps them from frame to frame, binding, laying out, painting and routing input through its open roots.
// Everything here runs on the interface thread.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphics/layers.hpp"
#include "platform/keys.hpp"
#include "ui/app.hpp"
#include "ui/band.hpp"
#include "ui/dnd.hpp"
#include "ui/id.hpp"
#include "ui/input.hpp"
#include "ui/layout.hpp"
#include "ui/tree/node_id.hpp"
#include "ui/paint.hpp"
#include "ui/tree/root_kind.hpp"
#include "ui/strings.hpp"
#include "ui/text.hpp"
#include "ui/tokens.hpp"

namespace kemu::ui::tree {

using graphics::Rect;
using id::Segment;
using id::WidgetPath;
using input::Instant;
using paint::Interaction;
using strings::Text;

class Element;
struct RootSpec;

// What Widget::structure returns per child: keep the mounted child with that key, or mount a new one.
struct Child {
    struct Keep {
        Segment key;
    };
    using Value = std::variant<Keep, std::unique_ptr<Element>>;
    Value value;

    static Child keep(Segment key);
    static Child make(Element element);

    // Out of line, where Element is complete: some compilers instantiate the destructor eagerly.
    explicit Child(Value v);
    Child(Child&&) noexcept;
    Child& operator=(Child&&) noexcept;
    ~Child();
};

// A snapshot of what a widget shows; nothing in the toolkit reads it.
struct WidgetState {
    std::optional<std::string> text;
    bool checked = false;
    bool selected = false;
    bool disabled = false;
};

// A picture a widget shows, as it hands it to the painter: a game item (its packed reference, count
// included), one of the application's own pictures (its code), pixel art of its own (an icon, an arrow), or a
// mark it draws as a glyph of the text face (a help "?"), which is a picture to the player, not a text to read.
struct ShownPicture {
    enum class Kind : std::uint8_t { Item = 0, Host = 1, Art = 2, Glyph = 3 };
    Kind kind = Kind::Art;
    // The item reference or the picture code; for art, its width << 16 | its height; for a glyph, the mark's
    // UTF-8 bytes, the first in the lowest byte (up to eight).
    std::uint64_t id = 0;
    bool operator==(const ShownPicture&) const = default;

    static ShownPicture item(std::uint64_t ref) { return {Kind::Item, ref}; }
    static ShownPicture host(std::uint32_t code) { return {Kind::Host, code}; }
    static ShownPicture art(std::uint32_t width, std::uint32_t height) {
        return {Kind::Art, std::uint64_t{width} << 16 | (height & 0xFFFF)};
    }
    static constexpr ShownPicture glyph(std::string_view mark) {
        std::uint64_t bytes = 0;
        for (std::size_t i = 0; i < mark.size() && i < 8; ++i) {
            bytes |= std::uint64_t{static_cast<unsigned char>(mark[i])} << (8 * i);
        }
        return {Kind::Glyph, bytes};
    }
};

// A node's behaviour. Every operation has a default except kind.
class Widget {
public:
    virtual ~Widget() = default;
    virtual std::string_view kind() const = 0;
    // 0 nothing changed, 1 paint-only values changed, 2 something that affects size changed.
    virtual std::uint8_t bind(AppRef) { return 0; }
    // True when the widget generates its children from the application state.
    virtual bool structural() const { return false; }
    // None when the child set is unchanged, else the complete new list (keeping only keys from `current`).
    virtual std::optional<std::vector<Child>> structure(AppRef, const std::vector<Segment>& current);
    virtual std::pair<float, float> measure(const layout::MeasureCx&) const { return {0, 0}; }
    virtual void paint(paint::PaintCx&, const Rect&) {}
    virtual void paint_over(paint::PaintCx&, const Rect&) {}
    // A text colour handed down to the children while they paint.
    virtual std::optional<tokens::Srgb8> ink(const tokens::Theme&) const { return std::nullopt; }
    // Insets left, top, right, bottom reserved inside the rectangle (a scrollbar lane).
    virtual std::array<float, 4> extra_pad() const { return {0, 0, 0, 0}; }
    virtual std::uint8_t hit() const { return input::Transparent; }
    virtual bool focusable() const { return false; }
    // Tab gave it the focus from another node, or from none.
    virtual void tab_entered() {}
    virtual bool scrollable() const { return false; }
    virtual std::optional<Msg> event(const input::WidgetEvent&) { return std::nullopt; }
    // The left button went down on this node; the click arrives later through event.
    virtual std::optional<Msg> press(const Rect&, const layout::MeasureCx&, std::pair<float, float>) {
        return std::nullopt;
    }
    // Text waiting for the clipboard, handed over once.
    virtual std::optional<std::string> take_copy() { return std::nullopt; }
    virtual std::optional<RootSpec> popup(AppRef, const Rect&);
    virtual void popup_closed() {}
    virtual std::optional<Msg> tick(Instant) { return std::nullopt; }
    virtual std::uint8_t cursor() const { return input::Arrow; }
    // Asked only when the node has no static tooltip.
    virtual std::optional<std::string> tooltip(const Rect&, const layout::MeasureCx&) const { return std::nullopt; }
    virtual WidgetState state() const { return {}; }
    // The pictures it shows now, each painted inside its rectangle; like `state`, nothing in the toolkit reads
    // it (a check of what a window really paints does).
    virtual std::vector<ShownPicture> pictures() const { return {}; }
};

// Settings every element carries besides its widget.
struct Common {
    std::vector<Element> children;
    std::optional<Segment> key;
    std::optional<Text> tooltip;
    std::optional<Text> tooltip_body;
    layout::Layout layout;
    dnd::Dnd dnd;
    bool drags_root = false;  // dragging this node moves its whole root (a title bar, a grip)
    bool clip = false;        // children are clipped to the node when painting and hit testing
    std::optional<Interaction> forced;
    std::optional<std::uint8_t> hittable;  // overrides Widget::hit
};

// An unmounted node: its settings and its widget. Builder calls consume it and return it by value, so that
// `e = std::move(e).child(x)` keeps what `e` held (a returned reference would move `e` onto itself).
class Element {
public:
    Element(Common common, std::unique_ptr<Widget> widget) : common(std::move(common)), widget(std::move(widget)) {}
    template <class W>
    static Element make(W widget, Common common = {}) {
        return Element(std::move(common), std::make_unique<W>(std::move(widget)));
    }

    Element child(Element e) && {
        common.children.push_back(std::move(e));
        return std::move(*this);
    }
    // The key as text: a string as is, an unsigned integer in decimal. Replaces an earlier key.
    Element keyed(std::string_view k) && {
        common.key = Segment::key(k);
        return std::move(*this);
    }
    Element keyed(std::uint64_t k) && {
        common.key = Segment::key(std::to_string(k));  // every 64-bit key in decimal, never negative
        return std::move(*this);
    }
    // A fixed name, as roots and widget builders use.
    Element named(std::string_view static_name) && {
        common.key = Segment::name(static_name);
        return std::move(*this);
    }
    Element tooltip_key(Text title, std::optional<Text> body = std::nullopt) && {
        common.tooltip = std::move(title);
        common.tooltip_body = std::move(body);
        return std::move(*this);
    }
    Element with_layout(const layout::Layout& l) && {
        common.layout = l;
        return std::move(*this);
    }
    // Drag source, replacing an earlier one.
    Element drag(std::function<std::optional<dnd::Payload>(AppRef)> source) && {
        common.dnd.source = std::move(source);
        return std::move(*this);
    }
    Element drop_target(std::function<bool(AppRef, const dnd::Payload&)> accept,
                         std::function<Msg(dnd::Payload)> on_drop) && {
        common.dnd.accept = std::move(accept);
        common.dnd.on_drop = std::move(on_drop);
        return std::move(*this);
    }

    Common common;
    std::unique_ptr<Widget> widget;
};

inline Child Child::keep(Segment key) { return Child(Value(Keep{std::move(key)})); }
inline Child Child::make(Element element) { return Child(Value(std::make_unique<Element>(std::move(element)))); }
inline Child::Child(Value v) : value(std::move(v)) {}
inline Child::Child(Child&&) noexcept = default;
inline Child& Child::operator=(Child&&) noexcept = default;
inline Child::~Child() = default;

// One mounted element.
struct Node {
    WidgetPath path;
    std::vector<NodeId> children;
    std::optional<Segment> key;
    std::optional<Text> tooltip;
    std::optional<Text> tooltip_body;
    layout::Layout layout;
    dnd::Dnd dnd;
    bool drags_root = false;
    std::unique_ptr<Widget> widget;
    std::pair<float, float> size{0, 0};
    Rect rect;
    std::optional<NodeId> parent;
    std::uint32_t generation = 0;
    bool clip = false;
    std::optional<Interaction> forced;
    std::optional<std::uint8_t> hittable;
    // When the frame that first showed this node was presented (none until then); see `Ui::presented`.
    std::optional<Instant> shown;
    bool awaiting_present = false;  // painted into a frame not yet presented

    std::uint8_t hit_kind() const { return hittable ? *hittable : widget->hit(); }
};

// Dims the whole viewport, or the area of the open root with that key.
struct Backdrop {
    std::optional<std::string> root;  // none: the viewport
    static Backdrop viewport() { return {}; }
    static Backdrop of_root(std::string key) { return {std::move(key)}; }
};

// What Ui::open takes.
struct RootSpec {
    Element element;  // its key must be a fixed name
    std::optional<Backdrop> backdrop;
    RootKind kind;
    std::optional<Msg> on_close;  // produced when the root is dismissed with Escape
    std::optional<std::string_view> enter_target;  // a child Enter activates: "{root}/{name}"
    std::optional<std::string_view> owner;         // the key becomes "{owner}/{name}"; closes with its owner
    layout::RootPlacement placement;
    bool modal = false;         // blocks keyboard input to the bands below
    bool host_painted = false;  // Ui::paint skips it; the application paints it itself
    // It spends the player's goods: its nodes take no press until they have been on screen for `SPEND_DELAY`.
    bool spends = false;
    // Where an unplaced window, modal or dialog root opens (logical px) instead of the centre; the user's
    // remembered displacement still applies on top.
    std::optional<std::pair<float, float>> position = std::nullopt;
    // A window larger than the room beside the HUD's strips may be dragged past the viewport's left and bottom
    // edges, as long as the right end of its title strip (its close control and at least `OVERHANG_KEEP_W` x
    // `OVERHANG_KEEP_H` to drag it back by) stays on screen.
    bool overhangs = false;
};

struct RootEntry {
    std::string key;
    std::optional<Backdrop> backdrop;
    RootKind kind;
    std::optional<Msg> on_close;
    NodeId node;
    std::pair<float, float> offset{0, 0};  // the user's displacement, logical px
    std::optional<std::string_view> enter_target;
    std::optional<NodeId> anchor;  // a popup's opener
    layout::RootPlacement placement;
    bool modal = false;
    bool host_painted = false;
    bool inert = false;  // takes no input
    bool spends = false;
    bool takes_presses = false;  // a root that spends has been on screen long enough (said once in the log)
    std::optional<std::pair<float, float>> position = std::nullopt;
    bool overhangs = false;
    std::uint8_t change = 0;  // 0 nothing, 1 repaint, 2 layout, 3 opened or restructured
};

// What of a root that overhangs stays on screen: its top 22 px (the title strip) over the last 64 px of its width.
inline constexpr float OVERHANG_KEEP_W = 64, OVERHANG_KEEP_H = 22;

// The double-click time: the second and third click of an impatient double or triple click come within it.
inline constexpr std::chrono::milliseconds DOUBLE_CLICK_TIME{400};
// How long a node of a root that spends must have been on screen before a press on it counts: the double-click
// time, so that the second or third click of a double or triple click never lands on a window that the first
// click opened.
inline constexpr std::chrono::milliseconds SPEND_DELAY = DOUBLE_CLICK_TIME;

// Stops the program with "a live node" (or the given text): for faults in the calling code, never for input.
[[noreturn]] void fail(std::string_view what);

class Ui {
public:
    Ui(const tokens::Theme& theme, text::TextMetrics metrics);
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // ---- Arena ----

    // Mounts an element tree; its nodes are not bound until the next bind_subtree over them.
    NodeId mount(Element element, std::optional<NodeId> parent, const WidgetPath& base);
    // Removes a node and its subtree; a stale id does nothing. The parent's child list is the caller's.
    void unmount(NodeId id);
    bool is_live(NodeId id) const { return find_node(id) != nullptr; }
    // The live node; a stale id is a fault ("a live node").
    const Node& node(NodeId id) const {
        const Node* n = find_node(id);
        if (!n) fail("a live node");
        return *n;
    }
    Node& node_mut(NodeId id);
    // The keyed node mounted under that path.
    std::optional<NodeId> find(std::string_view path) const;
    std::optional<Rect> logical_rect(std::string_view path) const;
    // logical_rect in whole physical px.
    std::optional<Rect> rect(std::string_view path) const;
    // Every widget's tick, roots in list order, parents before children.
    std::vector<Msg> tick(Instant now);
    std::size_t live_nodes() const { return m_nodes.size() - m_free.size(); }

    // ---- Binding ----

    // Binds and reconciles a subtree; returns the highest change level met (0 for a stale id).
    std::uint8_t bind_subtree(NodeId id, AppRef app);

    // ---- Roots ----

    // A root that was not open is logged by its name ("kemu-ui: root opened root=..."); a popup, which belongs to
    // the widget that opens it, is not.
    NodeId open(RootSpec spec);
    NodeId open_popup(RootSpec spec, NodeId anchor);
    // Closes the root and the roots it owns; true if the root itself was open.
    bool close(std::string_view key);
    void close_popups(std::optional<NodeId> except = std::nullopt);
    void raise(std::string_view key);
    bool is_open(std::string_view key) const;
    void set_inert(std::string_view key, bool inert);
    // Moves an open root by `offset` logical px from where its placement puts it, as a drag by the user
    // does; it is laid out again.
    void set_offset(std::string_view key, std::pair<float, float> offset);
    const std::vector<RootEntry>& roots() const { return m_roots; }
    const RootEntry* root(std::string_view key) const;
    // Binds every root and lays out what changed; the highest change level met.
    std::uint8_t frame(AppRef app, Instant now);
    void frame_root(std::string_view key, AppRef app, Instant now);
    std::vector<std::pair<std::string, graphics::Layer>> bands() const;

    // ---- Layout ----

    void layout_one(std::size_t root_index);
    std::pair<float, float> measure(NodeId id);
    void arrange(NodeId id, const Rect& r);

    // ---- Painting ----

    void paint(graphics::Renderer& renderer, paint::SpritePainter& sprites);
    void paint(paint::Canvas& canvas, paint::SpritePainter& sprites);
    bool paint_root(std::string_view key, paint::Canvas& canvas, paint::SpritePainter& sprites);
    bool paint_root_in(std::string_view key, graphics::Layer layer, float fade, paint::Canvas& canvas,
                       paint::SpritePainter& sprites);

    // ---- Input ----

    input::Outcome input(const platform::InputEvent& event, AppRef app, input::BandRange range, Instant now);
    input::Target target(input::BandRange range) const;
    // The path of the keyed node under a physical point, for the application's own hit tests.
    std::optional<WidgetPath> hit(float x, float y) const;
    std::optional<std::pair<NodeId, std::uint8_t>> hit_node(NodeId id, float x, float y) const;
    std::vector<std::size_t> roots_top_down(input::BandRange range) const;
    // The index of the root that stands topmost at a point in logical px among the bands of `range`: the first,
    // from the top of the paint order, with a node there that takes presses, or whose backdrop dims the point.
    // An inert root counts: it is painted, so it stands over what lies beneath it.
    std::optional<std::size_t> root_at(float x, float y, input::BandRange range) const;
    // Whether a root painted over the root that holds `id` stands at a point in logical px (as `root_at` finds
    // one): what the node shows there lies hidden beneath it. A root of a higher band counts, and so does one of
    // the same band raised above it (a floating panel over a docked one).
    bool covered_at(NodeId id, float x, float y) const;
    std::optional<std::size_t> top_root(input::BandRange range) const;
    // The window, dialog or modal root that stands over every other one in those bands, whether it takes input
    // now or not: a root left inert while an event passes it by still stands where it stands.
    std::optional<std::size_t> top_window(input::BandRange range) const;
    bool node_in_bands(NodeId id, input::BandRange range) const;
    input::Outcome keys_blocked(input::BandRange range) const;
    void focusables(NodeId id, std::vector<NodeId>& out) const;
    std::optional<NodeId> focused_in(input::BandRange range) const;

    // ---- What the player has seen ----

    // The frame painted last was presented at `at`: the nodes it showed for the first time count as shown from
    // then on. Once a host reports presented frames, a node counts as shown only through them; before that (a
    // tree that is never drawn) a node counts as shown from when it was mounted.
    void presented(Instant at);
    // Whether a press made at `at` may act on the node: it was shown at or before `at`, and in a root that
    // spends, at least `SPEND_DELAY` before.
    bool accepts_press(NodeId id, Instant at) const;
    // Whether a press at (x, y) logical px made at `at` falls where a window stood, onto what lay beneath that
    // window: the root with the key `over` (one that stood under it then), or beneath every root (the map) when
    // `over` is none. Only a window that the last press landed on before it closed counts: the second and third
    // click of the click that closed it are meant for it and act on nothing there, while a click after a window
    // closed by a key, or by the server of its own accord, acts as ever. A press it holds back becomes the click's
    // last one.
    bool under_closed_window(float x, float y, Instant at, std::optional<std::string_view> over);

    // ---- Drag and drop ----

    std::optional<input::Outcome> drag_move(std::pair<float, float> pointer_px, AppRef app);
    void remember_positions(const std::map<std::string, std::pair<float, float>>& positions);
    std::map<std::string, std::pair<float, float>> remembered_positions() const;

    // ---- Host fields ----

    text::TextMetrics metrics;
    input::InputState input_state;
    std::optional<std::string> host_tooltip;
    std::pair<float, float> host_tooltip_at{0, 0};  // physical px
    bool host_tooltip_lead = false;
    std::optional<Instant> now;
    Rect viewport;     // physical px
    Rect center_area;  // physical px
    float scale = 1;
    bool relayout = true;
    tokens::Theme theme;
    float last_zoom = 1;

private:
    struct Slot {
        std::optional<Node> node;
    };
    layout::MeasureCx measure_cx() const { return {&metrics, &theme}; }
    // The node of a live id, else none: the generation must match, so a stale id finds nothing.
    const Node* find_node(NodeId id) const {
        if (id.index >= m_nodes.size()) return nullptr;
        const auto& slot = m_nodes[id.index].node;
        return slot && slot->generation == id.generation ? &*slot : nullptr;
    }
    Node* find_node(NodeId id) { return const_cast<Node*>(std::as_const(*this).find_node(id)); }
    NodeId top_of(NodeId id) const;
    std::optional<std::size_t> root_index_of_node(NodeId root_node) const;
    std::optional<std::size_t> root_index(std::string_view key) const;
    void reconcile(NodeId id, std::vector<Child> next);
    // The rectangle of an anchored node; siblings already decided are m_placed from `placed_from` on (the memo).
    Rect resolve_anchor(NodeId id, const Rect& base, const std::vector<NodeId>& siblings, std::size_t placed_from,
                        std::vector<NodeId>& visiting);
    // Appends the flow children of a row or column with their rectangles to m_placed.
    void arrange_flex(const Node& n, const Rect& content);
    paint::PaintCx paint_cx(paint::Canvas& canvas, paint::SpritePainter& sprites) const;
    void paint_entry(const RootEntry& entry, paint::PaintCx& cx);
    void paint_node(NodeId id, paint::PaintCx& cx);
    void paint_dim(const Backdrop& backdrop, paint::PaintCx& cx);
    void paint_tooltip(paint::Canvas& canvas, paint::SpritePainter& sprites);
    input::Outcome key_input(const platform::input::Key& key, std::optional<std::string> paste,
                             input::BandRange range);
    input::Outcome pointer_moved(float x, float y, AppRef app, input::BandRange range);
    input::Outcome button_pressed(const platform::input::MouseButton& button, input::BandRange range);
    input::Outcome button_released(platform::MouseButton button, AppRef app, input::BandRange range);
    input::Outcome wheel(float dx, float dy, input::BandRange range);
    input::Outcome drop(dnd::Drag drag, AppRef app);
    std::optional<Msg> send(NodeId id, input::WidgetEvent event);
    // Marks a node painted into the frame under way; `presented` makes it shown.
    void note_painted(Node& n, NodeId id);
    // Closes the root and the roots it owns; `shields`: each one that was on screen and took presses leaves its
    // rectangle to `under_closed_window` (a root opened again in its place has not closed).
    bool close_root(std::string_view key, bool shields);
    // Opens (or replaces) a root; a popup has the node that opened it as its anchor.
    NodeId open_root(RootSpec spec, std::optional<NodeId> anchor);
    // Remembers where the root at `index`, about to close, stood and what it stood over.
    void remember_closed(std::size_t index);

    // A window that closed a moment ago, as it last stood.
    struct ClosedWindow {
        std::string key;
        Rect rect;                         // logical px
        std::vector<std::string> beneath;  // the keys of the roots under it
        std::optional<Instant> gone;       // when a presented frame first showed the screen without it
        Instant click;                     // the stamp of the latest press of the click that pressed it last
        bool soon = false;                 // it closed less than the double-click time after that press was read
    };

    std::vector<Slot> m_nodes;
    std::vector<std::uint32_t> m_generations;
    std::vector<std::uint32_t> m_free;
    std::unordered_map<WidgetPath, NodeId> m_paths;
    std::uint32_t m_unkeyed = 0;
    std::vector<RootEntry> m_roots;
    std::map<std::string, std::pair<float, float>, std::less<>> m_positions;
    mutable bool m_crowded = false;
    // Rectangles decided during arrange, shared by every level of the recursion as a stack.
    std::vector<std::pair<NodeId, Rect>> m_placed;  // more stacked roots than bands, already logged
    // Nodes painted for the first time since the last presented frame.
    std::vector<NodeId> m_awaiting_present;
    bool m_presents = false;  // the host reports presented frames
    std::optional<Instant> m_last_present;  // when the last presented frame was handed over
    bool m_mounted_since_present = false;  // nodes were mounted since the last presented frame
    // When the player first saw each node of the windows built again since the last presented frame, by place
    // and kind (as held.hpp keeps them): what a switch or a list shows is built only when the new window is first
    // bound, after it was mounted, and takes its time from here.
    std::unordered_map<std::string, std::pair<std::string, Instant>> m_replaced_shown;
    std::vector<ClosedWindow> m_closed;
    // The last press, the tree's time when it was read and the root it landed on (none: beneath every root).
    struct Press {
        Instant at;
        Instant read;
        std::optional<std::string> root;
    };
    std::optional<Press> m_last_press;
};

}  // namespace kemu::ui::tree

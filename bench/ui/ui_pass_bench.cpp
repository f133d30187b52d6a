// One interface pass over a tree of about 2000 nodes in five roots: binding with nothing changed, laying out
// every root, and painting into the renderer's queues.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/font_face.hpp"
#include "graphics/layers.hpp"
#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace {

using namespace kemu::ui;
using namespace kemu::ui::tree;

// The model the rows' bindings read. A binding indexes names without a bounds check, so names
// needs an entry for every row index in use before the first frame.
struct App {
    std::vector<std::string> names;
    float level = 0.5f;
};

// A list row: a bound name and a bound level; it paints its background, a separator rule and its text.
struct Row : Widget {
    // Position in App::names, the same in each root: the fourth row of group 79 has 79 * 4 + 3 =
    // 319.
    std::size_t index = 0;
    bind::Prop<std::string> name = std::string();
    bind::Prop<float> level = 0.0f;
    std::string_view kind() const override { return "row"; }
    // Both properties are evaluated before either result is tested, since short-circuiting would
    // skip the level whenever the name had changed. A changed name outranks a changed level and
    // asks for layout, while a level alone asks for a repaint.
    std::uint8_t bind(AppRef app) override {
        const bool text = name.eval(app);
        const bool paint = level.eval(app);
        return text ? bind::RELAYOUT : paint ? bind::REPAINT : bind::UNCHANGED;
    }
    // A fixed size whatever the name, so no text is measured here for layout.
    std::pair<float, float> measure(const layout::MeasureCx&) const override { return {120, 14}; }
    void paint(paint::PaintCx& cx, const Rect& r) override {
        cx.fill(r, cx.theme[4]);
        // One unit above the bottom edge, so the rule stays inside the row: with y = 10 and a
        // height of 14 it lies at 23.
        cx.rule(cx.theme[5], r.x, r.y + r.h - 1, r.w);
        cx.text_str(name.get(), {11}, false, cx.theme[88], r.x + 2, r.y + 1);
    }
    std::uint8_t hit() const override { return input::Solid; }
};

// Serves as both root and group; the two differ only in the layout, key and name that build()
// gives them.
struct Panel : Widget {
    std::string_view kind() const override { return "panel"; }
    void paint(paint::PaintCx& cx, const Rect& r) override {
        cx.fill(r, cx.theme[0]);
        cx.bevel(r, false, cx.theme[1], cx.theme[2], 2);
    }
};

const char* const ROOT_NAMES[] = {"w0", "w1", "w2", "w3", "w4"};

// Fills app and builds the tree over it, or returns null with app untouched when either font fails
// to load. The bindings keep no reference to app, so callers pass the same one to each frame.
std::unique_ptr<Ui> build(App& app) {
    auto regular = kemu::graphics::FontFace::from_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto bold = kemu::graphics::FontFace::from_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (!regular || !bold) return nullptr;
    auto ui = std::make_unique<Ui>(tokens::client_theme(), text::TextMetrics(*regular, *bold));
    ui->viewport = {0, 0, 1920, 1080};
    ui->center_area = ui->viewport;
    for (int i = 0; i < 400; ++i) app.names.push_back("Row " + std::to_string(i));
    for (const char* root_name : ROOT_NAMES) {
        layout::Layout column;
        column.direction = layout::Direction::Column;
        column.gap = 1;
        column.pad[0] = column.pad[1] = column.pad[2] = column.pad[3] = 4;
        Element panel = Element::make(Panel{}).with_layout(column);
        // 80 groups of 4 rows and a group node: 401 nodes per root.
        for (std::size_t g = 0; g < 80; ++g) {
            layout::Layout row_layout;
            row_layout.direction = layout::Direction::Row;
            row_layout.gap = 2;
            Element group = Element::make(Panel{}).with_layout(row_layout).keyed(g);
            for (std::size_t k = 0; k < 4; ++k) {
                Row row;
                row.index = g * 4 + k;
                // The index is captured by value because row is moved into its element below.
                row.name = bind::Prop<std::string>::bound<App>(
                    [i = row.index](const App& a) -> std::string { return a.names[i]; });
                row.level = bind::Prop<float>::bound<App>([](const App& a) { return a.level; });
                group.common.children.push_back(Element::make(std::move(row)).keyed(k));
            }
            panel.common.children.push_back(std::move(group));
        }
        ui->open(RootSpec{std::move(panel).named(root_name), {}, RootKind::window(), {}, {}, {}, {}});
    }
    // Runs the first pass here, outside the timed loops, so that they start from a tree already
    // bound to app.
    ui->frame(app, {});
    return ui;
}

void BM_UiPass(benchmark::State& state) {
    App app;
    auto ui = build(app);
    if (!ui) {
        state.SkipWithError("no DejaVu faces");
        return;
    }
    kemu::graphics::DrawQueues queues;
    paint::QueueCanvas canvas(queues);
    paint::NoSprites sprites;
    for (auto _ : state) {
        // Emptied on each iteration so that the queues don't grow with the iteration count; the
        // clearing is part of the measured time.
        queues.clear_fills();
        queues.clear_texts();
        ui->relayout = true;  // lay out every root, as after a resize
        benchmark::DoNotOptimize(ui->frame(app, {}));
        ui->paint(canvas, sprites);
    }
    state.counters["nodes"] = static_cast<double>(ui->live_nodes());
}
BENCHMARK(BM_UiPass)->Unit(benchmark::kMillisecond);

// The three steps alone, to see where a pass goes.
void BM_UiStep(benchmark::State& state) {
    App app;
    auto ui = build(app);
    if (!ui) {
        state.SkipWithError("no DejaVu faces");
        return;
    }
    kemu::graphics::DrawQueues queues;
    paint::QueueCanvas canvas(queues);
    paint::NoSprites sprites;
    for (auto _ : state) {
        // The benchmark's argument picks the step: 0 binds, 1 lays out each root in turn, and
        // anything else paints.
        switch (state.range(0)) {
            case 0: benchmark::DoNotOptimize(ui->frame(app, {})); break;  // bind only: nothing changed
            case 1:
                for (std::size_t i = 0; i < ui->roots().size(); ++i) ui->layout_one(i);
                break;
            default:
                queues.clear_fills();
                queues.clear_texts();
                ui->paint(canvas, sprites);
        }
    }
}
BENCHMARK(BM_UiStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

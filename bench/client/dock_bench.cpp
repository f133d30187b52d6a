// The dock's cost per frame when nothing changed, with 12 items (nine panels, three containers) in four
// columns: the layout asked for through the memo (one comparison and a copy) and the frame step's signature
// (app/dock/fitting.cpp) built and compared with the stored one.

#include <benchmark/benchmark.h>

#include <vector>

#include "client/app/dock/dock_feature.hpp"
#include "client/dock_model/layout.hpp"

namespace {

using vandel::dock_model::DockItem;
using vandel::dock_model::DockKind;

std::vector<DockItem> twelve_items() {
    std::vector<DockItem> items = vandel::dock_model::initial_dock();
    for (std::uint8_t id = 0; id < 3; ++id) {
        DockItem box;
        box.kind = DockKind::container(id);
        box.column = 2 + id % 2;
        box.order = id;
        box.height = 92;
        items.push_back(box);
    }
    return items;
}

// The frame step's signature, as the dock feature keeps it: the window, the column counts, the columns' room
// (their rectangles, tops and the Big Slots) and each item's kind, whether it is shown, its column, whether it is
// docked and collapsed.
using Signature = vandel::app::dock::DockFeature::DockFitMemo;

Signature signature_of(const std::vector<DockItem>& items, const std::vector<kemu::graphics::Rect>& rects,
                       const std::vector<float>& tops) {
    Signature s{1920, 1080, 2, 2, rects, tops, {}, {}};
    s.items.reserve(items.size());
    for (const auto& item : items) {
        s.items.push_back({item.kind, item.column < vandel::dock_model::unplaced_column, item.column, !item.floating,
                           item.collapsed});
    }
    return s;
}

void BM_UnchangedDockFrame(benchmark::State& state) {
    const auto items = twelve_items();
    const std::vector<kemu::graphics::Rect> rects{{4, 28, 184, 900}, {196, 28, 184, 900}, {1732, 28, 184, 900},
                                                  {1540, 28, 184, 900}};
    const std::vector<float> tops{28, 28, 28, 28};
    vandel::dock_model::LayoutMemo memo;
    memo.resolve(items, rects, tops, {});
    const Signature stored = signature_of(items, rects, tops);
    for (auto _ : state) {
        auto layout = memo.resolve(items, rects, tops, {});
        benchmark::DoNotOptimize(layout);
        benchmark::DoNotOptimize(signature_of(items, rects, tops) == stored);
    }
    if (memo.resolves() != 1) state.SkipWithError("an unchanged dock was resolved again");
}
BENCHMARK(BM_UnchangedDockFrame);

}  // namespace


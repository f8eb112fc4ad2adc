#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/scroll_container.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"

namespace mv {
namespace {

// Fonts are found from the source root, as in the game.
void at_source_root() { std::filesystem::current_path(MV_SOURCE_DIR); }

// A catalogue-like screen: a scroll view onto a four-column grid of 24 panels, each with a
// caption button and a wrapped paragraph.
struct Catalogue {
    SceneTree tree;
    Control* root = nullptr;
    std::vector<Control*> cells;
    Catalogue() {
        at_source_root();
        tree.set_canvas_size({1280, 720});
        root = tree.root()->make_child<Control>("Screen");
        root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        auto* scroll = root->make_child<ScrollContainer>();
        scroll->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        scroll->set_horizontal_scroll_mode(ScrollContainer::ScrollMode::Disabled);
        auto* grid = scroll->make_child<GridContainer>();
        grid->set_columns(4);
        grid->set_h_separation(10);
        grid->set_v_separation(30);
        auto style = make_flat_style({0.02f, 0.14f, 0.13f, 1}, {0.62f, 0.51f, 0.3f, 1}, 1, 4);
        style->set_content_margin_all(8);
        for (int i = 0; i < 24; ++i) {
            auto* panel = grid->make_child<PanelContainer>();
            panel->set_style(style);
            panel->set_h_size_flags(SIZE_EXPAND_FILL);
            auto* column = panel->make_child<VBoxContainer>();
            column->make_child<Button>("Carta " + std::to_string(i + 1));
            auto* text = column->make_child<Label>(
                "A força da carta representa um momento da história; as lendas possuem versões regionais.");
            text->set_autowrap(true);
            cells.push_back(panel);
        }
        GuiSystem::of(tree).settle_layout();
    }
};

// Layout after a window resize: every container sorts again and every paragraph rewraps.
void BM_CatalogueRelayoutOnResize(benchmark::State& state) {
    Catalogue c;
    GuiSystem& gui = GuiSystem::of(c.tree);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        c.tree.set_canvas_size(wide ? Vec2{1280, 720} : Vec2{1000, 700});
        gui.settle_layout();
        benchmark::DoNotOptimize(c.cells.back()->rect());
    }
}
BENCHMARK(BM_CatalogueRelayoutOnResize)->Unit(benchmark::kMicrosecond);

// Recording the drawing of every widget of the screen, as a frame where all of them changed.
void BM_CatalogueDrawAll(benchmark::State& state) {
    Catalogue c;
    DrawList list;
    std::vector<CanvasItem*> items;
    c.root->walk([&](Node& n) {
        if (auto* item = dynamic_cast<CanvasItem*>(&n)) items.push_back(item);
        return true;
    });
    for (auto _ : state) {
        list.clear();
        Canvas canvas(list);
        for (CanvasItem* item : items) item->_draw(canvas);
        benchmark::DoNotOptimize(list.vertices.size());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_CatalogueDrawAll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mv

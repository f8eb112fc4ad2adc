/*
 * Times three costs of the engine on trees of controls: a step in which nothing changes, a layout
 * pass in which the canvas size changes, and a step that advances thousands of tweens. Each
 * benchmark builds its own tree and runs one step or layout before its loop, so the first pass
 * over a new tree stays out of the timing. The loop then repeats a single operation on that same
 * tree.
 */
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/anim/anim_system.h"
#include "engine/gui/container.h"
#include "engine/gui/control.h"
#include "engine/gui/gui_system.h"
#include "engine/scene/scene_tree.h"

namespace {

// A screen-like tree: full-rect panels holding rows of small controls, three levels deep.
mv::Control* build_screen(mv::SceneTree& tree, int controls) {
    auto* screen = tree.root()->make_child<mv::Control>("Screen");
    screen->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // The count includes the screen and the panels. For 2000 controls, 19 panels take 100 each
    // with their 99 items, and the twentieth gets 98 items.
    int made = 1;
    for (int p = 0; made < controls; ++p) {
        auto* panel = screen->make_child<mv::Control>("Panel" + std::to_string(p));
        panel->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect, 8);
        ++made;
        for (int i = 0; i < 99 && made < controls; ++i, ++made) {
            auto* c = panel->make_child<mv::Control>("Item" + std::to_string(i));
            // Items fill a ten by ten grid of anchor fractions: item 37 spans 0.7 to 0.8 across
            // and 0.3 to 0.4 down.
            c->set_anchor(mv::Side::Left, (i % 10) / 10.0f);
            c->set_anchor(mv::Side::Right, (i % 10 + 1) / 10.0f);
            c->set_anchor(mv::Side::Top, (i / 10) / 10.0f);
            c->set_anchor(mv::Side::Bottom, (i / 10 + 1) / 10.0f);
            c->set_tooltip_text("item");
            c->set_focus_mode(mv::FocusMode::All);
        }
    }
    return screen;
}

void BM_IdleFrame2000Controls(benchmark::State& state) {
    mv::SceneTree tree;
    tree.set_canvas_size({1280, 720});
    build_screen(tree, 2000);
    tree.step(1.0 / 60);
    for (auto _ : state) tree.step(1.0 / 60);
}
BENCHMARK(BM_IdleFrame2000Controls)->Unit(benchmark::kMicrosecond);

// A row container sharing its width among its children by stretch ratio.
struct Row : mv::Container {
    void _sort_children() override {
        auto kids = sortable_children();
        float total = 0;
        for (auto* k : kids) total += k->stretch_ratio();
        float x = 0;
        for (auto* k : kids) {
            // The floor of 1 avoids dividing by zero when the ratios add up to nothing. Nine
            // children with ratios 1, 2, 3 repeating total 18, so in a row 1280 wide a ratio of 1
            // gets about 71.
            const float w = size().x * k->stretch_ratio() / std::max(total, 1.0f);
            fit_child_in_rect(*k, {x, 0, w, size().y});
            x += w;
        }
    }
};

void BM_FullRelayout500Controls(benchmark::State& state) {
    mv::SceneTree tree;
    tree.set_canvas_size({1280, 720});
    auto* screen = tree.root()->make_child<mv::Control>("Screen");
    screen->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    int made = 1;
    // A row and its nine children count as ten, so the limit of 500 gives 50 rows, the last with
    // eight children. The anchors in fiftieths rely on that.
    for (int r = 0; made < 500; ++r) {
        auto* row = screen->make_child<Row>();
        row->set_anchor(mv::Side::Right, 1.0f);
        row->set_anchor(mv::Side::Top, r / 50.0f);
        row->set_anchor(mv::Side::Bottom, (r + 1) / 50.0f);
        ++made;
        for (int i = 0; i < 9 && made < 500; ++i, ++made) {
            auto* c = row->make_child<mv::Control>();
            c->set_stretch_ratio(1.0f + i % 3);
            c->set_h_size_flags(i % 2 ? mv::SIZE_EXPAND_FILL : mv::SIZE_SHRINK_CENTER);
            c->set_custom_minimum_size({4, 4});
        }
    }
    auto& gui = mv::GuiSystem::of(tree);
    gui.settle_layout();
    bool wide = false;
    for (auto _ : state) {
        // Every control changes size: anchors, then each row's sort.
        wide = !wide;
        tree.set_canvas_size({wide ? 1281.0f : 1280.0f, wide ? 721.0f : 720.0f});
        gui.settle_layout();
    }
}
BENCHMARK(BM_FullRelayout500Controls)->Unit(benchmark::kMicrosecond);

struct Mote : mv::Control {
    float get_alpha() const { return alpha; }
    void set_alpha(float a) { alpha = a; }
    float alpha = 0;
};

void BM_2000RunningTweens(benchmark::State& state) {
    mv::SceneTree tree;
    auto* screen = tree.root()->make_child<mv::Control>("Screen");
    for (int i = 0; i < 2000; ++i) {
        auto* m = screen->make_child<Mote>();
        auto tween = mv::create_tween(*m);
        tween->set_loops();
        // Durations range from 0.5 to 1.1 seconds, so the tweens don't all finish this part in the
        // same frame; i = 10 gives 0.8.
        tween->tween_property(m, &Mote::get_alpha, &Mote::set_alpha, 1.0f, 0.5 + (i % 7) * 0.1)
            .set_trans(mv::Trans::Sine)
            .set_ease(mv::Ease::InOut);
        tween->tween_property(m, &mv::Control::scale, &mv::Control::set_scale, mv::Vec2(1.1f, 1.1f), 0.3);
    }
    tree.step(1.0 / 60);
    for (auto _ : state) tree.step(1.0 / 60);
    state.counters["tweens"] = static_cast<double>(mv::AnimSystem::of(tree).running_tweens());
}
BENCHMARK(BM_2000RunningTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

// The duel's backdrop and layout maths: one backdrop frame (scenario 1, its particles, sparks and
// four flames) with the allocations it makes, a layout pass, and a whole duel screen frame after
// a resize.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/render/canvas.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/duel_atmosphere.h"
#include "ui/duel_layout.h"
#include "ui/duel_screen.h"

// Every operator new of the process so far (allocation_counter.cpp).
long allocation_count();

namespace {

using mv::Vec2;

// The tree inside the harness owns both nodes; the raw pointers are valid only as long as the
// harness lives.
struct Stage {
    mv::SceneHarness harness{{1280, 720}};
    mv::Control* screen = nullptr;
    mirre::DuelAtmosphere* backdrop = nullptr;

    explicit Stage(int scenario) {
        std::filesystem::current_path(MV_SOURCE_DIR);
        screen = harness.tree().root()->make_child<mv::Control>("Screen");
        screen->set_size({1280, 720});
        backdrop = screen->add_child(mirre::DuelAtmosphere::create({1280, 720}, true, scenario));
        // One step with the backdrop in the tree, before callers drive it by hand.
        harness.step();
    }
};

// Calls the backdrop's process and draw methods directly, without stepping the harness or building
// a frame, so only the backdrop's own work is timed and counted.
void BM_BackdropFrame(benchmark::State& state) {
    Stage stage(1);
    mirre::DuelAtmosphere& backdrop = *stage.backdrop;
    // Declared outside the lambda so the same lists serve every frame; new ones each time would
    // add their own allocations to the count.
    mv::DrawList particles, foreground, flames;
    auto frame = [&] {
        // A fixed step, so the simulation advances equally however fast the loop runs.
        backdrop._process(1.0 / 60.0);
        for (mv::DrawList* list : {&particles, &foreground, &flames})
            list->clear();
        mv::Canvas a(particles), b(foreground), c(flames);
        backdrop.draw_scenario_particles(a);
        backdrop.draw_foreground_particles(b);
        backdrop.draw_flames(c);
    };
    // 120 frames of 1/60 s are two simulated seconds, so first-use growth falls before the count
    // is taken.
    for (int warm = 0; warm < 120; ++warm)
        frame();
    // The counter covers the whole process, so only its difference matters: 30 more allocations
    // over 10 frames would report 3.
    const long before = allocation_count();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(particles.vertices.data());
        ++frames;
    }
    // The floor of 1 avoids dividing by zero when no frame ran.
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocation_count() - before) /
        static_cast<double>(std::max<std::int64_t>(1, frames));
    // The lists are cleared at the start of each frame, so this is the last frame's total, not a
    // sum.
    state.counters["vertices"] = static_cast<double>(
        particles.vertices.size() + foreground.vertices.size() + flames.vertices.size());
}
BENCHMARK(BM_BackdropFrame)->Unit(benchmark::kMicrosecond);

void BM_LayoutPass(benchmark::State& state) {
    mirre::DuelLayoutInput in;
    in.screen = {1280, 720};
    in.player_cards = 5;
    in.rival_backs = 5;
    for (auto _ : state) {
        // Recomputed inside the loop so that the stage geometry counts as part of the pass.
        in.stage = mirre::stage_geometry(1, in.screen, false);
        const mirre::DuelLayout layout = mirre::compute_duel_layout(in);
        benchmark::DoNotOptimize(layout.cells.data());
    }
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

// The duel screen mid-match resized every frame: the resize handler, its layout pass, the
// backdrop's redraw and the frame built for the renderer.
void BM_DuelScreenResizeFrame(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1280, 720});
    auto screen = std::make_unique<mirre::DuelScreen>();
    // Set before the screen enters the tree; the stub changes no scene, so the duel stays current
    // through this callback.
    screen->switch_scene = [](std::string_view) { return 0; };
    mirre::DuelScreen* duel = screen.get();
    harness.tree().change_scene_to_node(std::move(screen));
    harness.step_seconds(6.0);
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    // Two sizes in turn, since repeating one would leave nothing to resize: turns 1, 2 and 3 give
    // 1366, 1280 and 1366 wide.
    const Vec2 sizes[] = {{1280, 720}, {1366, 768}};
    int turn = 0;
    for (auto _ : state) {
        const Vec2 size = sizes[turn++ % 2];
        harness.resize_window(size);
        harness.step();
        mv::RenderFrame frame = renderer.build(harness.tree(), size, size);
        benchmark::DoNotOptimize(frame.passes.data());
    }
    // Shows whether the measured screen really held cards.
    state.counters["hand_cards"] = static_cast<double>(duel->hand_buttons.size());
}
BENCHMARK(BM_DuelScreenResizeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

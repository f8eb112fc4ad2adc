// The menu's living background while the menu sits idle: the camera easing after the pointer,
// the program's parameters and the twelve motes redrawn, and the frame built for the GPU.
// Target: at most 0.2 ms of CPU per frame (Release).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/menu_background/caipora_background.h"

namespace {

void BM_IdleMenuBackgroundFrame(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1920, 1080});
    harness.set_platform({.mobile = false, .touch_screen = false});
    auto* screen = harness.tree().root()->make_child<mv::Control>("Screen");
    screen->set_size({1920, 1080});
    screen->make_child<mirre::DepthBackground>();
    harness.mouse_move({1500, 300});
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    harness.step();
    for (auto _ : state) {
        harness.step();
        mv::RenderFrame frame = renderer.build(harness.tree(), {1920, 1080}, {1920, 1080});
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["redrawn_items"] = renderer.redrawn_items();
}
BENCHMARK(BM_IdleMenuBackgroundFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The start-up screen hands over to the menu: the work on the main thread in the frame that
// switches and in the menu's first frame (building, laying out, drawing; pictures decoded then
// count too). The load behind the bar should leave that frame at most 50 ms (Release). One
// iteration: pictures stay cached for the run once decoded, so only the first switch tells.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/scene_registry.h"
#include "audio/audio_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/game_services.h"

namespace {

void BM_FirstMenuFrameAfterTheSwitch(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    char folder[] = "/tmp/mv_first_menu_frame_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        mv::SceneHarness harness({1920, 1080});
        mv::AudioMixer mixer;
        mirre::AudioManagerHost host;
        host.mixer = &mixer;
        host.display = &harness.display();
        host.tree = &harness.tree();
        host.settings_path = std::filesystem::path(folder) / mirre::AudioManager::SETTINGS_FILE;
        host.file_exists = [](const std::string&) { return false; };
        host.load_stream = [](const std::string& path) -> mv::AudioLoad<mv::AudioStream> {
            return {nullptr, path + ": silent here"};
        };
        harness.tree().add_service(mirre::AudioManager::SERVICE_NAME,
                                   std::make_unique<mirre::AudioManager>(std::move(host)));
        mirre::PlayerProgress::Options progress_options;
        progress_options.folder = folder;
        mirre::install_player_progress(harness.tree(), progress_options);
        mirre::register_game_scenes(harness.tree());
        mv::RecordingBackend backend;
        mv::SceneRenderer renderer(backend);
        harness.tree().change_scene_to_path(mirre::LOADING_SCREEN);
        const mv::Node* loading = harness.tree().current_scene();
        const auto frame = [&] {
            const auto start = std::chrono::steady_clock::now();
            harness.step();
            mv::RenderFrame built = renderer.build(harness.tree(), {1920, 1080}, {1920, 1080});
            benchmark::DoNotOptimize(built.passes.data());
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        double switching = 0, worst_bar_frame = 0;
        // The menu's pictures decode on the loader's thread in real time, which the harness's
        // clock does not wait for: past the bar's three seconds, frames wait for it.
        for (int i = 0; i < 2000 && harness.tree().current_scene() == loading; ++i) {
            if (i > 200)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            worst_bar_frame = std::max(worst_bar_frame, switching);
            switching = frame();
        }
        const double first = frame();
        state.SetIterationTime(switching + first);
        state.counters["switch_frame_ms"] = switching * 1000;
        state.counters["first_menu_frame_ms"] = first * 1000;
        // The menu's root is built on the main thread when its load ends, during the bar.
        state.counters["worst_bar_frame_ms"] = worst_bar_frame * 1000;
        state.counters["menu_shown"] = harness.tree().current_scene() != loading ? 1 : 0;
        harness.tree().shutdown();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FirstMenuFrameAfterTheSwitch)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The main menu at rest, and its rebuild on each window size change (a dragged window edge gives
// one per frame), with the play flow's deck editor reopened on top of the flow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene_registry.h"
#include "audio/audio_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/image/image_cache.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/game_services.h"
#include "ui/main_menu.h"

namespace {

// A fresh id per new key: the count of pictures added to the cache between two probes.
std::uint64_t image_cache_probe() {
    static int n = 0;
    return mv::ImageCache::global().id_for("bench-probe-" + std::to_string(n++));
}

struct MenuRig {
    MenuRig() : harness({1280, 720}) {
        std::filesystem::current_path(MV_SOURCE_DIR);
        folder = std::filesystem::temp_directory_path() / "mv-menu-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        mirre::AudioManagerHost host;
        host.mixer = &mixer;
        host.display = &harness.display();
        host.tree = &harness.tree();
        host.settings_path = folder / mirre::AudioManager::SETTINGS_FILE;
        harness.tree().add_service(mirre::AudioManager::SERVICE_NAME,
                                   std::make_unique<mirre::AudioManager>(std::move(host)));
        mirre::PlayerProgress::Options options;
        options.folder = folder;
        progress = mirre::install_player_progress(harness.tree(), options);
        progress->complete_tutorial();
        harness.tree().register_scene(mirre::MAIN_MENU,
                                      [] { return std::make_unique<mirre::MainMenu>(); });
        harness.tree().change_scene_to_path(mirre::MAIN_MENU);
        harness.step_frames(30);
    }
    ~MenuRig() { std::filesystem::remove_all(folder); }
    void click(const std::string& name) {
        if (auto* c = harness.find_as<mv::Control>(name))
            harness.click_control(*c);
        harness.step_frames(3);
    }

    mv::SceneHarness harness;
    mv::AudioMixer mixer;
    std::filesystem::path folder;
    mirre::PlayerProgress* progress = nullptr;
};

void BM_MenuIdleFrame(benchmark::State& state) {
    MenuRig rig;
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    rig.harness.step_seconds(1.0);
    const std::uint64_t before = image_cache_probe();
    for (auto _ : state) {
        rig.harness.step();
        mv::RenderFrame frame = renderer.build(rig.harness.tree(), {1280, 720}, {1280, 720});
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["pictures_decoded"] = static_cast<double>(image_cache_probe() - before - 1);
}
BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMicrosecond);

// Arg 0: the menu alone; 1: the play flow with its deck editor open over it.
void BM_MenuRebuildOnResize(benchmark::State& state) {
    MenuRig rig;
    if (state.range(0) == 1) {
        rig.click("Play");
        rig.click("Mode_ai");
        rig.click("DeckChoice_" + rig.progress->active_deck_id);
        rig.click("EditDeck");
    }
    // Every size once before timing, so the fonts of both sizes are shaped already.
    const mv::Vec2 sizes[] = {{1280, 720}, {1220, 700}};
    for (mv::Vec2 size : sizes) {
        rig.harness.tree().set_canvas_size(size);
        rig.harness.step_frames(3);
    }
    const std::uint64_t before = image_cache_probe();
    int i = 0;
    for (auto _ : state) {
        // The rebuild, then the frames until the overlays that were open are back.
        rig.harness.tree().set_canvas_size(sizes[i++ % 2]);
        rig.harness.step_frames(3);
    }
    state.counters["pictures_decoded"] = static_cast<double>(image_cache_probe() - before - 1);
    auto* menu = dynamic_cast<mirre::MainMenu*>(rig.harness.tree().current_scene());
    state.counters["editor_open"] = menu && menu->editing_from_play_flow() ? 1 : 0;
}
BENCHMARK(BM_MenuRebuildOnResize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A hand of ten card faces, each laying itself out and redrawing every frame, as in a duel.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/prenna_zaro_rules.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"

namespace {

void BM_HandOfTenFacesFrame(benchmark::State& state) {
    // Relative paths resolve against the source root from here on, whatever folder the benchmark
    // was started in.
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1280, 720});
    auto* screen = harness.tree().root()->make_child<mv::Control>("Screen");
    screen->set_size({1280, 720});
    const char* ids[] = {"cuca",
                         "saci_perere",
                         "iara",
                         "boitata",
                         "caipora",
                         "lobisomem",
                         "curupira",
                         "mapinguari",
                         "caipora_enfurecida",
                         "teiniagua_meia_transformacao"};
    std::vector<mirre::MirreCard*> faces;
    for (int i = 0; i < 10; ++i) {
        auto face = std::make_unique<mirre::MirreCard>();
        // The result is dereferenced unchecked below, so each id in the list must exist in the
        // catalogue.
        const auto* def = mirre::PrennaZaroRules::catalog_card(ids[i]);
        face->configure(ids[i], *def, mirre::card_art(ids[i]), i % 2 ? "ai" : "human");
        face->draggable = true;
        // Owners alternate while emphasis starts at the sixth card, so both owners appear with and
        // without it.
        face->ownership_emphasis = i >= 5;
        face->set_size({110, 110 * mirre::CARD_HEIGHT_RATIO});
        // A pitch of 120 leaves 10 between cards 110 wide; the last spans 1100 to 1210, inside the
        // 1280 screen.
        face->set_position({20.0f + 120.0f * i, 500});
        face->set_environment_reflection({0.2f, 0.72f, 1.0f, 0.18f});
        // The tree takes ownership here, and the list keeps plain pointers that are usable only
        // while the harness holds the cards.
        faces.push_back(screen->add_child(std::move(face)));
    }
    faces[3]->set_highlighted(true);
    faces[6]->selected = true;
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    harness.step();
    for (auto _ : state) {
        harness.step();
        // The frame is built but not submitted for drawing, so the timing covers the harness step
        // and the building of the frame.
        mv::RenderFrame frame = renderer.build(harness.tree(), {1280, 720}, {1280, 720});
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["redrawn_items"] = renderer.redrawn_items();
}
BENCHMARK(BM_HandOfTenFacesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

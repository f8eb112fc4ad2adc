// Opening the duel's result, rewards view, card inspection and dialogs: the frame in which each
// appears (build, layout, and the recorded draws with the board's blur) over a board of faces.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/duel_dialogs.h"
#include "ui/duel_result_overlay.h"
#include "ui/mirre_card.h"

namespace {

using Opener = std::function<mv::Node*(mv::Control& screen)>;

// The opener must add its node under the given screen and return it, because the tree owns the
// node and this function only queues its removal. Timing covers the opener, one step and the frame
// build; the board of nine faces stays up throughout, so its share of the frame is in every
// result.
void run_opening(benchmark::State& state, const Opener& open) {
    // Set before anything loads, since picture paths are relative, such as the card back's in
    // win_with_rewards.
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1280, 720});
    auto* screen = harness.tree().root()->make_child<mv::Control>("Screen");
    screen->set_size({1280, 720});
    const char* ids[] = {"cuca",      "saci_perere", "iara",       "boitata",   "caipora",
                         "lobisomem", "curupira",    "mapinguari", "corpo_seco"};
    // A grid of three columns and three rows: i = 5 gives column 2 and row 1, so x = 400 + 320 =
    // 720 and y = 60 + 200 = 260. Odd indexes belong to the ai, which gives it four faces and the
    // human five.
    for (int i = 0; i < 9; ++i) {
        auto face = std::make_unique<mirre::MirreCard>();
        // The catalog's result is dereferenced unchecked, so every id in the list must exist
        // there.
        face->configure(ids[i], *mirre::PrennaZaroRules::catalog_card(ids[i]),
                        mirre::card_art(ids[i]), i % 2 ? "ai" : "human");
        face->set_size({120, 120 * mirre::CARD_HEIGHT_RATIO});
        face->set_position({400.0f + (i % 3) * 160, 60.0f + (i / 3) * 200});
        screen->add_child(std::move(face));
    }
    // The backend only serves to construct the renderer; no frame is handed to it, so the time
    // ends at the built frame.
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    // Warm the caches (pictures, fonts, programs) the first opening fills.
    mv::Node* warm = open(*screen);
    harness.step();
    renderer.build(harness.tree(), {1280, 720}, {1280, 720});
    // The warm copy has to be gone before timing, or the first iteration would draw two overlays.
    warm->queue_free();
    harness.step();
    for (auto _ : state) {
        mv::Node* shown = open(*screen);
        harness.step();
        mv::RenderFrame frame = renderer.build(harness.tree(), {1280, 720}, {1280, 720});
        benchmark::DoNotOptimize(frame.passes.data());
        // Removal is kept off the clock, and each iteration starts again from the bare board. The
        // node must not be touched after the step that follows its queue_free.
        state.PauseTiming();
        shown->queue_free();
        harness.step();
        state.ResumeTiming();
    }
}

// One card, one back and one unlocked level, so each kind of reward has something to show. The
// scores add up to the nine cells, 6 + 3.
mirre::DuelResultRecord win_with_rewards() {
    mirre::DuelResultRecord record;
    record.human_score = 6;
    record.ai_score = 3;
    record.level = "facil";
    record.earned_cards = {"iara"};
    record.earned_backs = {"assets/ui/collection/backs/fogo.png"};
    record.unlocked_level = "medio";
    return record;
}

void BM_OpenResult(benchmark::State& state) {
    // Actions and cues are default-built here and in the other openers, as nothing is pressed
    // during a run.
    run_opening(state, [](mv::Control& screen) -> mv::Node* {
        return screen.add_child(std::make_unique<mirre::DuelResultOverlay>(
            win_with_rewards(), mirre::DuelResultOverlay::Actions{}, mirre::DuelPlates::Cues{},
            nullptr));
    });
}
BENCHMARK(BM_OpenResult)->Unit(benchmark::kMicrosecond);

void BM_OpenRewards(benchmark::State& state) {
    run_opening(state, [](mv::Control& screen) -> mv::Node* {
        // Both lists come from the record BM_OpenResult uses, so the two timings concern the same
        // rewards.
        const mirre::DuelResultRecord record = win_with_rewards();
        return screen.add_child(std::make_unique<mirre::DuelRewardsView>(
            record.earned_cards, record.earned_backs, mirre::DuelRewardsView::Actions{},
            mirre::DuelPlates::Cues{}));
    });
}
BENCHMARK(BM_OpenRewards)->Unit(benchmark::kMicrosecond);

void BM_OpenInspection(benchmark::State& state) {
    run_opening(state, [](mv::Control& screen) -> mv::Node* {
        const mirre::CardDefinition& data =
            *mirre::PrennaZaroRules::catalog_card("cavalo_marinho_macho");
        // The face is made inside the opener, so building it counts. This card is not among the
        // nine on the board, so the warm opening is what first asks for its picture.
        auto face = std::make_unique<mirre::MirreCard>();
        face->configure(data.id, data, mirre::card_art(data.id), "ai");
        return screen.add_child(std::make_unique<mirre::DuelInspectionOverlay>(
            std::move(face), data, mirre::DuelInspectionOverlay::Actions{},
            mirre::DuelPlates::Cues{}, true));
    });
}
BENCHMARK(BM_OpenInspection)->Unit(benchmark::kMicrosecond);

void BM_OpenRestartConfirmation(benchmark::State& state) {
    run_opening(state, [](mv::Control& screen) -> mv::Node* {
        return screen.add_child(std::make_unique<mirre::DuelRestartConfirmation>(
            mirre::DuelRestartConfirmation::Actions{}, mirre::DuelPlates::Cues{}));
    });
}
BENCHMARK(BM_OpenRestartConfirmation)->Unit(benchmark::kMicrosecond);

void BM_OpenMenuConfirmation(benchmark::State& state) {
    run_opening(state, [](mv::Control& screen) -> mv::Node* {
        return screen.add_child(std::make_unique<mirre::DuelMenuConfirmation>(
            mirre::DuelMenuConfirmation::Actions{}, mirre::DuelPlates::Cues{}));
    });
}
BENCHMARK(BM_OpenMenuConfirmation)->Unit(benchmark::kMicrosecond);

}  // namespace

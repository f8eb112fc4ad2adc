// The collection catalogue's grid: refilled whole on every keystroke, filter step and resize,
// and built once with every card unseen (the outline masks) when it first opens.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../../tests/engine_io/temp_folder.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/gui/line_edit.h"
#include "engine/testing/scene_harness.h"
#include "ui/collection_catalog.h"
#include "ui/game_services.h"
#include "ui/reward_outline_mask.h"

namespace {

struct Bench {
    Bench() {
        std::filesystem::current_path(MV_SOURCE_DIR);
        screen = harness.tree().root()->make_child<mv::Control>("Screen");
        screen->set_size({1280, 720});
        mirre::PlayerProgress::Options options;
        options.folder = folder.path();
        progress = mirre::install_player_progress(harness.tree(), options);
        progress->wins["facil"] = 6;
        harness.step();
    }
    mirre::CollectionCatalog* open(const char* mode) {
        auto made = std::make_unique<mirre::CollectionCatalog>();
        made->mode = mode;
        mirre::CatalogSnapshot restore;
        restore.mode = mode;
        restore.filter = mode == std::string("backs") ? 1 : 2;  // every card or back
        made->restore_state = restore;
        mirre::CollectionCatalog* catalog = screen->add_child(std::move(made));
        harness.step();
        return catalog;
    }
    void unseen_everything() {
        progress->new_cards.clear();
        progress->new_editor_cards.clear();
        for (const auto& card : mirre::PrennaZaroRules::CATALOG_DATA) {
            progress->new_cards.push_back(card.id);
            progress->new_editor_cards.push_back(card.id);
        }
    }

    TempFolder folder;
    mv::SceneHarness harness{{1280, 720}};
    mv::Control* screen = nullptr;
    mirre::PlayerProgress* progress = nullptr;
};

// One keystroke in the search field: every cell freed, the grid filled again and laid out.
void BM_CatalogRefillOnKeystroke(benchmark::State& state) {
    Bench bench;
    mirre::CollectionCatalog* catalog = bench.open(state.range(0) ? "editor" : "cards");
    mv::LineEdit* search = catalog->search_field();
    bool toggle = false;
    for (auto _ : state) {
        // "a" keeps most of the 24 cards; an empty text keeps them all.
        toggle = !toggle;
        search->set_text(toggle ? "a" : "");
        search->text_changed.emit(search->text());
        bench.harness.step();
        benchmark::DoNotOptimize(catalog->cells().size());
    }
}
BENCHMARK(BM_CatalogRefillOnKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the card catalogue with every card unseen: `cold` empties the mask cache first.
void BM_CatalogFirstOpenWithUnseenMarks(benchmark::State& state) {
    Bench bench;
    bench.unseen_everything();
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold)
            mirre::RewardOutlineMasks::shared().clear();
        state.ResumeTiming();
        mirre::CollectionCatalog* catalog = bench.open("cards");
        bench.harness.step();
        state.PauseTiming();
        catalog->queue_free();
        bench.harness.step();
        state.ResumeTiming();
    }
    state.counters["masks_built"] =
        static_cast<double>(mirre::RewardOutlineMasks::shared().builds());
}
BENCHMARK(BM_CatalogFirstOpenWithUnseenMarks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

// The guided tutorial's costs at 1920 x 1080: the spotlight's own work in a frame at rest (its
// target query and change test, with the mask rendered again how often), and at step 9 a frame
// in which the pointer moves onto another hand card and the step is shown again, with the mask
// targets, their texture bytes and the live nodes that 100 such re-shows leave behind.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/render/render_target.h"
#include "engine/testing/scene_harness.h"
#include "ui/duel_screen.h"
#include "ui/duel_tutorial.h"
#include "ui/game_services.h"
#include "ui/mirre_card.h"

namespace {

using mirre::DuelScreen;
using mirre::TutorialSpotlightLayer;

// A tutorial duel whose progress file lives in a folder of its own, removed at the end.
class TutorialDuel {
public:
    TutorialDuel()
        : dir_(std::filesystem::temp_directory_path() /
               ("mv_tutorial_bench_" + std::to_string(::getpid()))) {
        std::filesystem::current_path(MV_SOURCE_DIR);
        std::filesystem::create_directories(dir_);
        mirre::PlayerProgress::Options options;
        options.folder = dir_;
        mirre::install_player_progress(harness.tree(), options)->request_tutorial_launch();
        auto screen = std::make_unique<DuelScreen>();
        duel = screen.get();
        harness.tree().change_scene_to_node(std::move(screen));
        harness.step_seconds(4.0);  // past the entrance: step 0 stands
    }
    ~TutorialDuel() {
        harness.tree().change_scene_to_node(std::make_unique<mv::Node>("Empty"));
        harness.step();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Plays the script's first four moves and shows step 9 with Iara to place.
    void to_step_nine() {
        mirre::GameState s = duel->game;
        for (const auto& [actor, card, cell] :
             {std::tuple{"human", "caipora_passiva", 4}, std::tuple{"ai", "mula_sem_cabeca", 5},
              std::tuple{"human", "caipora", 8}, std::tuple{"ai", "cuca", 6}})
            s = *mirre::PrennaZaroRules::resolve_action(s, actor, card, cell).state;
        duel->game = s;
        duel->_render_game("card_first");
        harness.step_seconds(1.0);
        duel->_show_tutorial_step(9);
        harness.step_seconds(0.5);
    }
    TutorialSpotlightLayer* spotlight() const {
        return harness.find_as<TutorialSpotlightLayer>("TutorialSpotlightLayer");
    }
    mv::Vec2 top_of(const std::string& id) const {
        const mv::Rect2 r = harness.find_as<mirre::MirreCard>("Hand_" + id)->global_rect();
        return r.position + mv::Vec2{r.size.x * 0.5f, 8.0f};
    }

    mv::SceneHarness harness{{1920, 1080}};
    DuelScreen* duel = nullptr;

private:
    std::filesystem::path dir_;
};

struct Census {
    int nodes = 0;
    int mask_targets = 0;
    double target_bytes = 0;
};

Census census(mv::Node& root) {
    Census c;
    root.walk([&c](mv::Node& n) {
        ++c.nodes;
        if (auto* rt = dynamic_cast<mv::RenderTarget*>(&n)) {
            c.target_bytes += 4.0 * rt->size().x * rt->size().y;
            c.mask_targets += rt->name() == "TutorialSpotlightMaskViewport";
        }
        return true;
    });
    return c;
}

// The spotlight's own work in a frame where nothing moves: the host's targets and the change
// test; the mask is not rendered again.
void BM_TutorialSpotlightAtRest(benchmark::State& state) {
    TutorialDuel t;
    t.to_step_nine();
    TutorialSpotlightLayer* layer = t.spotlight();
    if (!layer) {
        state.SkipWithError("no spotlight at step 9");
        return;
    }
    const int renders = layer->mask_renders();
    for (auto _ : state)
        layer->_process(mv::SceneHarness::FRAME);
    state.counters["holes"] = static_cast<double>(layer->previous_rects.size());
    state.counters["mask_renders"] = layer->mask_renders() - renders;
}
BENCHMARK(BM_TutorialSpotlightAtRest)->Unit(benchmark::kMicrosecond);

// A whole frame at step 9 in which the pointer moves onto the other of two hand cards: the
// step is shown again (its dialog measured and placed, its buttons made) over the kept mask.
void BM_TutorialStepNineHoverReshow(benchmark::State& state) {
    TutorialDuel t;
    t.to_step_nine();
    const mv::Vec2 a = t.top_of("boto_cor_de_rosa"), b = t.top_of("curupira");
    bool on_a = false;
    auto hover_next = [&] {
        on_a = !on_a;
        t.harness.mouse_move(on_a ? a : b);
        t.harness.step();
    };
    for (int i = 0; i < 4; ++i)
        hover_next();
    for (auto _ : state)
        hover_next();
    // What 100 more re-shows leave behind: the one mask, no more texture bytes, no more nodes.
    if (on_a)
        hover_next();
    const Census before = census(*t.harness.tree().root());
    const mv::ObjectId panel = t.harness.find("TutorialInstructionPanel")->object_id();
    auto mask_id = [&] {
        mv::Node* mask = t.harness.find("TutorialSpotlightMaskViewport");
        return mask ? mask->object_id() : mv::ObjectId{};
    };
    const mv::ObjectId first_mask = mask_id();
    int masks_made = 0;
    for (int i = 0; i < 100; ++i) {
        hover_next();
        masks_made += mask_id() != first_mask;
    }
    const Census after = census(*t.harness.tree().root());
    state.counters["reshown"] = t.harness.find("TutorialInstructionPanel")->object_id() != panel;
    state.counters["mask_targets"] = after.mask_targets;
    state.counters["new_mask_targets_100_reshows"] = masks_made;
    state.counters["target_kib_growth_100_reshows"] =
        (after.target_bytes - before.target_bytes) / 1024.0;
    state.counters["node_growth_100_reshows"] = after.nodes - before.nodes;
}
BENCHMARK(BM_TutorialStepNineHoverReshow)->Unit(benchmark::kMicrosecond);

}  // namespace

// The duel screen's costs: one frame of a full board with a full hand and a card in flight
// (recorded and replayed at 1920 x 1080), and the rebuild of the match view after a placement,
// with the live nodes and heap bytes it leaves behind over 100 rounds; one finger motion of a
// touch drag and one arrow key.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>

#include "core/prenna_zaro_rules.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/card_motion.h"
#include "ui/duel_screen.h"
#include "ui/mirre_card.h"

namespace {

// Heap bytes in use (glibc's arena statistics).
long heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

}  // namespace

namespace {

using mirre::DuelScreen;
using mirre::GameState;
using mirre::PrennaZaroRules;

// A duel screen at `size` whose board is full and whose player still holds five cards.
DuelScreen* open_full_board(mv::SceneHarness& harness) {
    auto screen = std::make_unique<DuelScreen>();
    screen->rules.new_game = [](std::string_view, const std::vector<std::string>& deck) {
        return PrennaZaroRules::new_game(3, "lenda", deck);
    };
    DuelScreen* duel = screen.get();
    harness.tree().change_scene_to_node(std::move(screen));
    harness.step_seconds(4.0);  // past the entrance
    GameState s = duel->game;
    const char* figures[9] = {"cuca",     "iara",    "boitata",  "caipora",  "saci_perere",
                              "curupira", "anhanga", "capelobo", "lobisomem"};
    for (int i = 0; i < 9; ++i)
        s.board[static_cast<std::size_t>(i)] =
            mirre::PlacedCard{figures[i], i % 2 ? "ai" : "human", s.catalog.at(figures[i]).sides()};
    duel->game = s;
    duel->_render_game("card_first");
    harness.step();
    return duel;
}

void BM_DuelFrameFullBoardHandAndFlight(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    const mv::Vec2 size{1920, 1080};
    mv::SceneHarness harness(size);
    DuelScreen* duel = open_full_board(harness);
    auto flight = std::make_unique<mirre::CardMotion>("CardFlight");
    flight->configure("cuca", *PrennaZaroRules::catalog_card("cuca"), mirre::card_art("cuca"),
                      mv::load_texture(DuelScreen::CARD_BACK_ENEMY), "ai", true);
    flight->set_size({150, 197});
    flight->set_position({700, 300});
    mirre::CardMotion* card = duel->add_child(std::move(flight));
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    harness.step();
    float yaw = 0;
    for (auto _ : state) {
        yaw += 0.05f;
        card->yaw = yaw;
        harness.step();
        mv::RenderFrame frame = renderer.build(harness.tree(), size, size);
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["faces"] = static_cast<double>(duel->hand_buttons.size() + 9 + 1);
    state.counters["redrawn_items"] = renderer.redrawn_items();
}
BENCHMARK(BM_DuelFrameFullBoardHandAndFlight)->Unit(benchmark::kMicrosecond);

int count_nodes(mv::Node& root) {
    int n = 0;
    root.walk([&n](mv::Node&) {
        ++n;
        return true;
    });
    return n;
}

// The rebuild a placement makes, then the frame that frees the old view.
void BM_RebuildMatchView(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1920, 1080});
    DuelScreen* duel = open_full_board(harness);
    for (auto _ : state) {
        duel->_render_game("cell_4");
        state.PauseTiming();
        harness.step();
        state.ResumeTiming();
    }
    // What 100 more rounds leave behind: nothing, once the first has warmed the caches.
    harness.step();
    duel->_render_game("cell_4");
    harness.step();
    const int nodes_before = count_nodes(*harness.tree().root());
    const long heap_before = heap_in_use();
    for (int i = 0; i < 100; ++i) {
        duel->_render_game("cell_4");
        harness.step();
    }
    state.counters["node_growth_100_rounds"] = count_nodes(*harness.tree().root()) - nodes_before;
    state.counters["heap_growth_kib_100_rounds"] =
        static_cast<double>(heap_in_use() - heap_before) / 1024.0;
}
BENCHMARK(BM_RebuildMatchView)->Unit(benchmark::kMicrosecond);

// A duel on the player's turn with nothing else going on.
DuelScreen* open_player_turn(mv::SceneHarness& harness) {
    auto screen = std::make_unique<DuelScreen>();
    screen->rules.new_game = [](std::string_view, const std::vector<std::string>& deck) {
        return PrennaZaroRules::new_game(3, "lenda", deck);
    };
    DuelScreen* duel = screen.get();
    harness.tree().change_scene_to_node(std::move(screen));
    harness.step_seconds(4.0);
    return duel;
}

// One finger motion of a touch drag: the proxy follows, nothing is rebuilt.
void BM_TouchDragMotion(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1920, 1080});
    DuelScreen* duel = open_player_turn(harness);
    const mv::Rect2 r = duel->hand_buttons.front()->global_rect();
    const mv::Vec2 from = r.position + mv::Vec2{r.size.x * 0.5f, 8};
    harness.touch_down(0, from);
    harness.step();
    harness.touch_move(0, from + mv::Vec2{-40, 0});
    harness.step();
    const std::int64_t generation = duel->_presentation_generation;
    float x = 0;
    for (auto _ : state) {
        x = x > 200 ? 0 : x + 3;
        const mv::Vec2 at = from + mv::Vec2{-40 - x, x * 0.5f};
        harness.tree().dispatch_input(mv::InputEvent::touch_drag(0, at, {-3, 1.5f}));
    }
    state.counters["rebuilds"] = static_cast<double>(duel->_presentation_generation - generation);
}
BENCHMARK(BM_TouchDragMotion)->Unit(benchmark::kMicrosecond);

// One arrow key moving the focus along the hand.
void BM_ArrowKey(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1920, 1080});
    DuelScreen* duel = open_player_turn(harness);
    harness.tap_key(mv::Key::Down);
    harness.step();
    const std::int64_t generation = duel->_presentation_generation;
    bool up = false;
    for (auto _ : state) {
        up = !up;
        const mv::Key key = up ? mv::Key::Up : mv::Key::Down;
        harness.tree().dispatch_input(mv::InputEvent::key_event(key, true));
        harness.tree().dispatch_input(mv::InputEvent::key_event(key, false));
    }
    state.counters["rebuilds"] = static_cast<double>(duel->_presentation_generation - generation);
}
BENCHMARK(BM_ArrowKey)->Unit(benchmark::kMicrosecond);

}  // namespace

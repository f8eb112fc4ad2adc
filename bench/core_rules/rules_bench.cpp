// Speed of the rules engine. The rival's first move at "lenda", after the player opened, is its
// largest search (40 moves, 28 replies each: 1,160 previews); its median should stay within
// 0.2 ms on one core of a Release build.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"

namespace {

using mirre::GameState;
using R = mirre::PrennaZaroRules;

const std::vector<std::string> STARTER(R::STARTER_DECK.begin(), R::STARTER_DECK.end());

GameState lenda_after_player_opened() {
    const GameState fresh = R::new_game(4107, "lenda", STARTER);
    return *R::resolve_action(fresh, "human", fresh.hands.human[0], 4).state;
}

void BM_LendaFirstRivalMove(benchmark::State& bench) {
    const GameState state = lenda_after_player_opened();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(R::choose_ai_action(state));
    }
}
BENCHMARK(BM_LendaFirstRivalMove)->Unit(benchmark::kMicrosecond)->Repetitions(15);

// The same choice made one resolve_action preview at a time on full copies, for comparison.
void BM_LendaFirstRivalMovePlain(benchmark::State& bench) {
    const GameState state = lenda_after_player_opened();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(R::_choose_strategic_action_plain(state, true));
    }
}
BENCHMARK(BM_LendaFirstRivalMovePlain)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_NewGameLenda(benchmark::State& bench) {
    std::uint64_t seed = 1;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(R::new_game(seed++, "lenda", STARTER));
    }
}
BENCHMARK(BM_NewGameLenda)->Unit(benchmark::kMicrosecond)->Repetitions(15);

void BM_ResolveAction(benchmark::State& bench) {
    const GameState state = lenda_after_player_opened();
    const std::string card = state.hands.ai[0];
    for (auto _ : bench) {
        benchmark::DoNotOptimize(R::resolve_action(state, "ai", card, 0));
    }
}
BENCHMARK(BM_ResolveAction)->Unit(benchmark::kMicrosecond)->Repetitions(15);

}  // namespace

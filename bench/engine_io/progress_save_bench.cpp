// The game rewrites the whole progress file after every change, so one save must stay far below
// a frame: the target is under 2 ms for 50 decks and 5,000 counted matches.
#include <benchmark/benchmark.h>

#include <string>

#include "core/player_progress.h"
#include "engine/io/config_file.h"
#include "temp_folder.h"

namespace {

using mirre::PlayerProgress;

// Writes a progress file of the benchmark's size and opens it.
std::string large_file() {
    // Appends only: GCC 12 warns falsely on "literal" + std::string at -O3.
    std::string text;
    text.append(
        "[notifications]\nversion=1\ncards=[]\neditor_cards=[]\nbacks=[]\n\n[campaign]\nversion="
        "1\n");
    text.append("wins={\"facil\": 2000, \"medio\": 1500, \"dificil\": 1000, \"lenda\": 500}\n");
    text.append("rewarded_matches=[");
    for (int i = 0; i < 5000; ++i) {
        text.append(i > 0 ? ", \"" : "\"");
        text.append(std::to_string(3'000'000'000u + static_cast<unsigned>(i) * 7919u));
        text.append("\"");
    }
    text.append(
        "]\n\n[collection]\ncard_back=\"assets/ui/collection/backs/modal.png\"\n\n[onboarding]\n");
    text.append("tutorial_completed=true\ntutorial_skip_count=0\n\n[decks]\nitems=[");
    for (int i = 1; i <= 50; ++i) {
        text.append(i > 1 ? ", {\"id\": \"deck_" : "{\"id\": \"deck_");
        text.append(std::to_string(i));
        text.append("\", \"name\": \"Deck número ");
        text.append(std::to_string(i));
        text.append(
            "\", \"cards\": [\"cuca\", \"cuca\", \"corpo_seco\", \"corpo_seco\", "
            "\"caipora_passiva\"], "
            "\"favorite\": false}");
    }
    text.append("]\nactive_id=\"deck_1\"\nnext_number=51\n");
    return text;
}

// One whole save through a store operation: build the file, write it atomically (with the flush).
void BM_ProgressSave(benchmark::State& state) {
    TempFolder folder;
    const std::string text = large_file();
    mv::ConfigFile seed;
    seed.parse(text);
    seed.save(folder / "player_progress.cfg");
    PlayerProgress progress({folder.path(), {}});
    bool favorite = false;
    for (auto _ : state) {
        progress.set_deck_favorite("deck_50", favorite = !favorite);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["decks"] = static_cast<double>(progress.decks.size());
    state.counters["matches"] = static_cast<double>(progress.rewarded_matches.size());
}
BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMicrosecond);

// The same file made into text only, to tell the formatting from the disk.
void BM_ProgressFileToText(benchmark::State& state) {
    mv::ConfigFile file;
    file.parse(large_file());
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.to_text());
    }
}
BENCHMARK(BM_ProgressFileToText)->Unit(benchmark::kMicrosecond);

void BM_ProgressFileParse(benchmark::State& state) {
    const std::string text = large_file();
    for (auto _ : state) {
        mv::ConfigFile file;
        benchmark::DoNotOptimize(file.parse(text));
    }
}
BENCHMARK(BM_ProgressFileParse)->Unit(benchmark::kMicrosecond);

}  // namespace

// A progress or settings file is outside input: whatever its shape, loading one at the size
// limit must stay well under a second, or the game sits frozen at start. These are the shapes
// that made lookups quadratic: many sections, many keys in one section, one huge map.
#include <benchmark/benchmark.h>

#include <string>

#include "core/player_progress.h"
#include "engine/io/config_file.h"
#include "temp_folder.h"

namespace {

constexpr std::size_t LIMIT = mv::ConfigFile::MAX_FILE_BYTES - 4096;

std::string many_sections() {
    std::string text;
    for (int i = 0; text.size() < LIMIT; ++i) {
        text.append("[s");
        text.append(std::to_string(i));
        text.append("]\nk=1\n");
    }
    return text;
}

std::string many_keys() {
    std::string text = "[s]\n";
    for (int i = 0; text.size() < LIMIT; ++i) {
        text.append("k");
        text.append(std::to_string(i));
        text.append("=1\n");
    }
    return text;
}

std::string huge_map() {
    std::string text = "[campaign]\nversion=1\nwins={";
    for (int i = 0; text.size() < LIMIT; ++i) {
        text.append(i > 0 ? ", \"" : "\"");
        text.append(std::to_string(i));
        text.append("\": 1");
    }
    text.append("}\n");
    return text;
}

void parse_shape(benchmark::State& state, std::string (*make)()) {
    const std::string text = make();
    for (auto _ : state) {
        mv::ConfigFile file;
        benchmark::DoNotOptimize(file.parse(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseManySections(benchmark::State& state) {
    parse_shape(state, many_sections);
}
void BM_ParseManyKeys(benchmark::State& state) {
    parse_shape(state, many_keys);
}
void BM_ParseHugeMap(benchmark::State& state) {
    parse_shape(state, huge_map);
}

// The whole start of the progress store on the huge-map shape, file read included.
void BM_ProgressLoadHugeWinsMap(benchmark::State& state) {
    TempFolder folder;
    mv::ConfigFile file;
    file.parse(huge_map());
    file.save(folder.path() / mirre::PlayerProgress::SAVE_FILE_NAME);
    for (auto _ : state) {
        mirre::PlayerProgress progress({folder.path(), [](std::function<void()>) {}});
        benchmark::DoNotOptimize(progress.wins.size());
    }
}

BENCHMARK(BM_ParseManySections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseManyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseHugeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressLoadHugeWinsMap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Cost of the game's worst case: the music player and all twelve cue players sounding at once,
// mixed at 48 kHz stereo. The budget is 2 % of one core, i.e. about 417 ns per output frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_wav.h"

namespace {

std::shared_ptr<mv::AudioStreamWav> looping_tone(int rate, double hz) {
    std::vector<float> frames(2 * static_cast<std::size_t>(rate));
    for (int i = 0; i < rate; ++i) {
        frames[2 * i] = frames[2 * i + 1] =
            0.1f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
    }
    auto stream = mv::AudioStreamWav::from_frames(std::move(frames), rate);
    stream->set_loop_mode(mv::AudioStreamWav::LoopMode::Forward);
    return stream;
}

void mix_thirteen(benchmark::State& state, bool ogg_music) {
    constexpr int MIX_RATE = 48000;
    constexpr int FRAMES = 1024;  // one device callback
    mv::AudioMixer mixer(MIX_RATE);
    for (const char* name : {"Music", "SFX"}) {
        mixer.add_bus();
        mixer.set_bus_name(mixer.bus_count() - 1, name);
    }
    std::vector<std::unique_ptr<mv::AudioPlayer>> players;
    players.push_back(std::make_unique<mv::AudioPlayer>(mixer, "music"));
    players.back()->set_bus("Music");
    if (ogg_music) {
        auto load = mv::AudioStreamOgg::load_file(std::string(MV_SOURCE_DIR) +
                                                  "/tests/engine_audio/data/tone_stereo.ogg");
        if (!load) {
            state.SkipWithError(load.error.c_str());
            return;
        }
        load.stream->set_loop(true);
        players.back()->set_stream(load.stream);
    } else {
        players.back()->set_stream(looping_tone(44100, 220.0));
    }
    // Cues at the rates the game's files use, none matching the device, so all resample.
    const int cue_rates[] = {44100, 22050, 32000};
    for (int i = 0; i < 12; ++i) {
        players.push_back(std::make_unique<mv::AudioPlayer>(mixer, "cue"));
        players.back()->set_bus("SFX");
        players.back()->set_stream(looping_tone(cue_rates[i % 3], 300.0 + 40 * i));
        players.back()->set_volume_db(-3.0f - i);
    }
    for (auto& player : players) {
        player->play();
    }
    std::vector<float> out(2 * FRAMES);
    for (auto _ : state) {
        mixer.mix(out.data(), FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    const double frames = static_cast<double>(state.iterations()) * FRAMES;
    // Time per output frame, and time spent mixing per second of sound (5ms would be 0.5 % of a
    // core; the budget is 20ms).
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["core_share_at_48k"] = benchmark::Counter(
        frames / MIX_RATE, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixThirteenWav(benchmark::State& state) { mix_thirteen(state, false); }
void BM_MixThirteenOggMusic(benchmark::State& state) { mix_thirteen(state, true); }

BENCHMARK(BM_MixThirteenWav);
BENCHMARK(BM_MixThirteenOggMusic);

}  // namespace

#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace mv::testing_audio {

inline std::string fixture(const char* name) {
    return std::string(MV_SOURCE_DIR) + "/tests/engine_audio/data/" + name;
}

// Interleaved stereo sine with the same wave on both channels.
inline std::vector<float> sine(int rate, double hz, int frames, float amplitude) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
    return out;
}

inline std::vector<float> mix(AudioMixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames);
    return out;
}

inline float peak(const std::vector<float>& samples, std::size_t from = 0) {
    float best = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i) {
        best = std::max(best, std::fabs(samples[i]));
    }
    return best;
}

// Largest change between neighbouring frames of the left channel: a click or a seam shows up as
// a step far above what the wave itself can do.
inline float largest_step(const std::vector<float>& samples) {
    float best = 0.0f;
    for (std::size_t i = 2; i < samples.size(); i += 2) {
        best = std::max(best, std::fabs(samples[i] - samples[i - 2]));
    }
    return best;
}

}  // namespace mv::testing_audio

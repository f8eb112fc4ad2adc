#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/audio_gain.h"
#include "engine/audio/audio_stream.h"

namespace mv {

class AudioMixer;

// The mixer's side of one AudioPlayer. Fields above the line are written by the game's thread
// under the mixer's lock; the rest belongs to the mixing thread.
struct AudioVoice {
    static constexpr int SOURCE_BLOCK = 256;

    // Cleared when the mixer goes first; the player then keeps its settings but sounds no more.
    AudioMixer* owner = nullptr;
    std::unique_ptr<AudioStreamPlayback> playback;
    double source_rate = 0.0;
    float pitch = 1.0f;
    float target_gain = 1.0f;
    std::string bus = "Master";
    int bus_index = 0;
    bool restart = false;
    std::atomic<bool> playing{false};
    // ---- mixing thread
    GainRamp gain;
    bool primed = false;
    bool source_done = false;
    double frac = 0.0;
    float current[2] = {0.0f, 0.0f};
    float upcoming[2] = {0.0f, 0.0f};
    float block[2 * SOURCE_BLOCK] = {};
    int block_length = 0;
    int block_position = 0;
};

}  // namespace mv

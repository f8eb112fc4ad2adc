#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace mv {

// A fully decoded sound held as interleaved stereo floats at the file's own sample rate. Decoding
// goes through SDL_LoadWAV, so every form it reads (PCM 8/16/24/32 bit, float, MS and IMA ADPCM,
// A-law, mu-law) works.
class AudioStreamWav final : public AudioStream {
public:
    enum class LoopMode { Disabled, Forward };

    static AudioLoad<AudioStreamWav> load_file(const std::string& path);
    static AudioLoad<AudioStreamWav> load_memory(std::span<const std::uint8_t> bytes);
    // Builds a stream from interleaved stereo samples (synthesised sounds, tests).
    static std::shared_ptr<AudioStreamWav> from_frames(std::vector<float> stereo, int sample_rate);

    AudioStreamKind kind() const override { return AudioStreamKind::Wav; }
    int sample_rate() const override { return sample_rate_; }
    double length_seconds() const override;
    std::unique_ptr<AudioStreamPlayback> instantiate() const override;

    std::int64_t frame_count() const { return static_cast<std::int64_t>(frames_.size() / 2); }
    const std::vector<float>& frames() const { return frames_; }

    // The loop runs from loop_begin to loop_end (exclusive), in frames; an empty or inverted range
    // plays once instead.
    void set_loop_mode(LoopMode mode) { loop_mode_ = mode; }
    LoopMode loop_mode() const { return loop_mode_; }
    void set_loop_begin(std::int64_t frame) { loop_begin_ = frame; }
    void set_loop_end(std::int64_t frame) { loop_end_ = frame; }
    std::int64_t loop_begin() const { return loop_begin_; }
    std::int64_t loop_end() const { return loop_end_; }

private:
    AudioStreamWav(std::vector<float> stereo, int sample_rate);

    std::vector<float> frames_;
    int sample_rate_ = 0;
    LoopMode loop_mode_ = LoopMode::Disabled;
    std::int64_t loop_begin_ = 0;
    std::int64_t loop_end_ = 0;
};

}  // namespace mv

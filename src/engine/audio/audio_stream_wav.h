#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace mv {

// A fully decoded sound at the file's own sample rate. Files are held as 16-bit samples at their
// own channel count (mono or stereo; more channels are mixed down to stereo), so loading a 16-bit
// file is a read with no conversion; playback turns them into stereo floats as the mixer pulls
// them. Sounds made in code keep the stereo floats they were given. Decoding goes through
// SDL_LoadWAV, so every form it reads (PCM 8/16/24/32 bit, float, MS and IMA ADPCM, A-law,
// mu-law) works.
class AudioStreamWav final : public AudioStream {
public:
    enum class LoopMode { Disabled, Forward };

    static AudioLoad<AudioStreamWav> load_file(const std::string& path);
    static AudioLoad<AudioStreamWav> load_memory(std::span<const std::uint8_t> bytes);
    // Settles the SDL hints that decoding reads. The first decode does it by itself; a program
    // that decodes on other threads calls it first on its main thread, since SDL's hints are not
    // safe to set while another thread reads them.
    static void prepare_decoding();
    // Builds a stream from interleaved stereo samples (synthesised sounds, tests).
    static std::shared_ptr<AudioStreamWav> from_frames(std::vector<float> stereo, int sample_rate);

    AudioStreamKind kind() const override { return AudioStreamKind::Wav; }
    int sample_rate() const override { return sample_rate_; }
    double length_seconds() const override;
    std::unique_ptr<AudioStreamPlayback> instantiate() const override;

    std::int64_t frame_count() const { return frame_count_; }
    // 1 or 2: what is held per frame.
    int channels() const { return channels_; }
    // Bytes of samples held (a measure for memory budgets).
    std::size_t sample_bytes() const {
        return pcm_.size() * sizeof(std::int16_t) + floats_.size() * sizeof(float);
    }
    // Interleaved stereo floats of the whole sound, made on request (tests and tools).
    std::vector<float> stereo_frames() const;
    // Writes `count` stereo frames from `first` (which must be in range) into `out`.
    void read_stereo(std::int64_t first, int count, float* out) const;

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
    AudioStreamWav(std::vector<std::int16_t> pcm, int channels, int sample_rate);

    std::vector<std::int16_t> pcm_;  // files
    std::vector<float> floats_;      // sounds made in code, stereo
    int channels_ = 2;
    std::int64_t frame_count_ = 0;
    int sample_rate_ = 0;
    LoopMode loop_mode_ = LoopMode::Disabled;
    std::int64_t loop_begin_ = 0;
    std::int64_t loop_end_ = 0;
};

}  // namespace mv

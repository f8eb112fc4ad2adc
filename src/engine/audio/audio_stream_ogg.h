#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace mv {

// An Ogg Vorbis sound kept compressed in memory and decoded while it plays (stb_vorbis), so long
// music tracks cost their file size, not their decoded size.
class AudioStreamOgg final : public AudioStream {
public:
    static AudioLoad<AudioStreamOgg> load_file(const std::string& path);
    static AudioLoad<AudioStreamOgg> load_memory(std::vector<std::uint8_t> bytes);

    AudioStreamKind kind() const override { return AudioStreamKind::OggVorbis; }
    int sample_rate() const override { return sample_rate_; }
    double length_seconds() const override;
    std::unique_ptr<AudioStreamPlayback> instantiate() const override;

    int channels() const { return channels_; }
    void set_loop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

private:
    AudioStreamOgg() = default;

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    int sample_rate_ = 0;
    int channels_ = 0;
    std::int64_t frame_count_ = 0;
    bool loop_ = false;
};

}  // namespace mv

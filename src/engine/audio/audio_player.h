#pragma once

#include <memory>
#include <string>

namespace mv {

class AudioMixer;
class AudioStream;
struct AudioVoice;

// One sound source in the mix: a stream, a volume in decibels, a pitch and a target bus. Lives on
// the game's thread. Should the mixer go first, the player stays usable but silent.
class AudioPlayer {
public:
    explicit AudioPlayer(AudioMixer& mixer, std::string name = {});
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::string& name() const { return name_; }

    // Giving a new stream stops the current sound.
    void set_stream(std::shared_ptr<const AudioStream> stream);
    const std::shared_ptr<const AudioStream>& stream() const { return stream_; }

    // Starts the stream from `from_seconds` (restarting it when already playing); nothing without
    // a stream.
    void play(double from_seconds = 0.0);
    void stop();
    // False once a non-looping stream has played to its end.
    bool is_playing() const;

    void set_volume_db(float db);
    float volume_db() const { return volume_db_; }
    // Playback speed and pitch together; 1 is the file's own speed. Non-positive values are kept
    // away from zero.
    void set_pitch_scale(float pitch);
    float pitch_scale() const { return pitch_; }
    // Unknown bus names send to the master bus.
    void set_bus(std::string bus);
    const std::string& bus() const { return bus_; }

private:
    // Runs `change` on the voice under the mixer's lock (or without one once the mixer is gone).
    template <class F>
    void with_voice(F&& change);

    std::shared_ptr<AudioVoice> voice_;
    std::string name_;
    std::shared_ptr<const AudioStream> stream_;
    float volume_db_ = 0.0f;
    float pitch_ = 1.0f;
    std::string bus_ = "Master";
};

}  // namespace mv

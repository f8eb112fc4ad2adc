#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

class AudioPlayer;
struct AudioVoice;

// Float mixer: players sound into named buses, each bus sends (with its own volume) into another
// bus, and bus 0 "Master" is the output. Everything but mix() is for the game's thread; mix() runs
// on the device's thread. One mutex guards the shared state, held only for short copies on the
// game's side and for one block of mixing on the device's side.
class AudioMixer {
public:
    static constexpr int DEFAULT_MIX_RATE = 48000;
    // Gain changes glide over this long (5 ms at 48 kHz).
    static constexpr double GAIN_RAMP_SECONDS = 0.005;

    explicit AudioMixer(int mix_rate = DEFAULT_MIX_RATE);
    // Players that outlive the mixer fall silent safely.
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int mix_rate() const;
    // Only before anything plays (the device tells the rate it got).
    void set_mix_rate(int rate);

    int bus_count() const;
    // -1 when no bus has that name.
    int bus_index(std::string_view name) const;
    void add_bus();
    void set_bus_name(int index, std::string name);
    std::string bus_name(int index) const;
    // Where a bus sends its output; an unknown name (or a bus sending to itself or to a later bus)
    // goes to the master bus.
    void set_bus_send(int index, std::string target);
    std::string bus_send(int index) const;
    void set_bus_volume_db(int index, float db);
    float bus_volume_db(int index) const;

    // Adds `frames` interleaved stereo frames of the mix into `out` (which it overwrites).
    void mix(float* out, int frames);

private:
    friend class AudioPlayer;
    struct Bus;

    void attach(const std::shared_ptr<AudioVoice>& voice);
    void detach(const AudioVoice* voice);
    void resolve_routes_locked();
    int ramp_frames() const;
    void mix_block(float* out, int frames);

    mutable std::mutex mutex_;
    int mix_rate_;
    std::vector<Bus> buses_;
    std::vector<std::shared_ptr<AudioVoice>> voices_;
    std::vector<float> scratch_;
};

}  // namespace mv

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace mv {

class AudioDevice;

// The engine's audio service: one mixer and the device that plays it. When no device can be
// opened (or none is asked for, as on a headless display) a null device stands in: everything
// works, nothing is heard, and has_output() says so.
class AudioServer {
public:
    struct Options {
        bool open_device = true;
        int mix_rate = AudioMixer::DEFAULT_MIX_RATE;
    };

    AudioServer();
    explicit AudioServer(Options options);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    AudioMixer& mixer() { return mixer_; }
    bool has_output() const;
    // Why no device opened (empty when one did or none was asked for).
    const std::string& device_error() const { return device_error_; }

    // Called once per frame. With the null device nobody pulls samples, so the mix is run here for
    // the frame's time, which lets sounds end and players free up as they would with a device.
    void update(double delta_seconds);

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::string device_error_;
    double pending_frames_ = 0.0;
    std::vector<float> discard_;
};

}  // namespace mv

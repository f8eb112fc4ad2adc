#pragma once

#include <memory>
#include <string>
#include <thread>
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
        // Opens the device on a thread of its own (asking the system for a device can take tens
        // of milliseconds), so the program can open its window meanwhile; the first call that
        // needs the device or the mixer waits for it. SDL's hints must be settled and its video
        // started before, since SDL sets neither safely from two threads. Ignored where the
        // program has no threads (the browser build).
        bool open_in_background = false;
    };

    AudioServer();
    explicit AudioServer(Options options);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    AudioMixer& mixer() {
        wait_for_device();
        return mixer_;
    }
    bool has_output() const;
    // Why no device opened (empty when one did or none was asked for).
    const std::string& device_error() const {
        wait_for_device();
        return device_error_;
    }

    // Starts closing the device, which takes a while, so that other teardown (the window) runs
    // alongside; nothing may play from here on. The destructor finishes it.
    void begin_close();

    // Called once per frame. With the null device nobody pulls samples, so the mix is run here for
    // the frame's time, which lets sounds end and players free up as they would with a device.
    void update(double delta_seconds);

private:
    void open_device(const Options& options);
    // Until the opening thread is done, it alone touches the mixer and the device.
    void wait_for_device() const {
        if (opening_.joinable())
            opening_.join();
    }

    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::string device_error_;
    double pending_frames_ = 0.0;
    std::vector<float> discard_;
    mutable std::thread opening_;
};

}  // namespace mv

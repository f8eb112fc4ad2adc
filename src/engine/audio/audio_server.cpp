/*
 * Owns the mixer and its device, opening the latter either in the constructor or on a background
 * thread. The calls that touch the device join that thread first, after which `device_` is set, to
 * the null device if need be. Without real output, update() pulls the mix itself and throws the
 * samples away.
 */
#include "engine/audio/audio_server.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream.h"

namespace mv {

AudioServer::AudioServer() : AudioServer(Options{}) {}

AudioServer::AudioServer(Options options) : mixer_(options.mix_rate) {
#ifndef __EMSCRIPTEN__
    if (options.open_device && options.open_in_background) {
        opening_ = std::thread([this, options] {
            open_device(options);
            release_audio_thread_state();
        });
        return;
    }
#endif
    open_device(options);
}

void AudioServer::open_device(const Options& options) {
    if (options.open_device) {
        device_ = SdlAudioDevice::open(mixer_, options.mix_rate, device_error_);
    }
    // Reached both when opening failed and when no device was asked for.
    if (!device_) {
        device_ = std::make_unique<NullAudioDevice>(mixer_.mix_rate());
    }
}

AudioServer::~AudioServer() {
    wait_for_device();
    device_.reset();  // stop the callback before the mixer goes
}

void AudioServer::begin_close() {
    wait_for_device();
    device_->begin_close();
}

bool AudioServer::has_output() const {
    wait_for_device();
    return device_->has_output();
}

void AudioServer::update(double delta_seconds) {
    wait_for_device();
    if (device_->has_output() || !(delta_seconds > 0.0)) {
        return;
    }
    // A long stall (a breakpoint, a suspended laptop) need not be mixed in full.
    pending_frames_ += std::min(delta_seconds, 1.0) * mixer_.mix_rate();
    const int frames = static_cast<int>(pending_frames_);
    // The fraction is carried over: 16.7 ms at 48 kHz is 801.6 frames, so 801 are mixed now and
    // 0.6 waits for the next call.
    pending_frames_ -= frames;
    discard_.resize(2 * static_cast<std::size_t>(frames));
    mixer_.mix(discard_.data(), frames);
}

}  // namespace mv

#include "engine/audio/audio_server.h"

#include <algorithm>

#include "engine/audio/audio_device.h"

namespace mv {

AudioServer::AudioServer() : AudioServer(Options{}) {}

AudioServer::AudioServer(Options options) : mixer_(options.mix_rate) {
    if (options.open_device) {
        device_ = SdlAudioDevice::open(mixer_, options.mix_rate, device_error_);
    }
    if (!device_) {
        device_ = std::make_unique<NullAudioDevice>(mixer_.mix_rate());
    }
}

AudioServer::~AudioServer() {
    device_.reset();  // stop the callback before the mixer goes
}

bool AudioServer::has_output() const {
    return device_->has_output();
}

void AudioServer::update(double delta_seconds) {
    if (device_->has_output() || !(delta_seconds > 0.0)) {
        return;
    }
    // A long stall (a breakpoint, a suspended laptop) need not be mixed in full.
    pending_frames_ += std::min(delta_seconds, 1.0) * mixer_.mix_rate();
    const int frames = static_cast<int>(pending_frames_);
    pending_frames_ -= frames;
    discard_.resize(2 * static_cast<std::size_t>(frames));
    mixer_.mix(discard_.data(), frames);
}

}  // namespace mv

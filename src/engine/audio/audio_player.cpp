/*
 * Game-side handle for one voice in the mixer. Each setter keeps its own copy for the getters and
 * pushes the value into the shared voice under the mixer's lock, where the next mixed block finds
 * it. Opening and freeing decoders is kept outside that lock so the mixing thread isn't held up.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_voice.h"

namespace mv {

AudioPlayer::AudioPlayer(AudioMixer& mixer, std::string name)
    : voice_(std::make_shared<AudioVoice>()), name_(std::move(name)) {
    mixer.attach(voice_);
}

AudioPlayer::~AudioPlayer() {
    if (voice_->owner) {
        voice_->owner->detach(voice_.get());
    }
}

// `change` must not call the mixer's public methods, which would lock the same mutex again.
template <class F>
void AudioPlayer::with_voice(F&& change) {
    AudioMixer* mixer = voice_->owner;
    if (!mixer) {
        change(*voice_);
        return;
    }
    std::lock_guard lock(mixer->mutex_);
    change(*voice_);
}

void AudioPlayer::set_stream(std::shared_ptr<const AudioStream> stream) {
    stop();
    stream_ = std::move(stream);
}

void AudioPlayer::play(double from_seconds) {
    if (!stream_) {
        return;
    }
    // Opening a decoder can allocate and parse headers: do it before taking the mixer's lock.
    std::unique_ptr<AudioStreamPlayback> playback = stream_->instantiate();
    if (from_seconds > 0.0) {
        playback->seek(from_seconds);
    }
    const double rate = stream_->sample_rate();
    with_voice([&](AudioVoice& voice) {
        // The swap leaves the previous playback in the local variable, which is destroyed after
        // the lock is released.
        std::swap(voice.playback, playback);
        voice.source_rate = rate;
        voice.restart = true;
        // Without a mixer nothing would ever clear the flag, so it stays false.
        voice.playing.store(voice.owner != nullptr, std::memory_order_release);
    });
}

void AudioPlayer::stop() {
    std::unique_ptr<AudioStreamPlayback> old;  // freed outside the lock
    with_voice([&](AudioVoice& voice) {
        voice.playing.store(false, std::memory_order_release);
        old = std::move(voice.playback);
    });
}

bool AudioPlayer::is_playing() const {
    return voice_->playing.load(std::memory_order_acquire);
}

void AudioPlayer::set_volume_db(float db) {
    volume_db_ = db;
    // Levels of -80 dB and below become exactly 0.
    const float gain = db_to_linear(db);
    with_voice([gain](AudioVoice& voice) { voice.target_gain = gain; });
}

void AudioPlayer::set_pitch_scale(float pitch) {
    // 0 becomes 0.01 and 40 becomes 16. NaN and infinities are replaced by 1, since clamp would
    // let NaN through.
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 16.0f) : 1.0f;
    with_voice([this](AudioVoice& voice) { voice.pitch = pitch_; });
}

void AudioPlayer::set_bus(std::string bus) {
    bus_ = std::move(bus);
    with_voice([this](AudioVoice& voice) {
        voice.bus = bus_;
        if (voice.owner) {
            voice.owner->resolve_routes_locked();
        }
    });
}

}  // namespace mv

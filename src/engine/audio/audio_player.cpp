#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_voice.h"

namespace mv {

AudioPlayer::AudioPlayer(AudioMixer& mixer, std::string name)
    : mixer_(mixer), voice_(std::make_shared<AudioVoice>()), name_(std::move(name)) {
    mixer_.attach(voice_);
}

AudioPlayer::~AudioPlayer() {
    mixer_.detach(voice_.get());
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
    {
        std::lock_guard lock(mixer_.mutex_);
        std::swap(voice_->playback, playback);
        voice_->source_rate = stream_->sample_rate();
        voice_->restart = true;
        voice_->playing.store(true, std::memory_order_release);
    }
}

void AudioPlayer::stop() {
    std::unique_ptr<AudioStreamPlayback> old;
    std::lock_guard lock(mixer_.mutex_);
    voice_->playing.store(false, std::memory_order_release);
    old = std::move(voice_->playback);
}

bool AudioPlayer::is_playing() const {
    return voice_->playing.load(std::memory_order_acquire);
}

void AudioPlayer::set_volume_db(float db) {
    volume_db_ = db;
    std::lock_guard lock(mixer_.mutex_);
    voice_->target_gain = db_to_linear(db);
}

void AudioPlayer::set_pitch_scale(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 16.0f) : 1.0f;
    std::lock_guard lock(mixer_.mutex_);
    voice_->pitch = pitch_;
}

void AudioPlayer::set_bus(std::string bus) {
    bus_ = std::move(bus);
    std::lock_guard lock(mixer_.mutex_);
    voice_->bus = bus_;
    mixer_.resolve_routes_locked();
}

}  // namespace mv

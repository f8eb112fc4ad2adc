#include "engine/audio/audio_stream_wav.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/audio/audio_file.h"

namespace mv {

namespace {

class WavPlayback final : public AudioStreamPlayback {
public:
    explicit WavPlayback(std::shared_ptr<const AudioStreamWav> stream)
        : stream_(std::move(stream)), total_(stream_->frame_count()) {
        const std::int64_t end = std::min(stream_->loop_end(), total_);
        if (stream_->loop_mode() == AudioStreamWav::LoopMode::Forward &&
            stream_->loop_begin() >= 0 && stream_->loop_begin() < end) {
            looping_ = true;
            loop_begin_ = stream_->loop_begin();
            loop_end_ = end;
        }
    }

    int read(float* stereo, int frames) override {
        const float* source = stream_->frames().data();
        int written = 0;
        while (written < frames) {
            const std::int64_t end = looping_ ? loop_end_ : total_;
            if (position_ >= end) {
                if (!looping_) {
                    break;
                }
                position_ = loop_begin_;
            }
            const int count = static_cast<int>(std::min<std::int64_t>(frames - written, end - position_));
            std::memcpy(stereo + 2 * written, source + 2 * position_,
                        sizeof(float) * 2 * static_cast<std::size_t>(count));
            position_ += count;
            written += count;
        }
        return written;
    }

    void seek(double seconds) override {
        const double frame = seconds * stream_->sample_rate();
        position_ = std::clamp<std::int64_t>(static_cast<std::int64_t>(frame), 0, total_);
    }

private:
    std::shared_ptr<const AudioStreamWav> stream_;
    std::int64_t total_ = 0;
    std::int64_t position_ = 0;
    bool looping_ = false;
    std::int64_t loop_begin_ = 0;
    std::int64_t loop_end_ = 0;
};

std::string sdl_error(const char* what) {
    const char* detail = SDL_GetError();
    return std::string(what) + (detail && *detail ? std::string(": ") + detail : std::string());
}

// A file cut short fails rather than playing (and looping) a piece of itself; a valid fact chunk
// trims the padding of the last ADPCM block so loops close without a gap. Default priority, so
// the environment can still override either.
void set_wav_hints_once() {
    static const bool done = [] {
        SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero", SDL_HINT_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

AudioStreamWav::AudioStreamWav(std::vector<float> stereo, int sample_rate)
    : frames_(std::move(stereo)), sample_rate_(sample_rate) {
    frames_.resize(frames_.size() / 2 * 2);
    loop_end_ = frame_count();
}

std::shared_ptr<AudioStreamWav> AudioStreamWav::from_frames(std::vector<float> stereo,
                                                            int sample_rate) {
    return std::shared_ptr<AudioStreamWav>(new AudioStreamWav(std::move(stereo), sample_rate));
}

AudioLoad<AudioStreamWav> AudioStreamWav::load_file(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!read_audio_file(path, bytes, error)) {
        return {nullptr, error};
    }
    auto load = load_memory(bytes);
    if (load) {
        load.stream->set_path(path);
    } else {
        load.error = path + ": " + load.error;
    }
    return load;
}

AudioLoad<AudioStreamWav> AudioStreamWav::load_memory(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {nullptr, "empty file"};
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {nullptr, "file too large"};
    }
    set_wav_hints_once();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        return {nullptr, sdl_error("cannot read the data")};
    }
    SDL_AudioSpec spec{};
    Uint8* pcm = nullptr;
    Uint32 pcm_bytes = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &pcm_bytes)) {
        return {nullptr, sdl_error("not a readable WAV file")};
    }
    struct Free {
        Uint8* data;
        ~Free() { SDL_FreeWAV(data); }
    } free_pcm{pcm};

    if (spec.freq <= 0 || spec.channels == 0) {
        return {nullptr, "WAV file has no valid format"};
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2,
                          spec.freq) < 0) {
        return {nullptr, sdl_error("unsupported WAV sample format")};
    }
    const std::size_t frame_bytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const std::size_t usable = frame_bytes ? pcm_bytes / frame_bytes * frame_bytes : 0;
    if (usable > static_cast<std::size_t>(INT_MAX / std::max(cvt.len_mult, 1))) {
        return {nullptr, "WAV file too large"};
    }
    std::vector<std::uint8_t> work(usable * static_cast<std::size_t>(std::max(cvt.len_mult, 1)) +
                                   sizeof(float) * 2);
    std::memcpy(work.data(), pcm, usable);
    cvt.len = static_cast<int>(usable);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        return {nullptr, sdl_error("WAV conversion failed")};
    }
    const std::size_t out_bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : usable;
    std::vector<float> stereo(out_bytes / sizeof(float) / 2 * 2);
    std::memcpy(stereo.data(), work.data(), stereo.size() * sizeof(float));
    return {from_frames(std::move(stereo), spec.freq), {}};
}

double AudioStreamWav::length_seconds() const {
    return sample_rate_ > 0 ? static_cast<double>(frame_count()) / sample_rate_ : 0.0;
}

std::unique_ptr<AudioStreamPlayback> AudioStreamWav::instantiate() const {
    return std::make_unique<WavPlayback>(
        std::static_pointer_cast<const AudioStreamWav>(shared_from_this()));
}

}  // namespace mv

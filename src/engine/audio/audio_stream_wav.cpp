/*
 * Decodes WAV data through SDL into 16-bit samples and plays them back as stereo floats. load_file
 * reads the bytes and hands them to load_memory, which parses them, converts where needed and
 * builds the stream; from_frames skips decoding and keeps its floats. instantiate makes a
 * WavPlayback, a cursor that shares ownership of the stream and pulls frames through read_stereo.
 * Loop settings are copied when the playback is made, so they must be set on the stream before
 * instantiate.
 */
#include "engine/audio/audio_stream_wav.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/audio/audio_file.h"

namespace mv {

namespace {

// One cursor over a shared stream; several can run over the same samples, each with its own
// position.
class WavPlayback final : public AudioStreamPlayback {
public:
    explicit WavPlayback(std::shared_ptr<const AudioStreamWav> stream)
        : stream_(std::move(stream)), total_(stream_->frame_count()) {
        // The loop end is clipped to the data, and a loop must hold at least one frame or the
        // sound plays once. With 300 frames and a loop of 100 to 500, frames 100 to 299 repeat.
        const std::int64_t end = std::min(stream_->loop_end(), total_);
        if (stream_->loop_mode() == AudioStreamWav::LoopMode::Forward &&
            stream_->loop_begin() >= 0 && stream_->loop_begin() < end) {
            looping_ = true;
            loop_begin_ = stream_->loop_begin();
            loop_end_ = end;
        }
    }

    // Fills the buffer in runs that stop at the loop end or the sound's end. Looping over 100 to
    // 300 from position 290, a request for 50 frames copies 10, jumps to 100 and copies 40,
    // leaving position_ at 140. A result below `frames` means the sound ended.
    int read(float* stereo, int frames) override {
        int written = 0;
        while (written < frames) {
            const std::int64_t end = looping_ ? loop_end_ : total_;
            if (position_ >= end) {
                if (!looping_) {
                    break;
                }
                position_ = loop_begin_;
            }
            const int count =
                static_cast<int>(std::min<std::int64_t>(frames - written, end - position_));
            stream_->read_stereo(position_, count, stereo + 2 * written);
            position_ += count;
            written += count;
        }
        return written;
    }

    // Clamps to 0..total_. In a loop, a position at or past loop_end_ goes back to loop_begin_ on
    // the next read.
    void seek(double seconds) override {
        const double frame = seconds * stream_->sample_rate();
        position_ = std::clamp<std::int64_t>(static_cast<std::int64_t>(frame), 0, total_);
    }

private:
    // Declared before total_, whose initialiser reads through it; it also keeps the samples alive.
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
    // The static's initialiser runs once even when threads race to it, so later calls leave the
    // hints alone.
    static const bool done = [] {
        SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero", SDL_HINT_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

AudioStreamWav::AudioStreamWav(std::vector<float> stereo, int sample_rate)
    : floats_(std::move(stereo)), channels_(2), sample_rate_(sample_rate) {
    // Drops a trailing half frame: 7 floats become 6, which is 3 frames.
    floats_.resize(floats_.size() / 2 * 2);
    frame_count_ = static_cast<std::int64_t>(floats_.size() / 2);
    loop_end_ = frame_count_;
}

AudioStreamWav::AudioStreamWav(std::vector<std::int16_t> pcm, int channels, int sample_rate)
    : pcm_(std::move(pcm)), channels_(channels), sample_rate_(sample_rate) {
    // Keeps whole frames only; channels_ must not be zero, since it divides here.
    pcm_.resize(pcm_.size() / static_cast<std::size_t>(channels_) *
                static_cast<std::size_t>(channels_));
    frame_count_ = static_cast<std::int64_t>(pcm_.size() / static_cast<std::size_t>(channels_));
    loop_end_ = frame_count_;
}

void AudioStreamWav::read_stereo(std::int64_t first, int count, float* out) const {
    // Maps -32768 to -1.0 and 32767 to just under 1.0.
    constexpr float SCALE = 1.0f / 32768.0f;
    if (!floats_.empty()) {
        std::memcpy(out, floats_.data() + 2 * first,
                    sizeof(float) * 2 * static_cast<std::size_t>(count));
        return;
    }
    const std::int16_t* in = pcm_.data() + first * channels_;
    if (channels_ == 1) {
        for (int i = 0; i < count; ++i)
            out[2 * i] = out[2 * i + 1] = static_cast<float>(in[i]) * SCALE;
    } else {
        for (int i = 0; i < 2 * count; ++i)
            out[i] = static_cast<float>(in[i]) * SCALE;
    }
}

std::vector<float> AudioStreamWav::stereo_frames() const {
    std::vector<float> out(static_cast<std::size_t>(frame_count_) * 2);
    // The cap keeps 2 * count within an int inside read_stereo.
    if (frame_count_ > 0)
        read_stereo(0, static_cast<int>(std::min<std::int64_t>(frame_count_, INT_MAX / 2)),
                    out.data());
    return out;
}

std::shared_ptr<AudioStreamWav> AudioStreamWav::from_frames(std::vector<float> stereo,
                                                            int sample_rate) {
    // make_shared cannot reach the private constructor.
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

void AudioStreamWav::prepare_decoding() {
    set_wav_hints_once();
}

AudioLoad<AudioStreamWav> AudioStreamWav::load_memory(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {nullptr, "empty file"};
    }
    // SDL takes the size as an int, so the cast below must not overflow.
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
    // The 1 makes SDL close rw, on failure too, so no path here has to.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &pcm_bytes)) {
        return {nullptr, sdl_error("not a readable WAV file")};
    }
    // Releases SDL's buffer on every return below, the error paths included.
    struct Free {
        Uint8* data;
        ~Free() { SDL_FreeWAV(data); }
    } free_pcm{pcm};

    if (spec.freq <= 0 || spec.channels == 0) {
        return {nullptr, "WAV file has no valid format"};
    }
    // Mono stays mono and 16-bit stays as it is: most files load without any conversion.
    const int channels = spec.channels == 1 ? 1 : 2;
    // The rate is the same on both sides, so only sample format and channel count are converted.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        return {nullptr, sdl_error("unsupported WAV sample format")};
    }
    // Cuts a trailing partial frame: 16-bit stereo has 4-byte frames, so 1003 bytes leave 1000.
    const std::size_t frame_bytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const std::size_t usable = frame_bytes ? pcm_bytes / frame_bytes * frame_bytes : 0;
    std::vector<std::int16_t> samples;
    if (!cvt.needed) {
        samples.resize(usable / sizeof(std::int16_t));
        std::memcpy(samples.data(), pcm, samples.size() * sizeof(std::int16_t));
    } else {
        // SDL converts in place and may need len_mult times the input on the way, so the buffer is
        // sized for that and the product must fit an int.
        if (usable > static_cast<std::size_t>(INT_MAX / std::max(cvt.len_mult, 1))) {
            return {nullptr, "WAV file too large"};
        }
        std::vector<std::uint8_t> work(usable *
                                           static_cast<std::size_t>(std::max(cvt.len_mult, 1)) +
                                       sizeof(std::int16_t) * 2);
        std::memcpy(work.data(), pcm, usable);
        cvt.len = static_cast<int>(usable);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) < 0) {
            return {nullptr, sdl_error("WAV conversion failed")};
        }
        // len_cvt is the real output size, which can be less than the buffer: 1000 bytes of 8-bit
        // mono give 2000 bytes, so 1000 samples.
        samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    }
    return {std::shared_ptr<AudioStreamWav>(
                new AudioStreamWav(std::move(samples), channels, spec.freq)),
            {}};
}

double AudioStreamWav::length_seconds() const {
    return sample_rate_ > 0 ? static_cast<double>(frame_count()) / sample_rate_ : 0.0;
}

std::unique_ptr<AudioStreamPlayback> AudioStreamWav::instantiate() const {
    // shared_from_this needs a shared_ptr owner, which both the loader and from_frames provide.
    return std::make_unique<WavPlayback>(
        std::static_pointer_cast<const AudioStreamWav>(shared_from_this()));
}

}  // namespace mv

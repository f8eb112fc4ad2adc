/*
 * Keeps an Ogg Vorbis file compressed and decodes it piece by piece for each playback. Loading
 * opens a temporary decoder to check the data and note its format and length, then closes it. Each
 * playback opens a decoder of its own over the same shared bytes, so several can run at different
 * positions.
 */
#include "engine/audio/audio_stream_ogg.h"

#include <algorithm>
#include <climits>

#include "engine/audio/audio_file.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace mv {

namespace {

// The decoder works inside an arena of ours: it then never allocates while it plays, and a
// header that fails half-way leaks nothing (its own allocations would).
stb_vorbis* open_decoder(const std::vector<std::uint8_t>& bytes, std::vector<char>& arena,
                         int* error) {
    constexpr std::size_t FIRST_ARENA = 256 * 1024;
    constexpr std::size_t LARGEST_ARENA = 32 * 1024 * 1024;
    // The space needed isn't known beforehand, so the arena doubles from 256 KiB up to 32 MiB.
    // Another try is made just for the out-of-memory error; with any other, a larger arena
    // wouldn't help. The decoder lives inside the arena, so the caller must keep it unchanged
    // until the decoder is closed.
    for (std::size_t size = FIRST_ARENA; size <= LARGEST_ARENA; size *= 2) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(size)};
        stb_vorbis* decoder =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), error, &alloc);
        if (decoder || *error != VORBIS_outofmem) {
            return decoder;
        }
    }
    return nullptr;
}

// The decoder reads the compressed bytes in place and works in `arena_`, so both must outlive it;
// the destructor closes it before the members go. If opening fails, reads return 0 and the voice
// simply ends.
class OggPlayback final : public AudioStreamPlayback {
public:
    OggPlayback(std::shared_ptr<const AudioStreamOgg> stream,
                std::shared_ptr<const std::vector<std::uint8_t>> bytes)
        : stream_(std::move(stream)), bytes_(std::move(bytes)), loop_(stream_->loop()) {
        int error = 0;
        decoder_ = open_decoder(*bytes_, arena_, &error);
        // Mono is decoded as one channel and doubled in read(); sources with more than two
        // channels are read as two.
        channels_ = std::min(stream_->channels(), 2);
    }
    ~OggPlayback() override {
        if (decoder_) {
            stb_vorbis_close(decoder_);
        }
    }

    // Fills the request in chunks of up to 512 frames. The decoder counts its buffer in floats but
    // returns frames, hence `want * channels_` going in and `got` used as is. A loop can wrap
    // within one request, so the mixer sees no gap at the seam.
    int read(float* stereo, int frames) override {
        if (!decoder_) {
            return 0;
        }
        int written = 0;
        bool rewound = false;
        while (written < frames) {
            const int want = std::min(frames - written, CHUNK_FRAMES);
            const int got = stb_vorbis_get_samples_float_interleaved(decoder_, channels_, chunk_,
                                                                     want * channels_);
            if (got <= 0) {
                // A stream that yields nothing right after a rewind is broken, not looping.
                if (!loop_ || rewound || !stb_vorbis_seek_start(decoder_)) {
                    break;
                }
                rewound = true;
                continue;
            }
            // Sound came out after the rewind, so the next end of the stream may rewind again.
            rewound = false;
            float* out = stereo + 2 * written;
            if (channels_ == 1) {
                for (int i = 0; i < got; ++i) {
                    out[2 * i] = chunk_[i];
                    out[2 * i + 1] = chunk_[i];
                }
            } else {
                std::copy(chunk_, chunk_ + 2 * got, out);
            }
            written += got;
        }
        return written;
    }

    void seek(double seconds) override {
        if (decoder_) {
            const double frame = std::max(0.0, seconds * stream_->sample_rate());
            // Negative times start at 0. The cap keeps the value within 32 unsigned bits, as
            // converting a larger double would be undefined.
            stb_vorbis_seek(decoder_, static_cast<unsigned>(std::min(frame, 4.0e9)));
        }
    }

private:
    static constexpr int CHUNK_FRAMES = 512;
    std::shared_ptr<const AudioStreamOgg> stream_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::vector<char> arena_;
    stb_vorbis* decoder_ = nullptr;
    int channels_ = 2;
    bool loop_ = false;
    float chunk_[2 * CHUNK_FRAMES] = {};
};

}  // namespace

AudioLoad<AudioStreamOgg> AudioStreamOgg::load_file(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!read_audio_file(path, bytes, error)) {
        return {nullptr, error};
    }
    auto load = load_memory(std::move(bytes));
    if (load) {
        load.stream->set_path(path);
    } else {
        load.error = path + ": " + load.error;
    }
    return load;
}

AudioLoad<AudioStreamOgg> AudioStreamOgg::load_memory(std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {nullptr, "empty file"};
    }
    // The decoder takes the length as an int, so this must come before open_decoder() casts it.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return {nullptr, "file too large"};
    }
    int error = 0;
    std::vector<char> arena;
    // This decoder and its arena serve the checks below and are gone when the function returns.
    stb_vorbis* decoder = open_decoder(bytes, arena, &error);
    if (!decoder) {
        return {nullptr, "not a readable Ogg Vorbis stream (decoder error " +
                             std::to_string(error) + ")"};
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    const unsigned length = stb_vorbis_stream_length_in_samples(decoder);
    // A file cut off after its headers opens fine but holds no sound: refuse it here rather than
    // hand out a stream that is silently empty.
    float probe[2 * 64];
    // The probe buffer has room for 64 frames of at most two channels, whatever the header claims.
    const int channels = std::clamp(info.channels, 1, 2);
    const int probed = stb_vorbis_get_samples_float_interleaved(decoder, channels, probe, 64 * channels);
    // Closed before the checks, so each return below leaves no decoder open.
    stb_vorbis_close(decoder);
    if (info.sample_rate == 0 || info.channels <= 0) {
        return {nullptr, "Ogg Vorbis stream has no valid format"};
    }
    if (probed <= 0) {
        return {nullptr, "Ogg Vorbis stream holds no audio"};
    }
    // The constructor is private, which std::make_shared can't reach.
    auto stream = std::shared_ptr<AudioStreamOgg>(new AudioStreamOgg());
    // Moved into shared, constant storage: playbacks add a reference, not another copy of the
    // file.
    stream->bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    stream->sample_rate_ = static_cast<int>(info.sample_rate);
    stream->channels_ = info.channels;
    stream->frame_count_ = length;
    return {stream, {}};
}

double AudioStreamOgg::length_seconds() const {
    // 441000 frames at 44100 Hz give 10 seconds; the check avoids dividing by a rate of 0.
    return sample_rate_ > 0 ? static_cast<double>(frame_count_) / sample_rate_ : 0.0;
}

// shared_from_this() needs the stream to be held by a shared_ptr already, which load_memory()
// ensures.
std::unique_ptr<AudioStreamPlayback> AudioStreamOgg::instantiate() const {
    return std::make_unique<OggPlayback>(
        std::static_pointer_cast<const AudioStreamOgg>(shared_from_this()), bytes_);
}

}  // namespace mv

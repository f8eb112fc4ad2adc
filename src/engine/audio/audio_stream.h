#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mv {

// One running read position over a stream. Each player owns its own, so a single decoded sound can
// sound on several players at once. Used only by the mixing thread once handed to a player.
class AudioStreamPlayback {
public:
    virtual ~AudioStreamPlayback() = default;
    // Writes up to `frames` interleaved stereo frames at the stream's own rate; fewer than asked
    // means the stream has ended (a looping stream never ends).
    virtual int read(float* stereo, int frames) = 0;
    virtual void seek(double seconds) = 0;
};

enum class AudioStreamKind { Wav, OggVorbis };

// A sound resource, always held by shared_ptr (playbacks keep it alive). Loop settings are copied
// when a playback starts, so changing them later affects only the next start.
class AudioStream : public std::enable_shared_from_this<AudioStream> {
public:
    virtual ~AudioStream() = default;
    virtual AudioStreamKind kind() const = 0;
    virtual int sample_rate() const = 0;
    virtual double length_seconds() const = 0;
    virtual std::unique_ptr<AudioStreamPlayback> instantiate() const = 0;

    // Where the stream was loaded from (empty for generated ones); handy for logs and tests.
    const std::string& path() const { return path_; }
    void set_path(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

// Outcome of a load: either a stream or a readable reason why not.
template <class T>
struct AudioLoad {
    std::shared_ptr<T> stream;
    std::string error;
    explicit operator bool() const { return stream != nullptr; }
};

// Loads a WAV or Ogg Vorbis file, chosen by its leading bytes rather than its name.
AudioLoad<AudioStream> load_audio_file(const std::string& path);

// Frees what SDL keeps for the calling thread (its error text, which nothing else frees): a
// thread of ours that loaded sounds or opened a device calls it before it ends.
void release_audio_thread_state();

}  // namespace mv

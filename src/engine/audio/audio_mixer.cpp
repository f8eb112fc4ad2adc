/*
 * Sums the playing voices into one strip of scratch memory per bus, then folds the buses from the
 * last to the first until everything has landed in the output. Bus and send names are turned into
 * indices whenever buses, sends or voices change, so the mixing loop itself works with plain
 * integers. A voice is shared with the player that created it, and both sides change it under the
 * mixer's mutex. When a voice's source runs dry, the mixing code clears its playing flag, which is
 * how the player learns that the sound has ended.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_gain.h"
#include "engine/audio/audio_voice.h"

namespace mv {

// `send` keeps the name as it was asked for and `send_index` what it currently resolves to, so a
// send to a bus that doesn't exist yet starts working once that bus is added. `volume_db` is the
// wanted level; `gain` glides towards it during mixing.
struct AudioMixer::Bus {
    std::string name;
    std::string send = "Master";
    int send_index = 0;
    float volume_db = 0.0f;
    GainRamp gain;
};

namespace {

// Frames mixed per hold of the mutex, about 5.3 ms of sound at 48 kHz. New volumes are also picked
// up once per block.
constexpr int MIX_BLOCK = 256;

// Hands out one stereo frame, refilling the voice's block from its playback when it is used up. On
// false, `frame` is left untouched and the next call would read the playback again, so the caller
// records the end in `source_done`.
bool fetch_frame(AudioVoice& voice, float* frame) {
    if (voice.block_position >= voice.block_length) {
        voice.block_length = voice.playback->read(voice.block, AudioVoice::SOURCE_BLOCK);
        voice.block_position = 0;
        if (voice.block_length <= 0) {
            voice.block_length = 0;
            return false;
        }
    }
    frame[0] = voice.block[2 * voice.block_position];
    frame[1] = voice.block[2 * voice.block_position + 1];
    ++voice.block_position;
    return true;
}

// Linear interpolation between neighbouring source frames: cheap, and smooth enough for cues and
// music at the rates we ship (22.05 to 48 kHz).
void render_voice(AudioVoice& voice, float* bus, int frames, double step, int ramp_frames) {
    // play() merely raises this flag; the read state is reset here, by the code that uses it. The
    // gain jumps to its target instead of gliding, so a new sound doesn't fade in from the last
    // one's level.
    if (voice.restart) {
        voice.restart = false;
        voice.primed = false;
        voice.block_length = 0;
        voice.block_position = 0;
        voice.source_done = false;
        voice.frac = 0.0;
        voice.gain.reset(voice.target_gain);
    }
    // Interpolation needs two source frames in hand. Without a first one there is nothing to play
    // and the voice ends; without a second, the single frame fades into silence.
    if (!voice.primed) {
        if (!voice.playback || !fetch_frame(voice, voice.current)) {
            voice.playing.store(false, std::memory_order_release);
            return;
        }
        if (!fetch_frame(voice, voice.upcoming)) {
            voice.upcoming[0] = voice.upcoming[1] = 0.0f;
            voice.source_done = true;
        }
        voice.primed = true;
    }
    // Repeating this for each block is harmless: an unchanged target returns early and leaves a
    // running glide alone.
    voice.gain.set_target(voice.target_gain, ramp_frames);
    float* current = voice.current;
    float* upcoming = voice.upcoming;
    double frac = voice.frac;
    for (int f = 0; f < frames; ++f) {
        const float g = voice.gain.next();
        const float t = static_cast<float>(frac);
        bus[2 * f] += (current[0] + (upcoming[0] - current[0]) * t) * g;
        bus[2 * f + 1] += (current[1] + (upcoming[1] - current[1]) * t) * g;
        // With a step of 0.46 (22.05 kHz in a 48 kHz mix), frac runs 0, 0.46, 0.92, 1.38; the last
        // takes one source frame and leaves 0.38. A step of 2 takes two source frames per output
        // frame, hence the inner loop.
        frac += step;
        while (frac >= 1.0) {
            frac -= 1.0;
            // Here `upcoming` is the silent frame put in after the end, so the last real frame has
            // already been faded out and the voice can stop without a click.
            if (voice.source_done) {
                voice.playing.store(false, std::memory_order_release);
                voice.frac = 0.0;
                return;
            }
            current[0] = upcoming[0];
            current[1] = upcoming[1];
            if (!fetch_frame(voice, upcoming)) {
                upcoming[0] = upcoming[1] = 0.0f;
                voice.source_done = true;
            }
        }
    }
    voice.frac = frac;
}

}  // namespace

// The master bus is created here and stays at index 0, which the routing and the final step of the
// mix rely on.
AudioMixer::AudioMixer(int mix_rate) : mix_rate_(mix_rate > 0 ? mix_rate : DEFAULT_MIX_RATE) {
    Bus master;
    master.name = "Master";
    master.gain.reset(1.0f);
    buses_.push_back(std::move(master));
}

// Players share ownership of their voices and may still hold them. Clearing `owner` tells them not
// to lock or detach from a mixer that is gone.
AudioMixer::~AudioMixer() {
    std::lock_guard lock(mutex_);
    for (auto& voice : voices_) {
        voice->owner = nullptr;
        voice->playing.store(false, std::memory_order_release);
    }
}

int AudioMixer::mix_rate() const {
    std::lock_guard lock(mutex_);
    return mix_rate_;
}

// A rate of zero or less is ignored, since mixing divides by it.
void AudioMixer::set_mix_rate(int rate) {
    std::lock_guard lock(mutex_);
    if (rate > 0) {
        mix_rate_ = rate;
    }
}

// Gives 240 frames at 48 kHz. The minimum of 1 matters because the gain ramp divides by this
// count. Takes no lock itself: mix_block() calls it with the mutex held.
int AudioMixer::ramp_frames() const {
    return std::max(1, static_cast<int>(mix_rate_ * GAIN_RAMP_SECONDS));
}

int AudioMixer::bus_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(buses_.size());
}

int AudioMixer::bus_index(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < buses_.size(); ++i) {
        if (buses_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The default name uses the count before adding, so the first bus after the master is "Bus 1".
// Appending leaves existing indices valid.
void AudioMixer::add_bus() {
    std::lock_guard lock(mutex_);
    Bus bus;
    bus.name = "Bus " + std::to_string(buses_.size());
    bus.gain.reset(1.0f);
    buses_.push_back(std::move(bus));
    resolve_routes_locked();
}

// Sends and voices refer to buses by name, so after a rename those still using the old name fall
// back to the master until a bus matches again.
void AudioMixer::set_bus_name(int index, std::string name) {
    std::lock_guard lock(mutex_);
    if (index >= 0 && index < static_cast<int>(buses_.size())) {
        buses_[static_cast<std::size_t>(index)].name = std::move(name);
        resolve_routes_locked();
    }
}

std::string AudioMixer::bus_name(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(buses_.size())) {
        return {};
    }
    return buses_[static_cast<std::size_t>(index)].name;
}

// Index 0 is refused because the master has no send.
void AudioMixer::set_bus_send(int index, std::string target) {
    std::lock_guard lock(mutex_);
    if (index > 0 && index < static_cast<int>(buses_.size())) {
        buses_[static_cast<std::size_t>(index)].send = std::move(target);
        resolve_routes_locked();
    }
}

std::string AudioMixer::bus_send(int index) const {
    std::lock_guard lock(mutex_);
    if (index <= 0 || index >= static_cast<int>(buses_.size())) {
        return {};
    }
    return buses_[static_cast<std::size_t>(index)].send;
}

// Stores the level alone; the next mixed block starts the glide towards it.
void AudioMixer::set_bus_volume_db(int index, float db) {
    std::lock_guard lock(mutex_);
    if (index >= 0 && index < static_cast<int>(buses_.size())) {
        buses_[static_cast<std::size_t>(index)].volume_db = db;
    }
}

float AudioMixer::bus_volume_db(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(buses_.size())) {
        return 0.0f;
    }
    return buses_[static_cast<std::size_t>(index)].volume_db;
}

// The caller must hold the mutex. It isn't recursive, so the lookup is repeated here instead of
// calling bus_index(). Of several buses with one name, the lowest index wins.
void AudioMixer::resolve_routes_locked() {
    auto find = [this](const std::string& name) {
        for (std::size_t i = 0; i < buses_.size(); ++i) {
            if (buses_[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Bus 3 may send to bus 1, but bus 1 asking for bus 3 gets 0, the master.
    for (std::size_t i = 1; i < buses_.size(); ++i) {
        const int target = find(buses_[i].send);
        // Sends only go towards the master, which keeps the bus graph free of cycles.
        buses_[i].send_index = target >= 0 && target < static_cast<int>(i) ? target : 0;
    }
    for (auto& voice : voices_) {
        voice->bus_index = std::max(0, find(voice->bus));
    }
}

void AudioMixer::attach(const std::shared_ptr<AudioVoice>& voice) {
    std::lock_guard lock(mutex_);
    voice->owner = this;
    voices_.push_back(voice);
    resolve_routes_locked();
}

void AudioMixer::detach(const AudioVoice* voice) {
    // Declared before the lock because locals are destroyed in reverse order.
    std::shared_ptr<AudioVoice> keep;  // freed after the lock is released
    std::lock_guard lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const auto& v) { return v.get() == voice; });
    if (it != voices_.end()) {
        keep = std::move(*it);
        voices_.erase(it);
    }
}

// A request for 600 frames is mixed as 256, 256 and 88, releasing the mutex in between so the
// game's thread can get in.
void AudioMixer::mix(float* out, int frames) {
    for (int done = 0; done < frames;) {
        const int block = std::min(MIX_BLOCK, frames - done);
        mix_block(out + 2 * done, block);
        done += block;
    }
}

void AudioMixer::mix_block(float* out, int frames) {
    std::lock_guard lock(mutex_);
    // Floats per bus, two per frame: with 256 frames, bus 2 starts at float 1024 of the scratch
    // buffer.
    const std::size_t bus_stride = 2 * static_cast<std::size_t>(frames);
    scratch_.assign(buses_.size() * bus_stride, 0.0f);
    const int ramp = ramp_frames();
    for (auto& voice : voices_) {
        // Relaxed is enough here, as play() writes the voice's other fields under the same mutex.
        if (!voice->playing.load(std::memory_order_relaxed)) {
            continue;
        }
        // Source frames to advance per output frame; pitch and rate conversion are one factor.
        const double step = static_cast<double>(voice->pitch) * voice->source_rate / mix_rate_;
        render_voice(*voice, scratch_.data() + static_cast<std::size_t>(voice->bus_index) * bus_stride,
                     frames, step, ramp);
    }
    // Sends point to lower indices, so going downwards means a bus has received all its input
    // before it is passed on.
    for (std::size_t i = buses_.size(); i-- > 0;) {
        Bus& bus = buses_[i];
        bus.gain.set_target(db_to_linear(bus.volume_db), ramp);
        const float* source = scratch_.data() + i * bus_stride;
        float* target = i == 0 ? out : scratch_.data() +
                                           static_cast<std::size_t>(bus.send_index) * bus_stride;
        // Cleared before the silence check below, so a muted master gives zeros and not the
        // buffer's old content.
        if (i == 0) {
            std::memset(out, 0, sizeof(float) * bus_stride);
        }
        if (bus.gain.steady()) {
            const float g = bus.gain.value();
            // The voices were rendered already, so sounds on a muted bus keep advancing and still
            // end on time.
            if (g == 0.0f) {
                continue;
            }
            for (std::size_t s = 0; s < bus_stride; ++s) {
                target[s] += source[s] * g;
            }
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            // One step per frame, shared by both channels, so the glide keeps its length and the
            // stereo balance holds.
            const float g = bus.gain.next();
            target[2 * f] += source[2 * f] * g;
            target[2 * f + 1] += source[2 * f + 1] * g;
        }
    }
}

}  // namespace mv

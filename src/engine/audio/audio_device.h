#pragma once

#include <memory>
#include <string>
#include <thread>

namespace mv {

class AudioMixer;

// Something that plays the mixer's output.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool has_output() const = 0;
    virtual int mix_rate() const = 0;
    // Starts stopping the output, where that takes a while, so that it runs alongside other
    // work; the destructor finishes it.
    virtual void begin_close() {}
};

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int mix_rate) : mix_rate_(mix_rate) {}
    bool has_output() const override { return false; }
    int mix_rate() const override { return mix_rate_; }

private:
    int mix_rate_;
};

// SDL's audio device, pulling float stereo from the mixer on SDL's callback thread.
class SdlAudioDevice final : public AudioDevice {
public:
    // Null, with the reason in `error`, when no device opens.
    static std::unique_ptr<SdlAudioDevice> open(AudioMixer& mixer, int wanted_rate,
                                                std::string& error);
    ~SdlAudioDevice() override;

    bool has_output() const override { return true; }
    int mix_rate() const override { return mix_rate_; }
    // SDL lets a closing device drain for two of its buffers (some 40 ms) before it returns.
    void begin_close() override;

private:
    SdlAudioDevice() = default;
    static void callback(void* userdata, unsigned char* stream, int length);

    unsigned device_ = 0;
    std::thread closing_;
    int mix_rate_ = 0;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace mv

#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_stream.h"

namespace mv {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioMixer& mixer, int wanted_rate,
                                                     std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio subsystem: ") + SDL_GetError();
        return nullptr;
    }
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    device->mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = wanted_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = device.get();
    SDL_AudioSpec got{};
    // Only the rate may differ: SDL converts format and channels for us if it must.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = std::string("audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->device_ = id;
    device->mix_rate_ = got.freq;
    mixer.set_mix_rate(got.freq);
    SDL_PauseAudioDevice(id, 0);
    return device;
}

void SdlAudioDevice::begin_close() {
#ifndef __EMSCRIPTEN__
    if (device_ == 0 || closing_.joinable())
        return;
    // Only the device is closed there; the audio subsystem is left to this thread, since SDL
    // does not start or quit subsystems safely from two threads.
    closing_ = std::thread([id = device_] {
        SDL_CloseAudioDevice(id);
        release_audio_thread_state();
    });
#endif
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        if (closing_.joinable())
            closing_.join();
        else
            SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::callback(void* userdata, unsigned char* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = length / static_cast<int>(2 * sizeof(float));
    self->mixer_->mix(out, frames);
    for (int i = 0; i < 2 * frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

}  // namespace mv

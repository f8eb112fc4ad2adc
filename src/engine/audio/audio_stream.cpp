/*
 * Reads a sound file into memory, picks the decoder from its first bytes and reports failures with
 * the path in front.
 */
#include "engine/audio/audio_stream.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/audio/audio_file.h"
#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_wav.h"

namespace mv {

AudioLoad<AudioStream> load_audio_file(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!read_audio_file(path, bytes, error)) {
        return {nullptr, error};
    }
    // The memory loaders don't know the path, so it is added here, to the error or to the stream.
    auto finish = [&](auto load) -> AudioLoad<AudioStream> {
        if (!load) {
            return {nullptr, path + ": " + load.error};
        }
        load.stream->set_path(path);
        return {load.stream, {}};
    };
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        return finish(AudioStreamOgg::load_memory(std::move(bytes)));
    }
    // Whatever lacks the Ogg marker lands here, files under four bytes included.
    return finish(AudioStreamWav::load_memory(bytes));
}

void release_audio_thread_state() {
    SDL_TLSCleanup();
}

}  // namespace mv

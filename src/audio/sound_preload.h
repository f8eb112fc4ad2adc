#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace mirre {

// Sounds decoded ahead on a thread of their own: the ones the audio service loads before the
// first screen, decoded while the window opens. The service still loads them in its own order
// when it starts; it only finds them ready.
class SoundPreload {
public:
    using Load = std::function<mv::AudioLoad<mv::AudioStream>(const std::string& path)>;

    // Starts decoding `paths` with `load`, in order. Where the program has no threads (the
    // browser build) nothing runs ahead, and every take loads in place.
    SoundPreload(std::vector<std::string> paths, Load load);
    ~SoundPreload();
    SoundPreload(const SoundPreload&) = delete;
    SoundPreload& operator=(const SoundPreload&) = delete;

    // The sound at `path`: the decode made ahead (waiting for the thread if it is still at work),
    // handed over once; any other path, or the same one again, loads here and now.
    mv::AudioLoad<mv::AudioStream> take(const std::string& path);

private:
    Load load_;
    std::map<std::string, mv::AudioLoad<mv::AudioStream>> ready_;
    std::thread worker_;
};

}  // namespace mirre

/*
 * Loads a list of sounds on a worker thread and hands each result out once. The worker fills
 * ready_ without a lock, which works because take and the destructor join it before they touch the
 * map or let it go. The first take therefore waits for the whole list, not just for its own path;
 * later ones find the thread already joined. A path that is not in the map is loaded on the
 * caller's thread with the same function.
 */
#include "audio/sound_preload.h"

#include <utility>

namespace mirre {

// The thread starts in the constructor body, after load_, ready_ and worker_ exist. It captures
// `this`, so the object must stay at one address while the worker runs.
SoundPreload::SoundPreload(std::vector<std::string> paths, Load load) : load_(std::move(load)) {
#ifndef __EMSCRIPTEN__
    // Only the thread touches ready_ until it is joined.
    worker_ = std::thread([this, paths = std::move(paths)] {
        for (const std::string& path : paths) {
            // A path listed twice is loaded once. Without the check emplace would drop the second
            // result, but only after load_ had done the work again.
            if (!ready_.count(path))
                ready_.emplace(path, load_(path));
        }
        // Runs on the worker itself, after its last load.
        mv::release_audio_thread_state();
    });
#else
    (void)paths;
#endif
}

// Destroying a std::thread that is still joinable ends the program, and the worker uses members of
// this object. Destruction can thus wait for the rest of the list.
SoundPreload::~SoundPreload() {
    if (worker_.joinable())
        worker_.join();
}

mv::AudioLoad<mv::AudioStream> SoundPreload::take(const std::string& path) {
    // The join also makes what the worker wrote to ready_ visible to this thread. Joining twice is
    // an error, hence the test.
    if (worker_.joinable())
        worker_.join();
    if (auto found = ready_.find(path); found != ready_.end()) {
        // The result is moved out before the erase, which destroys the map's element. Erasing is
        // what makes a second take of the same path load afresh instead of returning a moved-from
        // value.
        mv::AudioLoad<mv::AudioStream> load = std::move(found->second);
        ready_.erase(found);
        return load;
    }
    return load_(path);
}

}  // namespace mirre

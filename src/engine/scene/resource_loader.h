#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_tree.h"

namespace mv {

enum class LoadStatus { None, Loading, Loaded, Failed };

// Background loads: decoding runs on a worker thread, finishing (GPU uploads, building nodes) on
// the main thread when the request is polled or the frame advances.
class ResourceLoader : public TreeSystem {
public:
    struct Handler {
        // Worker thread: no scene tree, no GL. Reports progress 0..1; false means failure.
        std::function<bool(const std::string& path, std::atomic<float>& progress,
                           std::any& decoded)>
            decode;
        // Main thread: turns the decoded data into the result; an empty result means failure.
        std::function<std::any(const std::string& path, std::any decoded)> finish;
    };

    explicit ResourceLoader(SceneTree& tree) : tree_(tree) {}
    ~ResourceLoader() override;
    static ResourceLoader& of(SceneTree& tree) { return tree.system<ResourceLoader>(); }

    // Handlers are chosen by the longest matching path prefix. Registered scene paths load
    // without one: the pictures the scene declares are decoded into the image cache (progress
    // counts them), then the root is built on the main thread. A missing picture does not fail
    // the load; the scene draws without it.
    void register_handler(std::string path_prefix, Handler handler);

    // 0 when the load runs (or already ran); SCENE_ERR_NOT_REGISTERED when nothing can load it.
    int request(const std::string& path);
    // Polls the request; `progress` (optional) gets 0..1, and 1 once loaded.
    LoadStatus status(const std::string& path, float* progress = nullptr);
    // The finished result (empty unless Loaded); the request is forgotten afterwards.
    std::any take(const std::string& path);
    std::unique_ptr<Node> take_scene(const std::string& path);

    void on_phase(FramePhase phase, double delta) override;

    // Whether decodes run on a worker thread (the default, except in the browser build, which has
    // no threads). Without one, a decode runs on the main thread at the start of the frame after
    // its request, so the frame that asked is still drawn first; a scene's pictures are decoded
    // one per frame, so a progress bar still moves.
    void set_threaded(bool threaded) { threaded_ = threaded; }

private:
    struct Job {
        std::string path;
        Handler handler;
        std::atomic<float> progress{0};
        std::any decoded;
        std::future<bool> worker;
        std::vector<std::string> stepped_pictures;  // without a thread: one per frame
        std::size_t next_picture = 0;
        LoadStatus status = LoadStatus::Loading;
        std::any result;
    };
    struct SceneBox {
        std::unique_ptr<Node> root;
    };
    Job* find(const std::string& path);
    // `run_deferred`: also run a decode that waits for the main thread (only at a frame's start).
    void poll(Job& job, bool run_deferred);
    const Handler* handler_for(const std::string& path) const;

    SceneTree& tree_;
    std::vector<std::pair<std::string, Handler>> handlers_;
    std::vector<std::unique_ptr<Job>> jobs_;
#ifdef __EMSCRIPTEN__
    bool threaded_ = false;
#else
    bool threaded_ = true;
#endif
};

}  // namespace mv

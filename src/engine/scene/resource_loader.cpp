/*
 * Turns each load request into a job with two stages: a decode whose outcome arrives through a
 * future, and a finish step run by whichever call polls the job. request picks the handler or
 * builds one for a registered scene, poll moves the job forward, and take hands out the result and
 * forgets the job. Work that has to wait for the main thread advances only from on_phase, so
 * without a worker thread a load needs frames to pass.
 */
#include "engine/scene/resource_loader.h"

#include <algorithm>
#include <chrono>

#include "engine/image/image.h"
#include "engine/image/image_cache.h"

namespace mv {

ResourceLoader::~ResourceLoader() {
    // A worker still decoding finishes before its job goes away.
    for (auto& job : jobs_)
        if (job->worker.valid())
            job->worker.wait();
}

void ResourceLoader::register_handler(std::string path_prefix, Handler handler) {
    handlers_.emplace_back(std::move(path_prefix), std::move(handler));
}

const ResourceLoader::Handler* ResourceLoader::handler_for(const std::string& path) const {
    const Handler* best = nullptr;
    std::size_t best_len = 0;
    for (const auto& [prefix, h] : handlers_) {
        // With prefixes "a/" and "a/b/", the path "a/b/c" gets the second. On equal length the
        // first registered stays, and an empty prefix serves as a fallback.
        if (path.starts_with(prefix) && (!best || prefix.size() > best_len)) {
            best = &h;
            best_len = prefix.size();
        }
    }
    return best;
}

ResourceLoader::Job* ResourceLoader::find(const std::string& path) {
    for (auto& job : jobs_)
        if (job->path == path)
            return job.get();
    return nullptr;
}

int ResourceLoader::request(const std::string& path) {
    // A job that is loading or loaded is reused. Only a failed one is dropped and started again,
    // which keeps one job per path for find.
    if (Job* existing = find(path); existing && existing->status != LoadStatus::Failed)
        return SCENE_OK;
    std::erase_if(jobs_, [&](const auto& j) { return j->path == path; });
    Handler handler;
    std::vector<std::string> stepped;
    if (const Handler* h = handler_for(path)) {
        handler = *h;
    } else if (tree_.has_scene(path)) {
        SceneTree* tree = &tree_;
        handler.finish = [tree](const std::string& p, std::any) -> std::any {
            std::unique_ptr<Node> root = tree->instantiate_scene(p);
            if (!root)
                return {};
            // std::any accepts only copyable types, and SceneBox holds a unique_ptr, so it travels
            // inside a shared_ptr.
            return std::make_shared<SceneBox>(SceneBox{std::move(root)});
        };
        const std::vector<std::string>& pictures = tree_.scene_pictures(path);
        if (!threaded_) {
            // No decode is set in this case; poll works through the list one picture at a time.
            stepped = pictures;
        } else if (!pictures.empty()) {
            // The list is captured by value, so the worker does not read the tree's scene
            // registry.
            handler.decode = [pictures](const std::string&, std::atomic<float>& progress,
                                        std::any&) {
                for (std::size_t i = 0; i < pictures.size(); ++i) {
                    ImageCache::global().preload(pictures[i]);
                    progress.store(static_cast<float>(i + 1) / static_cast<float>(pictures.size()));
                }
                return true;
            };
        }
    } else {
        return SCENE_ERR_NOT_REGISTERED;
    }
    auto job = std::make_unique<Job>();
    job->path = path;
    job->handler = std::move(handler);
    job->stepped_pictures = std::move(stepped);
    Job* raw = job.get();
    jobs_.push_back(std::move(job));
    if (raw->handler.decode) {
        const bool threaded = threaded_;
        // The raw pointer stays valid when jobs_ grows, since each Job has its own allocation. A
        // job is erased only once it is Loaded or Failed, which is after the worker's result was
        // collected.
        auto decode = [raw, threaded] {
            const bool ok = raw->handler.decode(raw->path, raw->progress, raw->decoded);
            if (ok)
                raw->progress.store(1.0f);
            // The worker thread ends here; what decoders left in its storage goes with it.
            if (threaded)
                release_decoder_thread_state();
            return ok;
        };
        // A deferred launch starts nothing here; the decode runs inside worker.get() in poll.
        raw->worker = std::async(threaded_ ? std::launch::async : std::launch::deferred, decode);
    } else {
        if (raw->stepped_pictures.empty())
            raw->progress.store(1.0f);
        // An already fulfilled future lets poll treat a job without a decode like any other.
        std::promise<bool> done;
        done.set_value(true);
        raw->worker = done.get_future();
    }
    return SCENE_OK;
}

void ResourceLoader::poll(Job& job, bool run_deferred) {
    if (job.status != LoadStatus::Loading || !job.worker.valid())
        return;
    if (job.next_picture < job.stepped_pictures.size()) {
        if (!run_deferred)
            return;
        ImageCache::global().preload(job.stepped_pictures[job.next_picture++]);
        // next_picture was already advanced, so the first of four pictures reports 0.25.
        job.progress.store(static_cast<float>(job.next_picture) /
                           static_cast<float>(job.stepped_pictures.size()));
        return;  // one picture a frame; the scene is built at a later poll
    }
    const std::future_status state = job.worker.wait_for(std::chrono::seconds(0));
    if (state == std::future_status::timeout)
        return;
    // Calls from status and take stop here, so asking for progress does not run a long decode in
    // the middle of a frame.
    if (state == std::future_status::deferred && !run_deferred)
        return;
    // get() also invalidates the future, so if finish asks for the status of its own path, the
    // nested poll returns at its first check.
    const bool decoded = job.worker.get();
    if (!decoded) {
        job.status = LoadStatus::Failed;
        return;
    }
    if (job.handler.finish) {
        job.result = job.handler.finish(job.path, std::move(job.decoded));
    } else {
        job.result = std::move(job.decoded);
    }
    // An empty result means failure, whether finish returned it or a decode without a finish
    // stored nothing.
    job.status = job.result.has_value() ? LoadStatus::Loaded : LoadStatus::Failed;
}

LoadStatus ResourceLoader::status(const std::string& path, float* progress) {
    Job* job = find(path);
    if (!job) {
        if (progress)
            *progress = 0;
        return LoadStatus::None;
    }
    poll(*job, false);
    // Handlers write progress themselves, so the value is clamped to 0..1.
    if (progress)
        *progress =
            job->status == LoadStatus::Loaded ? 1.0f : std::clamp(job->progress.load(), 0.0f, 1.0f);
    return job->status;
}

std::any ResourceLoader::take(const std::string& path) {
    Job* job = find(path);
    if (!job)
        return {};
    poll(*job, false);
    if (job->status != LoadStatus::Loaded)
        return {};
    // The result is moved out first, because erasing the job leaves the pointer dangling.
    std::any result = std::move(job->result);
    std::erase_if(jobs_, [&](const auto& j) { return j.get() == job; });
    return result;
}

std::unique_ptr<Node> ResourceLoader::take_scene(const std::string& path) {
    std::any result = take(path);
    // The pointer form of any_cast gives null for an empty any or another type. take has already
    // forgotten the request by then.
    auto* box = std::any_cast<std::shared_ptr<SceneBox>>(&result);
    if (!box || !*box)
        return nullptr;
    return std::move((*box)->root);
}

void ResourceLoader::on_phase(FramePhase phase, double) {
    // SceneTree::step runs this phase before the others, so a request made later in a frame is
    // first worked on in the next one.
    if (phase != FramePhase::FrameWaits)
        return;
    for (auto& job : jobs_)
        poll(*job, true);
}

}  // namespace mv

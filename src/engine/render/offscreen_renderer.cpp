/*
 * Ties the context, backend and scene renderer together and reads finished frames back as images.
 * snapshot() steps the tree and draws the early frames itself, then leaves the last one to
 * render(), which also does the read-back.
 */
#include "engine/render/offscreen_renderer.h"

namespace mv {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(std::string* error) {
    auto r = std::make_unique<OffscreenRenderer>();
    // The context comes first, as the backend needs a current one for its whole life; members are
    // destroyed in reverse, so it also goes last.
    r->context_ = OffscreenContext::create(error);
    if (!r->context_)
        return nullptr;
    r->backend_ = GlesBackend::create(error);
    if (!r->backend_)
        return nullptr;
    r->renderer_ = std::make_unique<SceneRenderer>(*r->backend_);
    return r;
}

Image OffscreenRenderer::render(SceneTree& tree, Vec2 size, Color clear) {
    context_->make_current();
    renderer_->render(tree, size, size, clear);
    return backend_->read_screen();
}

Image OffscreenRenderer::snapshot(SceneTree& tree, std::string_view scene_path, Vec2 size,
                                  int frames, Color clear) {
    tree.set_canvas_size(size);
    if (tree.change_scene_to_path(scene_path) != SCENE_OK)
        return {};
    // Every frame is drawn (render targets and caches evolve as in the game); only the last is
    // read back.
    const int count = std::max(1, frames);
    context_->make_current();
    // With frames = 3 this loop runs twice, and the third step and draw follow it.
    for (int i = 0; i < count - 1; ++i) {
        tree.step(1.0 / 60.0);
        renderer_->render(tree, size, size, clear);
    }
    tree.step(1.0 / 60.0);
    return render(tree, size, clear);
}

}  // namespace mv

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gles_backend.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/scene_renderer.h"

namespace mv {

// Real GL pixels without a window: an off-screen context, the GLES backend and a scene renderer.
// The snapshot tool and the render tests share it.
class OffscreenRenderer {
public:
    static std::unique_ptr<OffscreenRenderer> create(std::string* error);

    // Renders the tree once at `size` (canvas units = pixels) and reads the screen back.
    Image render(SceneTree& tree, Vec2 size, Color clear = {0, 0, 0, 1});
    // Switches `tree` to the registered scene, then steps and renders `frames` frames of 1/60 s
    // (at least one) and returns the last picture; empty when the scene cannot be made.
    Image snapshot(SceneTree& tree, std::string_view scene_path, Vec2 size, int frames,
                   Color clear = {0, 0, 0, 1});

    GlesBackend& backend() { return *backend_; }
    SceneRenderer& renderer() { return *renderer_; }
    std::string gl_renderer() const { return context_->renderer(); }

private:
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<GlesBackend> backend_;
    std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace mv

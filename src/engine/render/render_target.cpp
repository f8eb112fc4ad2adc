/*
 * Keeps the target and its texture at one size, and asks for a new drawing only when the size
 * really changes or Once is set.
 */
#include "engine/render/render_target.h"

namespace mv {

RenderTarget::RenderTarget(std::string name, Vec2 size)
    : Node(std::move(name)), size_(size), texture_(Texture::make_render_target(size)) {}

void RenderTarget::set_size(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    texture_->set_size(size);
    pending_ = true;
}

void RenderTarget::set_update_mode(UpdateMode mode) {
    mode_ = mode;
    if (mode == UpdateMode::Once) pending_ = true;
}

}  // namespace mv

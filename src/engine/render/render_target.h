#pragma once

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace mv {

// An off-screen canvas: the canvas items below it draw into its texture instead of the screen
// (in its own coordinates, never receiving input), and other items draw that texture.
class RenderTarget : public Node {
public:
    enum class UpdateMode { Disabled, Once, Always };

    explicit RenderTarget(std::string name = "RenderTarget", Vec2 size = {256, 256});

    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    // Transparent targets start each update cleared to nothing; opaque ones to clear_color().
    bool is_transparent() const { return transparent_; }
    void set_transparent(bool transparent) { transparent_ = transparent; }
    Color clear_color() const { return clear_color_; }
    void set_clear_color(Color c) { clear_color_ = c; }

    UpdateMode update_mode() const { return mode_; }
    // Once: renders at the next frame, then keeps its picture until asked again.
    void set_update_mode(UpdateMode mode);
    void request_update() { pending_ = true; }
    bool needs_update() const { return mode_ == UpdateMode::Always || pending_; }
    void mark_updated() { pending_ = false; }

    // The same texture for the target's whole life, whatever its size.
    const TextureRef& texture() const { return texture_; }

private:
    Vec2 size_;
    Color clear_color_{0, 0, 0, 1};
    TextureRef texture_;
    UpdateMode mode_ = UpdateMode::Always;
    bool transparent_ = true;
    bool pending_ = true;
};

// Marks a point in draw order where a copy of everything drawn so far is taken; shader programs
// drawn after it read the copy as SCREEN_TEXTURE. (Items whose program reads SCREEN_TEXTURE also
// get a fresh copy by themselves when something was drawn since the last one.)
class ScreenCopy : public CanvasItem {
public:
    explicit ScreenCopy(std::string name = "ScreenCopy") : CanvasItem(std::move(name)) {}
};

}  // namespace mv

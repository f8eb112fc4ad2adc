#pragma once

#include "engine/base/math2d.h"
#include "engine/scene/node.h"

namespace mv {

// A stacking layer with its own root: its items draw above (or below, for negative levels) the
// base canvas and lower layers, and pointer picking visits higher levels first. Its process mode
// lets one layer keep running while the game is paused.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int level = 1, std::string name = "CanvasLayer")
        : Node(std::move(name)), level_(level) {}

    int level() const { return level_; }
    void set_level(int level) { level_ = level; }
    bool is_visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    // Shown, and so is whatever holds it: the nearest canvas item above it (visible in the tree)
    // or, with none, the nearest layer above it. Drawing, picking and focus all follow this, so a
    // layer inside a hidden control is neither drawn, hit nor focused.
    bool is_visible_in_tree() const;

    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    float rotation() const { return rotation_; }
    void set_rotation(float r) { rotation_ = r; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    Transform2D get_transform() const {
        return Transform2D::translation(offset_) * Transform2D::rotation(rotation_) *
               Transform2D::scaling(scale_);
    }

private:
    int level_;
    Vec2 offset_;
    float rotation_ = 0.0f;
    Vec2 scale_{1.0f, 1.0f};
    bool visible_ = true;
};

}  // namespace mv

#pragma once

#include <memory>
#include <optional>

#include "engine/base/math2d.h"
#include "engine/scene/node.h"

namespace mv {

class Canvas;          // drawing API, defined by the renderer
class ShaderMaterial;  // shader program with parameters, defined by the renderer
class CanvasLayer;

enum class TextureFilter { Inherit, Nearest, Linear };

constexpr int Z_INDEX_MIN = -4096;
constexpr int Z_INDEX_MAX = 4096;

// Anything drawn on a canvas: visibility, colour, z order and a transform. Drawing itself is the
// renderer's; this class only records what it needs to know.
class CanvasItem : public Node {
public:
    using Node::Node;

    bool is_visible() const { return visible_; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    bool is_visible_in_tree() const;

    Color modulate() const { return modulate_; }
    void set_modulate(Color c);
    Color self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color c);
    // Product of every ancestor's modulate and this one's (self-modulate excluded).
    Color modulate_in_tree() const;

    int z_index() const { return z_index_; }
    void set_z_index(int z);
    bool is_z_relative() const { return z_relative_; }
    void set_z_as_relative(bool relative) { z_relative_ = relative; }
    // Relative z adds up the tree until an absolute one; ties are broken by tree order.
    int effective_z() const;

    bool is_top_level() const { return top_level_; }
    void set_as_top_level(bool top);

    TextureFilter texture_filter() const { return texture_filter_; }
    void set_texture_filter(TextureFilter f) { texture_filter_ = f; }
    TextureFilter effective_texture_filter() const;

    const std::shared_ptr<ShaderMaterial>& material() const { return material_; }
    void set_material(std::shared_ptr<ShaderMaterial> m) {
        material_ = std::move(m);
        queue_redraw();
    }

    // Local transform relative to the parent item (or the layer for top-level items).
    virtual Transform2D get_transform() const { return {}; }
    Transform2D get_global_transform() const;
    Vec2 to_local(Vec2 canvas_point) const { return get_global_transform().affine_inverse().xform(canvas_point); }
    Vec2 to_global(Vec2 local_point) const { return get_global_transform().xform(local_point); }

    // The nearest item above this one (null at the top of a canvas or for top-level items).
    CanvasItem* parent_item() const { return top_level_ ? nullptr : parent_item_; }
    CanvasLayer* canvas_layer() const { return layer_; }
    // 0 on the base canvas, else the level of the enclosing layer.
    int layer_level() const;

    // Area (in this item's coordinates) outside which neither it nor its descendants draw;
    // none by default. Controls that clip their contents answer their rect.
    virtual std::optional<Rect2> clip_rect() const { return std::nullopt; }

    // Drawn with everything below it into one picture that is redrawn only when something in it
    // changes, and shown as one quad: many layers then cost one draw call. The subtree takes this
    // item's place in z order (its own z indices order it within), and the modulate of this item
    // and its ancestors applies to the picture as a whole.
    bool is_flattened() const { return flattened_; }
    void set_flattened(bool flattened) { flattened_ = flattened; }

    void queue_redraw() { redraw_pending_ = true; }
    bool redraw_pending() const { return redraw_pending_; }
    void clear_redraw_pending() { redraw_pending_ = false; }
    virtual void _draw(Canvas&) {}

    Signal<> visibility_changed;

protected:
    void _parent_changed() override;
    virtual void _visibility_changed() {}
    void propagate_visibility();

private:
    CanvasItem* parent_item_ = nullptr;
    CanvasLayer* layer_ = nullptr;
    std::shared_ptr<ShaderMaterial> material_;
    Color modulate_;
    Color self_modulate_;
    int z_index_ = 0;
    TextureFilter texture_filter_ = TextureFilter::Inherit;
    bool visible_ = true;
    bool z_relative_ = true;
    bool top_level_ = false;
    bool flattened_ = false;
    bool redraw_pending_ = true;
};

// A canvas item placed by position, rotation and scale.
class Node2D : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    float rotation() const { return rotation_; }
    void set_rotation(float r) { rotation_ = r; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    Transform2D get_transform() const override;

private:
    Vec2 position_;
    float rotation_ = 0.0f;
    Vec2 scale_{1.0f, 1.0f};
};

}  // namespace mv

/*
 * Works out what a canvas item takes from the nodes above it: visibility, colour, z, texture
 * filter and transform. _parent_changed() remembers the nearest item or layer above, and the item
 * lookups climb those pointers afresh on each call, so no result can go stale. Only visibility
 * changes are also announced downwards.
 */
#include "engine/scene/canvas_item.h"

#include <algorithm>

#include "engine/scene/canvas_layer.h"

namespace mv {

void CanvasItem::set_visible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    queue_redraw();
    propagate_visibility();
}

// Children hidden by their own flag are skipped with their subtrees: nothing changes for them when
// an ancestor is shown or hidden.
void CanvasItem::propagate_visibility() {
    _visibility_changed();
    visibility_changed.emit();
    for (const auto& c : children())
        if (auto* item = dynamic_cast<CanvasItem*>(c.get()); item && item->visible_)
            item->propagate_visibility();
}

bool CanvasItem::is_visible_in_tree() const {
    if (!is_inside_tree())
        return false;
    // Top-level items leave their parent's transform, not its visibility: the renderer and
    // picking skip a hidden item's whole subtree.
    for (const CanvasItem* item = this; item; item = item->parent_item_)
        if (!item->visible_)
            return false;
    // Items in one chain share a layer, so asking it once at the end is enough.
    return !layer_ || layer_->is_visible_in_tree();
}

bool CanvasLayer::is_visible_in_tree() const {
    if (!visible_)
        return false;
    // The first item or layer found answers for everything above it.
    for (const Node* p = parent(); p; p = p->parent()) {
        if (const auto* item = dynamic_cast<const CanvasItem*>(p))
            return item->is_visible_in_tree();
        if (const auto* layer = dynamic_cast<const CanvasLayer*>(p))
            return layer->is_visible_in_tree();
    }
    return true;
}

void CanvasItem::set_modulate(Color c) {
    modulate_ = c;
    queue_redraw();
}

void CanvasItem::set_self_modulate(Color c) {
    self_modulate_ = c;
    queue_redraw();
}

// Climbs parent_item_, not parent_item(), so a top-level item still takes its ancestors' colour.
Color CanvasItem::modulate_in_tree() const {
    Color c = modulate_;
    for (const CanvasItem* item = parent_item_; item; item = item->parent_item_)
        c = item->modulate_ * c;
    return c;
}

void CanvasItem::set_z_index(int z) {
    z_index_ = std::clamp(z, Z_INDEX_MIN, Z_INDEX_MAX);
}

// An absolute item still adds its own z before the climb stops: 5 under an absolute 10 under 100
// gives 15. Only the total is clamped.
int CanvasItem::effective_z() const {
    int z = z_index_;
    for (const CanvasItem* item = this; item->z_relative_ && item->parent_item_;
         item = item->parent_item_)
        z += item->parent_item_->z_index_;
    return std::clamp(z, Z_INDEX_MIN, Z_INDEX_MAX);
}

void CanvasItem::set_as_top_level(bool top) {
    top_level_ = top;
    queue_redraw();
}

TextureFilter CanvasItem::effective_texture_filter() const {
    for (const CanvasItem* item = this; item; item = item->parent_item_)
        if (item->texture_filter_ != TextureFilter::Inherit)
            return item->texture_filter_;
    return TextureFilter::Linear;
}

Transform2D CanvasItem::get_global_transform() const {
    // Null for a top-level item, whose chain therefore restarts at the layer's transform.
    const CanvasItem* up = parent_item();
    if (up)
        return up->get_global_transform() * get_transform();
    return (layer_ ? layer_->get_transform() : Transform2D{}) * get_transform();
}

int CanvasItem::layer_level() const {
    return layer_ ? layer_->level() : 0;
}

// Copies the parent item's layer_, so ancestors must be up to date before their descendants.
// Directly inside a layer, parent_item_ stays null, which keeps colour, z and transform from
// crossing the layer.
void CanvasItem::_parent_changed() {
    parent_item_ = nullptr;
    layer_ = nullptr;
    for (Node* p = parent(); p; p = p->parent()) {
        if (auto* layer = dynamic_cast<CanvasLayer*>(p)) {
            layer_ = layer;
            break;
        }
        if (!parent_item_) {
            if (auto* item = dynamic_cast<CanvasItem*>(p)) {
                parent_item_ = item;
                layer_ = item->layer_;
                break;
            }
        }
    }
    queue_redraw();
}

// Scales first, then rotates, then moves: unrotated, with scale 2 and position (10, 0), the point
// (3, 0) lands on (16, 0).
Transform2D Node2D::get_transform() const {
    return Transform2D::translation(position_) * Transform2D::rotation(rotation_) *
           Transform2D::scaling(scale_);
}

}  // namespace mv

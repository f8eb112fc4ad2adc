/*
 * Walks the scene tree into canvases of entries, sorts these by level and z, and turns them into
 * the passes of one frame. The screen's tree is collected first, and the walk yields the render
 * targets, which are then collected in turn. Passes that would repeat what a texture already holds
 * are left out, by comparing them with a PassMemory of the last drawing. Those memories change
 * only in commit_drawn(), which must follow the backend's render, so a frame that was built but
 * not drawn does not count as drawn.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/clock.h"
#include "engine/render/canvas.h"
#include "engine/render/render_target.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"

namespace mv {

// Depth first, and an item's entry goes in before those of its children, so at equal z children
// draw over their parent. Targets under a hidden item or layer are not reached, and so keep their
// update request.
void SceneRenderer::collect(Node* node, const State& parent, Canvas_* canvas,
                            std::vector<Canvas_>& canvases, std::vector<RenderTarget*>& targets) {
    for (const auto& owned : node->children()) {
        Node* child = owned.get();
        if (auto* rt = dynamic_cast<RenderTarget*>(child)) {
            targets.push_back(rt);  // drawn into its own texture, not here
            continue;
        }
        if (auto* layer = dynamic_cast<CanvasLayer*>(child)) {
            if (!layer->is_visible())
                continue;
            canvases.push_back({layer->level(), canvases.size(), layer->get_transform(), {}});
            const std::size_t index = canvases.size() - 1;
            // The vector may grow below; work on a local canvas and move it back.
            Canvas_ local = std::move(canvases[index]);
            // A fresh State: the ancestors' transform, tint, z and clip do not reach into a layer.
            collect(child, State{}, &local, canvases, targets);
            canvases[index] = std::move(local);
            continue;
        }
        auto* item = dynamic_cast<CanvasItem*>(child);
        if (!item) {
            // A node that draws nothing hands its parent's state on unchanged, so items below it
            // still follow the nearest item above.
            collect(child, parent, canvas, canvases, targets);
            continue;
        }
        State s;
        // A top-level item drops its ancestors' transform and clip, but still takes their tint
        // and, when its z is relative, their z.
        if (item->is_top_level()) {
            s.transform = item->get_transform();
            s.visible = item->is_visible();
        } else {
            s.transform = parent.transform * item->get_transform();
            s.visible = parent.visible && item->is_visible();
        }
        if (!s.visible)
            continue;  // hidden items hide their subtree
        s.modulate = parent.modulate * item->modulate();
        s.z = item->is_z_relative() ? parent.z + item->z_index() : item->z_index();
        // Children add to the clamped value: under a parent held at the maximum, a child with z -1
        // lands one below the maximum.
        s.z = std::clamp(s.z, Z_INDEX_MIN, Z_INDEX_MAX);
        s.clip = item->is_top_level() ? std::nullopt : parent.clip;
        // Must come before the item's own clip and entry are added, because flatten() does both
        // itself and needs s.clip to hold the ancestors' clip alone.
        if (flattening_ && on_screen_ && !in_group_ && item->is_flattened()) {
            flatten(item, s, canvas, canvases, targets);
            continue;
        }
        if (const auto own = item->clip_rect()) {
            const Rect2 r = s.transform.xform(*own);
            // Clips only shrink going down: an inherited span of 0 to 100 and an own span of 50 to
            // 150 leave 50 to 100.
            s.clip = s.clip ? s.clip->intersection(r) : r;
        }
        // self_modulate tints this entry alone; s stays without it for the children.
        canvas->entries.push_back(
            {item, s.transform, s.modulate * item->self_modulate(), s.z, s.clip, order_++});
        collect(child, s, canvas, canvases, targets);
    }
}

// Returns the item's recording, made anew when there is none or the item asked. Marking it with
// the current frame keeps it through the sweep at the end of build().
const DrawList& SceneRenderer::drawing_of(CanvasItem* item) {
    Cache& cache = caches_[item->object_id()];
    // operator[] has just made a missing entry with frame 0, a number build() does not use because
    // it increments frame_ first.
    const bool fresh = cache.frame == 0;
    cache.frame = frame_;
    if (fresh || item->redraw_pending()) {
        cache.list.clear();
        mv::Canvas canvas(cache.list);
        canvas.set_texture_filter(item->effective_texture_filter() == TextureFilter::Nearest
                                      ? TextureFilter::Nearest
                                      : TextureFilter::Linear);
        // Cleared before _draw, so that a redraw requested while drawing stays pending for the
        // next frame.
        item->clear_redraw_pending();
        item->_draw(canvas);
        ++redrawn_;
    }
    return cache.list;
}

// Collects the item's subtree into a group of its own and leaves one entry for it in the outer
// canvas. The whole subtree then sits at the item's z: with the item at 0, a child at z 5 rises
// above its siblings in the picture, yet an outside item at z 3 covers both.
void SceneRenderer::flatten(CanvasItem* item, const State& state, Canvas_* canvas,
                            std::vector<Canvas_>& canvases, std::vector<RenderTarget*>& targets) {
    // Inside, drawing is as the screen would have it but untinted and clipped only by the item's
    // own clip; the tint and the ancestors' clip go to the picture.
    State inner = state;
    inner.modulate = Color{};
    inner.clip = std::nullopt;
    if (const auto own = item->clip_rect())
        inner.clip = state.transform.xform(*own);
    Group group{item, {canvas->level, canvas->order, canvas->transform, {}}};
    // The item itself must be the first entry: draw_group() takes the picture's anchor from it.
    group.canvas.entries.push_back(
        {item, state.transform, item->self_modulate(), state.z, inner.clip, order_++});
    // Flattened items further down become plain entries of this group, so groups do not nest. A
    // layer found inside still becomes a separate canvas, outside the picture.
    in_group_ = true;
    collect(item, inner, &group.canvas, canvases, targets);
    in_group_ = false;
    groups_.push_back(std::move(group));
    canvas->entries.push_back({item, state.transform, state.modulate, state.z, state.clip, order_++,
                               static_cast<int>(groups_.size() - 1)});
}

void SceneRenderer::draw_canvas(const Canvas_& canvas, PassBuilder& builder) {
    add_entries(canvas, builder, Color{}, std::nullopt, {});
}

void SceneRenderer::add_entries(const Canvas_& canvas, PassBuilder& builder, const Color& tint,
                                const std::optional<Rect2>& outer_clip, Vec2 shift) {
    // The shift is applied after the canvas transform, which is why it is in pass units.
    const Transform2D to_pass = Transform2D::translation(-shift) * canvas.transform;
    std::vector<const Entry*> order;
    order.reserve(canvas.entries.size());
    for (const Entry& e : canvas.entries)
        order.push_back(&e);
    // Entries are already in tree order, so a stable sort keeps that order among equal z. Sorting
    // pointers leaves the canvas itself untouched.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry* a, const Entry* b) { return a->z < b->z; });
    for (const Entry* e : order) {
        if (dynamic_cast<ScreenCopy*>(e->item)) {
            builder.screen_copy();
            continue;
        }
        std::optional<Rect2> clip = e->clip;
        if (outer_clip)
            clip = clip ? clip->intersection(*outer_clip) : outer_clip;
        // The clip is handed over in canvas units, and draw_group() converts it. No shift is
        // needed, since group entries occur only in the screen's canvases, which are added with a
        // shift of zero.
        if (e->group >= 0) {
            draw_group(groups_[static_cast<std::size_t>(e->group)], tint * e->modulate, clip,
                       builder);
            continue;
        }
        if (clip)
            clip = to_pass.xform(*clip);
        builder.add(drawing_of(e->item), to_pass * e->transform, tint * e->modulate,
                    e->item->material(), clip);
    }
}

RenderFrame SceneRenderer::build(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size, Color clear) {
    // Everything used in this build is marked with this number; what still has an older one at the
    // end is dropped.
    ++frame_;
    redrawn_ = 0;
    order_ = 0;
    groups_.clear();
    pending_.clear();
    picture_passes_.clear();
    RenderFrame frame;
    frame.time = static_cast<float>(static_cast<double>(ticks_usec()) / 1e6);

    std::vector<Canvas_> canvases;
    std::vector<RenderTarget*> targets;
    canvases.push_back({0, 0, {}, {}});
    {
        Canvas_ base = std::move(canvases[0]);
        on_screen_ = true;
        collect(tree.root(), State{}, &base, canvases, targets);
        // Off before the targets are collected: pictures are measured in screen pixels, so items
        // inside targets are not flattened.
        on_screen_ = false;
        canvases[0] = std::move(base);
    }
    // Targets found inside targets are drawn first, so an outer one can show an inner one.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // collect() below may append nested targets and move the vector's storage, so the loop
        // uses an index and takes the pointer out first.
        RenderTarget* rt = targets[i];
        std::vector<Canvas_> inner;
        inner.push_back({0, 0, {}, {}});
        Canvas_ own = std::move(inner[0]);
        collect(rt, State{}, &own, inner, targets);
        inner[0] = std::move(own);
        // The items were collected even if the target is skipped, so nested targets still get
        // their turn. A target with a zero side keeps its request, as mark_updated() is not
        // reached.
        if (!rt->needs_update() || !rt->size().x || !rt->size().y) {
            for (const Canvas_& c : inner)
                for (const Entry& e : c.entries)
                    caches_[e.item->object_id()].frame = frame_;  // keep caches
            continue;
        }
        rt->mark_updated();
        RenderPass pass;
        pass.target = rt->texture();
        pass.canvas_size = rt->size();
        // Inside a target one canvas unit is one pixel.
        pass.pixel_size = rt->size();
        pass.clear_color = rt->is_transparent() ? Color{0, 0, 0, 0} : rt->clear_color();
        PassBuilder builder(pass);
        // The target's own items are level 0 and come first in the vector, so layers below 0 draw
        // under them, and layers at 0 or more over them.
        std::stable_sort(inner.begin(), inner.end(),
                         [](const Canvas_& a, const Canvas_& b) { return a.level < b.level; });
        for (const Canvas_& c : inner)
            draw_canvas(c, builder);
        // What it already holds need not be drawn again (unless it shows another target, which
        // may be drawn again below).
        Drawn& drawn = targets_drawn_[rt->texture()->id()];
        drawn.frame = frame_;
        if (samples_only_images(pass) && drawn.memory.same(pass))
            continue;
        // The pass is copied because the frame takes the original. The pointer stays valid: an
        // unordered_map does not move its elements, and the sweep below spares entries marked with
        // this frame.
        pending_.emplace_back(&drawn.memory, pass);
        frame.passes.push_back(std::move(pass));
    }
    // If the screen holds A and B, and A holds C, the list is A, B, C and the passes run C, B, A.
    std::reverse(frame.passes.begin(), frame.passes.end());

    RenderPass screen;
    // Stored before any draw_canvas() call below, since draw_group() works out its pixel scale
    // from them.
    screen.canvas_size = screen_canvas_ = canvas_size;
    screen.pixel_size = screen_pixels_ = pixel_size;
    screen.clear_color = clear;
    PassBuilder builder(screen);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas_& a, const Canvas_& b) { return a.level < b.level; });
    for (const Canvas_& c : canvases)
        draw_canvas(c, builder);
    // Pictures of flattened items are drawn after every render target (they may show them) and
    // before the screen.
    for (RenderPass& pass : picture_passes_)
        frame.passes.push_back(std::move(pass));
    picture_passes_.clear();
    frame.passes.push_back(std::move(screen));

    // An item that was hidden this frame loses its recording and is drawn afresh when it shows
    // again. Likewise a target that was skipped loses its memory, so its next update is drawn in
    // full.
    std::erase_if(caches_, [&](const auto& kv) { return kv.second.frame != frame_; });
    std::erase_if(pictures_, [&](const auto& kv) { return kv.second.frame != frame_; });
    std::erase_if(targets_drawn_, [&](const auto& kv) { return kv.second.frame != frame_; });
    return frame;
}

// Builds the group as a trial pass at screen scale, measures it, then cuts it down to a picture
// and adds one quad showing that picture. If the group cannot be pictured or is too large, its
// entries go straight to the builder.
void SceneRenderer::draw_group(const Group& group, const Color& tint,
                               const std::optional<Rect2>& clip, PassBuilder& builder) {
    // A picture shown elsewhere cannot hold drawing that reads the screen or where it lands, nor
    // one that needs another off-screen picture drawn first: those draw one by one.
    bool pictured = true;
    for (const Entry& e : group.canvas.entries) {
        if (dynamic_cast<ScreenCopy*>(e.item))
            pictured = false;
        if (const MaterialRef& m = e.item->material(); m && m->program())
            if (m->program()->uses_screen_texture() || m->program()->uses_screen_position())
                pictured = false;
    }
    // Drawn relative to the whole pixel at the item's origin, so that a move by whole pixels
    // draws the same triangles and only moves the picture.
    const float sx = screen_canvas_.x > 0 ? screen_pixels_.x / screen_canvas_.x : 1.0f;
    const float sy = screen_canvas_.y > 0 ? screen_pixels_.y / screen_canvas_.y : 1.0f;
    const Vec2 at = (group.canvas.transform * group.canvas.entries.front().transform).origin;
    // With two pixels per unit, x 10.7 is pixel 21.4, floored to 21, so the anchor is 10.5. Moved
    // one pixel to 11.2, the anchor is 11.0 and the item is still 0.2 from it.
    const Vec2 anchor{std::floor(at.x * sx) / sx, std::floor(at.y * sy) / sy};
    RenderPass pass;
    pass.canvas_size = screen_canvas_;
    pass.pixel_size = screen_pixels_;
    pass.clear_color = Color{0, 0, 0, 0};
    if (pictured) {
        PassBuilder inner(pass);
        // Left untinted and without the outer clip, which go on the quad instead; a fading parent
        // or a moving clip then leaves the picture unchanged.
        add_entries(group.canvas, inner, Color{}, std::nullopt, anchor);
        pictured = samples_only_images(pass);
    }
    // An empty pass means nothing to draw only if it was filled; a group refused above must go on
    // to be drawn directly.
    if (pass.vertices.empty() && pictured)
        return;  // draws nothing
    // The picture covers whole pixels of the screen, so that it lands pixel for pixel.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vertex& v : pass.vertices) {
        lo = lo.min(v.position);
        hi = hi.max(v.position);
    }
    constexpr float LARGEST = 2048.0f;  // every GLES 3 and WebGL 2 driver takes this size
    const float x0 = std::floor(lo.x * sx), y0 = std::floor(lo.y * sy);
    // At one pixel per unit, bounds 3.4 to 10.2 give x0 3 and width 11 - 3 = 8.
    const float width = std::ceil(hi.x * sx) - x0, height = std::ceil(hi.y * sy) - y0;
    // The negated comparison also sends a NaN size to direct drawing.
    if (!pictured || !(width <= LARGEST && height <= LARGEST)) {
        add_entries(group.canvas, builder, tint, clip, {});
        return;
    }
    if (width < 1.0f || height < 1.0f)
        return;
    const Vec2 origin{x0 / sx, y0 / sy};
    for (Vertex& v : pass.vertices)
        v.position = v.position - origin;
    // Scissors are in pixels, so they move by the picture's corner and are cut to its size. With
    // px 3 and width 8, a scissor at x 1 of width 6 becomes 0 to 4. One wholly outside ends with
    // zero size, not a negative one.
    const int px = static_cast<int>(x0), py = static_cast<int>(y0);
    for (RenderOp& op : pass.ops)
        if (op.state.scissor) {
            Rect2i& r = *op.state.scissor;
            const int left = std::max(r.x - px, 0), top = std::max(r.y - py, 0);
            const int right = std::min(r.x - px + r.w, static_cast<int>(width));
            const int bottom = std::min(r.y - py + r.h, static_cast<int>(height));
            r = Rect2i{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
        }
    // The final sizes must be in place before the comparison below, because same() checks them
    // too.
    pass.pixel_size = {width, height};
    pass.canvas_size = {width / sx, height / sy};

    Picture& picture = pictures_[group.item->object_id()];
    picture.frame = frame_;
    if (!picture.texture)
        picture.texture = Texture::make_render_target(pass.pixel_size);
    pass.target = picture.texture;
    // When nothing changed, no pass is added and the quad shows the texture as an earlier frame
    // left it. A new picture differs at once, since its memory has no target yet.
    if (!picture.memory.same(pass)) {
        picture.texture->set_size(pass.pixel_size);
        pending_.emplace_back(&picture.memory, pass);
        picture_passes_.push_back(std::move(pass));
    }
    DrawList quad;
    mv::Canvas canvas(quad);
    canvas.set_texture_filter(TextureFilter::Nearest);
    // Adding anchor and origin puts back what was subtracted from the vertices. Both are whole
    // pixels, so Nearest sampling hits one texel per pixel.
    canvas.draw_texture_rect(picture.texture, Rect2{anchor + origin, {width / sx, height / sy}});
    // The picture's colour is already multiplied by its alpha: so is the tint.
    const Color premultiplied{tint.r * tint.a, tint.g * tint.a, tint.b * tint.a, tint.a};
    // A white tint at alpha 0.5 has become 0.5 in all four components. The clip leaves canvas
    // units here, to match the quad, which is added without the canvas transform.
    std::optional<Rect2> screen_clip = clip;
    if (screen_clip)
        screen_clip = group.canvas.transform.xform(*screen_clip);
    builder.add(quad, Transform2D{}, premultiplied, nullptr, screen_clip);
}

bool SceneRenderer::samples_only_images(const RenderPass& pass) {
    auto image = [](const TextureRef& t) { return !t || t->kind() == Texture::Kind::Image; };
    for (const RenderOp& op : pass.ops) {
        if (!image(op.state.texture))
            return false;
        // Textures given as shader parameters count as well, since the pass would show a target's
        // changes through them too.
        if (op.state.material)
            for (const auto& [name, value] : op.state.material->values())
                if (const auto* t = std::get_if<TextureRef>(&value); t && !image(*t))
                    return false;
    }
    return true;
}

void SceneRenderer::commit_drawn() {
    for (auto& [memory, pass] : pending_)
        memory->remember(std::move(pass));
    pending_.clear();
}

// Keeps copies of what can change behind an unchanged reference: texture revisions and material
// values. There is one revision per op, 0 without a texture, but one parameter set per op with a
// material: three ops with one material store three and one.
void SceneRenderer::PassMemory::remember(RenderPass&& drawn) {
    texture_revisions.clear();
    parameters.clear();
    for (const RenderOp& op : drawn.ops) {
        texture_revisions.push_back(op.state.texture ? op.state.texture->revision() : 0);
        if (op.state.material)
            parameters.push_back(op.state.material->values());
    }
    pass = std::move(drawn);
}

bool SceneRenderer::PassMemory::same(const RenderPass& a) const {
    const RenderPass& b = pass;
    if (a.target != b.target || !(a.canvas_size == b.canvas_size) ||
        !(a.pixel_size == b.pixel_size) || !(a.clear_color == b.clear_color) ||
        a.vertices.size() != b.vertices.size() || a.indices != b.indices ||
        a.ops.size() != b.ops.size() || texture_revisions.size() != a.ops.size())
        return false;
    // Bytes are compared, so 0.0 and -0.0 count as different, which at worst draws again.
    if (!a.vertices.empty() &&
        std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) != 0)
        return false;
    std::size_t material_index = 0;
    for (std::size_t k = 0; k < a.ops.size(); ++k) {
        const RenderOp& x = a.ops[k];
        const RenderOp& y = b.ops[k];
        if (x.kind != y.kind || !(x.state == y.state) || x.first_index != y.first_index ||
            x.index_count != y.index_count)
            return false;
        // Both ops refer to the same texture by now, so its present revision has to be checked
        // against the stored number.
        if ((x.state.texture ? x.state.texture->revision() : 0) != texture_revisions[k])
            return false;
        if (const MaterialRef& m = x.state.material) {
            // A program that reads TIME is never the same as before, even with equal values.
            if ((m->program() && m->program()->uses_time()) ||
                material_index >= parameters.size() || m->values() != parameters[material_index])
                return false;
            ++material_index;
        }
    }
    return true;
}

void SceneRenderer::remember(RenderFrame&& frame) {
    shown_.resize(frame.passes.size());
    for (std::size_t i = 0; i < frame.passes.size(); ++i)
        shown_[i].remember(std::move(frame.passes[i]));
}

bool SceneRenderer::same_as_shown(const RenderFrame& frame) const {
    // A frame that drew a picture has one pass more than the next idle frame that reuses it, so
    // that idle frame still goes to the backend.
    if (frame.passes.size() != shown_.size())
        return false;
    for (std::size_t i = 0; i < frame.passes.size(); ++i)
        if (!shown_[i].same(frame.passes[i]))
            return false;
    return true;
}

void SceneRenderer::render(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size, Color clear) {
    backend_.render(build(tree, canvas_size, pixel_size, clear));
    commit_drawn();
    // shown_ was not updated here, so the next render_if_changed() must not trust it.
    last_valid_ = false;
}

bool SceneRenderer::render_if_changed(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size,
                                      Color clear) {
    RenderFrame frame = build(tree, canvas_size, pixel_size, clear);
    // Leaving here commits nothing; the next build() empties pending_.
    if (last_valid_ && same_as_shown(frame))
        return false;
    backend_.render(frame);
    commit_drawn();
    // Moves the passes away, so it has to come after the backend has had the frame.
    remember(std::move(frame));
    last_valid_ = true;
    return true;
}

}  // namespace mv

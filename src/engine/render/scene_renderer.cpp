#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/clock.h"
#include "engine/render/canvas.h"
#include "engine/render/render_target.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"

namespace mv {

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
            collect(child, State{}, &local, canvases, targets);
            canvases[index] = std::move(local);
            continue;
        }
        auto* item = dynamic_cast<CanvasItem*>(child);
        if (!item) {
            collect(child, parent, canvas, canvases, targets);
            continue;
        }
        State s;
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
        s.z = std::clamp(s.z, Z_INDEX_MIN, Z_INDEX_MAX);
        s.clip = item->is_top_level() ? std::nullopt : parent.clip;
        if (const auto own = item->clip_rect()) {
            const Rect2 r = s.transform.xform(*own);
            s.clip = s.clip ? s.clip->intersection(r) : r;
        }
        canvas->entries.push_back(
            {item, s.transform, s.modulate * item->self_modulate(), s.z, s.clip, order_++});
        collect(child, s, canvas, canvases, targets);
    }
}

const DrawList& SceneRenderer::drawing_of(CanvasItem* item) {
    Cache& cache = caches_[item->object_id()];
    const bool fresh = cache.frame == 0;
    cache.frame = frame_;
    if (fresh || item->redraw_pending()) {
        cache.list.clear();
        mv::Canvas canvas(cache.list);
        canvas.set_texture_filter(item->effective_texture_filter() == TextureFilter::Nearest
                                      ? TextureFilter::Nearest
                                      : TextureFilter::Linear);
        item->clear_redraw_pending();
        item->_draw(canvas);
        ++redrawn_;
    }
    return cache.list;
}

void SceneRenderer::draw_canvas(const Canvas_& canvas, PassBuilder& builder) {
    std::vector<const Entry*> order;
    order.reserve(canvas.entries.size());
    for (const Entry& e : canvas.entries)
        order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry* a, const Entry* b) { return a->z < b->z; });
    for (const Entry* e : order) {
        if (dynamic_cast<ScreenCopy*>(e->item)) {
            builder.screen_copy();
            continue;
        }
        const DrawList& list = drawing_of(e->item);
        std::optional<Rect2> clip = e->clip;
        if (clip)
            clip = canvas.transform.xform(*clip);
        builder.add(list, canvas.transform * e->transform, e->modulate, e->item->material(), clip);
    }
}

RenderFrame SceneRenderer::build(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size, Color clear) {
    ++frame_;
    redrawn_ = 0;
    order_ = 0;
    RenderFrame frame;
    frame.time = static_cast<float>(static_cast<double>(ticks_usec()) / 1e6);

    std::vector<Canvas_> canvases;
    std::vector<RenderTarget*> targets;
    canvases.push_back({0, 0, {}, {}});
    {
        Canvas_ base = std::move(canvases[0]);
        collect(tree.root(), State{}, &base, canvases, targets);
        canvases[0] = std::move(base);
    }
    // Targets found inside targets are drawn first, so an outer one can show an inner one.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        RenderTarget* rt = targets[i];
        std::vector<Canvas_> inner;
        inner.push_back({0, 0, {}, {}});
        Canvas_ own = std::move(inner[0]);
        collect(rt, State{}, &own, inner, targets);
        inner[0] = std::move(own);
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
        pass.pixel_size = rt->size();
        pass.clear_color = rt->is_transparent() ? Color{0, 0, 0, 0} : rt->clear_color();
        PassBuilder builder(pass);
        std::stable_sort(inner.begin(), inner.end(),
                         [](const Canvas_& a, const Canvas_& b) { return a.level < b.level; });
        for (const Canvas_& c : inner)
            draw_canvas(c, builder);
        frame.passes.push_back(std::move(pass));
    }
    std::reverse(frame.passes.begin(), frame.passes.end());

    RenderPass screen;
    screen.canvas_size = canvas_size;
    screen.pixel_size = pixel_size;
    screen.clear_color = clear;
    PassBuilder builder(screen);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas_& a, const Canvas_& b) { return a.level < b.level; });
    for (const Canvas_& c : canvases)
        draw_canvas(c, builder);
    frame.passes.push_back(std::move(screen));

    std::erase_if(caches_, [&](const auto& kv) { return kv.second.frame != frame_; });
    return frame;
}

void SceneRenderer::render(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size, Color clear) {
    backend_.render(build(tree, canvas_size, pixel_size, clear));
    last_valid_ = false;
}

namespace {
template <class F>
void each_op(const RenderFrame& frame, F&& fn) {
    for (const RenderPass& pass : frame.passes)
        for (const RenderOp& op : pass.ops)
            fn(op);
}
}  // namespace

void SceneRenderer::remember(RenderFrame&& frame, Shown& out) {
    out.texture_revisions.clear();
    out.parameters.clear();
    each_op(frame, [&](const RenderOp& op) {
        out.texture_revisions.push_back(op.state.texture ? op.state.texture->revision() : 0);
        if (op.state.material)
            out.parameters.push_back(op.state.material->values());
    });
    out.frame = std::move(frame);
}

bool SceneRenderer::same_as_shown(const RenderFrame& frame) const {
    const RenderFrame& old = shown_.frame;
    if (frame.passes.size() != old.passes.size())
        return false;
    for (std::size_t i = 0; i < frame.passes.size(); ++i) {
        const RenderPass& a = frame.passes[i];
        const RenderPass& b = old.passes[i];
        if (a.target != b.target || !(a.canvas_size == b.canvas_size) ||
            !(a.pixel_size == b.pixel_size) || !(a.clear_color == b.clear_color) ||
            a.vertices.size() != b.vertices.size() || a.indices != b.indices ||
            a.ops.size() != b.ops.size())
            return false;
        if (!a.vertices.empty() && std::memcmp(a.vertices.data(), b.vertices.data(),
                                               a.vertices.size() * sizeof(Vertex)) != 0)
            return false;
        for (std::size_t k = 0; k < a.ops.size(); ++k) {
            const RenderOp& x = a.ops[k];
            const RenderOp& y = b.ops[k];
            if (x.kind != y.kind || !(x.state == y.state) || x.first_index != y.first_index ||
                x.index_count != y.index_count)
                return false;
        }
    }
    std::size_t op_index = 0, material_index = 0;
    bool same = true;
    each_op(frame, [&](const RenderOp& op) {
        if (!same)
            return;
        const std::uint64_t revision = op.state.texture ? op.state.texture->revision() : 0;
        if (revision != shown_.texture_revisions[op_index++])
            same = false;
        if (const MaterialRef& m = op.state.material) {
            if ((m->program() && m->program()->uses_time()) ||
                m->values() != shown_.parameters[material_index])
                same = false;
            ++material_index;
        }
    });
    return same;
}

bool SceneRenderer::render_if_changed(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size,
                                      Color clear) {
    RenderFrame frame = build(tree, canvas_size, pixel_size, clear);
    if (last_valid_ && same_as_shown(frame))
        return false;
    backend_.render(frame);
    remember(std::move(frame), shown_);
    last_valid_ = true;
    return true;
}

}  // namespace mv

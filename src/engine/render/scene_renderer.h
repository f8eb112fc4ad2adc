#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/scene/scene_tree.h"

namespace mv {

class CanvasItem;
class RenderTarget;

// Turns a scene tree into a frame: render targets that need it, then the base canvas and the
// layers by level; inside each, items by z, ties in tree order. Items redraw only when they ask
// (queue_redraw); otherwise their recorded drawing is replayed under their current transform.
class SceneRenderer {
public:
    explicit SceneRenderer(RenderBackend& backend) : backend_(backend) {}

    // `pixel_size` is the drawable's resolution; drawing is in canvas units.
    void render(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size, Color clear = {0, 0, 0, 1});
    // Builds the frame and gives it to the backend only if it differs from the last one given:
    // other triangles, draw states, texture contents or shader parameters, or a program that
    // reads TIME. Returns whether the backend drew; an unchanged (idle) frame then needs no
    // present either and costs the build alone.
    bool render_if_changed(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size,
                           Color clear = {0, 0, 0, 1});
    // The next render_if_changed draws whatever happened (the window lost its pixels).
    void invalidate() { last_valid_ = false; }
    // Builds the frame without giving it to the backend.
    RenderFrame build(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size,
                      Color clear = {0, 0, 0, 1});

    RenderBackend& backend() const { return backend_; }
    // Items drawn (not replayed) in the last frame; a measure of redraw work.
    int redrawn_items() const { return redrawn_; }

private:
    struct Entry {
        CanvasItem* item;
        Transform2D transform;
        Color modulate;
        int z;
        std::optional<Rect2> clip;
        std::size_t order;
    };
    struct Canvas_ {
        int level;
        std::size_t order;
        Transform2D transform;
        std::vector<Entry> entries;
    };
    struct State {
        Transform2D transform;
        Color modulate;
        int z = 0;
        bool visible = true;
        std::optional<Rect2> clip;
    };
    void collect(Node* node, const State& state, Canvas_* canvas, std::vector<Canvas_>& canvases,
                 std::vector<RenderTarget*>& targets);
    void draw_canvas(const Canvas_& canvas, PassBuilder& builder);
    const DrawList& drawing_of(CanvasItem* item);

    // What the last frame given to the backend showed, beyond its own data.
    struct Shown {
        RenderFrame frame;
        std::vector<std::uint64_t> texture_revisions;
        std::vector<std::map<std::string, ShaderValue>> parameters;
    };
    // Takes the frame just drawn, so comparing the next one costs no copy.
    static void remember(RenderFrame&& frame, Shown& out);
    bool same_as_shown(const RenderFrame& frame) const;

    RenderBackend& backend_;
    Shown shown_;
    bool last_valid_ = false;
    struct Cache {
        DrawList list;
        std::uint64_t frame = 0;
    };
    std::unordered_map<ObjectId, Cache> caches_;
    std::uint64_t frame_ = 0;
    std::size_t order_ = 0;
    int redrawn_ = 0;
};

}  // namespace mv

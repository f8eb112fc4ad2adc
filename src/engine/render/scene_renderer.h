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
    // The next render_if_changed draws whatever happened (the window lost its pixels), and
    // pictures of flattened items and render targets are drawn again.
    void invalidate() {
        last_valid_ = false;
        pictures_.clear();
        targets_drawn_.clear();
    }
    // Builds the frame without giving it to the backend.
    RenderFrame build(SceneTree& tree, Vec2 canvas_size, Vec2 pixel_size,
                      Color clear = {0, 0, 0, 1});

    // Off: flattened items draw their layers one by one like any other (for tests that look at
    // what an item draws).
    void set_flattening(bool on) { flattening_ = on; }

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
        int group = -1;  // a flattened item's picture: groups_[group]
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
    // `canvas`'s entries in z order, tinted by `tint`, kept inside `clip` (canvas units) and
    // moved by -`shift` (pass units).
    void add_entries(const Canvas_& canvas, PassBuilder& builder, const Color& tint,
                     const std::optional<Rect2>& clip, Vec2 shift);
    const DrawList& drawing_of(CanvasItem* item);

    // What a pass given to the backend drew, beyond its own data, to tell whether another pass
    // would draw the same.
    struct PassMemory {
        RenderPass pass;
        std::vector<std::uint64_t> texture_revisions;
        std::vector<std::map<std::string, ShaderValue>> parameters;

        void remember(RenderPass&& drawn);
        bool same(const RenderPass& other) const;
    };
    // Takes the frame just drawn, so comparing the next one costs no copy.
    void remember(RenderFrame&& frame);
    bool same_as_shown(const RenderFrame& frame) const;

    // A flattened item collected this frame: its subtree, as entries of its canvas.
    struct Group {
        CanvasItem* item;
        Canvas_ canvas;
    };
    void flatten(CanvasItem* item, const State& state, Canvas_* canvas,
                 std::vector<Canvas_>& canvases, std::vector<RenderTarget*>& targets);
    // Draws the group's picture (drawing it again first when it changed), or its entries one by
    // one when they cannot be drawn into a picture. `clip` is in the group's canvas units.
    void draw_group(const Group& group, const Color& tint, const std::optional<Rect2>& clip,
                    PassBuilder& builder);
    // What a render target, or a flattened item's picture, last drew, and the last frame that
    // had it.
    struct Drawn {
        PassMemory memory;
        std::uint64_t frame = 0;
    };
    struct Picture : Drawn {
        TextureRef texture;
    };
    // Whether every texture the pass samples is a picture from pixels (not another target,
    // whose contents may change without a new revision).
    static bool samples_only_images(const RenderPass& pass);
    // Takes the passes of pictures and targets drawn in the frame just given to the backend.
    void commit_drawn();

    RenderBackend& backend_;
    std::vector<PassMemory> shown_;
    bool last_valid_ = false;
    bool flattening_ = true;
    bool in_group_ = false;
    bool on_screen_ = false;  // collecting the screen's items (flattening is for those alone)
    std::vector<Group> groups_;
    std::unordered_map<ObjectId, Picture> pictures_;
    std::unordered_map<std::uint64_t, Drawn> targets_drawn_;  // by target texture
    // Pictures and targets drawn by the frame being built, for their memory once it is given to
    // the backend; and the pictures' passes.
    std::vector<std::pair<PassMemory*, RenderPass>> pending_;
    std::vector<RenderPass> picture_passes_;
    Vec2 screen_canvas_, screen_pixels_;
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

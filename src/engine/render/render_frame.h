#pragma once

#include <optional>
#include <vector>

#include "engine/image/image.h"
#include "engine/render/draw_list.h"

namespace mv {

// Everything one draw call needs besides its triangles.
struct DrawState {
    TextureRef texture;
    TextureFilter filter = TextureFilter::Linear;
    bool repeat = false;
    BlendMode blend = BlendMode::Mix;
    MaterialRef material;
    std::optional<Rect2i> scissor;  // in target pixels, top row 0

    bool operator==(const DrawState&) const = default;
};

struct RenderOp {
    enum class Kind { Draw, ScreenCopy };
    Kind kind = Kind::Draw;
    DrawState state;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

// One target's drawing for a frame: the screen (target null) or a render target's texture.
struct RenderPass {
    TextureRef target;
    Vec2 canvas_size;  // units the vertices are in
    Vec2 pixel_size;   // size of the target in pixels
    Color clear_color{0, 0, 0, 1};
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<RenderOp> ops;

    int draw_count() const;
};

struct RenderFrame {
    std::vector<RenderPass> passes;  // render targets first, the screen last
    float time = 0.0f;               // seconds, for TIME

    int draw_count() const;
};

// Merges items' draw lists into a pass, joining neighbours that share a draw state.
class PassBuilder {
public:
    explicit PassBuilder(RenderPass& pass) : pass_(pass) {}

    void add(const DrawList& list, const Transform2D& transform, const Color& modulate,
             const MaterialRef& material, const std::optional<Rect2>& clip);
    // Copies what was drawn so far; later SCREEN_TEXTURE reads see it. Skipped when nothing was
    // drawn since the last copy.
    void screen_copy();

private:
    RenderOp& op_for(const DrawState& state, bool untextured);
    std::optional<Rect2i> to_pixels(const std::optional<Rect2>& clip) const;

    RenderPass& pass_;
    bool drawn_since_copy_ = true;
    bool op_untextured_only_ = false;
    std::uint32_t op_first_vertex_ = 0;
};

// Runs frames on a GPU, or records them.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(const RenderFrame& frame) = 0;
    virtual int last_draw_calls() const = 0;
};

// For tests without a GPU: keeps the last frame as it was given.
class RecordingBackend final : public RenderBackend {
public:
    void render(const RenderFrame& frame) override {
        last_frame = frame;
        ++frames;
    }
    int last_draw_calls() const override { return last_frame.draw_count(); }

    RenderFrame last_frame;
    int frames = 0;
};

}  // namespace mv

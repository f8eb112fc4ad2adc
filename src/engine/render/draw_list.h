#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace mv {

struct Vertex {
    Vec2 position;
    Vec2 uv;
    std::uint32_t color;  // RGBA bytes in memory order
};

// A run of triangles that share one texture and one way of drawing.
struct DrawCommand {
    TextureRef texture;  // null: untextured (may share any texture's white area)
    TextureFilter filter = TextureFilter::Linear;
    BlendMode blend = BlendMode::Mix;
    bool repeat = false;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

// What one item drew, in its own coordinates; replayed every frame under its current transform.
struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool empty() const { return commands.empty(); }
};

}  // namespace mv

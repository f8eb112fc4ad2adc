/*
 * Gathers draw lists into one pass with as few draw operations as it can. add() transforms and
 * tints vertices on the CPU and appends them to the pass, while op_for() decides whether a command
 * extends the last operation or starts a new one. Only the last operation ever grows, so the
 * indices of each one stay contiguous. Untextured shapes join textured neighbours by sampling a
 * white spot in the neighbour's texture.
 */
#include "engine/render/render_frame.h"

#include <cmath>

namespace mv {

int RenderPass::draw_count() const {
    int n = 0;
    for (const RenderOp& op : ops) n += op.kind == RenderOp::Kind::Draw && op.index_count > 0;
    return n;
}

int RenderFrame::draw_count() const {
    int n = 0;
    for (const RenderPass& p : passes) n += p.draw_count();
    return n;
}

// Scales canvas units to target pixels and rounds outwards, so partly covered pixels stay inside.
// A canvas 100 wide on 150 pixels turns a clip from 5 to 15 into 7.5 to 22.5, then 7 to 23. A
// canvas side of zero uses scale 1 rather than dividing by it.
std::optional<Rect2i> PassBuilder::to_pixels(const std::optional<Rect2>& clip) const {
    if (!clip) return std::nullopt;
    const float sx = pass_.canvas_size.x > 0 ? pass_.pixel_size.x / pass_.canvas_size.x : 1.0f;
    const float sy = pass_.canvas_size.y > 0 ? pass_.pixel_size.y / pass_.canvas_size.y : 1.0f;
    const int x0 = static_cast<int>(std::floor(clip->position.x * sx));
    const int y0 = static_cast<int>(std::floor(clip->position.y * sy));
    const int x1 = static_cast<int>(std::ceil(clip->end().x * sx));
    const int y1 = static_cast<int>(std::ceil(clip->end().y * sy));
    return Rect2i{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The returned reference points into pass_.ops and is good only until the next operation is
// pushed.
RenderOp& PassBuilder::op_for(const DrawState& wanted, bool untextured) {
    if (!pass_.ops.empty() && pass_.ops.back().kind == RenderOp::Kind::Draw) {
        RenderOp& last = pass_.ops.back();
        DrawState a = last.state, b = wanted;
        const bool same_but_texture = a.blend == b.blend && a.material == b.material && a.scissor == b.scissor;
        if (same_but_texture) {
            // The shape can take this texture's white spot, so add() gives its vertices that UV
            // and no new operation is needed.
            if (untextured && last.state.texture && last.state.texture->white_uv) return last;
            if (a == b) return last;
            // Untextured shapes so far: retarget them to this texture's white area.
            if (!untextured && op_untextured_only_ && b.texture && b.texture->white_uv && !b.repeat) {
                const Vec2 uv = *b.texture->white_uv;
                // From op_first_vertex_ to the end, the vertices belong to the last operation.
                // They hold no UVs of their own worth keeping, which op_untextured_only_
                // guarantees, so they can be moved to the new texture.
                for (std::size_t i = op_first_vertex_; i < pass_.vertices.size(); ++i) pass_.vertices[i].uv = uv;
                last.state = wanted;
                op_untextured_only_ = false;
                return last;
            }
        }
    }
    RenderOp op;
    op.state = wanted;
    if (untextured) op.state.texture = white_texture();
    op.first_index = static_cast<std::uint32_t>(pass_.indices.size());
    pass_.ops.push_back(std::move(op));
    op_untextured_only_ = untextured;
    op_first_vertex_ = static_cast<std::uint32_t>(pass_.vertices.size());
    return pass_.ops.back();
}

void PassBuilder::add(const DrawList& list, const Transform2D& transform, const Color& modulate,
                      const MaterialRef& material, const std::optional<Rect2>& clip) {
    if (list.empty()) return;
    const std::optional<Rect2i> scissor = to_pixels(clip);
    // No clip means no scissor, but a clip without area drops the whole list, before it can ask
    // for a screen copy.
    if (scissor && !scissor->has_area()) return;
    // Must come before this list's operations, so that the program reads what lies beneath it. The
    // list's commands all share this one copy.
    if (material && material->program() && material->program()->uses_screen_texture()) screen_copy();
    const bool tint = !(modulate == Color{});
    // Factors in 1/256 steps, clamped so that tinting can only darken. 1.0 becomes 256 and keeps a
    // byte as it is (200 * 256 >> 8 = 200); 0.5 becomes 128 and turns 255 into 127.
    const std::uint32_t m[4] = {
        static_cast<std::uint32_t>(std::clamp(modulate.r, 0.0f, 1.0f) * 256.0f),
        static_cast<std::uint32_t>(std::clamp(modulate.g, 0.0f, 1.0f) * 256.0f),
        static_cast<std::uint32_t>(std::clamp(modulate.b, 0.0f, 1.0f) * 256.0f),
        static_cast<std::uint32_t>(std::clamp(modulate.a, 0.0f, 1.0f) * 256.0f)};
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.index_count == 0) continue;
        DrawState state;
        // Under a program, shapes keep their UVs (0..1 over a rect) and sample plain white.
        state.texture = cmd.texture || !material ? cmd.texture : white_texture();
        state.filter = cmd.texture ? cmd.filter : TextureFilter::Linear;
        state.repeat = cmd.repeat;
        state.blend = material && material->blend_mode == BlendMode::Add ? BlendMode::Add : cmd.blend;
        state.material = material;
        state.scissor = scissor;
        const bool untextured = !state.texture;
        RenderOp& op = op_for(state, untextured);
        // Read from the operation, not from `state`, since an untextured shape may have joined one
        // with another texture.
        const Vec2 white = op.state.texture && op.state.texture->white_uv ? *op.state.texture->white_uv : Vec2{};
        // Copy the vertices this command uses, remapping indices to the pass.
        std::uint32_t lo = UINT32_MAX, hi = 0;
        for (std::uint32_t k = 0; k < cmd.index_count; ++k) {
            const std::uint32_t i = list.indices[cmd.first_index + k];
            lo = std::min(lo, i);
            hi = std::max(hi, i);
        }
        // Everything from lo to hi is copied, even vertices no index names. With base 10, indices
        // 4, 5, 6 become 10, 11, 12.
        const auto base = static_cast<std::uint32_t>(pass_.vertices.size());
        for (std::uint32_t i = lo; i <= hi; ++i) {
            Vertex v = list.vertices[i];
            v.position = transform.xform(v.position);
            if (untextured) v.uv = white;
            if (tint) {
                const std::uint32_t c = v.color;
                // Each product shifted down still fits in its byte, so no channel spills into the
                // next.
                v.color = (((c & 0xff) * m[0]) >> 8) | (((((c >> 8) & 0xff) * m[1]) >> 8) << 8) |
                          (((((c >> 16) & 0xff) * m[2]) >> 8) << 16) | ((((c >> 24) * m[3]) >> 8) << 24);
            }
            pass_.vertices.push_back(v);
        }
        for (std::uint32_t k = 0; k < cmd.index_count; ++k)
            pass_.indices.push_back(base + list.indices[cmd.first_index + k] - lo);
        op.index_count += cmd.index_count;
        // A textured command can also join through equal states; its UVs are real, so the
        // operation must no longer be retargeted.
        if (!untextured) op_untextured_only_ = false;
    }
    drawn_since_copy_ = true;
}

void PassBuilder::screen_copy() {
    // The flag starts true, so the first request adds a copy even to an empty pass.
    if (!drawn_since_copy_) return;
    RenderOp op;
    op.kind = RenderOp::Kind::ScreenCopy;
    // This also ends merging: op_for() joins only a Draw operation, so later shapes cannot slip in
    // ahead of the copy.
    pass_.ops.push_back(std::move(op));
    drawn_since_copy_ = false;
}

}  // namespace mv

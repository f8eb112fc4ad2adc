/*
 * Turns strings into textured quads on a Canvas. draw_text_box splits text into lines and passes
 * each to draw_string, which aligns it and lays shadow, outline and fill over one another, each
 * layer being one draw_glyph_run. That shapes the text, fetches each glyph from the shared atlas
 * and appends its quad with the texture of the glyph's page. Page textures sit in one static cache
 * shared by every canvas and font.
 */
#include <cmath>
#include <unordered_map>

#include "engine/render/canvas.h"
#include "engine/text/font.h"

namespace mv {
namespace {

// The texture that shows an atlas page; re-uploaded when glyphs were added since.
const TextureRef& page_texture(int index) {
    // Keyed by page id rather than by index; entries are not erased here, so a page's texture
    // stays alive once made.
    static std::unordered_map<std::uint64_t, TextureRef> textures;
    GlyphAtlas& atlas = GlyphAtlas::global();
    const AtlasPage& page = atlas.page(index);
    TextureRef& t = textures[page.id];
    if (!t) {
        t = Texture::from_shared_image(page.image);
        t->white_uv = atlas.white_uv();
        atlas.take_dirty_rows(index);  // the first upload takes the whole page
    }
    const auto [top, bottom] = atlas.take_dirty_rows(index);
    t->mark_rows_changed(top, bottom);
    return t;
}

}  // namespace

void Canvas::draw_glyph_run(const Font& font, Vec2 origin, std::string_view text, const Color& color,
                            int outline) {
    const ShapedText& shaped = font.shape(text);
    const std::uint32_t c = pack_rgba8(color);
    const float inv = 1.0f / GlyphAtlas::ATLAS_PAGE_SIZE;
    for (const ShapedGlyph& g : shaped.glyphs) {
        const AtlasGlyph& a = font.glyph(g.index, outline);
        if (a.page < 0) continue;
        // Asked for after font.glyph, so rows touched by a glyph just added to the page are marked
        // before the quad that needs them is drawn.
        const TextureRef& tex = page_texture(a.page);
        // Whole pixels keep small text crisp.
        const Vec2 p0{std::round(origin.x + g.x) + a.offset.x, std::round(origin.y + g.y) + a.offset.y};
        const Vec2 p1 = p0 + Vec2{static_cast<float>(a.rect.w), static_cast<float>(a.rect.h)};
        const Vec2 u0{a.rect.x * inv, a.rect.y * inv};
        const Vec2 u1{(a.rect.x + a.rect.w) * inv, (a.rect.y + a.rect.h) * inv};
        // Corners run top left, top right, bottom right, bottom left; the two triangles share the
        // diagonal from corner 0 to corner 2.
        const Vertex v[4] = {{p0, u0, c}, {{p1.x, p0.y}, {u1.x, u0.y}, c}, {p1, u1, c}, {{p0.x, p1.y}, {u0.x, u1.y}, c}};
        static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        add_triangles(v, idx, tex);
    }
}

float Canvas::draw_string(const Font& font, Vec2 baseline, std::string_view text, const TextStyle& style,
                          HAlign align, float width) {
    if (!font.valid() || text.empty()) return 0.0f;
    const float w = font.string_width(text);
    Vec2 origin = baseline;
    // A width of 0 or less ignores align. For text 120 wide in a width of 200, Center moves the
    // origin by 40 and Right by 80; wider text gets a negative shift and sticks out on the left.
    if (width > 0) {
        if (align == HAlign::Center) origin.x += (width - w) * 0.5f;
        else if (align == HAlign::Right) origin.x += width - w;
    }
    // Glyphs follow the item's filter: at whole pixels and scale 1 both give the same pixels;
    // scaled text is smooth with linear and blocky (the pixel-art digits) with nearest.
    if (style.shadow_color.a > 0) {
        draw_glyph_run(font, origin + style.shadow_offset, text, style.shadow_color, style.shadow_outline_size);
        if (style.shadow_outline_size > 0)
            draw_glyph_run(font, origin + style.shadow_offset, text, style.shadow_color, 0);
    }
    if (style.outline_size > 0 && style.outline_color.a > 0)
        draw_glyph_run(font, origin, text, style.outline_color, style.outline_size);
    draw_glyph_run(font, origin, text, style.color, 0);
    return w;
}

void Canvas::draw_text_box(const Font& font, const Rect2& box, std::string_view text, const TextStyle& style,
                           HAlign align, bool wrap, bool ellipsis, float line_spacing) {
    if (!font.valid()) return;
    std::vector<std::string> lines = wrap ? font.wrap(text, box.size.x) : std::vector<std::string>{std::string(text)};
    const float step = font.line_height() + line_spacing;
    if (ellipsis && !lines.empty()) {
        // Whole lines that fit; the last one kept is cut with an ellipsis when text remains.
        const std::size_t fit = std::max<std::size_t>(1, static_cast<std::size_t>((box.size.y + line_spacing) / step));
        if (lines.size() > fit) {
            std::string rest = lines[fit - 1];
            for (std::size_t i = fit; i < lines.size(); ++i) rest += " " + lines[i];
            lines.resize(fit);
            lines.back() = font.ellipsize(rest, box.size.x);
        }
        for (std::string& l : lines) l = font.ellipsize(l, box.size.x);
    }
    // draw_string wants a baseline, so the first one lies an ascent below the top of the box.
    float y = box.position.y + font.ascent();
    for (const std::string& line : lines) {
        draw_string(font, {box.position.x, y}, line, style, align, box.size.x);
        y += step;
    }
}

}  // namespace mv

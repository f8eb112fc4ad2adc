/*
 * Loads font faces through FreeType, shapes text with HarfBuzz and renders glyphs into the shared
 * atlas. Font::load hands out one shared Font per path, size and weight; each Font then caches
 * shaped runs by text and glyphs by index and outline width. Line wrapping and ellipsizing cut the
 * text at spaces or code points and measure each candidate again. A font whose face failed to load
 * still works as an object, but shapes to nothing and yields blank glyphs.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MULTIPLE_MASTERS_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/io/resource_path.h"

namespace mv {
namespace {

// Initialised on first use; a failed start is remembered as null and not retried, so callers test
// the result.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

FT_Stroker stroker() {
    static FT_Stroker s = [] {
        FT_Stroker st = nullptr;
        if (library()) FT_Stroker_New(library(), &st);
        return st;
    }();
    return s;
}

// Length in bytes of the UTF-8 sequence starting at `lead` (1 for stray bytes).
std::size_t utf8_step(unsigned char lead) {
    // Tested from the largest lead byte down: 0xE2 fails the first test and passes the second,
    // giving 3. Continuation bytes 0x80 to 0xBF fall through to 1.
    if (lead >= 0xf0) return 4;
    if (lead >= 0xe0) return 3;
    if (lead >= 0xc0) return 2;
    return 1;
}

std::vector<std::string_view> code_points(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        // A sequence cut off at the end of the string is shortened to the bytes left. The step is
        // at least 1, so the loop always advances.
        const std::size_t n = std::min(utf8_step(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Entries per font; reaching the limit empties that font's whole shape cache.
constexpr std::size_t kShapeCacheLimit = 8192;

}  // namespace

std::shared_ptr<Font> Font::load(const std::string& path, int size, int weight) {
    static std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> cache;
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    size = std::clamp(size, 1, 512);
    const auto key = std::make_tuple(path, size, weight);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->size_ = size;
    font->weight_ = weight;
    FT_Face face = nullptr;
    if (library() && FT_New_Face(library(), resource_path(path).string().c_str(), 0, &face) == 0) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
            FT_Done_Face(face);
            face = nullptr;
        }
    }
    if (face) {
        FT_MM_Var* mm = nullptr;
        if (weight > 0 && FT_HAS_MULTIPLE_MASTERS(face) && FT_Get_MM_Var(face, &mm) == 0) {
            std::vector<FT_Fixed> coords(mm->num_axis);
            // Starts from the face's present coordinates, so setting the array back changes the
            // weight axis and leaves the others as they were.
            FT_Get_Var_Design_Coordinates(face, mm->num_axis, coords.data());
            for (FT_UInt i = 0; i < mm->num_axis; ++i) {
                if (mm->axis[i].tag != FT_MAKE_TAG('w', 'g', 'h', 't')) continue;
                // Axis values are 16.16 fixed point, hence the shift. Asking for 900 on an axis
                // that ends at 700 applies 700, and applied_weight_ records that.
                const FT_Fixed v = std::clamp<FT_Fixed>(static_cast<FT_Fixed>(weight) << 16,
                                                        mm->axis[i].minimum, mm->axis[i].maximum);
                coords[i] = v;
                font->applied_weight_ = static_cast<int>(v >> 16);
            }
            FT_Set_Var_Design_Coordinates(face, mm->num_axis, coords.data());
            FT_Done_MM_Var(library(), mm);
        }
        font->face_ = face;
        // FreeType metrics count 1/64 pixels. The descender is normally negative, below the
        // baseline, so it is negated to give a positive descent.
        font->ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        font->descent_ = static_cast<float>(-face->size->metrics.descender) / 64.0f;
        // Made after the size and axes are set, because HarfBuzz takes its scale and variations
        // from the face.
        hb_font_t* hb = hb_ft_font_create_referenced(face);
        hb_ft_font_changed(hb);
        font->hb_font_ = hb;
        font->hb_buffer_ = hb_buffer_create();
    }
    // Failed loads are cached too, so a missing file is not tried again for the same key.
    cache.emplace(key, font);
    return font;
}

Font::~Font() {
    if (hb_buffer_) hb_buffer_destroy(static_cast<hb_buffer_t*>(hb_buffer_));
    if (hb_font_) hb_font_destroy(static_cast<hb_font_t*>(hb_font_));
    // The HarfBuzz font held its own reference to the face; this call gives up the one taken by
    // load().
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

const ShapedText& Font::shape(std::string_view text) const {
    static const ShapedText empty;
    if (!face_ || text.empty()) return empty;
    if (auto it = shaped_.find(text); it != shaped_.end()) return it->second;
    // Clearing destroys the stored results, so a reference returned earlier must not be kept
    // across further shape() calls.
    if (shaped_.size() >= kShapeCacheLimit) shaped_.clear();
    auto* buf = static_cast<hb_buffer_t*>(hb_buffer_);
    hb_buffer_reset(buf);
    hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(static_cast<hb_font_t*>(hb_font_), buf, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    ShapedText out;
    out.glyphs.reserve(count);
    float pen = 0;
    for (unsigned int i = 0; i < count; ++i) {
        // Offsets shift one glyph without moving the pen; only advances do. Advances of 640 and
        // 512 are 10 and 8 pixels, so the second glyph starts at 10 and the width is 18.
        // HarfBuzz's y points up and is flipped here.
        out.glyphs.push_back({info[i].codepoint, pen + pos[i].x_offset / 64.0f,
                              -pos[i].y_offset / 64.0f, info[i].cluster});
        pen += pos[i].x_advance / 64.0f;
    }
    out.width = pen;
    return shaped_.emplace(std::string(text), std::move(out)).first->second;
}

const AtlasGlyph& Font::glyph(std::uint32_t index, int outline) const {
    static const AtlasGlyph none;
    if (!face_) return none;
    // Negative outlines share the entry of the plain glyph.
    const GlyphKey key{index, std::max(0, outline)};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph result;
    auto face = static_cast<FT_Face>(face_);
    FT_Glyph g = nullptr;
    // Embedded bitmaps are refused because the stroker needs an outline to work on.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Get_Glyph(face->glyph, &g) == 0) {
        bool ok = true;
        if (key.outline > 0 && g->format == FT_GLYPH_FORMAT_OUTLINE && stroker()) {
            // The radius is in 1/64 pixels: an outline of 2 is passed as 128. The border call then
            // replaces the glyph with its outer border, filled when rendered.
            FT_Stroker_Set(stroker(), key.outline * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            ok = FT_Glyph_StrokeBorder(&g, stroker(), 0, 1) == 0;
        }
        // On success the conversion frees the old glyph and stores the bitmap in g, so the single
        // FT_Done_Glyph below suits either outcome.
        if (ok && FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            auto* bmp = reinterpret_cast<FT_BitmapGlyph>(g);
            const FT_Bitmap& b = bmp->bitmap;
            // Glyphs without pixels, such as a space, keep the default result and take no atlas
            // slot.
            if (b.width > 0 && b.rows > 0 && b.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const GlyphAtlas::Slot slot = GlyphAtlas::global().add(
                    b.buffer, static_cast<int>(b.width), static_cast<int>(b.rows), b.pitch);
                result.page = slot.page;
                result.rect = slot.rect;
                // FreeType's top is measured upward from the baseline, so it is negated for y
                // pointing down.
                result.offset = {static_cast<float>(bmp->left), static_cast<float>(-bmp->top)};
            }
        }
        FT_Done_Glyph(g);
    }
    return glyphs_.emplace(key, result).first->second;
}

std::vector<std::string> Font::wrap(std::string_view text, float width) const {
    std::vector<std::string> lines;
    // Each pass handles one paragraph up to a newline. Empty text still gives one empty line, and
    // "a\n" gives "a" and an empty line.
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Words keep the spaces that follow them, so runs of spaces survive inside a line.
        std::vector<std::string_view> words;
        for (std::size_t i = 0; i < para.size();) {
            std::size_t j = i;
            while (j < para.size() && para[j] != ' ') ++j;
            while (j < para.size() && para[j] == ' ') ++j;
            words.push_back(para.substr(i, j - i));
            i = j;
        }
        std::string line;
        auto trimmed = [](const std::string& s) {
            std::size_t e = s.size();
            while (e > 0 && s[e - 1] == ' ') --e;
            return s.substr(0, e);
        };
        for (std::string_view word : words) {
            std::string candidate = line + std::string(word);
            // Measured without trailing spaces, so a space hanging past the edge does not force a
            // break. A width of zero or less turns wrapping off.
            if (width <= 0 || string_width(trimmed(candidate)) <= width) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) {
                lines.push_back(trimmed(line));
                line.clear();
            }
            // The word alone: break inside it only when it cannot fit a line of its own.
            std::string piece;
            for (std::string_view cp : code_points(word)) {
                std::string next = piece + std::string(cp);
                // The empty check gives a code point wider than the line a place anyway, instead
                // of pushing an empty line before it.
                if (!piece.empty() && string_width(trimmed(next)) > width) {
                    lines.push_back(piece);
                    piece = std::string(cp);
                } else {
                    piece = std::move(next);
                }
            }
            // The last piece stays open, so the next word can still join it.
            line = std::move(piece);
        }
        lines.push_back(trimmed(line));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string Font::ellipsize(std::string_view text, float width) const {
    // Text that fits is returned as it is, trailing spaces included.
    if (string_width(text) <= width) return std::string(text);
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …
    std::vector<std::string_view> cps = code_points(text);
    while (!cps.empty()) {
        // One code point goes before each try, so a multi-byte character is not split. Spaces left
        // at the end are dropped to keep the ellipsis against the last word.
        cps.pop_back();
        std::string s;
        for (std::string_view cp : cps) s += cp;
        while (!s.empty() && s.back() == ' ') s.pop_back();
        s += kEllipsis;
        if (string_width(s) <= width) return s;
    }
    // With no text left, the result is the bare ellipsis, or an empty string when even that is too
    // wide.
    return string_width(kEllipsis) <= width ? std::string(kEllipsis) : std::string();
}

float Font::wrapped_height(std::string_view text, float width, float line_spacing) const {
    const std::size_t n = wrap(text, width).size();
    // Spacing counts only between lines: 3 lines of height 20 with spacing 4 make 68.
    return n * line_height() + (n > 0 ? (n - 1) * line_spacing : 0.0f);
}

}  // namespace mv

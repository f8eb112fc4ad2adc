#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/text/glyph_atlas.h"

namespace mv {

struct ShapedGlyph {
    std::uint32_t index = 0;  // glyph index in the face
    float x = 0;              // pen position of the glyph's origin, from the start of the run
    float y = 0;              // up is negative (screen coordinates)
    std::uint32_t cluster = 0;  // byte offset in the text
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    float width = 0;
};

// Where a rasterised glyph sits in the atlas and how it hangs from the pen on the baseline.
struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space)
    Rect2i rect;
    Vec2 offset;  // top-left of the bitmap relative to the pen
};

// A TrueType/OpenType face at one pixel size and weight, shaped with HarfBuzz. Fonts are shared:
// the same path, size and weight give the same object. An unreadable file gives an invalid font
// that measures and draws nothing.
class Font {
public:
    // weight: a value on the face's weight axis (800 = extra bold); 0 keeps the face's default.
    static std::shared_ptr<Font> load(const std::string& path, int size, int weight = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }
    int size() const { return size_; }
    int weight() const { return weight_; }
    // The weight actually applied (0 when the face has no weight axis).
    int applied_weight() const { return applied_weight_; }

    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // a positive distance below the baseline
    float line_height() const { return ascent_ + descent_; }
    float string_width(std::string_view text) const { return shape(text).width; }

    const ShapedText& shape(std::string_view text) const;
    // Rasterises on first use; `outline` > 0 gives the stroked outline of that many pixels.
    const AtlasGlyph& glyph(std::uint32_t index, int outline = 0) const;

    // Lines of at most `width`, broken between words; a word wider than a line by itself is broken
    // inside. Spaces are kept as written, except where a line ends at a break. '\n' always breaks.
    std::vector<std::string> wrap(std::string_view text, float width) const;
    // `text` cut at the end, with "…", so it fits `width`; the text itself when it already fits.
    std::string ellipsize(std::string_view text, float width) const;
    float wrapped_height(std::string_view text, float width, float line_spacing = 0.0f) const;

private:
    Font() = default;
    struct GlyphKey {
        std::uint32_t index;
        int outline;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& k) const { return (std::size_t{k.index} << 8) ^ k.outline; }
    };
    // Looks a drawn string up without copying it; only a miss stores a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::string path_;
    int size_ = 0;
    int weight_ = 0;
    int applied_weight_ = 0;
    float ascent_ = 0, descent_ = 0;
    void* face_ = nullptr;      // FT_Face
    void* hb_font_ = nullptr;   // hb_font_t*
    void* hb_buffer_ = nullptr; // hb_buffer_t*
    mutable std::unordered_map<std::string, ShapedText, TextHash, std::equal_to<>> shaped_;
    mutable std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
};

using FontRef = std::shared_ptr<Font>;

}  // namespace mv

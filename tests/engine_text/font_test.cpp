/*
 * Measures, shapes, wraps and draws text with real font files. Expected values are mostly
 * relations between measurements, such as twice the size giving about twice the width, so the
 * tests don't depend on exact pixel numbers. Font::load shares one object between equal requests,
 * and drawn glyphs land on the pages of a global atlas, from which one test reads pixels back.
 */
#include <gtest/gtest.h>

#include "engine/text/font.h"

namespace mv {
namespace {

const std::string kVariable = std::string(MV_SOURCE_DIR) + "/assets/fonts/AtkinsonHyperlegibleNext-VF.ttf";
// A system path: the tests that use it need this font installed on the machine.
const std::string kStatic = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Uses EXPECT because gtest's ASSERT macros return without a value and so can't be used in a
// function that returns one.
FontRef font(int size = 20, int weight = 0) {
    auto f = Font::load(kVariable, size, weight);
    EXPECT_TRUE(f->valid()) << kVariable;
    return f;
}

TEST(Font, MetricsScaleWithSize) {
    const auto small = font(12), big = font(24);
    EXPECT_GT(small->ascent(), 0);
    EXPECT_GT(small->descent(), 0);
    EXPECT_FLOAT_EQ(small->line_height(), small->ascent() + small->descent());
    // The tolerance leaves room for rounding, which weighs more at small sizes.
    EXPECT_NEAR(big->line_height() / small->line_height(), 2.0f, 0.15f);
    EXPECT_NEAR(big->string_width("Coração") / small->string_width("Coração"), 2.0f, 0.15f);
    EXPECT_EQ(Font::load(kVariable, 12).get(), small.get());  // shared
    EXPECT_FLOAT_EQ(small->string_width(""), 0.0f);
}

TEST(Font, PortugueseLettersAndSymbolsHaveGlyphs) {
    const auto f = Font::load(kStatic, 20);
    ASSERT_TRUE(f->valid());
    // Each string is one character but several bytes in UTF-8, so a single glyph shows that
    // shaping goes by code point.
    for (const char* text : {"ã", "ç", "Á", "ê", "õ", "◆", "→", "…", "—", "·", "×"}) {
        const ShapedText& s = f->shape(text);
        ASSERT_EQ(s.glyphs.size(), 1u) << text;
        EXPECT_NE(s.glyphs[0].index, 0u) << text << " falls back to the missing glyph";
    }
}

TEST(Font, VariableWeightAxis) {
    const auto regular = font(24, 400), heavy = font(24, 800);
    EXPECT_EQ(regular->applied_weight(), 400);
    EXPECT_EQ(heavy->applied_weight(), 800);
    EXPECT_NE(regular.get(), heavy.get());
    // Heavier strokes cover more of the same letter.
    auto coverage = [](const Font& f) {
        // glyph has to come before the page is read, since its result says which atlas page holds
        // the drawing and where.
        const AtlasGlyph& g = f.glyph(f.shape("O").glyphs[0].index);
        const Image& page = *GlyphAtlas::global().page(g.page).image;
        // Sums the alpha bytes, the fourth of each pixel, over the glyph's rectangle. On a page
        // 256 wide, a glyph at x 10, y 20 starts at byte (20 * 256 + 10) * 4 + 3 = 20523.
        int sum = 0;
        for (int y = 0; y < g.rect.h; ++y)
            for (int x = 0; x < g.rect.w; ++x) sum += page.data()[((g.rect.y + y) * page.width() + g.rect.x + x) * 4 + 3];
        return sum;
    };
    EXPECT_GT(coverage(*heavy), coverage(*regular) * 1.2);
    EXPECT_EQ(Font::load(kStatic, 24, 800)->applied_weight(), 0);  // no axis: the face as it is
}

TEST(Font, OutlineGlyphsAreLarger) {
    const auto f = font(20);
    const std::uint32_t a = f->shape("A").glyphs[0].index;
    const AtlasGlyph plain = f->glyph(a), outlined = f->glyph(a, 2);
    ASSERT_GE(plain.page, 0);
    // An outline of 2 adds two pixels on either side, so the width grows by 4 and the left edge
    // moves 2 to the left.
    EXPECT_EQ(outlined.rect.w, plain.rect.w + 4);
    EXPECT_EQ(outlined.offset.x, plain.offset.x - 2);
    EXPECT_EQ(f->glyph(f->shape(" ").glyphs[0].index).page, -1);  // nothing to draw for a space
}

TEST(Font, WrapBreaksInsideAWordOnlyWhenItMust) {
    const auto f = font(16);
    const float word = f->string_width("palavra");
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // Widths come from measured words, with 1 added so that rounding doesn't decide the fit. Two
    // words, a space and 1 hold two words but not a third.
    const Case cases[] = {
        {"fits", "palavra", word + 1, {"palavra"}},
        {"between words", "palavra palavra palavra", word * 2 + f->string_width(" ") + 1,
         {"palavra palavra", "palavra"}},
        {"no width: one line per paragraph", "uma linha só", 0, {"uma linha só"}},
        {"new lines always break", "um\ndois", 1000, {"um", "dois"}},
        {"runs of spaces kept inside a line", "a   b", 1000, {"a   b"}},
        {"empty", "", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(f->wrap(c.text, c.width), c.lines) << c.name;

    // A word too long for the line alone is cut at letters; a short word before it is not.
    const auto lines = f->wrap("eu transformação", f->string_width("transfo"));
    // One line for "eu" and at least two for the long word, which is wider than the space
    // "transfo" takes.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "eu");
    std::string joined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(f->string_width(lines[i]), f->string_width("transfo") + 0.01f) << lines[i];
        joined += lines[i];
    }
    EXPECT_EQ(joined, "transformação");  // cut between code points, never inside one
    // The spacing goes between lines only: three lines give three line heights plus 2 * 2.
    EXPECT_FLOAT_EQ(f->wrapped_height("eu transformação", f->string_width("transfo"), 2),
                    lines.size() * f->line_height() + (lines.size() - 1) * 2);
}

TEST(Font, EllipsisCutsToTheWidth) {
    const auto f = font(16);
    const std::string text = "Teiniaguá meia transformação";
    EXPECT_EQ(f->ellipsize(text, f->string_width(text)), text);
    const float narrow = f->string_width(text) / 2;
    const std::string cut = f->ellipsize(text, narrow);
    EXPECT_LE(f->string_width(cut), narrow);
    // The ellipsis takes three bytes in UTF-8. A shorter string would make size() - 3 wrap around
    // in the substr below.
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "…");
    // rfind from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(cut.rfind("Teiniag", 0), 0u);
    // Not even the ellipsis fits in half a pixel, so nothing is left.
    EXPECT_EQ(f->ellipsize(text, 0.5f), "");
}

TEST(Font, MissingFileIsAnInvalidFontThatDrawsNothing) {
    // A failed load still returns an object, so callers test valid() and not for null.
    const auto f = Font::load("assets/fonts/none.ttf", 16);
    EXPECT_FALSE(f->valid());
    EXPECT_EQ(f->string_width("abc"), 0);
    EXPECT_EQ(f->line_height(), 0);
    EXPECT_EQ(f->glyph(1).page, -1);
    // Every width is 0 in an invalid font, so the text counts as fitting and comes back uncut.
    EXPECT_EQ(f->ellipsize("abc", 10), "abc");
}

}  // namespace
}  // namespace mv

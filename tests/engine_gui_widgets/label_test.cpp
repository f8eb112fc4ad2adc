/*
 * Checks how labels wrap, trim and measure text, by comparing the lines they show with what their
 * own font measures. Expected heights are worked out from the font's line height, so no glyph size
 * is written down here.
 */
#include <string>
#include <vector>

#include "engine/gui/label.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::WidgetTest;

// A single character made of three UTF-8 bytes, so a line that ends in three plain dots does not
// match.
const std::string kEllipsis = "\xE2\x80\xA6";

bool ends_with(const std::string& s, const std::string& tail) {
    // The size check has to come first: with a string shorter than tail the unsigned subtraction
    // would wrap round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string joined(const std::vector<std::string>& lines, const std::string& glue) {
    std::string out;
    // Glue goes between lines only, so one line comes back unchanged and an empty list gives an
    // empty string.
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? glue : "") + lines[i];
    return out;
}

struct WrapCase {
    const char* text;
    float width;
    // True when the text is one word wider than the line. Its pieces must then join up with no
    // space between them.
    bool breaks_inside_words;
};

TEST_F(WidgetTest, WordWrapBreaksBetweenWordsAndInsideOnlyAWordTooLongForALine) {
    const WrapCase cases[] = {
        {"A força da carta representa um momento da história.", 120, false},
        {"Você pode guardar este rascunho e completar depois.", 90, false},
        {"Vitória-régia, Mapinguari, Curupira e Anhangá", 130, false},
        {"Pindamonhangabaçuçuçuçuçuçuçu", 60, true},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = add<Label>(c.text);
        label->set_autowrap(true);
        label->place_at({0, 0, c.width, 10});
        settle();
        const std::vector<std::string> lines = label->visible_lines();
        // A text that fits on one line would pass the checks below without any break being tested.
        ASSERT_GT(lines.size(), 1u);
        for (const std::string& l : lines) {
            EXPECT_LE(label->font()->string_width(l), c.width) << l;
            // empty is tested first, because front and back are undefined on an empty string.
            EXPECT_FALSE(l.empty() || l.front() == ' ' || l.back() == ' ') << "'" << l << "'";
        }
        // Nothing is lost or added: the breaks sit exactly on spaces, or inside the one long word.
        EXPECT_EQ(joined(lines, c.breaks_inside_words ? "" : " "), c.text);
        label->queue_free();
    }
}

TEST_F(WidgetTest, EllipsisTrimsWhatDoesNotFitAndNeverCutGrowsInstead) {
    const std::string text = "Um deck precisa de 5 cartas para jogar. Você pode guardar este rascunho e completar depois.";
    auto* trimmed = add<Label>(text);
    trimmed->set_autowrap(true);
    trimmed->set_overrun(TextOverrun::Ellipsis);
    const float lh = trimmed->font()->line_height();
    // Room for two lines of a text that needs more than three. The label named whole gets the same
    // width and height, so the overrun setting alone makes the difference.
    trimmed->place_at({0, 0, 160, std::ceil(lh * 2)});

    auto* whole = add<Label>(text);
    whole->set_autowrap(true);
    whole->place_at({0, 100, 160, std::ceil(lh * 2)});

    auto* one_line = add<Label>("Configurações avançadas do duelo");
    one_line->set_overrun(TextOverrun::Ellipsis);
    one_line->place_at({0, 300, 90, 30});
    settle();

    const std::vector<std::string> shown = trimmed->visible_lines();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(ends_with(shown[1], kEllipsis)) << shown[1];
    EXPECT_LE(trimmed->font()->string_width(shown[1]), 160);
    EXPECT_EQ(trimmed->size().y, std::ceil(lh * 2));  // its minimum is one line, so it kept its height

    EXPECT_EQ(whole->visible_lines(), whole->wrapped_lines(160));
    EXPECT_GT(whole->size().y, lh * 3);  // never cut: the rect grew to every line

    const std::vector<std::string> single = one_line->visible_lines();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(ends_with(single[0], kEllipsis)) << single[0];
    EXPECT_LE(one_line->font()->string_width(single[0]), 90);
    // The full caption is wider than 90, yet the label keeps its width: with an ellipsis the
    // minimum does not ask for the whole text.
    EXPECT_EQ(one_line->size().x, 90);
}

TEST_F(WidgetTest, LabelMinimumFollowsLineHeightSpacingAndKeepsRunsOfSpaces) {
    auto* label = add<Label>("A   B");
    label->set_font_size(20);
    // Fetched after the size is set, since the checks below rest on the metrics at size 20.
    const FontRef f = label->font();
    EXPECT_EQ(f->size(), 20);
    EXPECT_EQ(label->visible_lines(), std::vector<std::string>{"A   B"});
    // Wider than the same text with one space, so the run of spaces is measured in full and not
    // collapsed.
    EXPECT_GT(label->combined_minimum_size().x, f->string_width("A B"));
    EXPECT_EQ(label->combined_minimum_size().y, std::ceil(f->line_height()));

    label->set_text("um\ndois\ntrês");
    label->set_line_spacing(4);
    // Spacing counts only between lines: three lines have two gaps of 4, which gives the 8.
    EXPECT_EQ(label->combined_minimum_size().y, std::ceil(3 * f->line_height() + 8));

    // Clipped text asks for one line and clips what it draws.
    label->set_overrun(TextOverrun::Clip);
    // Text that may be cut needs no width, so the minimum is 0 across, and one line high although
    // the text has three.
    EXPECT_EQ(label->combined_minimum_size(), Vec2(0, std::ceil(f->line_height())));
    ASSERT_TRUE(label->clip_rect().has_value());
}

}  // namespace
}  // namespace mv

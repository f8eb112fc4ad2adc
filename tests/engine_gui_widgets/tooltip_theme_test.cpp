/*
 * Covers three parts of how widgets get their look: the tooltip popup, font inheritance through
 * themes, and the margins of style boxes. The tooltip test moves the pointer and lets simulated
 * time pass, then inspects the popup found in the tree. The theme test changes themes and parents
 * and reads the effective font size directly, while the style box test is plain arithmetic and
 * needs no widget fixture.
 */
#include <memory>

#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/option_button.h"
#include "engine/gui/overlay_layer.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "engine/gui/tooltip_popup.h"
#include "engine/scene/canvas_layer.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::center_of;
using testing_support::WidgetTest;

TEST_F(WidgetTest, TooltipShowsAfterTheDelayAboveEveryLayerAndFollowsTheHover) {
    auto* high = h.tree().root()->make_child<CanvasLayer>(150);
    auto* b = high->make_child<Button>("×");
    b->place_at({700, 20, 44, 44});
    b->set_tooltip_text("Fechar");
    auto* other = add<Button>("Jogar");
    other->place_at({100, 100, 100, 40});
    settle();

    h.mouse_move(center_of(*b));
    h.step();
    TooltipPopup* tip = TooltipPopup::find(h.tree());
    // Before the delay has passed the popup may not exist yet or may exist hidden; both are
    // accepted, and for that reason it is looked up again after the wait.
    EXPECT_TRUE(tip == nullptr || !tip->is_visible());
    h.step_seconds(0.6);
    tip = TooltipPopup::find(h.tree());
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->is_visible());
    EXPECT_EQ(tip->label()->text(), "Fechar");
    EXPECT_EQ(tip->canvas_layer()->level(), TOOLTIP_LAYER_LEVEL);
    EXPECT_GT(TOOLTIP_LAYER_LEVEL, POPUP_LAYER_LEVEL);
    // Kept on the screen near the right edge.
    EXPECT_LE(tip->global_rect().end().x, 800);
    // Strictly wider than the text, so there is padding around the caption.
    EXPECT_GT(tip->size().x, tip->label()->font()->string_width("Fechar"));
    // The popup never takes the pointer from what is under it.
    EXPECT_EQ(h.gui().control_at(tip->global_rect().center()), nullptr);

    h.mouse_move(center_of(*other));  // no tooltip here
    h.step_seconds(0.6);
    // The popup is hidden, not freed, when the hover ends: the same pointer is still read here.
    EXPECT_FALSE(tip->is_visible());
}

TEST_F(WidgetTest, ThemeGivesASubtreeItsFontAndControlsMayOverride) {
    auto* panel = add<Control>();
    auto* inner = panel->make_child<Control>();
    auto* label = inner->make_child<Label>("Olá");
    auto* sized = inner->make_child<Label>("Olá");
    // A size set on the control itself outranks a theme, so this label stays at 12 after the
    // panel's theme arrives.
    sized->set_font_size(12);
    auto* button = inner->make_child<Button>("Ok");
    EXPECT_EQ(label->font_size(), 16);  // no theme anywhere: the fallback

    // Taken before any theme is set, at the fallback size of 16, to compare with the minimum at
    // size 20.
    const Vec2 small = label->combined_minimum_size();
    panel->set_theme(std::make_shared<Theme>("assets/fonts/AtkinsonHyperlegibleNext-VF.ttf", 20));
    EXPECT_EQ(label->font_size(), 20);
    EXPECT_EQ(button->font()->size(), 20);
    EXPECT_EQ(sized->font_size(), 12);
    EXPECT_GT(label->combined_minimum_size().y, small.y);  // minimum sizes follow the theme

    // A nearer theme wins; moving out from under a theme drops it.
    inner->set_theme(std::make_shared<Theme>("assets/fonts/AtkinsonHyperlegibleNext-VF.ttf", 24));
    EXPECT_EQ(label->font_size(), 24);
    // Both themes belong to ancestors the label leaves behind, so the lookup finds none and
    // returns to the fallback.
    label->reparent(screen);
    EXPECT_EQ(label->font_size(), 16);
}

TEST(StyleBox, ContentMarginsDefaultToTheBoxOwnBordersUnlessSet) {
    struct Case {
        const char* name;
        StyleBoxRef box;
        Vec2 min;
        Rect2 content;  // of a 100 × 50 rect
    };
    auto flat = make_flat_style({0, 0, 0, 1}, {1, 1, 1, 1}, 2, 4);
    // One wider side makes the sums uneven: the minimum is 5 + 2 = 7 by 2 + 2 = 4, and the content
    // of a 100 × 50 rect starts at (5, 2) and measures 93 × 46.
    flat->set_border_width(Side::Left, 5);
    auto flat_set = make_flat_style({0, 0, 0, 1}, {1, 1, 1, 1}, 2, 4);
    // Set content margins replace the borders and are not added to them: 8 + 8 = 16 across, not 16
    // plus the border widths.
    flat_set->set_content_margin(Side::Left, 8);
    flat_set->set_content_margin(Side::Right, 8);
    flat_set->set_content_margin(Side::Top, 6);
    flat_set->set_content_margin(Side::Bottom, 6);
    auto tex = std::make_shared<StyleBoxTexture>();
    tex->set_texture_margin(Side::Left, 28);
    tex->set_texture_margin(Side::Right, 28);
    tex->set_texture_margin(Side::Top, 20);
    tex->set_texture_margin(Side::Bottom, 20);
    auto tex_set = std::make_shared<StyleBoxTexture>();
    // Slices of 64 on opposite sides would exceed the 100 × 50 rect, but the content margins set
    // below decide the content rect, leaving 100 - 24 = 76 by 50 - 16 = 34.
    tex_set->set_texture_margin_all(64);
    tex_set->set_content_margin(Side::Left, 12);
    tex_set->set_content_margin(Side::Right, 12);
    tex_set->set_content_margin(Side::Top, 8);
    tex_set->set_content_margin(Side::Bottom, 8);
    auto empty = std::make_shared<StyleBoxEmpty>();
    // Sides left unset count as 0 for an empty box, so just the top moves: 3 down and 47 high.
    empty->set_content_margin(Side::Top, 3);
    const Case cases[] = {
        {"flat: its borders", flat, {7, 4}, {5, 2, 93, 46}},
        {"flat: set margins", flat_set, {16, 12}, {8, 6, 84, 38}},
        {"texture: its slice borders", tex, {56, 40}, {28, 20, 44, 10}},
        {"texture: set margins", tex_set, {24, 16}, {12, 8, 76, 34}},
        {"empty", empty, {0, 3}, {0, 3, 100, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.box->minimum_size(), c.min);
        EXPECT_EQ(c.box->content_rect({0, 0, 100, 50}), c.content);
    }
    // Rounded rects may be bevelled: one segment per corner.
    flat->set_corner_detail(0);
    EXPECT_EQ(flat->box().corner_detail, 1);
}

}  // namespace
}  // namespace mv

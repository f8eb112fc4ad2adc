/*
 * Builds widgets through the MirreVantleUI functions and reads back their styles, margins, colours
 * and font sizes, without setting up a scene tree. Each test makes a widget, box or theme, casts a
 * returned style to its concrete type where texture properties are needed, and compares it with
 * literal numbers or a value worked out from the font. The tests share no objects. The one global
 * they touch is the mobile_preview setting, which the theme test switches on and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "engine/platform/project_settings.h"
#include "engine/text/font.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

namespace ui = MirreVantleUI;

TEST(ToolkitWidgets, PanelMarginsKeepTheDialogBordersClear) {
    // The expected margins follow the larger of the inset and a floor for each side, the floors
    // being 32, 64, 32 and 40. Insets 2 and 18 stay under all four and give the same result, while
    // 70 is above all four and is used everywhere.
    const struct {
        int inset;
        float left, top, right, bottom;
    } cases[] = {{2, 32, 64, 32, 40}, {18, 32, 64, 32, 40}, {70, 70, 70, 70, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inset);
        const auto made = ui::panel(ui::IVORY, ui::GOLD, c.inset);
        const auto* style = dynamic_cast<const mv::StyleBoxTexture*>(made->style().get());
        // The cast gives null for any other kind of style, so the test stops here rather than read
        // through it.
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->content_margin(mv::Side::Left), c.left);
        EXPECT_EQ(style->content_margin(mv::Side::Top), c.top);
        EXPECT_EQ(style->content_margin(mv::Side::Right), c.right);
        EXPECT_EQ(style->content_margin(mv::Side::Bottom), c.bottom);
        // The texture margin does not follow the inset: it stays 64 even when the content margin
        // grows to 70.
        EXPECT_EQ(style->texture_margin(mv::Side::Top), 64);
        EXPECT_EQ(style->filter(), mv::TextureFilter::Nearest);
    }
}

TEST(ToolkitWidgets, SurfaceIsABevelledFlatBox) {
    const auto style = ui::surface(ui::TEAL, ui::GOLD, 6, 3);
    EXPECT_EQ(style->bg_color(), ui::TEAL);
    EXPECT_EQ(style->box().border, ui::GOLD);
    EXPECT_EQ(style->border_width(mv::Side::Bottom), 3);
    EXPECT_EQ(style->box().radius[2], 6);
    // A corner detail of 1 turns the radius of 6 into one straight cut, which makes the bevel.
    EXPECT_EQ(style->box().corner_detail, 1);
    EXPECT_EQ(style->content_margin(mv::Side::Left), 8);
    EXPECT_EQ(style->content_margin(mv::Side::Top), 6);
}

TEST(ToolkitWidgets, ButtonStatesAndColours) {
    const auto made = ui::button("Jogar", "primary", 18);
    EXPECT_EQ(made->focus_mode(), mv::FocusMode::All);
    EXPECT_EQ(made->custom_minimum_size().y, 48);
    EXPECT_EQ(made->font_color(mv::ButtonStyle::Normal), ui::IVORY);
    EXPECT_EQ(made->font_color(mv::ButtonStyle::Hover), mv::Color::hex_rgb(0xfff2cf));
    EXPECT_EQ(made->font_color(mv::ButtonStyle::Pressed), ui::GOLD);
    EXPECT_EQ(made->font_color(mv::ButtonStyle::Disabled), mv::Color::hex_rgb(0x8b8980));
    auto plate_of = [&](mv::ButtonStyle s) {
        return dynamic_cast<const mv::StyleBoxTexture*>(made->style(s).get());
    };
    for (mv::ButtonStyle s :
         {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed,
          mv::ButtonStyle::Focus, mv::ButtonStyle::Disabled}) {
        ASSERT_NE(plate_of(s), nullptr);
        EXPECT_EQ(plate_of(s)->texture_margin(mv::Side::Left), 28);
        EXPECT_EQ(plate_of(s)->texture_margin(mv::Side::Top), 20);
        EXPECT_EQ(plate_of(s)->content_margin(mv::Side::Left), 12);
        EXPECT_EQ(plate_of(s)->content_margin(mv::Side::Top), 8);
    }
    // The outer parentheses keep the macro from splitting the braced colour at its commas.
    EXPECT_EQ(plate_of(mv::ButtonStyle::Disabled)->modulate(),
              (mv::Color{0.55f, 0.55f, 0.55f, 0.85f}));
    EXPECT_EQ(plate_of(mv::ButtonStyle::Normal)->modulate(), mv::Color{});
    // Every kind gets the same look.
    const auto secondary = ui::button("Voltar");
    EXPECT_EQ(
        dynamic_cast<const mv::StyleBoxTexture*>(secondary->style(mv::ButtonStyle::Hover).get())
            ->texture(),
        plate_of(mv::ButtonStyle::Hover)->texture());
}

TEST(ToolkitWidgets, LabelHeightFollowsTheFontAndLongTextIsTrimmed) {
    for (int size : {12, 16, 20, 34}) {
        SCOPED_TRACE(size);
        const auto made = ui::label("Carta", size);
        const mv::FontRef font = mv::Font::load(ui::UI_FONT, size);
        ASSERT_TRUE(font->valid());
        // At size 12 the first term is 19, so the font's term decides only when its rounded-up
        // line height is above 15.
        EXPECT_EQ(made->custom_minimum_size().y,
                  std::max(static_cast<float>(size + 7), std::ceil(font->line_height()) + 4));
        EXPECT_EQ(made->font_size(), size);
        EXPECT_EQ(made->font_color(), ui::IVORY);
        EXPECT_TRUE(made->autowrap());
        EXPECT_EQ(made->overrun(), mv::TextOverrun::Ellipsis);
    }
    EXPECT_EQ(ui::label("Título", 30, ui::GOLD, true)->font_color(), ui::GOLD);
}

TEST(ToolkitWidgets, ThemeSizeFollowsTheTouchLayout) {
    EXPECT_EQ(ui::make_theme()->default_font_size(), 16);
    EXPECT_EQ(ui::make_theme()->default_font_path(), ui::UI_FONT);
    // The setting is shared by the whole process. The check below is an EXPECT, so a mismatch
    // still reaches the line that switches it off.
    mv::ProjectSettings::get().mobile_preview = true;
    EXPECT_EQ(ui::make_theme()->default_font_size(), 20);
    mv::ProjectSettings::get().mobile_preview = false;
}

}  // namespace
}  // namespace mirre

/*
 * Draws the shared menu widgets offscreen in a desktop and a touch size and checks single pixels
 * of the pictures. Each pass makes a new screen, fits window and canvas to the layout, lays a
 * ground, adds the widgets, renders, and frees the screen before the next pass. Most checks
 * compare two spots in one picture, or one spot before and after, so they need no stored reference
 * picture. The fixture also installs a player progress service on a temporary folder, which the
 * outline test fills with new items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine_io/temp_folder.h"
#include "../ui_kit/render_support.h"
#include "engine/gui/box_container.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/platform/project_settings.h"
#include "ui/card_art_table.h"
#include "ui/difficulty_progress_stars.h"
#include "ui/faded_menu_panel.h"
#include "ui/game_services.h"
#include "ui/menu_focus_layer.h"
#include "ui/menu_info_scroll.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"
#include "ui/new_reward_outline.h"
#include "ui/ornamental_action.h"
#include "ui/reward_outline_mask.h"
#include "ui_shared_fixture.h"

namespace mirre::testing_ui {
namespace {

namespace ui = MirreVantleUI;

// Desktop and touch sizes of each picture.
struct Layout {
    const char* name;
    mv::Vec2 canvas;
    mv::Vec2 button;
    int caption;
};
// Touch has the smaller canvas but the taller buttons and larger captions, so the tests derive
// rows and probe points from these numbers.
constexpr Layout LAYOUTS[] = {
    {"desktop", {1280, 720}, {230, 58}, 18},
    {"touch", {960, 540}, {200, 64}, 20},
};

class SharedRenderTest : public OffscreenRenderTest<SharedUiTest> {
protected:
    std::string output_suite() const override { return "ui_shared"; }

    void SetUp() override {
        OffscreenRenderTest<SharedUiTest>::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked about here.
        // progress then stays null, and TearDown, which GoogleTest still runs, knows there is no
        // service to remove.
        if (IsSkipped())
            return;
        // Progress works in the temporary folder. The shared masks don't belong to one fixture, so
        // they are emptied to keep a test from meeting those of the test before it.
        progress = install_player_progress(harness.tree(), {folder.path(), {}});
        RewardOutlineMasks::shared().clear();
    }
    void TearDown() override {
        // Removed while the harness is still up: `folder` belongs to this class and is destroyed
        // before the members of the base fixture, so a service left in the tree could outlive the
        // folder it was given.
        if (progress)
            harness.tree().root()->remove_child(harness.tree().service(PLAYER_PROGRESS_SERVICE));
        OffscreenRenderTest<SharedUiTest>::TearDown();
    }

    void use_layout(const Layout& l) {
        // Window and canvas get the same size, so one canvas unit is one pixel and probe can take
        // widget positions as they are.
        harness.resize_window(l.canvas);
        harness.tree().set_canvas_size(l.canvas);
        harness.step();
    }
    // A dark ground with diagonal bands, so that blur, shade and soft edges show.
    void backdrop(mv::Vec2 size) {
        add(std::make_unique<mv::ColorRect>(mv::Color::hex_rgb(0x0b1d22)), {{0, 0}, size});
        // Fourteen bands 110 apart run from x = −200 to 1230, enough for the wider canvas. They
        // are 1.6 canvas heights long because the tilt of 0.5 radians shortens their reach: 720 ×
        // 1.6 × cos 0.5 is about 1011.
        for (int i = 0; i < 14; ++i) {
            auto band = std::make_unique<mv::ColorRect>(i % 2 ? mv::Color::hex_rgb(0x1f4c4a)
                                                              : mv::Color::hex_rgb(0x6b4a1c));
            band->set_rotation(0.5f);
            add(std::move(band), {{-200.0f + 110 * i, -100}, {36, size.y * 1.6f}});
        }
    }
    ModeFrameButton* mode_button(const Layout& l, mv::Vec2 at, const std::string& text) {
        auto b = std::make_unique<ModeFrameButton>();
        auto caption = ui::label(text, l.caption);
        caption->set_name(ModeFrameButton::CAPTION_NAME);
        // The label covers the whole button, so it must let the pointer through; tests press and
        // hover at the centre, right on the caption.
        caption->set_mouse_filter(mv::MouseFilter::Ignore);
        caption->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        caption->set_h_align(mv::HAlign::Center);
        caption->set_v_align(mv::VAlign::Center);
        b->add_child(std::move(caption));
        return add(std::move(b), {at, l.button});
    }
    // This button takes its caption as text instead of a child label, 4 larger than on the framed
    // one: 22 on the desktop, 24 on touch.
    OrnamentalAction* ornamental(const Layout& l, mv::Vec2 at, const std::string& text) {
        auto a = std::make_unique<OrnamentalAction>(text);
        a->normal_art = mv::load_texture(ui::BUTTON_IDLE_PLATE);
        a->selected_art = mv::load_texture(ui::BUTTON_ACTIVE_PLATE);
        a->caption_size = l.caption + 4;
        return add(std::move(a), {at, l.button});
    }
    // Fractions are cut off and p isn't checked here against the image size, so callers keep it
    // inside the canvas.
    static mv::Color probe(const mv::Image& img, mv::Vec2 p) {
        return img.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Runs from 0 for black to 3 for white and leaves alpha out. Limits such as 0.35 and 1.0 in
    // the tests are on this scale.
    static float brightness(mv::Color c) { return c.r + c.g + c.b; }

    TempFolder folder;
    PlayerProgress* progress = nullptr;
};

// Every state of both plate buttons side by side: rest, keyboard focus on a screen that steers
// by keys (with the gold glow), selected, disabled, gold idle and held by the pointer; the
// ornamental button at rest, toggled on, with a plate missing, and (in the second picture)
// under the pointer.
TEST_F(SharedRenderTest, PlateButtonsInEveryState) {
    for (const Layout& l : LAYOUTS) {
        SCOPED_TRACE(l.name);
        use_screen(std::make_unique<QueryScreen>());
        // Goes with the screen just made, so it is set in each pass, before a button grabs the
        // focus.
        queries->keyboard_navigation = true;
        use_layout(l);
        backdrop(l.canvas);
        // Rows are 58 + 26 = 84 apart on the desktop and 90 on touch. The centre of the sixth
        // touch row is at 40 + 450 + 32 = 522, still inside the 540 canvas, so the held button can
        // be pressed there.
        const float gap = l.button.y + 26;
        const float left = 40, right = l.canvas.x / 2 + 20;
        ModeFrameButton* rest = mode_button(l, {left, 40}, "DESCANSO");
        ModeFrameButton* focused = mode_button(l, {left, 40 + gap}, "TECLADO");
        focused->gold_hover = true;
        ModeFrameButton* selected = mode_button(l, {left, 40 + 2 * gap}, "ESCOLHIDO");
        selected->set_selected_state(true);
        ModeFrameButton* disabled = mode_button(l, {left, 40 + 3 * gap}, "DESLIGADO");
        disabled->set_disabled(true);
        ModeFrameButton* gold = mode_button(l, {left, 40 + 4 * gap}, "OURO");
        gold->gold_idle = true;
        ModeFrameButton* held = mode_button(l, {left, 40 + 5 * gap}, "PRESSIONADO");
        // Pressed without taking the keyboard focus from the focused one.
        held->set_focus_mode(mv::FocusMode::None);

        ornamental(l, {right, 40}, "COMO JOGAR");
        OrnamentalAction* pointed = ornamental(l, {right, 40 + gap}, "PONTEIRO");
        OrnamentalAction* toggled = ornamental(l, {right, 40 + 2 * gap}, "MÚSICA");
        toggled->set_toggle_mode(true);
        toggled->set_pressed(true);
        OrnamentalAction* missing = ornamental(l, {right, 40 + 3 * gap}, "SEM PLACA");
        // Only one of the two plates is taken away, so the button must cope with a half-filled
        // pair.
        missing->selected_art = nullptr;
        harness.step();

        focused->grab_focus();
        // The pointer stays down through the render. The 0.2 s let the focus fade reach its end,
        // and the exact check for 1.0 makes sure the picture shows that settled state and not a
        // moment on the way.
        harness.mouse_down(centre_of(*held));
        harness.step_seconds(0.2);
        ASSERT_EQ(focused->hover_amount(), 1.0f);
        ASSERT_TRUE(held->is_held());
        const mv::Image img = render(l.canvas, std::string("plate_buttons_") + l.name);
        // The disabled plate is dimmed against the one at rest; the glow lights the ground
        // just outside the focused button.
        const mv::Vec2 plate_probe{l.button.x * 0.5f, l.button.y * 0.2f};
        // A fifth of the way down is above the lettering: y = 11.6 on the desktop, while a caption
        // of 18 centred in 58 begins near 20. Both plates are read at the same offset.
        EXPECT_LT(brightness(probe(img, disabled->position() + plate_probe)),
                  brightness(probe(img, rest->position() + plate_probe)));
        const mv::Vec2 beside{-6, l.button.y / 2};
        EXPECT_GT(brightness(probe(img, focused->position() + beside)),
                  brightness(probe(img, rest->position() + beside)));

        // The first button must be let go before the pointer can merely hover over another.
        harness.mouse_up(centre_of(*held));
        harness.step();
        hover(*pointed);
        harness.step_seconds(0.2);
        ASSERT_TRUE(pointed->is_active());
        render(l.canvas, std::string("plate_buttons_") + l.name + "_pointer");
        // The freed screen goes with the following step, so the next layout starts with its own
        // widgets alone.
        screen->queue_free();
        harness.step();
    }
}

TEST_F(SharedRenderTest, PanelsStarsAndInfoScroll) {
    for (const Layout& l : LAYOUTS) {
        SCOPED_TRACE(l.name);
        use_screen(std::make_unique<QueryScreen>());
        use_layout(l);
        backdrop(l.canvas);
        const float w = l.canvas.x;
        // The difficulty picker's panel keeps the defaults; the information panel is denser.
        add(std::make_unique<FadedMenuPanel>(), {{30, 30}, {w * 0.4f, 220}});
        auto* info = add(std::make_unique<FadedMenuPanel>(), {{w * 0.5f, 30}, {w * 0.45f, 400}});
        info->inner_alpha = 0.91f;
        info->edge_fade = 45;
        info->corner_radius = 28;
        for (int level = 0; level <= 3; ++level) {
            auto stars = std::make_unique<DifficultyProgressStars>();
            stars->completed = level;
            stars->set_tooltip_text("vitórias");
            add(std::move(stars), {{60, 60.0f + 45 * level}, {120, 36}});
        }
        auto scroll = std::make_unique<MenuInfoScroll>();
        scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
        auto column = std::make_unique<mv::VBoxContainer>();
        for (int i = 0; i < 14; ++i)
            column->add_child(
                ui::label("Linha " + std::to_string(i + 1) + " do texto de ajuda", l.caption));
        scroll->add_child(std::move(column));
        MenuInfoScroll* view = info->add_child(std::move(scroll));
        view->set_custom_minimum_size({0, 300});
        // The lines get their heights in this step, before the offset is set. 88 is the distance
        // of one press of the Down key.
        harness.step();
        view->set_v_scroll(88);
        const mv::Image img = render(l.canvas, std::string("panels_") + l.name);
        // The dense panel darkens what lies under its middle.
        const mv::Rect2 r = info->global_rect();
        // On the desktop the centre is (928, 230), so this reads (928, 380), 50 above the panel's
        // lower edge. The innermost band is inset by 45 × 19 / 20 = 42.75, so all twenty bands lie
        // over this spot and the panel is at its densest.
        const mv::Color middle = probe(img, r.position + r.size * 0.5f + mv::Vec2{0, 150});
        EXPECT_LT(brightness(middle), 0.35f);
        // Three lit stars shine; three unlit ones do not.
        const mv::Color lit = probe(img, {60 + 20, 60 + 45 * 3 + 18});
        // Both points are the centre of the leftmost star: a row is 120 wide, so a star's step is
        // 40 and its centre is at (20, 18). The row for level 3 starts at y = 60 + 135, the one
        // for level 0 at 60.
        const mv::Color unlit = probe(img, {60 + 20, 60 + 18});
        EXPECT_GT(brightness(lit), brightness(unlit) + 1.0f);
        screen->queue_free();
        harness.step();
    }
}

TEST_F(SharedRenderTest, FocusLayerDimmedAndClear) {
    for (const Layout& l : LAYOUTS)
        for (const bool dimmed : {true, false}) {
            SCOPED_TRACE(testing::Message() << l.name << (dimmed ? " dimmed" : " clear"));
            use_screen(std::make_unique<QueryScreen>());
            use_layout(l);
            backdrop(l.canvas);
            // Rendered before the layer exists, to serve as the reference. The ground doesn't
            // move, so a clear layer has to leave the probed pixel exactly equal.
            const mv::Image before = render(l.canvas, std::string("focus_layer_behind_") + l.name);
            const FocusLayerHandles layer = FocusLayer::create(*screen, 40, dimmed);
            auto* dialog = layer.root->add_child(std::make_unique<FadedMenuPanel>());
            dialog->inner_alpha = 0.91f;
            dialog->set_position(l.canvas * 0.3f);
            dialog->set_size(l.canvas * 0.4f);
            const mv::Image img = render(
                l.canvas, std::string("focus_layer_") + (dimmed ? "dimmed_" : "clear_") + l.name);
            // The dialog spans 0.3 to 0.7 of the canvas both ways. This point, at 0.08 and 0.85,
            // is outside it, so a change here comes from the layer and not from the panel.
            const mv::Vec2 p{l.canvas.x * 0.08f, l.canvas.y * 0.85f};
            if (dimmed)
                EXPECT_LT(brightness(probe(img, p)), brightness(probe(before, p)));
            else
                EXPECT_EQ(probe(img, p), probe(before, p));
            screen->queue_free();
            harness.step();
        }
}

// Outlines on a plate button (its plate as a nine-slice), a complete-art card cell (aspect
// kept) and a ring; the card picture also with reduced motion (a still outline).
TEST_F(SharedRenderTest, NewItemOutlines) {
    // Entered once, as progress outlasts the screens of the loops. The strings have to match those
    // given to attach below, the path of the back included.
    progress->new_cards.push_back("mapinguari");
    progress->new_backs.push_back("assets/backs/x.png");
    for (const Layout& l : LAYOUTS) {
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(testing::Message() << l.name << (reduced ? " still" : " animated"));
            set_reduced_motion(reduced);
            use_screen(std::make_unique<QueryScreen>());
            use_layout(l);
            // Flat ground instead of the bands, because the check goes by red: this colour has 11
            // / 255, about 0.04, while the brown bands have about 0.42 and could pass for gold.
            add(std::make_unique<mv::ColorRect>(mv::Color::hex_rgb(0x0b1d22)), {{0, 0}, l.canvas});
            ModeFrameButton* plate = mode_button(l, {60, 60}, "CARTAS");
            // Names the category without an item; it lights up here because one card is new.
            NewRewardOutline::attach(*plate, "cards");
            const mv::TextureRef art = card_art("mapinguari");
            auto cell = std::make_unique<mv::TextureRect>(art);
            cell->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
            cell->set_expand(true);
            mv::TextureRect* card = add(std::move(cell), {{420, 60}, {180, 300}});
            // The outline gets the same art as the cell, since a picture centred with its aspect
            // kept may fill less than the 180 × 300 given to it.
            NewRewardOutline::attach(*card, "cards", "mapinguari", art, true);
            auto ring = std::make_unique<mv::TextureRect>(mv::load_texture(FRAME_SOURCE));
            ring->set_stretch(mv::TextureRect::Stretch::Scale);
            ring->set_expand(true);
            mv::TextureRect* frame = add(std::move(ring), {{680, 60}, {150, 200}});
            NewRewardOutline::attach(*frame, "backs", "assets/backs/x.png",
                                     mv::load_texture(FRAME_SOURCE));
            // Not new: no outline.
            auto* plain = mode_button(l, {60, 200}, "VERSOS");
            NewRewardOutline::attach(*plain, "editor");
            // Gives the animated outline time to run; the still pass waits as long, so the two
            // pictures differ only in the motion setting.
            harness.step_seconds(0.5);
            const mv::Image img = render(
                l.canvas, std::string("outlines_") + l.name + (reduced ? "_still" : "_animated"));
            // Gold just outside the plate's edge; nothing beside the plain one.
            const mv::Vec2 beside_plate = plate->position() + mv::Vec2{l.button.x / 2, -3};
            const mv::Vec2 beside_plain = plain->position() + mv::Vec2{l.button.x / 2, -3};
            // Both spots are 3 units above the middle of a top edge, (175, 57) and (175, 197) on
            // the desktop. The upper button ends at 118, or 124 on touch, so its outline is over
            // 70 units away from the second spot.
            EXPECT_GT(probe(img, beside_plate).r, probe(img, beside_plain).r + 0.2f);
            screen->queue_free();
            harness.step();
        }
    }
}

}  // namespace
}  // namespace mirre::testing_ui

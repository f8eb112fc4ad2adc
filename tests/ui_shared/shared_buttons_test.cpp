/*
 * Checks the two shared plate buttons, ModeFrameButton and OrnamentalAction, through the plate,
 * caption colour and highlight they report. Tests place a button on the fixture's screen, drive it
 * by pointer, keys or setters, and step the harness so that fades can run. What the screen answers
 * about keyboard, pointer and sounds comes from queries, and the two classes treat a missing
 * answer differently: the first takes it as no, the second goes ahead. Buttons taken off the
 * screen are also called directly, to show that they no longer ask.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/gui/label.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture.h"
#include "ui/effect_rect.h"
#include "ui/mode_frame_button.h"
#include "ui/ornamental_action.h"
#include "ui_shared_fixture.h"

namespace mirre::testing_ui {
namespace {

// Each call makes a new texture, so plates can be told apart by reference and the colour serves
// only as a label.
mv::TextureRef plain_texture(mv::Color c) {
    mv::Image img(8, 8);
    img.fill(c);
    return mv::Texture::from_image(std::move(img));
}

// A plate button with a picture of its own for each plate, so the plate drawn tells its state.
struct Plates {
    mv::TextureRef idle = plain_texture({1, 0, 0, 1});
    mv::TextureRef hover = plain_texture({0, 1, 0, 1});
    mv::TextureRef selected = plain_texture({0, 0, 1, 1});
    mv::TextureRef disabled = plain_texture({1, 1, 0, 1});
};

class ModeFrameButtonTest : public SharedUiTest {
protected:
    // The plates are set before the button enters the tree, so its first frame already has them.
    ModeFrameButton* make_button(mv::Rect2 rect = {{100, 100}, {200, 60}}) {
        auto b = std::make_unique<ModeFrameButton>();
        b->idle_art = plates.idle;
        b->hover_art = plates.hover;
        b->selected_art = plates.selected;
        b->disabled_art = plates.disabled;
        // The button finds its caption by this name. The label ignores the pointer, or it would
        // take the hover and clicks meant for the button beneath.
        auto caption = std::make_unique<mv::Label>("JOGAR", ModeFrameButton::CAPTION_NAME);
        caption->set_mouse_filter(mv::MouseFilter::Ignore);
        caption->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        b->add_child(std::move(caption));
        return add(std::move(b), rect);
    }
    Plates plates;
};

TEST_F(ModeFrameButtonTest, PlateTintAndCaptionFollowTheState) {
    // The order must match the array of expected textures in the loop, because the value is cast
    // to an index into it.
    enum class Plate { Idle, Hover, Selected, Disabled, ModeHover };
    const struct Case {
        const char* name;
        bool disabled, selected, gold_idle, pointer_over, hold;
        Plate plate;
        bool tinted;
        bool hover_plate;
        mv::Color caption;
    } cases[] = {
        {"rest", false, false, false, false, false, Plate::Idle, false, false,
         mv::Color::hex_rgb(0xf0ede0)},
        {"hovered", false, false, false, true, false, Plate::Idle, false, true,
         mv::Color::hex_rgb(0xffe2a0)},
        {"held", false, false, false, true, true, Plate::Selected, false, false,
         mv::Color::hex_rgb(0xffe2a0)},
        {"selected", false, true, false, false, false, Plate::Selected, false, false,
         ModeFrameButton::SELECTED_TEXT},
        {"selected and hovered", false, true, false, true, false, Plate::Selected, false, false,
         ModeFrameButton::SELECTED_TEXT},
        {"disabled", true, false, false, true, false, Plate::Disabled, true, false,
         ModeFrameButton::DISABLED_TEXT},
        {"disabled and selected", true, true, false, false, false, Plate::Disabled, true, false,
         ModeFrameButton::DISABLED_TEXT},
        {"gold idle at rest", false, false, true, false, false, Plate::ModeHover, false, false,
         mv::Color::hex_rgb(0xf0ede0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeFrameButton* b = make_button();
        b->gold_idle = c.gold_idle;
        // Selection is set before disabling, so the case with both shows that disabled wins over
        // selected.
        b->set_selected_state(c.selected);
        b->set_disabled(c.disabled);
        if (c.pointer_over)
            hover(*b);
        if (c.hold) {
            harness.mouse_down(centre_of(*b));
            harness.step();
        }
        // 0.3 s is longer than the 0.16 s fade, so the values read next have settled.
        harness.step_seconds(0.3);
        // The gold plate is loaded by path here as well as in the button, so the check relies on
        // load_texture giving the same texture for the same path.
        const mv::TextureRef want[] = {plates.idle, plates.hover, plates.selected, plates.disabled,
                                       mv::load_texture(ModeFrameButton::MODE_HOVER)};
        EXPECT_EQ(b->current_plate(), want[static_cast<int>(c.plate)]);
        EXPECT_EQ(b->current_plate_tint(),
                  (c.tinted ? ModeFrameButton::DISABLED_TINT : mv::Color{1, 1, 1, 1}));
        // The hover picture is a separate layer faded in over the plate. That is why the hovered
        // case expects the idle plate and a visible hover plate together.
        EXPECT_EQ(b->hover_plate_opacity() > 0.0f, c.hover_plate);
        EXPECT_EQ(b->caption()->font_color(), c.caption);
        // Selected and disabled buttons keep the hover amount they had.
        if (c.selected || c.disabled) {
            // The pointer came only after the state was set, in the cases that hover, so the
            // amount stays at its starting 0.
            EXPECT_EQ(b->hover_amount(), 0.0f);
        }
        if (c.hold) {
            harness.mouse_up(centre_of(*b));
            harness.step();
            // After the release the button is still hovered but no longer held, so the plate
            // underneath is idle again.
            EXPECT_EQ(b->current_plate(), plates.idle);
        }
        // The next button is made in the same place, so the pointer has to leave first or that
        // button would start out hovered.
        move_away();
        b->queue_free();
        harness.step();
    }
}

// The fade takes 0.16 s each way whatever reduced motion says, and a reversal starts from
// where the fade had got to.
class ModeFrameButtonFade : public ModeFrameButtonTest,
                            public ::testing::WithParamInterface<bool> {};

TEST_P(ModeFrameButtonFade, FadesInAndReversesFromTheCurrentAmount) {
    set_reduced_motion(GetParam());
    ModeFrameButton* b = make_button();
    hover(*b);
    harness.step_seconds(0.08 - mv::SceneHarness::FRAME);
    // Half of the 0.16 s has passed. The curve gives about 0.707 there, so 0.627 to 0.787 is
    // accepted; a linear fade would give 0.5 and fail.
    const float midway = b->hover_amount();
    // Sine ease-out reaches sin(pi/4) at half time.
    EXPECT_NEAR(midway, std::sin(std::numbers::pi / 4), 0.08);
    move_away();
    // A value below midway but above 0 shows that the way back started from the current amount. It
    // neither jumped to 1 first nor cut straight to 0.
    EXPECT_LT(b->hover_amount(), midway);
    EXPECT_GT(b->hover_amount(), 0.0f);
    harness.step_seconds(0.2);
    EXPECT_EQ(b->hover_amount(), 0.0f);
    EXPECT_EQ(b->caption()->font_color(), b->text_color);

    hover(*b);
    harness.step_seconds(0.16);
    // The comparison is exact: the fade must end on 1 and not merely come near it.
    EXPECT_EQ(b->hover_amount(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(ReducedMotion, ModeFrameButtonFade, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(ModeFrameButtonTest, LeavingSelectionKeepsTheHoverAmountUntilTheNextChange) {
    ModeFrameButton* b = make_button();
    hover(*b);
    harness.step_seconds(0.2);
    // Selecting freezes the hover amount at 1, so the pointer leaving afterwards does not start a
    // fade.
    b->set_selected_state(true);
    move_away();
    harness.step_seconds(0.2);
    EXPECT_EQ(b->hover_amount(), 1.0f);
    EXPECT_EQ(b->caption()->font_color(), ModeFrameButton::SELECTED_TEXT);
    b->set_selected_state(false);
    // The pointer is gone, yet the caption takes the hover colour, because it is worked out from
    // the amount that was kept.
    EXPECT_EQ(b->caption()->font_color(), b->hover_text_color);
    harness.step_seconds(0.2);
    EXPECT_EQ(b->hover_amount(), 1.0f);
    // It takes a fresh enter and exit to start the fade that was passed over while the button was
    // selected.
    hover(*b);
    move_away();
    harness.step_seconds(0.2);
    EXPECT_EQ(b->hover_amount(), 0.0f);
}

// The duel switches the gold plates at run time and asks the button for a redraw.
TEST_F(ModeFrameButtonTest, ARedrawAskedOfTheButtonRedrawsItsPlate) {
    ModeFrameButton* b = make_button();
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    harness.step();
    renderer.build(harness.tree(), {1280, 720}, {1280, 720});
    // The first build draws everything. The second shows that nothing is pending, so the count
    // after the change belongs to the change alone.
    renderer.build(harness.tree(), {1280, 720}, {1280, 720});
    EXPECT_EQ(renderer.redrawn_items(), 0);
    // Setting this member does not ask for a redraw, so the caller must queue one itself.
    b->gold_idle = true;
    b->queue_redraw();
    renderer.build(harness.tree(), {1280, 720}, {1280, 720});
    EXPECT_EQ(renderer.redrawn_items(), 2);  // the button and its plate
    EXPECT_EQ(b->current_plate(), mv::load_texture(ModeFrameButton::MODE_HOVER));
}

TEST_F(ModeFrameButtonTest, EnablingRestoresTheCaptionAtOnce) {
    ModeFrameButton* b = make_button();
    b->set_selected_state(true);
    b->set_disabled(true);
    // No frame is stepped between the setters and the checks in this test, so the caption must
    // change inside the call.
    EXPECT_EQ(b->caption()->font_color(), ModeFrameButton::DISABLED_TEXT);
    b->set_disabled(false);
    // Enabling goes back to the colour of the selected state, which was kept all the while, and
    // not to the resting colour.
    EXPECT_EQ(b->caption()->font_color(), ModeFrameButton::SELECTED_TEXT);
}

TEST_F(ModeFrameButtonTest, GoldGlowFollowsTheHoverBehindThePlate) {
    ModeFrameButton* b = make_button({{100, 100}, {200, 50}});
    // The glow does not exist until it is needed, so code that reads it must allow for null.
    EXPECT_EQ(b->glow(), nullptr);
    b->gold_hover = true;
    hover(*b);
    harness.step_seconds(0.2);
    ASSERT_NE(b->glow(), nullptr);
    EXPECT_EQ(b->glow_amount(), 1.0f);
    // The glow reaches 24 past the plate at the left and right and 6 above and below: 200 + 48 =
    // 248 and 50 + 12 = 62.
    EXPECT_EQ(b->glow()->position(), (mv::Vec2{-24, -6}));
    EXPECT_EQ(b->glow()->size(), (mv::Vec2{248, 62}));
    EXPECT_EQ(b->glow()->mouse_filter(), mv::MouseFilter::Ignore);
    // Drawn before the plate layer, and so beneath it.
    EXPECT_EQ(b->glow()->index_in_parent(), 0u);
    const auto* amount = b->glow()->material()->parameter("amount");
    ASSERT_NE(amount, nullptr);
    // The shader gets its own copy of the amount, so that copy has to follow glow_amount.
    EXPECT_EQ(std::get<float>(*amount), 1.0f);

    // Disabled: the dimmed plate and nothing else.
    b->set_disabled(true);
    // Hiding is checked without stepping a frame, so it does not wait for a fade.
    EXPECT_FALSE(b->glow()->is_visible());
    b->set_disabled(false);

    // With the glow switched off it stays at the amount it last had.
    b->gold_hover = false;
    move_away();
    harness.step_seconds(0.2);
    // Switching gold_hover off stops the updates, so the pointer leaving no longer lowers the
    // amount.
    EXPECT_EQ(b->glow_amount(), 1.0f);
}

// A plate button asks the screen only about the keyboard, and a screen without an answer counts
// as "no": the focused button then shows nothing until the pointer comes.
TEST_F(ModeFrameButtonTest, KeyboardHighlightOnlyWhenTheScreenSaysSo) {
    const struct {
        const char* name;
        bool answering_screen;
        std::optional<bool> keyboard;
        float amount;
    } cases[] = {
        {"menu steering by keys", true, true, 1.0f},
        {"menu following the pointer", true, false, 0.0f},
        {"screen without the answer", true, std::nullopt, 0.0f},
        {"screen answering nothing", false, std::nullopt, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use_screen(c.answering_screen);
        // A screen that answers nothing may come without queries, so the answer is set only where
        // there is somewhere to put it.
        if (queries)
            queries->keyboard_navigation = c.keyboard;
        ModeFrameButton* b = make_button();
        harness.tap_key(mv::Key::Tab);
        harness.step();
        // If Tab did not focus the button, an amount of 0 would prove nothing, so the test stops
        // here in that case.
        ASSERT_TRUE(b->has_focus());
        harness.step_seconds(0.2);
        EXPECT_EQ(b->hover_amount(), c.amount);
    }
}

TEST_F(ModeFrameButtonTest, OnTheMenuAPointerMoveFadesTheKeyboardHighlightOut) {
    queries->keyboard_navigation = true;
    ModeFrameButton* b = make_button();
    ModeFrameButton* other = make_button({{100, 300}, {200, 60}});
    b->grab_focus();
    harness.step_seconds(0.2);
    EXPECT_EQ(b->hover_amount(), 1.0f);
    // The menu switches to the pointer; the next refresh (the pointer passing over a
    // neighbour, then focus moving) fades it out.
    queries->keyboard_navigation = false;
    // Changing the answer does not notify the button. Losing focus is what makes it ask again and
    // fade out.
    other->grab_focus();
    harness.step_seconds(0.2);
    EXPECT_EQ(b->hover_amount(), 0.0f);
}

TEST_F(ModeFrameButtonTest, AButtonLeavingTheScreenKeepsItsLook) {
    ModeFrameButton* b = make_button();
    hover(*b);
    harness.step_seconds(0.2);
    // The returned pointer owns the button and keeps it alive for the direct call below.
    auto detached = screen->remove_child(b);
    ASSERT_EQ(detached.get(), b);
    // The handler is called by hand, since the button is no longer in the tree. Off the screen it
    // must not start a fade, so the amount stays at 1.
    b->_mouse_exit();
    harness.step_seconds(0.2);
    EXPECT_EQ(b->hover_amount(), 1.0f);
}

TEST_F(ModeFrameButtonTest, WithoutCaptionOrPicturesNothingBreaks) {
    auto b = std::make_unique<ModeFrameButton>();
    // With null pictures, no caption and a size of zero, each state change still has to run
    // through without touching any of them.
    b->idle_art = nullptr;
    b->hover_art = nullptr;
    ModeFrameButton* raw = add(std::move(b), {{10, 10}, {0, 0}});
    hover(*raw);
    raw->set_selected_state(true);
    raw->set_disabled(true);
    harness.step_seconds(0.2);
    EXPECT_EQ(raw->caption(), nullptr);
    // A caption added later takes the colour of the state at once.
    auto caption = std::make_unique<mv::Label>("TARDE", ModeFrameButton::CAPTION_NAME);
    // Red is none of the button's own colours, so the check below can pass only if adding the
    // label recoloured it.
    caption->set_font_color({1, 0, 0, 1});
    raw->add_child(std::move(caption));
    EXPECT_EQ(raw->caption()->font_color(), ModeFrameButton::DISABLED_TEXT);
}

// ---- OrnamentalAction ------------------------------------------------------------------------

class OrnamentalActionTest : public SharedUiTest {
protected:
    // Only the normal and selected plates are set, so a test can tell the two looks apart by the
    // texture that is returned.
    OrnamentalAction* make_action(mv::Rect2 rect = {{100, 100}, {240, 64}}) {
        auto a = std::make_unique<OrnamentalAction>("COMO JOGAR");
        a->normal_art = plates.idle;
        a->selected_art = plates.selected;
        a->caption_size = 28;
        return add(std::move(a), rect);
    }
    Plates plates;
};

TEST_F(OrnamentalActionTest, CaptionIsMadeOnceOnEntry) {
    auto a = std::make_unique<OrnamentalAction>("CRÉDITOS");
    // The label does not exist until the button enters a tree; the text given to the constructor
    // waits until then.
    EXPECT_EQ(a->caption(), nullptr);
    OrnamentalAction* raw = add(std::move(a), {{0, 0}, {200, 60}});
    mv::Label* caption = raw->caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->name(), "Caption");
    EXPECT_EQ(caption->text(), "CRÉDITOS");
    // 24 is the size used when caption_size is left alone, unlike the 28 that make_action sets.
    EXPECT_EQ(caption->font_size(), 24);
    EXPECT_EQ(caption->mouse_filter(), mv::MouseFilter::Ignore);
    EXPECT_EQ(caption->text_style().shadow_color, OrnamentalAction::CAPTION_SHADOW);
    EXPECT_EQ(caption->text_style().shadow_offset, (mv::Vec2{2, 2}));
    EXPECT_EQ(caption->font_color(), OrnamentalAction::REST_TEXT);
    // The label and the button's own text are separate, and one call must change both.
    raw->set_caption("VOLTAR");
    EXPECT_EQ(caption->text(), "VOLTAR");
    EXPECT_EQ(raw->text(), "VOLTAR");
    // Moved to another parent: still one caption.
    raw->reparent(scene);
    raw->reparent(screen);
    int captions = 0;
    for (const auto& child : raw->children())
        captions += child->name() == "Caption";
    EXPECT_EQ(captions, 1);
}

TEST_F(OrnamentalActionTest, PlateAndCaptionAcrossStates) {
    const struct Case {
        const char* name;
        bool hover, focus, hold, toggled;
        // An empty answer means that the screen has no opinion, and the highlight then goes ahead.
        // An explicit false holds it back: the pointer answer rules hover and the keyboard answer
        // rules focus.
        std::optional<bool> pointer_answer, keyboard_answer;
        bool selected_plate;
        mv::Color caption;
    } cases[] = {
        {"rest", false, false, false, false, {}, {}, false, OrnamentalAction::REST_TEXT},
        {"hovered", true, false, false, false, {}, {}, true, OrnamentalAction::ACTIVE_TEXT},
        {"hovered, screen on keys",
         true,
         false,
         false,
         false,
         false,
         {},
         false,
         OrnamentalAction::REST_TEXT},
        {"focused", false, true, false, false, {}, {}, true, OrnamentalAction::ACTIVE_TEXT},
        {"focused, screen on pointer",
         false,
         true,
         false,
         false,
         {},
         false,
         false,
         OrnamentalAction::REST_TEXT},
        {"held", true, false, true, false, {}, {}, true, OrnamentalAction::PRESSED_TEXT},
        {"toggled on, away",
         false,
         false,
         false,
         true,
         {},
         {},
         true,
         OrnamentalAction::PRESSED_TEXT},
        {"toggled on, hovered",
         true,
         false,
         false,
         true,
         {},
         {},
         true,
         OrnamentalAction::PRESSED_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queries->pointer_interaction = c.pointer_answer;
        queries->keyboard_navigation = c.keyboard_answer;
        OrnamentalAction* a = make_action();
        if (c.toggled) {
            // A button toggled on counts as pressed with no pointer near it, so it shows the
            // selected plate and the pressed colour.
            a->set_toggle_mode(true);
            a->set_pressed(true);
        }
        if (c.hover)
            hover(*a);
        if (c.focus) {
            harness.tap_key(mv::Key::Tab);
            harness.step();
        }
        if (c.hold) {
            harness.mouse_down(centre_of(*a));
            harness.step();
        }
        harness.step();
        // Pressed outranks active: a held button and a hovered one share a plate, and only the
        // caption colour tells them apart.
        EXPECT_EQ(a->current_plate(), c.selected_plate ? plates.selected : plates.idle);
        EXPECT_EQ(a->caption()->font_color(), c.caption);
        if (c.hold)
            harness.mouse_up(centre_of(*a));
        move_away();
        a->queue_free();
        harness.step();
    }
}

TEST_F(OrnamentalActionTest, MissingPlateDrawsNoPlateButTheCaption) {
    OrnamentalAction* a = make_action();
    a->selected_art = nullptr;
    hover(*a);
    // A missing selected plate does not fall back to the normal one, so an active button goes
    // without a plate.
    EXPECT_EQ(a->current_plate(), nullptr);
    ASSERT_NE(a->caption(), nullptr);
    EXPECT_TRUE(a->caption()->is_visible());
}

// The duel answers only whether cues are armed: there every hover and focus highlights, and the
// cue plays only while armed. A click on a hovered button plays one cue, not two.
TEST_F(OrnamentalActionTest, FocusCueAsksWhetherSoundsAreArmed) {
    const struct {
        const char* name;
        bool answering_screen;
        std::optional<bool> armed;
        int cues_on_hover_and_click;
        int cues_on_keyboard_focus;
    } cases[] = {
        {"armed", true, true, 1, 1},
        {"not armed yet", true, false, 0, 0},
        {"no answer", true, std::nullopt, 1, 1},
        {"screen answering nothing", false, std::nullopt, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use_screen(c.answering_screen);
        if (queries)
            queries->sounds_armed = c.armed;
        OrnamentalAction* a = make_action();
        OrnamentalAction* b = make_action({{100, 300}, {240, 64}});
        // The hover makes the button active and plays its cue. The click then gives focus to a
        // button that is already active, so the count must stay the same.
        hover(*a);
        harness.click(centre_of(*a));
        harness.step();
        EXPECT_TRUE(a->has_focus());
        // This holds in the unarmed case too: arming decides about the sound, not about the
        // highlight.
        EXPECT_TRUE(a->is_active());
        EXPECT_EQ(a->focus_cues_played(), c.cues_on_hover_and_click);
        move_away();
        // Focus reaches this button without the pointer, so its cue is counted apart from hover
        // and click.
        b->grab_focus();
        harness.step();
        EXPECT_TRUE(b->is_active());
        EXPECT_EQ(b->focus_cues_played(), c.cues_on_keyboard_focus);
    }
}

TEST_F(OrnamentalActionTest, AButtonOffTheScreenAsksNothing) {
    queries->sounds_armed = true;
    OrnamentalAction* a = make_action();
    hover(*a);
    ASSERT_TRUE(a->is_active());
    // The count is taken before the button leaves, so a cue played by the direct call below would
    // show as a difference.
    const int cues = a->focus_cues_played();
    auto detached = screen->remove_child(a);
    // Off the screen there is no one to ask, so the answer is empty even though the screen itself
    // would say yes.
    EXPECT_FALSE(may_ask_screen(*a));
    EXPECT_EQ(menu_focus_sounds_armed(*a), std::nullopt);
    a->_mouse_enter();
    EXPECT_EQ(a->focus_cues_played(), cues);
    // Hover alone would activate a button on this screen. Detached, it stays inactive although its
    // enter handler has just run.
    EXPECT_FALSE(a->is_active());
}

}  // namespace
}  // namespace mirre::testing_ui

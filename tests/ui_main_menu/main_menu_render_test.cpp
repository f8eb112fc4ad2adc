#include <gtest/gtest.h>

#include <string>

#include "../ui_kit/render_support.h"
#include "menu_fixture.h"

namespace mirre::testing_menu {
namespace {

class MenuRenderTest : public testing_ui::OffscreenRenderTest<MenuTest> {
protected:
    std::string output_suite() const override { return "ui_main_menu"; }
    void shot(const std::string& name) {
        harness.step_seconds(0.4);  // slide-ins and fades settle
        const mv::Image img = render(harness.tree().canvas_size(), name);
        ASSERT_FALSE(img.empty());
    }
    // Each overlay of the menu once, from the home view to the navigation error notice.
    void walk_every_overlay(const std::string& prefix) {
        finish_tutorial();
        open_menu();
        shot(prefix + "_home");
        click("Learn");
        shot(prefix + "_how_to_play");
        click("AudioSettings");
        shot(prefix + "_settings");
        click("Credits");
        shot(prefix + "_credits");
        click("Play");
        shot(prefix + "_play_modes");
        click("Mode_ai");
        shot(prefix + "_play_decks");
        click("DeckChoice_" + progress->active_deck_id);
        shot(prefix + "_play_detail");
        click("EditDeck");
        shot(prefix + "_play_deck_editor");
        press_escape();  // the editor closes; the flow is back at the deck's panel
        click("CloseDeckDetail");
        click("Decks");
        shot(prefix + "_collection");
        click("Play");
        click("Mode_ai");
        click("DeckChoice_" + progress->active_deck_id);
        click("PlaySelectedDeck");
        shot(prefix + "_difficulty");
        click("ChallengeRival");
        shot(prefix + "_scenario");
        duel_fails = true;
        click("Scenario1", 4);
        shot(prefix + "_navigation_error");
    }
};

TEST_F(MenuRenderTest, EveryOverlayAtDesktopSize) {
    walk_every_overlay("desktop");
}

TEST_F(MenuRenderTest, EveryOverlayOnTheTouchLayout) {
    mv::ProjectSettings::get().mobile_preview = true;
    harness.resize_window({1600, 900});
    walk_every_overlay("touch");
}

// The road into a match on low and tall windows, from the deck shelf to the scenario picker.
TEST_F(MenuRenderTest, PlayRoadOnLowAndTallWindows) {
    finish_tutorial();
    for (const mv::Vec2 size : {mv::Vec2{960, 540}, mv::Vec2{640, 360}, mv::Vec2{320, 240},
                                mv::Vec2{540, 960}, mv::Vec2{240, 320}}) {
        harness.resize_window(size);
        open_menu();
        const std::string prefix =
            "road_" + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        click("Play");
        harness.step_seconds(0.4);  // the mode column's slide-in
        click("Mode_ai");
        shot(prefix + "_decks");
        // As a player would, the card is pressed where the shelf shows it.
        const mv::Rect2 shown = control("DeckChoice_" + progress->active_deck_id)
                                    ->global_rect()
                                    .intersection(control("DeckChoicesScroll")->global_rect());
        harness.click(shown.center());
        harness.step_frames(3);
        shot(prefix + "_detail");
        click("PlaySelectedDeck");
        shot(prefix + "_difficulty");
        click("ChallengeRival");
        shot(prefix + "_scenario");
    }
}

// The information overlays on the smallest, low, tall and largest windows.
TEST_F(MenuRenderTest, InformationOverlaysOnEveryWindowShape) {
    finish_tutorial();
    for (const mv::Vec2 size : {mv::Vec2{320, 240}, mv::Vec2{240, 320}, mv::Vec2{640, 360},
                                mv::Vec2{540, 960}, mv::Vec2{3840, 2160}}) {
        const std::string prefix =
            "info_" + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        for (const char* item : {"Learn", "AudioSettings", "Credits"}) {
            harness.resize_window({1280, 720});
            open_menu();
            click(item);
            harness.resize_window(size);
            harness.step_frames(4);
            shot(prefix + "_" + item);
        }
    }
}

TEST_F(MenuRenderTest, SmallWindow) {
    harness.resize_window({800, 600});
    walk_every_overlay("small");
}

}  // namespace
}  // namespace mirre::testing_menu

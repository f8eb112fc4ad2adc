// The tutorial's steps drawn by real GL, darkened around what each step shows, at a desktop and a
// touch size, for people to look at.
#include <string>

#include "../ui_duel/duel_fixture.h"
#include "../ui_kit/render_support.h"
#include "engine/gui/label.h"
#include "ui/card_motion.h"

namespace mirre::testing_duel {
namespace {

class TutorialRender : public testing_ui::OffscreenRenderTest<DuelTest> {
protected:
    std::string output_suite() const override { return "ui_duel_tutorial"; }

    void wait() {
        for (int i = 0; i < 1200; ++i) {
            auto* title = harness.find_as<mv::Label>("TutorialTitle");
            if (!duel->_busy && !duel->_presentation_pending && title &&
                title->is_visible_in_tree())
                break;
            harness.step();
        }
        for (int i = 0; i < 3; ++i)
            harness.step();
    }
    void press(const char* name) {
        auto* button = harness.find_as<mv::Control>(name);
        ASSERT_NE(button, nullptr) << name;
        harness.click_control(*button);
        harness.step();
        wait();
    }
    void shoot(const std::string& name) {
        const mv::Vec2 view = harness.tree().canvas_size();
        const mv::Image img = render(view, name);
        // The darkening shows: the corners (never a hole) are darker than the step's object.
        EXPECT_FALSE(img.empty());
    }
};

TEST_F(TutorialRender, TheStepsAtADesktopAndATouchSize) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        if (touch)
            harness.set_platform({.mobile = true, .touch_screen = true});
        progress->request_tutorial_launch();
        open("facil");
        finish_entrance();
        wait();
        const std::string size = touch ? "touch" : "desktop";
        shoot("step00_" + size);
        press("TutorialContinue");
        shoot("step01_" + size);
        // The Caipora passiva lifted and carried half way to the centre: its own hole follows
        // it, the centre cell is lit.
        {
            const mv::Rect2 r = hand_face("caipora_passiva")->global_rect();
            const mv::Vec2 grip = r.position + mv::Vec2{r.size.x * 0.5f, 8.0f};
            const mv::Vec2 goal = cell(4)->global_rect().center();
            auto move = [&](mv::Vec2 at) {
                touch ? harness.touch_move(0, at) : harness.mouse_move(at);
                harness.step();
            };
            touch ? harness.touch_down(0, grip) : harness.mouse_down(grip);
            harness.step();
            for (int i = 1; i <= 4; ++i)
                move(grip + mv::Vec2{0, -8.0f * static_cast<float>(i)});
            const mv::Vec2 lifted = grip + mv::Vec2{0, -32};
            for (int i = 1; i <= 4; ++i)
                move(lifted + (goal - lifted) * (0.12f * static_cast<float>(i)));
            shoot("step01_carried_" + size);
            touch ? harness.touch_up(0, grip) : harness.mouse_up(grip);
            harness.step();
            wait();
        }
        harness.click_control(*hand_face("caipora_passiva"));
        harness.step();
        wait();
        shoot("step02_" + size);
        harness.click_control(*cell(4));
        harness.step();
        wait();
        shoot("step03_" + size);
        press("TutorialContinue");
        shoot("step04_" + size);
        press("TutorialContinue");
        press("TutorialRivalMove");
        shoot("step06_" + size);
        press("TutorialContinue");
        harness.click_control(*hand_face("caipora"));
        harness.step();
        wait();
        harness.click_control(*cell(8));
        harness.step();
        // The Mula half way through its first half turn: the turning card's projected hole and
        // its raised badge.
        for (int i = 0; i < 900; ++i) {
            auto* turn = harness.find_as<CardMotion>("CaptureTurn");
            if (turn && turn->is_visible_in_tree() && turn->yaw > 1.1f)
                break;
            harness.step();
        }
        shoot("step08_turning_" + size);
        wait();
        shoot("step08_" + size);
        press("TutorialContinue");
        press("TutorialRivalMove");
        press("TutorialContinue");
        if (!touch) {
            const mv::Rect2 r = hand_face("boto_cor_de_rosa")->global_rect();
            harness.mouse_move(r.position + mv::Vec2{r.size.x * 0.5f, 8.0f});
            harness.step();
            harness.step();
        }
        shoot("step09_" + size);
        mv::PlatformInfo::clear_overrides();
    }
}

}  // namespace
}  // namespace mirre::testing_duel

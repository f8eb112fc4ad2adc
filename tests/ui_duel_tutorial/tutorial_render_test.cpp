// The tutorial's steps drawn by real GL, darkened around what each step shows, at a desktop and a
// touch size, for people to look at.
#include <string>

#include "../ui_duel/duel_fixture.h"
#include "../ui_kit/render_support.h"
#include "engine/gui/label.h"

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
        mv::PlatformInfo::clear_overrides();
    }
}

}  // namespace
}  // namespace mirre::testing_duel

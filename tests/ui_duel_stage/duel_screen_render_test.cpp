// The duel screen as a player sees it, in every scenario, at a desktop, a touch and a portrait
// size, mid-match (after the entrance and a few placements).
#include <filesystem>

#include "../engine_render/gl_test_support.h"
#include "../ui_duel/duel_fixture.h"
#include "engine/platform/project_settings.h"
#include "engine/render/offscreen_renderer.h"
#include "ui/scenario_catalog.h"

namespace mirre {
namespace {

using mv::Vec2;

class DuelScreenRender : public testing_duel::DuelTest {
protected:
    static void SetUpTestSuite() {
        if (gl_)
            return;
        std::string error;
        gl_ = mv::OffscreenRenderer::create(&error).release();
        if (gl_)
            mv::testing_support::pin_gl_driver_modules();
        else
            skip_reason_ = error;
    }
    void SetUp() override {
        if (!gl_)
            GTEST_SKIP() << "no off-screen GL: " << skip_reason_;
        DuelTest::SetUp();
    }
    void TearDown() override {
        mv::ProjectSettings::get().mobile_preview = false;
        DuelTest::TearDown();
    }
    mv::Image save(const std::string& name) {
        const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/ui_duel_stage";
        std::filesystem::create_directories(dir);
        harness.step();
        const Vec2 size = harness.tree().canvas_size();
        mv::Image img = gl_->render(harness.tree(), size, {0, 0, 0, 1});
        img.save_png(dir + "/" + name + ".png");
        return img;
    }

    static inline mv::OffscreenRenderer* gl_ = nullptr;
    static inline std::string skip_reason_;
};

TEST_F(DuelScreenRender, EveryScenarioMidMatch) {
    struct Size {
        const char* name;
        Vec2 window;
        bool touch;
    };
    const Size sizes[] = {{"desktop", {1280, 720}, false},
                          {"touch", {1280, 720}, true},
                          {"portrait", {720, 1280}, false}};
    for (const Size& size : sizes)
        for (int id : Scenarios::IDS) {
            SCOPED_TRACE(std::string(size.name) + " " + std::to_string(id));
            mv::ProjectSettings::get().mobile_preview = size.touch;
            harness.resize_window(size.window);
            harness.step();
            audio->selected_scenario_id = id;
            open("facil", 11);
            for (int move = 0; move < 2; ++move) {
                settle();
                if (OpeningJokenpoPanel* panel = duel->opening_panel()) {
                    harness.click_control(*panel->gesture_button("pedra"));
                    harness.step();
                    settle();
                }
                if (duel->game.turn == "human")
                    click_move();
            }
            settle();
            EXPECT_EQ(duel->_map_id, id);
            save("screen_" + std::string(size.name) + "_scenario_" + std::to_string(id));
        }
}

}  // namespace
}  // namespace mirre

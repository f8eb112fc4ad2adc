// The duel screen as a player sees it, in every scenario, at a desktop, a touch and a portrait
// size, mid-match (after the entrance and a few placements).
#include "../ui_duel/duel_fixture.h"
#include "../ui_kit/render_support.h"
#include "engine/platform/project_settings.h"
#include "ui/scenario_catalog.h"

namespace mirre {
namespace {

using mv::Vec2;

// Plays real matches through the shared duel fixture and saves one picture for each pairing of
// window size and scenario. Each pass sets the process-wide preview flag and the window before the
// duel opens, picks the scenario through the audio object, then clicks its way into the match. The
// flag outlives a test, so it is put back before the base class tears down.
class DuelScreenRender : public testing_ui::OffscreenRenderTest<testing_duel::DuelTest> {
protected:
    void TearDown() override {
        mv::ProjectSettings::get().mobile_preview = false;
        OffscreenRenderTest::TearDown();
    }
    std::string output_suite() const override { return "ui_duel_stage"; }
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
            // Up to two rounds: if the turn is not the human's after settling, that round clicks
            // no move.
            for (int move = 0; move < 2; ++move) {
                settle();
                // The opening panel stands in the way of the first move, so a gesture is chosen
                // and settled before the turn is read.
                if (OpeningJokenpoPanel* panel = duel->opening_panel()) {
                    harness.click_control(*panel->gesture_button("pedra"));
                    harness.step();
                    settle();
                }
                if (duel->game.turn == "human")
                    click_move();
            }
            settle();
            // Proves the duel took the chosen scenario, so the picture's file name tells the
            // truth.
            EXPECT_EQ(duel->_map_id, id);
            render(harness.tree().canvas_size(),
                   "screen_" + std::string(size.name) + "_scenario_" + std::to_string(id),
                   {0, 0, 0, 1});
        }
}

}  // namespace
}  // namespace mirre

/*
 * Draws the result overlay, its rewards view and the dialogs into PNG files. SetUp opens a fresh
 * progress store in a temporary folder and lays a bright board under everything that follows. Each
 * test adds an overlay to that scene, resizes the headless window when it wants another layout,
 * and calls shot() to step, render and save. EachOutcome also checks pixels and frame bounds,
 * while the other tests mainly leave images to look at.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../ui_kit/render_support.h"
#include "core/player_progress.h"
#include "engine/gui/color_rect.h"
#include "ui/duel_dialogs.h"
#include "ui/duel_result_overlay.h"
#include "ui/mirre_card.h"

namespace mirre {
namespace {

using mv::Image;
using mv::Vec2;
using testing_ui::UiRenderTest;

// The duel's end, its rewards and its dialogs drawn over a stand-in board, as a player sees them.
class DuelResultRenderTest : public UiRenderTest {
protected:
    void SetUp() override {
        UiRenderTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so the test must stop
        // here itself before it touches the scene.
        if (IsSkipped())
            return;
        progress = std::make_unique<PlayerProgress>(PlayerProgress::Options{folder.path(), {}});
        board();
    }
    // gtest runs TearDown even after a skipped SetUp. The store may then still be null, which
    // reset() accepts, and the base is torn down only if the test was not skipped.
    void TearDown() override {
        progress.reset();
        if (!IsSkipped())
            UiRenderTest::TearDown();
    }
    // A bright, busy board behind the overlays: its blur and shade must show.
    void board() {
        auto* ground = DuelPlates::fill_parent(
            scene->make_child<mv::ColorRect>(mv::Color{0.18f, 0.32f, 0.22f, 1}, "Ground"));
        ground->set_size({1280, 720});
        // Cells run row by row: i = 5 gives column 2 and row 1, so x = 400 + 2 * 160 = 720 and y =
        // 60 + 200 = 260. Odd cells belong to the rival.
        for (int i = 0; i < 9; ++i) {
            const char* ids[] = {"iara",    "cuca",       "saci_perere",     "boitata",
                                 "caipora", "corpo_seco", "mula_sem_cabeca", "cuca",
                                 "iara"};
            MirreCard* face = add_face(ids[i], i % 2 ? "ai" : "human", {120, 158});
            face->set_position({400.0f + (i % 3) * 160, 60.0f + (i / 3) * 200});
        }
    }
    static std::string output_dir() {
        const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/ui_duel_result";
        std::filesystem::create_directories(dir);
        return dir;
    }
    // The size is only the picture's. The caller resizes the window first, or the layout and the
    // image disagree. A repeated name overwrites the earlier PNG.
    Image shot(Vec2 size, const std::string& name) {
        harness.step();
        Image img = gl_->render(harness.tree(), size, {0.04f, 0.07f, 0.08f, 1});
        img.save_png(output_dir() + "/" + name + ".png");
        return img;
    }
    // The overlay borrows the progress store by raw pointer, while the scene owns the overlay and
    // the caller gets a plain pointer to it.
    DuelResultOverlay* result(DuelResultRecord record) {
        set_reduced_motion(true);  // the panel stands at once
        DuelResultOverlay* overlay = scene->add_child(std::make_unique<DuelResultOverlay>(
            std::move(record), DuelResultOverlay::Actions{}, DuelPlates::Cues{}, progress.get()));
        harness.step();
        harness.step();
        return overlay;
    }

    TempFolder folder;
    std::unique_ptr<PlayerProgress> progress;
};

// All cases share one store, so the two wins recorded for the first case are still there in the
// later ones.
TEST_F(DuelResultRenderTest, EachOutcome) {
    struct Case {
        const char* name;
        int human, ai;
        bool tutorial;
        int wins_before;
    };
    const Case cases[] = {{"result_win_unlock", 6, 3, false, 2},
                          {"result_loss", 2, 7, false, 0},
                          {"result_draw", 5, 5, false, 0},
                          {"result_tutorial", 5, 5, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With two earlier wins at this level, the first case's finished board is the third.
        for (int i = 0; i < c.wins_before; ++i)
            progress->record_victory("facil", "earlier-" + std::to_string(i));
        GameState state;
        state.difficulty = "facil";
        state.phase = "complete";
        state.luck_seed = 99;
        for (int cell = 0; cell < 9; ++cell)
            state.board[cell] = PlacedCard{"iara", cell < c.human ? "human" : "ai", {}};
        DuelResultRecord record = take_result_record(state, c.tutorial, progress.get());
        // The scores are set after the record is taken, because nine cells cannot show every row
        // of the table: human = 5 leaves four cells for the rival, yet the draw reads 5 to 5.
        record.human_score = c.human;
        record.ai_score = c.ai;
        DuelResultOverlay* overlay = result(record);
        // One overlay is laid out again at half size instead of being built anew, so this also
        // covers a resize while the result shows.
        for (Vec2 size : {Vec2{1280, 720}, Vec2{640, 360}}) {
            harness.resize_window(size);
            harness.step();
            const std::string name = std::string(c.name) + (size.x < 1000 ? "_small" : "");
            const Image img = shot(size, name);
            // The frame's centre is not the board's colour, and the board is dimmed.
            const mv::Vec2 centre = overlay->frame()->global_rect().center();
            EXPECT_NE(img.get_pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                      img.get_pixel(2, 2));
            // The bare ground has a green of 0.32, so an undimmed corner would fail the 0.3 limit.
            // The cards start at x = 400 and leave this corner free.
            EXPECT_LT(img.get_pixel(2, 2).g, 0.3f);
            // The whole frame is on the screen.
            const mv::Rect2 frame = overlay->frame()->global_rect();
            // Half a pixel of slack allows for rounding in the layout. Only the top and bottom
            // edges are checked.
            EXPECT_GE(frame.position.y, -0.5f);
            EXPECT_LE(frame.end().y, size.y + 0.5f);
        }
        // The next case needs the large window and an empty scene; queue_free() is deferred, so
        // the step lets the old overlay go before another is added.
        harness.resize_window({1280, 720});
        overlay->queue_free();
        harness.step();
    }
}

TEST_F(DuelResultRenderTest, RewardsView) {
    progress->record_victory("facil", "one");
    progress->record_victory("facil", "two");
    GameState state;
    state.difficulty = "facil";
    state.phase = "complete";
    state.luck_seed = 5;
    for (int cell = 0; cell < 9; ++cell)
        state.board[cell] = PlacedCard{"iara", cell < 6 ? "human" : "ai", {}};
    DuelResultOverlay* overlay = result(take_result_record(state, false, progress.get()));
    DuelRewardsView* view = overlay->show_rewards();
    // A null view stops the test here, before the pictures are taken.
    ASSERT_NE(view, nullptr);
    harness.step_seconds(0.5);
    shot({1280, 720}, "rewards_view");
    harness.resize_window({320, 240});
    harness.step();
    shot({320, 240}, "rewards_view_tiny");
}

TEST_F(DuelResultRenderTest, Dialogs) {
    scene->add_child(std::make_unique<DuelRestartConfirmation>(DuelRestartConfirmation::Actions{},
                                                               DuelPlates::Cues{}));
    shot({1280, 720}, "restart_confirmation");
    // The first dialog has to be gone before the next is added, or both would be in the second
    // picture.
    scene->find_child("RestartConfirmation")->queue_free();
    harness.step();

    auto* pause = scene->add_child(std::make_unique<DuelMenuConfirmation>(
        DuelMenuConfirmation::Actions{}, DuelPlates::Cues{}));
    shot({1280, 720}, "menu_exit_confirmation");
    harness.resize_window({560, 320});
    harness.step();
    shot({560, 320}, "menu_exit_confirmation_narrow");
    pause->close();
    harness.resize_window({1280, 720});
    harness.step();

    const CardDefinition& data = definition("cavalo_marinho_macho");
    // The face is configured while the test still owns it, since the overlay takes it over with
    // the move below.
    auto face = std::make_unique<MirreCard>();
    face->configure(data.id, data, card_art(data.id), "ai");
    scene->add_child(std::make_unique<DuelInspectionOverlay>(
        std::move(face), data, DuelInspectionOverlay::Actions{}, DuelPlates::Cues{}, true,
        progress.get()));
    harness.step();
    shot({1280, 720}, "inspection");
}

}  // namespace
}  // namespace mirre

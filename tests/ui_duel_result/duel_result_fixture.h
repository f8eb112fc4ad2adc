#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui_kit/ui_kit_fixture.h"
#include "core/player_progress.h"
#include "ui/duel_plates.h"

namespace mirre::testing_ui {

// The ui kit's headless tree with a progress store of its own and a log of the cues the duel's
// pieces play.
class DuelResultTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        progress = std::make_unique<PlayerProgress>(PlayerProgress::Options{folder_.path(), {}});
        cues.focus_armed = [this] { return focus_armed; };
        cues.play = [this](std::string_view id) { played.emplace_back(id); };
    }
    void TearDown() override {
        progress.reset();
        UiKitTest::TearDown();
    }

    // `count` counted victories at `level`, each with a match id of its own.
    void win(std::string_view level, int count) {
        for (int i = 0; i < count; ++i)
            progress->record_victory(level, std::string(level) + "-" + std::to_string(next_id_++));
    }
    // Every level below `level` won until it unlocked.
    void unlock_through(std::string_view level) {
        for (std::string_view l : ProgressionPlan::LEVELS) {
            if (l == level)
                break;
            win(l, ProgressionPlan::WINS_TO_UNLOCK_NEXT);
        }
    }

    // A finished board: `human` cells owned by the player, the rest by the rival.
    static GameState finished(std::string_view level, int human, std::uint32_t seed = 77) {
        GameState state;
        state.difficulty = std::string(level);
        state.phase = "complete";
        state.turn = "none";
        state.luck_seed = seed;
        for (int cell = 0; cell < 9; ++cell)
            state.board[cell] = PlacedCard{"iara", cell < human ? "human" : "ai", {}};
        return state;
    }

    int count(std::string_view cue) const {
        return static_cast<int>(std::count(played.begin(), played.end(), cue));
    }

    std::unique_ptr<PlayerProgress> progress;
    DuelPlates::Cues cues;
    bool focus_armed = false;
    std::vector<std::string> played;

private:
    TempFolder folder_;
    int next_id_ = 1;
};

}  // namespace mirre::testing_ui

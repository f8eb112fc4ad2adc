#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "duel_fixture.h"
#include "engine/gui/base_button.h"
#include "engine/gui/texture_rect.h"
#include "ui/card_motion.h"

namespace mirre::testing_duel {
namespace {

using LastPlacement = LastPlacementTest;

// The result of the longest last placement opens only after its last capture turn, with nothing
// of the presentation left to draw over it.
TEST_F(LastPlacement, ResultOpensOnlyAfterTheLastCaptureTurn) {
    play_last();
    const std::uint64_t start = harness.now_usec();
    bool turning_at_open = true;
    int captures_at_open = -1;
    for (int i = 0; i < 60 * 30 && !duel->result_opened(); ++i) {
        harness.step();
        if (duel->result_opened()) {
            turning_at_open = harness.find("CardFlight") || harness.find("CaptureTurn");
            captures_at_open = static_cast<int>(
                std::count_if(sounds.begin(), sounds.end(),
                              [](const std::string& s) { return s.rfind("capture:", 0) == 0; }));
        }
    }
    ASSERT_TRUE(duel->result_opened());
    const double seconds = static_cast<double>(harness.now_usec() - start) / 1e6;
    EXPECT_GT(seconds, 12.0);  // far past the old 5 s and 5.5 s cut-offs
    EXPECT_FALSE(turning_at_open);
    EXPECT_EQ(captures_at_open, 4);
    EXPECT_EQ(sounds.back(), "action:win:4");
}

// A pause (the menu dialog) stands the presentation and both watchdogs still; afterwards the
// presentation runs on and the result follows it.
TEST_F(LastPlacement, TenSecondsOfPauseDoNotOpenTheResult) {
    play_last();
    harness.step_seconds(4.0);
    ASSERT_TRUE(duel->_presentation_pending);
    harness.tree().set_paused(true);
    harness.step_seconds(10.0);
    EXPECT_FALSE(duel->result_opened());
    EXPECT_TRUE(duel->_presentation_pending);
    harness.tree().set_paused(false);
    for (int i = 0; i < 60 * 20 && !duel->result_opened(); ++i)
        harness.step();
    EXPECT_TRUE(duel->result_opened());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "action:win:4"), 1);
}

// A presentation that stops moving still lets the result open, without its turning cards.
TEST_F(LastPlacement, StalledPresentationGivesWayToTheResult) {
    play_last();
    harness.step_seconds(0.4);
    ASSERT_TRUE(harness.find("CardFlight"));
    // The presentation's coroutine ends without a word (as one cut short would), leaving the
    // flight behind and the presentation marked as running; a result wait then watches it.
    ++duel->_presentation_generation;
    harness.step();
    ASSERT_TRUE(duel->_presentation_pending);
    mv::start(*duel, duel->_result_after_presentation(duel->_presentation_generation,
                                                      duel->_session_token));
    harness.step_seconds(1.5);
    EXPECT_FALSE(duel->result_opened());
    harness.step_seconds(1.0);
    EXPECT_TRUE(duel->result_opened());
    EXPECT_FALSE(duel->_presentation_pending);
    EXPECT_FALSE(harness.find("CardFlight"));
    EXPECT_FALSE(harness.find("CaptureTurn"));
}

// The win counts once, when the finished state is adopted, whatever the player does during the
// final presentation.
class WinDuringThePresentation : public LastPlacement,
                                 public ::testing::WithParamInterface<std::string> {};

TEST_P(WinDuringThePresentation, IsRecordedOnce) {
    const std::string action = GetParam();
    const int before = wins();
    play_last();
    EXPECT_EQ(wins(), before + 1);
    EXPECT_TRUE(duel->match_record.victory_counted);
    EXPECT_EQ(duel->match_record.outcome, "win");
    harness.step_seconds(2.0);
    if (action == "restart")
        duel->_new_round();
    else if (action == "menu")
        duel->_transition_to_menu();
    else if (action == "close")
        harness.tree().change_scene_to_node(std::make_unique<mv::Node>("Elsewhere"));
    harness.step_seconds(16.0);
    EXPECT_EQ(wins(), before + 1);
    EXPECT_EQ(rewards_of_match(), 1);
}

INSTANTIATE_TEST_SUITE_P(Actions, WinDuringThePresentation,
                         ::testing::Values("restart", "menu", "close", "wait"));

TEST_F(LastPlacement, ReducedMotionSendsEveryEventAndMovesNothing) {
    audio->reduced_motion = true;
    sounds.clear();
    play_last();
    harness.step();
    const std::vector<std::string> expected = {"cue:card_select", "land",      "capture:1",
                                               "capture:5",       "capture:7", "capture:3",
                                               "action:win:4"};
    std::vector<std::string> heard = sounds;
    std::erase(heard, "cue:card_focus");  // the pointer passing over the hand
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(duel->_presentation_pending);
    EXPECT_FALSE(harness.find("CardFlight"));
    harness.step();
    EXPECT_TRUE(duel->result_opened());
}

// The counters show a captured card for its old owner until its turn reaches the half.
TEST_F(LastPlacement, CountersFollowTheCaptureTurns) {
    play_last();
    auto* human = harness.find_as<mv::Label>("HumanHandCount");
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->text(), "1");  // the played card only: the four still show red
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 20 && !duel->result_opened(); ++i) {
        harness.step();
        if (seen.empty() || seen.back() != human->text())
            seen.push_back(human->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

using Presentation = DuelTest;

TEST_F(Presentation, TwoRebuildsInARowPresentAPlacementOnce) {
    unlock_all();
    open("lenda");
    settle();
    // Two more rebuilds in the frame of the placement, before its end-of-frame steps.
    harness.click_control(*hand_face(duel->game.hands.human.front()));
    harness.step();
    harness.click_control(*cell(first_empty_cell()));
    duel->call_deferred([this] {
        duel->_render_game("card_first");
        duel->_render_game("card_first");
    });
    harness.step();
    settle();
    // One landing for the player's card and one for the rival's.
    EXPECT_EQ(count_sounds("land"), 2);
}

TEST_F(Presentation, RebuildDuringThePresentationShowsTheFinalState) {
    unlock_all();
    open("lenda");
    settle();
    const int target = first_empty_cell();
    click_move();
    harness.step_seconds(0.3);
    ASSERT_TRUE(harness.find("CardFlight"));
    duel->_render_game("card_first");
    harness.step();
    EXPECT_FALSE(harness.find("CardFlight"));
    MirreCard* face = duel->_board_face(target);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->is_visible());
    EXPECT_FALSE(duel->_presentation_pending);
    settle();
    EXPECT_EQ(duel->game.placements, 2);
}

// The flying card and the board's grid never take a click meant for what lies beside them.
TEST_F(Presentation, HeaderButtonsTakeClicksAndFlyingCardsDoNot) {
    unlock_all();
    open("lenda");
    settle();
    for (const char* name : {"MenuButton", "NewButton"}) {
        SCOPED_TRACE(name);
        auto* button = harness.find_as<mv::BaseButton>(name);
        ASSERT_NE(button, nullptr);
        const mv::Rect2 r = button->global_rect();
        EXPECT_EQ(harness.gui().control_at(r.position + r.size * 0.5f), button);
    }
    click_move();
    harness.step_seconds(0.4);
    auto* flight = harness.find_as<CardMotion>("CardFlight");
    ASSERT_NE(flight, nullptr);
    const mv::Rect2 r = flight->global_rect();
    mv::Control* hit = harness.gui().control_at(r.position + r.size * 0.5f);
    EXPECT_TRUE(hit == nullptr || (hit != flight && !flight->is_ancestor_of(hit)));
}

// A rival card flies from the back that stood for it at the start, even after earlier rival
// cards left the hand.
TEST_F(Presentation, RivalCardsFlyFromTheirOwnBack) {
    std::vector<std::pair<std::string, mv::Rect2>> expected;
    configure = [&expected](DuelScreen& screen) {
        screen.rules.choose_ai_action = [&expected, &screen](const GameState& s) {
            std::optional<AiMove> move = PrennaZaroRules::choose_ai_action(s);
            if (move)
                for (mv::TextureRect* back : screen._opponent_back_controls)
                    if (back->get_meta("card_id").as_text() == move->card_id)
                        expected.emplace_back(move->card_id, back->global_rect());
            return move;
        };
    };
    unlock_all();
    open("lenda");
    for (int round = 0; round < 3; ++round) {
        settle();
        click_move();
        settle();
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(duel->last_resolution.card_id, expected.back().first);
        const mv::Rect2 from = duel->last_resolution.card_flight_from;
        EXPECT_EQ(from.position, expected.back().second.position);
        EXPECT_EQ(from.size, expected.back().second.size);
    }
}

// The sound events of a second duel screen in one run are new to the audio service.
class AudibleDuel : public DuelTest {
public:
    AudibleDuel() { audible = true; }
};

TEST_F(AudibleDuel, SecondDuelOfTheRunPlaysItsCues) {
    unlock_all();
    audio->reduced_motion = true;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        open("lenda", 5);  // the same match, so the same state revisions
        settle();
        harness.step_seconds(0.2);  // past the cue's own repeat guard
        finish_cues();
        click_move();
        EXPECT_EQ(sounding("card_place"), 1);
        settle();
        finish_cues();
    }
}

}  // namespace
}  // namespace mirre::testing_duel

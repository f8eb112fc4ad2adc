/*
 * Checks the overlay that closes a match, both the text worked out from a DuelResultRecord and the
 * overlay built from it. A test writes a record by hand or takes one from a finished state and the
 * player's progress, then open() adds the overlay to the scene and steps a frame. Button presses
 * come back as callbacks that raise the fixture's tallies, and they act when the frame is stepped,
 * so a test clicks, steps and then reads the tallies. Loops that open several overlays queue the
 * old one for deletion and step before the next opens.
 */
#include <gtest/gtest.h>

#include "duel_result_fixture.h"
#include "engine/gui/box_container.h"
#include "engine/gui/label.h"
#include "engine/gui/panel_container.h"
#include "engine/render/texture.h"
#include "ui/duel_result_overlay.h"

namespace mirre {
namespace {

using mv::Key;
using mv::Vec2;
using testing_ui::DuelResultTest;

// A record as the match leaves it, without rewards.
DuelResultRecord record_of(int human, int ai, std::string level = "facil",
                           std::string unlocked = {}) {
    DuelResultRecord record;
    record.human_score = human;
    record.ai_score = ai;
    record.level = std::move(level);
    record.unlocked_level = std::move(unlocked);
    return record;
}

class ResultOverlayTest : public DuelResultTest {
protected:
    // The scene owns the overlay, so the pointer is good until queue_free() and the step after it.
    // The overlay borrows progress as a raw pointer: a test that replaces progress must first let
    // the old overlay go.
    DuelResultOverlay* open(DuelResultRecord record) {
        DuelResultOverlay::Actions actions;
        actions.rematch = [this] { ++rematches; };
        actions.return_to_menu = [this] { ++menu_returns; };
        actions.challenge = [this](std::string level) { challenged.push_back(level); };
        actions.leave_for_menu = [this] { ++leaves; };
        auto overlay = std::make_unique<DuelResultOverlay>(std::move(record), std::move(actions),
                                                           cues, progress.get());
        DuelResultOverlay* shown = scene->add_child(std::move(overlay));
        harness.step();
        return shown;
    }
    static std::string caption(const mv::Button* button) {
        const mv::Label* label = button ? DuelPlates::caption_of(*button) : nullptr;
        return label ? label->text() : std::string("<none>");
    }
    // Splits the message at its own line breaks, not where the label wraps. Text with one break
    // gives two lines, and an empty message gives one empty line.
    std::vector<std::string> message_lines(const DuelResultOverlay& overlay) const {
        std::vector<std::string> lines;
        std::string text = overlay.message()->text();
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = text.find('\n', start);
            // On the last line end is npos, and npos - start is still larger than what is left, so
            // substr stops at the end of the text.
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return lines;
    }

    // GoogleTest builds a new fixture for each test, so the tallies start at zero. challenged
    // keeps the level ids, to show which level was asked for as well as how often.
    int rematches = 0, menu_returns = 0, leaves = 0;
    std::vector<std::string> challenged;
};

// The outcome comes from the two scores, while the tutorial flag changes the rematch caption and
// the message but leaves title, colours and plate as they are. The last two rows show it by
// repeating a draw and a loss with the flag set.
TEST_F(ResultOverlayTest, OutcomeDecidesTitleColoursPlateAndRematchCaption) {
    struct Case {
        int human, ai;
        bool tutorial;
        const char* title;
        std::uint32_t colour, outline;
        bool loss_plate;
        const char* rematch;
    };
    const Case cases[] = {
        {6, 3, false, "VOCÊ VENCEU!", 0xffe5a0, 0x2c1a0a, false, "JOGAR NOVAMENTE"},
        {3, 6, false, "VOCÊ PERDEU!", 0xf06a61, 0x381513, true, "TENTAR NOVAMENTE"},
        {5, 5, false, "EMPATE", 0x62c6ff, 0x102c2c, false, "JOGAR NOVAMENTE"},
        // The tutorial's scripted match ends level; title and plate still follow the outcome.
        {5, 5, true, "EMPATE", 0x62c6ff, 0x102c2c, false, "JOGAR PRIMEIRA PARTIDA"},
        {3, 6, true, "VOCÊ PERDEU!", 0xf06a61, 0x381513, true, "JOGAR PRIMEIRA PARTIDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.tutorial ? " tutorial" : ""));
        DuelResultRecord record;
        record.human_score = c.human;
        record.ai_score = c.ai;
        record.level = "facil";
        record.tutorial = c.tutorial;
        DuelResultOverlay* overlay = open(record);
        EXPECT_EQ(overlay->title()->text(), c.title);
        EXPECT_EQ(overlay->title()->font_color(), mv::Color::hex_rgb(c.colour));
        EXPECT_EQ(overlay->title()->text_style().outline_color, mv::Color::hex_rgb(c.outline));
        auto* style = dynamic_cast<const mv::StyleBoxTexture*>(overlay->frame()->style().get());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->texture(), mv::load_texture(c.loss_plate ? DuelPlates::LOSS_NOTICE_PLATE
                                                                  : DuelPlates::NOTICE_PLATE));
        EXPECT_EQ(caption(overlay->rematch_button()), c.rematch);
        // The longest caption grows its plate rather than running over it.
        const mv::Label* label = DuelPlates::caption_of(*overlay->rematch_button());
        EXPECT_LT(label->font()->string_width(label->text()),
                  overlay->rematch_button()->size().x - 20);
        EXPECT_EQ(overlay->second_button()->name(), "ResultMenuButton");
        EXPECT_EQ(caption(overlay->second_button()), "VOLTAR AO MENU");
        char score[64];
        // With one-digit scores this takes 25 bytes in UTF-8, as Ê needs two and the dash three,
        // well within the 64.
        std::snprintf(score, sizeof score, "VOCÊ   %d  —  %d   RIVAL", c.human, c.ai);
        EXPECT_EQ(overlay->score()->text(), score);
        EXPECT_EQ(overlay->rewards_button(), nullptr);
        if (c.tutorial) {
            EXPECT_EQ(overlay->message()->text(),
                      "Tutorial concluído. Você já pode jogar sua primeira partida.");
        }
        overlay->queue_free();
        harness.step();
    }
}

// The lines under the score, by level, wins before the match and its outcome.
TEST_F(ResultOverlayTest, CampaignLinesFollowLevelWinsAndOutcome) {
    struct Case {
        const char* name;
        const char* level;
        int wins_before;                    // at that level, every lower level unlocked first
        int human;                          // of 9 cells
        std::vector<std::string> expected;  // "{hint}" stands for the next-reward hint
    };
    // Médio opens at three wins at Fácil, and a win in this match counts at once: none before plus
    // this one leaves 3 - 1 = 2 to go, one before leaves 1, two before unlocks it. A loss adds
    // nothing, so two wins before still leave 1, and without a win there is no line about new
    // cards.
    const Case cases[] = {
        {"first win at Fácil",
         "facil",
         0,
         6,
         {"Faltam 2 vitórias para desbloquear Médio.", "Você recebeu 1 nova(s) carta(s).",
          "{hint}"}},
        {"second win at Fácil (the text keeps its plural)",
         "facil",
         1,
         6,
         {"Faltam 1 vitórias para desbloquear Médio.", "Você recebeu 1 nova(s) carta(s).",
          "{hint}"}},
        {"third win at Fácil unlocks Médio and the fire back",
         "facil",
         2,
         6,
         {"Você desbloqueou a dificuldade Médio.", "Você recebeu 1 nova(s) carta(s).",
          "Você recebeu um novo verso de carta.", "{hint}"}},
        {"loss at Fácil with two wins",
         "facil",
         2,
         3,
         {"Faltam 1 vitórias para desbloquear Médio.", "{hint}"}},
        {"loss at Médio, Difícil already open", "medio", 3, 4, {"{hint}"}},
        {"loss at Lenda", "lenda", 0, 2, {"{hint}"}},
    };
    std::uint32_t seed = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and progress for each case, or the wins of one case would count towards
        // the next.
        TempFolder fresh;
        progress = std::make_unique<PlayerProgress>(PlayerProgress::Options{fresh.path(), {}});
        // Order matters: the lower levels are opened first, then the earlier wins are added, and
        // the match under test comes last through take_result_record, which adds its own win.
        unlock_through(c.level);
        win(c.level, c.wins_before);
        const GameState state = finished(c.level, c.human, seed++);
        const DuelResultRecord record = take_result_record(state, false, progress.get());
        // The hint depends on the wins after the match, so it is filled in here, once
        // take_result_record has updated progress->wins. Filled in earlier, it would be asked for
        // with one win too few in the winning cases.
        std::vector<std::string> expected = c.expected;
        for (std::string& line : expected)
            if (line == "{hint}")
                line = ProgressionPlan::next_reward_hint(c.level, progress->wins);
        EXPECT_EQ(campaign_lines(record, progress.get()), expected);
        DuelResultOverlay* overlay = open(record);
        EXPECT_EQ(message_lines(*overlay), expected);
        EXPECT_EQ(overlay->rewards_button() != nullptr, record.has_rewards());
        overlay->queue_free();
        harness.step();
    }
}

// One win more than there are reward batches makes sure the last batch has been handed out. The
// match itself is a loss, 2 of 9 cells, so it adds no card line and no unlock line in front of the
// closing hint.
TEST_F(ResultOverlayTest, AllBatchesWonLeavesOnlyTheClosingHint) {
    unlock_through("lenda");
    win("lenda", static_cast<int>(ProgressionPlan::REWARDS.at("lenda").size()) + 1);
    const DuelResultRecord record = take_result_record(finished("lenda", 2), false, progress.get());
    EXPECT_EQ(campaign_lines(record, progress.get()),
              std::vector<std::string>{"Todas as cartas deste rival foram conquistadas."});
}

TEST_F(ResultOverlayTest, RecordIsTakenOnceAndEveryShowingOfItIsTheSame) {
    // Two earlier wins plus this match make the third, which is the one that unlocks Médio and
    // brings the fire back along with a card.
    win("facil", 2);
    const GameState state = finished("facil", 6, 4242);
    const DuelResultRecord record = take_result_record(state, false, progress.get());
    ASSERT_EQ(record.unlocked_level, "medio");
    EXPECT_EQ(record.earned_cards.size(), 1u);
    EXPECT_EQ(record.earned_backs, std::vector<std::string>{"assets/ui/collection/backs/fogo.png"});

    // A second record of the same match is refused: nothing earned, no unlock.
    const DuelResultRecord again = take_result_record(state, false, progress.get());
    EXPECT_FALSE(again.has_rewards());
    EXPECT_TRUE(again.unlocked_level.empty());
    EXPECT_EQ(progress->wins.at("facil"), 3);

    // The overlay shown again from the kept record (a rebuild) still offers rewards and DESAFIAR.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        DuelResultOverlay* overlay = open(record);
        ASSERT_NE(overlay->rewards_button(), nullptr);
        EXPECT_EQ(overlay->second_button()->name(), "ChallengeUnlocked");
        EXPECT_EQ(caption(overlay->second_button()), "DESAFIAR MÉDIO");
        EXPECT_EQ(message_lines(*overlay).front(), "Você desbloqueou a dificuldade Médio.");
        overlay->queue_free();
        harness.step();
    }

    // What the refused record shows: lines 2 and 5, no rewards, the way back to the menu.
    DuelResultOverlay* refused = open(again);
    EXPECT_EQ(refused->rewards_button(), nullptr);
    EXPECT_EQ(refused->second_button()->name(), "ResultMenuButton");
}

TEST_F(ResultOverlayTest, NoVictoryIsRecordedForTheTutorialALossOrAnActiveMatch) {
    // A winning score with the phase set back to active: the score alone must not count as a
    // victory.
    GameState active = finished("facil", 6);
    active.phase = "active";
    const struct {
        const char* name;
        GameState state;
        bool tutorial;
    } cases[] = {{"tutorial win", finished("facil", 6), true},
                 {"loss", finished("facil", 3), false},
                 {"draw-free active state", active, false}};
    // The cases share one progress, so a win recorded by one of them would also show up in those
    // after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DuelResultRecord record = take_result_record(c.state, c.tutorial, progress.get());
        EXPECT_FALSE(record.has_rewards());
        EXPECT_EQ(ProgressionPlan::wins_at("facil", progress->wins), 0);
    }
}

TEST_F(ResultOverlayTest, ChallengeCaptionKeepsAccentsAndStartsTheUnlockedLevel) {
    EXPECT_EQ(challenge_caption("medio"), "DESAFIAR MÉDIO");
    EXPECT_EQ(challenge_caption("dificil"), "DESAFIAR DIFÍCIL");
    EXPECT_EQ(challenge_caption("lenda"), "DESAFIAR LENDA");
    // The accented letters take two bytes each in UTF-8, so upper-casing byte by byte as ASCII
    // would leave them small.
    EXPECT_EQ(upper_pt("ação é çà"), "AÇÃO É ÇÀ");

    DuelResultOverlay* overlay = open(record_of(6, 3, "medio", "dificil"));
    // The click alone must not start anything; the callback runs in the following step and
    // receives the id "dificil", not the caption.
    harness.click_control(*overlay->second_button());
    EXPECT_TRUE(challenged.empty()) << "acts at the end of the frame";
    harness.step();
    EXPECT_EQ(challenged, std::vector<std::string>{"dificil"});
    EXPECT_EQ(menu_returns, 0);
}

// Until a key is pressed the buttons are out of the keyboard's reach. The first fresh press makes
// them focusable, puts the focus on the rematch and goes no further, so that one Enter cannot
// start a new match by itself.
TEST_F(ResultOverlayTest, FirstKeyOnlyFocusesTheRematchAndTheSecondPressesIt) {
    DuelResultOverlay* overlay = open(record_of(6, 3, "medio", "dificil"));
    mv::Button* rematch = overlay->rematch_button();
    mv::Button* second = overlay->second_button();
    EXPECT_FALSE(rematch->is_keyboard_focusable());
    EXPECT_FALSE(second->is_keyboard_focusable());

    harness.key_down(Key::Enter, {}, /*echo=*/true);  // a repeat is no fresh press
    harness.step();
    EXPECT_FALSE(rematch->has_focus());

    harness.tap_key(Key::Enter);
    harness.step();
    EXPECT_TRUE(rematch->has_focus());
    // A press acts during a step, so one more is given for an Enter that was passed on to the
    // button to show itself before the tally is read.
    harness.step();
    EXPECT_EQ(rematches, 0) << "the first key is used up";

    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(second->has_focus()) << "the challenge is reachable like VOLTAR AO MENU";
    harness.tap_key(Key::Tab);
    harness.step();
    EXPECT_TRUE(second->has_focus()) << "the chain does not wrap";
    harness.key_down(Key::Tab, {.shift = true});
    harness.key_up(Key::Tab, {.shift = true});
    harness.step();
    ASSERT_TRUE(rematch->has_focus());

    harness.tap_key(Key::Enter);
    harness.step();
    harness.step();
    EXPECT_EQ(rematches, 1);
}

TEST_F(ResultOverlayTest, PointerPressesActOnceAtTheEndOfTheFrame) {
    DuelResultOverlay* overlay = open(record_of(3, 6, "facil"));
    mv::Button* rematch = overlay->rematch_button();
    // Two presses land in one frame: one new match.
    harness.click(rematch->global_rect().center());
    harness.click(rematch->global_rect().center());
    harness.step();
    EXPECT_EQ(rematches, 1);
    harness.click_control(*overlay->second_button());
    harness.step();
    EXPECT_EQ(menu_returns, 1);
}

TEST_F(ResultOverlayTest, FocusCueWaitsForTheScreenToArmIt) {
    DuelResultOverlay* overlay = open(record_of(6, 3, "facil"));
    const Vec2 on_rematch = overlay->rematch_button()->global_rect().center();
    harness.mouse_move(on_rematch);  // the overlay opened under a resting pointer
    harness.step();
    EXPECT_EQ(count("menu_focus"), 0);
    // The pointer leaves for the corner first, so the next move enters the button again, this time
    // with the cue armed.
    harness.mouse_move({4, 4});
    harness.step();
    focus_armed = true;
    harness.mouse_move(on_rematch);
    harness.step();
    EXPECT_EQ(count("menu_focus"), 1);
}

TEST_F(ResultOverlayTest, LayoutFollowsTheScreenSizeAtEveryResize) {
    struct Case {
        Vec2 window;
        int title, score, message, rematch_caption, second_caption;
        Vec2 rematch, second;
    };
    const Case cases[] = {
        {{1280, 720}, 50, 28, 20, 18, 17, {220, 48}, {210, 48}},
        {{1000, 600}, 42, 24, 18, 18, 18, {210, 46}, {200, 46}},
        {{880, 700}, 42, 24, 18, 18, 18, {210, 46}, {200, 46}},
        {{640, 400}, 34, 20, 15, 14, 14, {210, 54}, {176, 48}},
        {{320, 240}, 34, 20, 15, 14, 14, {210, 54}, {176, 48}},
    };
    // One overlay goes through all the sizes, so the values must be worked out anew on each resize
    // and not just when it is built.
    DuelResultOverlay* overlay = open(record_of(6, 3, "facil"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + " x " + std::to_string(c.window.y));
        harness.resize_window(c.window);
        harness.step();
        EXPECT_EQ(overlay->title()->font()->size(), c.title);
        EXPECT_EQ(overlay->score()->font_size(), c.score);
        EXPECT_EQ(overlay->message()->font_size(), c.message);
        EXPECT_EQ(DuelPlates::caption_of(*overlay->rematch_button())->font_size(),
                  c.rematch_caption);
        EXPECT_EQ(overlay->second_button()->custom_minimum_size(), c.second);
        EXPECT_EQ(overlay->rematch_button()->custom_minimum_size(), c.rematch);
        EXPECT_EQ(DuelPlates::caption_of(*overlay->second_button())->font_size(), c.second_caption);
        // Frame width is the window less 32, capped at 760: 1280 gives 760, 640 gives 608 and 320
        // gives 288.
        EXPECT_FLOAT_EQ(overlay->frame()->custom_minimum_size().x,
                        std::min(c.window.x - 32, 760.0f));
        // Every line of the message shows: its height holds all of its wrapped lines.
        EXPECT_GE(overlay->message()->size().y + 0.5f,
                  overlay->message()->combined_minimum_size().y);
    }
}

TEST_F(ResultOverlayTest, RevealScalesInUnlessMotionIsReduced) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        set_reduced_motion(reduced);
        DuelResultOverlay* overlay = open(record_of(6, 3, "facil"));
        harness.step();
        if (reduced) {
            EXPECT_EQ(overlay->panel()->scale(), (Vec2{1, 1}));
            EXPECT_FLOAT_EQ(overlay->panel()->modulate().a, 1.0f);
        } else {
            // Two frames have passed since the overlay was added, so the reveal is still under
            // way. The pivot at half the panel's size makes it grow from its centre and not from
            // the top left corner.
            EXPECT_LT(overlay->panel()->scale().x, 1.0f);
            EXPECT_LT(overlay->title()->modulate().a, 1.0f);
            EXPECT_EQ(overlay->panel()->pivot_offset(), overlay->panel()->size() * 0.5f);
        }
        // By 0.6 seconds both modes must have reached the same end state, full size and opaque.
        harness.step_seconds(0.6);
        EXPECT_FLOAT_EQ(overlay->panel()->scale().x, 1.0f);
        EXPECT_FLOAT_EQ(overlay->panel()->modulate().a, 1.0f);
        EXPECT_FLOAT_EQ(overlay->title()->modulate().a, 1.0f);
        overlay->queue_free();
        harness.step();
    }
}

}  // namespace
}  // namespace mirre

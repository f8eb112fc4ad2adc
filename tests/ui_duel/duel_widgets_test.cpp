/*
 * Drives three widgets of the duel on their own, without a duel screen: the slot that takes a
 * dropped card, the card that turns and flies, and the opening jokenpo panel. The slot is called
 * directly, while the card and the panel live in the fixture's tree and move on as the harness is
 * stepped. Panel tests record cues and choices, start the reveal coroutine and read the panel at
 * fixed times. Those times rest on a count of about three seconds and a result held for about two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../ui_kit/ui_kit_fixture.h"
#include "core/player_progress.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/canvas_layer.h"
#include "ui/card_motion.h"
#include "ui/drop_slot.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/opening_jokenpo.h"

namespace mirre::testing_duel {
namespace {

using testing_ui::UiKitTest;

// ---------------------------------------------------------------- DropSlot

using DropSlotTest = UiKitTest;

// The drop is made even where the query has just said no, so _drop_data must itself hold back what
// the validator refuses. A missing validator counts as a refusal, and a missing receiver lets the
// drop pass without effect.
TEST_F(DropSlotTest, DropsPassOnlyWhatTheValidatorTakes) {
    struct Case {
        const char* name;
        bool has_validator;
        bool answer;
        bool has_receiver;
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"no validator", false, false, true, false},
        {"validator says no", true, false, true, false},
        {"validator says yes", true, true, true, true},
        {"no receiver", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropSlot slot;
        slot.cell_index = 7;
        // -1 is no cell, so it stands for a receiver that was not called; 7 shows that the slot
        // hands over its own cell_index.
        int seen_cell = -1;
        if (c.has_validator)
            slot.drop_validator = [&c](const mv::Value&, int) { return c.answer; };
        if (c.has_receiver)
            slot.drop_receiver = [&seen_cell](const mv::Value&, int cell) { seen_cell = cell; };
        const mv::Value payload("mirre_card");
        EXPECT_EQ(slot._can_drop_data({}, payload), c.has_validator && c.answer);
        slot._drop_data({}, payload);
        EXPECT_EQ(seen_cell, c.dropped ? 7 : -1);
    }
}

TEST_F(DropSlotTest, LandingBoundsFollowTheIntegratedArt) {
    DropSlot slot;
    slot.set_size({100, 130});
    const mv::Rect2 whole{0, 0, 100, 130};
    const mv::Rect2 inner{10, 12, 80, 100};
    struct Case {
        bool integrated;
        mv::Rect2 landing;
        mv::Rect2 expected;
    };
    // The landing rectangle counts only with integrated art and a real area: {5, 5, 0, 10} has a
    // height but no width, so the whole 100 by 130 slot is used instead.
    for (const Case& c : std::vector<Case>{{false, inner, whole},
                                           {true, {}, whole},
                                           {true, {5, 5, 0, 10}, whole},
                                           {true, inner, inner}}) {
        slot.integrated_art = c.integrated;
        slot.landing_rect = c.landing;
        EXPECT_EQ(slot.landing_bounds().position, c.expected.position);
        EXPECT_EQ(slot.landing_bounds().size, c.expected.size);
    }
}

// ---------------------------------------------------------------- CardMotion

TEST(CardMotionFaceRule, BackShowsWhereTheTurnHidesTheFace) {
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        float yaw;
        bool hidden;
        bool back;
    };
    // A card that starts open shows its back between the edge-on points at 0.5 pi and 1.5 pi: 0.4
    // pi is still the face, 0.6 pi and 1.4 pi the back, 1.6 pi the face again. A card that starts
    // hidden keeps its back past the first edge and shows its face after the second, so 1.2 pi is
    // back and 1.6 pi is face. The samples stay clear of the exact edges.
    const std::vector<Case> cases = {
        {0.0f, false, false},      {0.4f * pi, false, false}, {0.6f * pi, false, true},
        {pi, false, true},         {1.4f * pi, false, true},  {1.6f * pi, false, false},
        {2.0f * pi, false, false}, {0.0f, true, true},        {0.4f * pi, true, true},
        {1.2f * pi, true, true},   {1.6f * pi, true, false},  {2.0f * pi, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardMotion::back_showing(c.yaw, c.hidden), c.back)
            << "yaw " << c.yaw / pi << " pi, hidden " << c.hidden;
}

using CardMotionTest = UiKitTest;

TEST_F(CardMotionTest, SwapsItsFaceForTheBackAndTakesNoPointer) {
    auto motion = std::make_unique<CardMotion>("CardFlight");
    const mv::TextureRef back = mv::load_texture(std::string(PlayerProgress::BASIC_CARD_BACK));
    // The closing true starts the card hidden, so at yaw 0 it must show the back picture; the 1.8
    // pi set further down is past the second edge, where the face belongs.
    motion->configure("cuca", definition("cuca"), card_art("cuca"), back, "ai", true);
    motion->set_size({120, 158});
    CardMotion* m = scene->add_child(std::move(motion));
    harness.step();
    ASSERT_NE(m->face(), nullptr);
    EXPECT_TRUE(m->face()->concealed);
    EXPECT_EQ(m->face()->portrait, back);
    m->yaw = 1.8f * std::numbers::pi_v<float>;
    // The yaw was set by hand with no step after it, so the projection is brought up to date
    // directly.
    m->_update_projection();
    EXPECT_FALSE(m->face()->concealed);
    EXPECT_EQ(m->face()->portrait, card_art("cuca"));
    EXPECT_EQ(m->mouse_filter(), mv::MouseFilter::Ignore);
    EXPECT_NE(harness.gui().control_at({200, 200}), m);
    const SpotlightProjectionState state = m->spotlight_projection_state();
    EXPECT_TRUE(state.texture);
    EXPECT_FLOAT_EQ(state.yaw, m->yaw);
}

TEST_F(CardMotionTest, FollowsItsTargetEveryFrame) {
    auto* target = scene->make_child<mv::Control>("Target");
    target->set_position({300, 220});
    target->set_size({90, 118});
    auto motion = std::make_unique<CardMotion>();
    motion->configure("iara", definition("iara"), card_art("iara"), nullptr, "human");
    motion->follow_target = mv::WeakRef<mv::Control>(target);
    CardMotion* m = scene->add_child(std::move(motion));
    harness.step();
    EXPECT_EQ(m->global_rect().position, target->global_rect().position);
    target->set_position({40, 60});
    harness.step();
    EXPECT_EQ(m->global_rect().position, (mv::Vec2{40, 60}));
    scene->remove_child(target);  // a freed target leaves the card where it was
    harness.step();
    EXPECT_EQ(m->global_rect().position, (mv::Vec2{40, 60}));
}

// ---------------------------------------------------------------- OpeningJokenpoPanel

class PanelTest : public UiKitTest {
protected:
    // Puts a new panel in its own layer under the tree's root and returns it borrowed. The canvas
    // size is set first, so the panel is laid out for it, and both recorders are hooked up before
    // its first step. A test that opens several panels frees each through its parent layer.
    OpeningJokenpoPanel* open_panel(mv::Vec2 size = {1280, 720}) {
        harness.tree().set_canvas_size(size);
        auto* layer = harness.tree().root()->make_child<mv::CanvasLayer>(28, "OpeningJokenpoLayer");
        auto panel = std::make_unique<OpeningJokenpoPanel>();
        panel->play_cue = [this](std::string_view cue) { cues.emplace_back(cue); };
        OpeningJokenpoPanel* p = layer->add_child(std::move(panel));
        p->gesture_chosen.connect(p, [this](const std::string& g) { chosen.push_back(g); });
        harness.step();
        return p;
    }
    int count(const std::string& cue) const {
        return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
    }
    std::vector<std::string> cues;
    std::vector<std::string> chosen;
};

TEST_F(PanelTest, OnePressLocksTheChoiceUntilATieReArmsIt) {
    OpeningJokenpoPanel* panel = open_panel();
    EXPECT_EQ(panel->title()->text(), "Faça sua escolha");
    EXPECT_EQ(panel->help()->text(), "E vença seu adversário! Quem perde começa.");
    harness.click_control(*panel->gesture_button("papel"));
    harness.step();
    // The second press lands on another gesture and must leave no trace: one choice and one
    // confirm cue are recorded.
    harness.click_control(*panel->gesture_button("pedra"));
    harness.step();
    EXPECT_EQ(chosen, (std::vector<std::string>{"papel"}));
    EXPECT_EQ(count("ui_confirm"), 1);

    // Equal gestures make a tie. The coroutine runs on as the harness steps: at 3.05 s the count
    // has just ended and the result stands.
    mv::start(*panel, panel->reveal("papel", "papel", "", "human"));
    harness.step_seconds(3.05);
    EXPECT_EQ(panel->title()->text(), "EMPATE!");
    EXPECT_EQ(panel->help()->text(), "Escolha novamente.");
    EXPECT_EQ(panel->title()->font_color(), MirreVantleUI::GOLD);
    EXPECT_EQ(count("result_draw"), 1);
    EXPECT_TRUE(harness.find("JokenResultRow"));
    // 5.1 s in all, just past the hold of the result: the row is gone and the gestures take a
    // press again.
    harness.step_seconds(2.05);
    EXPECT_FALSE(harness.find("JokenResultRow"));
    EXPECT_FALSE(panel->locked());
    EXPECT_EQ(panel->title()->text(), "Faça sua escolha");
    EXPECT_EQ(panel->title()->font_color(), MirreVantleUI::GOLD);
    harness.click_control(*panel->gesture_button("tesoura"));
    harness.step();
    EXPECT_EQ(chosen, (std::vector<std::string>{"papel", "tesoura"}));
}

// The count reads its three words on three beats and ticks 13 times, every spin alike.
TEST_F(PanelTest, SpinCountsThreeBeatsAndThirteenTicks) {
    OpeningJokenpoPanel* panel = open_panel();
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        cues.clear();
        mv::start(*panel, panel->reveal("pedra", "pedra", "", "human"));
        std::vector<std::string> words;
        // 182 frames at 60 a second reach just past the count, so the last word collected is the
        // result. The title is read before each step, the first time right after the start, so
        // PEDRA must already be up when mv::start returns; otherwise the old title would head the
        // list.
        for (int i = 0; i < 60 * 3 + 2; ++i) {
            if (words.empty() || words.back() != panel->title()->text())
                words.push_back(panel->title()->text());
            harness.step();
        }
        EXPECT_EQ(words, (std::vector<std::string>{"PEDRA", "PAPEL", "TESOURA!", "EMPATE!"}));
        EXPECT_EQ(count("card_spin"), 13);
        // Lets the tie run out, so the second spin starts from a panel that is armed again.
        harness.step_seconds(2.1);
    }
}

TEST_F(PanelTest, DecisiveResultsReadTheirOwnTexts) {
    struct Case {
        const char* winner;
        // The loser starts the match, so this is the opposite of winner.
        const char* first;
        const char* title;
        const char* help;
        const char* cue;
        mv::Color colour;
    };
    const std::vector<Case> cases = {
        {"human", "ai", "VOCÊ VENCEU!", "O rival começa. Você mantém uma carta a mais na mão.",
         "joken_win", MirreVantleUI::GOLD},
        {"ai", "human", "VOCÊ PERDEU!", "Você começa a partida.", "result_loss",
         mv::Color::hex_rgb(0x62c6ff)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        OpeningJokenpoPanel* panel = open_panel();
        mv::start(*panel, panel->reveal("pedra", "tesoura", c.winner, c.first));
        harness.step_seconds(3.05);
        EXPECT_EQ(panel->title()->text(), c.title);
        EXPECT_EQ(panel->help()->text(), c.help);
        EXPECT_EQ(panel->title()->font_color(), c.colour);
        EXPECT_EQ(count(c.cue), 1);
        auto* rival = harness.find_as<mv::Control>("JokenGroup_RIVAL");
        ASSERT_NE(rival, nullptr);
        harness.step_seconds(2.1);
        // Kept as it is until the duel frees it: no choice is offered again.
        EXPECT_FALSE(harness.find_as<mv::Control>("GestureRow")->is_visible());
        EXPECT_EQ(panel->title()->text(), c.title);
        // The step carries out the queued deletion, so the searches by name in the next case
        // cannot find this panel's controls.
        panel->parent()->queue_free();
        harness.step();
    }
}

TEST_F(PanelTest, ShortScreensUseTheSmallerSizes) {
    struct Case {
        mv::Vec2 screen;
        float rest;
        float button_height;
    };
    for (const Case& c : std::vector<Case>{{{1280, 720}, 48, 190}, {{800, 480}, 36, 140}}) {
        SCOPED_TRACE(c.screen.y);
        OpeningJokenpoPanel* panel = open_panel(c.screen);
        EXPECT_EQ(panel->title_rest_size(), c.rest);
        EXPECT_EQ(panel->title()->font_size(), static_cast<int>(c.rest));
        EXPECT_EQ(panel->gesture_button("pedra")->size().y, c.button_height);
        panel->parent()->queue_free();
        harness.step();
    }
}

TEST_F(PanelTest, ReducedMotionStandsThePicturesInARow) {
    set_reduced_motion(true);
    OpeningJokenpoPanel* panel = open_panel();
    mv::start(*panel, panel->reveal("pedra", "papel", "ai", "human"));
    // 1.3 s falls in the second of the three beats, while the count is still running.
    harness.step_seconds(1.3);
    std::vector<float> xs;
    for (const char* g : OpeningJokenpoPanel::GESTURES) {
        auto* pic = harness.find_as<mv::TextureRect>("Spin_" + std::string(g));
        ASSERT_NE(pic, nullptr);
        xs.push_back(pic->position().x + pic->size().x * 0.5f);
        EXPECT_FLOAT_EQ(pic->rotation(), 0.0f);
    }
    EXPECT_NEAR(xs[1] - xs[0], 150.0f, 0.01f);
    EXPECT_NEAR(xs[2] - xs[1], 150.0f, 0.01f);
    // 3.1 s in all, with the result up. Reduced motion stills the title and the pictures but not
    // the sound: the 13 ticks are the same as in a full spin.
    harness.step_seconds(1.8);
    EXPECT_EQ(panel->title()->scale(), (mv::Vec2{1, 1}));
    EXPECT_EQ(count("card_spin"), 13);
}

}  // namespace
}  // namespace mirre::testing_duel

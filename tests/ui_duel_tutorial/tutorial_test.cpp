#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "../ui_duel/duel_fixture.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/render/render_target.h"
#include "engine/scene/canvas_layer.h"
#include "ui/card_motion.h"
#include "ui/duel_tutorial.h"

namespace mirre::testing_duel {
namespace {

class Tutorial : public DuelTest {
protected:
    // Opens the duel with the tutorial request, as the menu leaves it, and waits for step 0.
    void open_tutorial() {
        progress->request_tutorial_launch();
        open("facil");
        finish_entrance();
        wait_for_dialog();
    }
    // Steps until nothing moves and the current step's dialog stands.
    void wait_for_dialog() {
        for (int i = 0; i < 1200; ++i) {
            if (!duel->_busy && !duel->_presentation_pending && title() != "")
                break;
            harness.step();
        }
        harness.step();
        harness.step();
    }
    std::string title() const {
        auto* l = harness.find_as<mv::Label>("TutorialTitle");
        return l && l->is_visible_in_tree() ? l->text() : std::string();
    }
    std::string text() const {
        auto* l = harness.find_as<mv::Label>("TutorialText");
        return l ? l->text() : std::string();
    }
    void press(const char* name) {
        auto* button = harness.find_as<mv::Control>(name);
        ASSERT_NE(button, nullptr) << name << " at step " << duel->_tutorial_step;
        harness.click_control(*button);
        harness.step();
        wait_for_dialog();
    }
    void click_card(const std::string& id) {
        ASSERT_NE(hand_face(id), nullptr) << id;
        harness.click_control(*hand_face(id));
        harness.step();
        wait_for_dialog();
    }
    void click_cell(int index) {
        harness.click_control(*cell(index));
        harness.step();
        wait_for_dialog();
    }
    // From step 0 to step 7 by clicks: the first move and the rival's tie.
    void to_step_seven() {
        press("TutorialContinue");
        click_card("caipora_passiva");
        click_cell(4);
        press("TutorialContinue");
        press("TutorialContinue");
        press("TutorialRivalMove");
        press("TutorialContinue");
        ASSERT_EQ(duel->_tutorial_step, 7);
    }
    // From step 8 to the next step 9: the rival's move and its summary.
    void to_step_nine() {
        press("TutorialContinue");
        press("TutorialRivalMove");
        press("TutorialContinue");
        ASSERT_EQ(duel->_tutorial_step, 9);
    }
    TutorialSpotlightLayer* spotlight() const {
        return harness.find_as<TutorialSpotlightLayer>("TutorialSpotlightLayer");
    }
    // A card is held by its top edge (cards in a hand overlap) and lifted straight up.
    void lift(const std::string& id, bool touch) {
        const mv::Rect2 r = hand_face(id)->global_rect();
        carried_ = r.position + mv::Vec2{r.size.x * 0.5f, 8.0f};
        touch ? harness.touch_down(0, carried_) : harness.mouse_down(carried_);
        harness.step();
        for (int i = 0; i < 4; ++i)
            carry(carried_ + mv::Vec2{0, -8}, touch);
    }
    void carry(mv::Vec2 to, bool touch) {
        carried_ = to;
        touch ? harness.touch_move(0, to) : harness.mouse_move(to);
        harness.step();
    }
    void carry_to_cell(int index, bool touch) {
        const mv::Vec2 from = carried_, to = cell(index)->global_rect().center();
        for (int i = 1; i <= 6; ++i)
            carry(from + (to - from) * (static_cast<float>(i) / 6), touch);
    }
    void release(bool touch) {
        touch ? harness.touch_up(0, carried_) : harness.mouse_up(carried_);
        harness.step();
        wait_for_dialog();
    }
    // Where the carried card is drawn: the finger's proxy or the pointer's preview face.
    mv::Rect2 carried_rect(bool touch) {
        if (touch) {
            auto* proxy = harness.find_as<mv::Control>("TouchCardProxy");
            return proxy ? proxy->global_rect() : mv::Rect2{};
        }
        mv::Control* preview = harness.gui().drag_preview();
        auto* face = preview ? preview->find_child_as<mv::Control>("HeldCardFace") : nullptr;
        return face ? face->global_rect() : mv::Rect2{};
    }

    mv::Vec2 carried_;
};

void expect_near(mv::Rect2 a, mv::Rect2 b, float tolerance = 1.0f) {
    EXPECT_NEAR(a.position.x, b.position.x, tolerance);
    EXPECT_NEAR(a.position.y, b.position.y, tolerance);
    EXPECT_NEAR(a.size.x, b.size.x, tolerance);
    EXPECT_NEAR(a.size.y, b.size.y, tolerance);
}

// The whole scripted road by clicks: every step in its order, the 5-to-5 draw, the tutorial
// completed once and no win recorded.
TEST_F(Tutorial, TheScriptedRoadEndsInADrawAndCompletesTheTutorialOnce) {
    open_tutorial();
    EXPECT_EQ(duel->game.initiative.method, "tutorial");
    EXPECT_EQ(duel->game.hands.human,
              (std::vector<std::string>{"caipora_passiva", "caipora", "iara", "boto_cor_de_rosa",
                                        "curupira"}));
    EXPECT_EQ(title(), "COMO JOGAR");
    press("TutorialContinue");
    EXPECT_EQ(title(), "ESCOLHA UMA CARTA");
    click_card("caipora_passiva");
    EXPECT_EQ(title(), "COLOQUE NO TABULEIRO");
    click_cell(4);
    EXPECT_EQ(title(), "SUA PRIMEIRA JOGADA");
    press("TutorialContinue");
    EXPECT_EQ(title(), "COMO FUNCIONA A CAPTURA");
    press("TutorialContinue");
    EXPECT_EQ(title(), "VEZ DO RIVAL");
    press("TutorialRivalMove");
    EXPECT_EQ(title(), "EMPATE: NADA MUDA");
    ASSERT_TRUE(duel->game.board[5]);
    EXPECT_EQ(duel->game.board[5]->card_id, "mula_sem_cabeca");
    press("TutorialContinue");
    EXPECT_EQ(title(), "ESCOLHA A CAIPORA");
    click_card("caipora");
    EXPECT_EQ(title(), "COLOQUE A CAIPORA");
    click_cell(8);
    EXPECT_EQ(title(), "CAPTURA! VOCÊ CONSEGUIU");
    EXPECT_EQ(duel->game.board[5]->owner, "human") << "the Mula was captured";
    press("TutorialContinue");
    // Three rounds of the rival's move, its summary and the player's scripted move.
    const std::vector<std::pair<std::string, int>> player_moves = {
        {"iara", 3}, {"boto_cor_de_rosa", 1}, {"curupira", 2}};
    for (const auto& [card, cell_index] : player_moves) {
        SCOPED_TRACE(card);
        EXPECT_EQ(title(), "VEZ DO RIVAL");
        press("TutorialRivalMove");
        EXPECT_EQ(title(), "O QUE O RIVAL FEZ");
        EXPECT_EQ(text().rfind("O rival colocou ", 0), 0u) << text();
        press("TutorialContinue");
        EXPECT_EQ(title(), "SUA VEZ");
        EXPECT_NE(text().find("casa " + std::to_string(cell_index + 1) + "."), std::string::npos)
            << text();
        click_card(card);
        click_cell(cell_index);
        if (card != "curupira") {
            EXPECT_EQ(title(), "O QUE ACONTECEU");
            EXPECT_EQ(text().rfind("Você colocou ", 0), 0u) << text();
            press("TutorialContinue");
        }
    }
    settle();
    ASSERT_EQ(duel->game.phase, "complete");
    const SideScores s = PrennaZaroRules::scores(duel->game);
    EXPECT_EQ(s.human, 5);
    EXPECT_EQ(s.ai, 5);
    EXPECT_TRUE(progress->tutorial_completed);
    EXPECT_TRUE(progress->wins.empty());
    EXPECT_FALSE(duel->match_record.victory_counted);
    EXPECT_EQ(harness.find("TutorialCanvas"), nullptr);
}

// The dialog catches the pointer, so at the steps that ask for a card it must leave the card's
// cell free for the drop.
TEST_F(Tutorial, TheCardStepsLeaveTheirCellClearOfTheDialog) {
    open_tutorial();
    press("TutorialContinue");
    auto* panel = harness.find_as<mv::Control>("TutorialInstructionPanel");
    ASSERT_NE(panel, nullptr);
    const mv::Rect2 box = panel->global_rect();
    const mv::Rect2 target = cell(4)->global_rect();
    const bool overlap = box.position.x < target.end().x && target.position.x < box.end().x &&
                         box.position.y < target.end().y && target.position.y < box.end().y;
    EXPECT_FALSE(overlap);
}

// What each step refuses, and with which words. The presses go to the handlers that clicks,
// taps and Space or Enter all reach (the dialog may cover a card that is not the step's).
TEST_F(Tutorial, EveryUnexpectedPressIsRefusedWithTheStepsWords) {
    open_tutorial();
    press("TutorialContinue");
    duel->_on_card_pressed("iara");
    EXPECT_EQ(status(), "Para esta primeira jogada, escolha a Caipora passiva iluminada.");
    EXPECT_TRUE(duel->selected_card_id.empty());
    duel->_on_cell_pressed(4);
    EXPECT_EQ(status(),
              "Clique na Caipora passiva e depois na casa central iluminada, ou arraste a carta "
              "até ela.")
        << "step 1 takes the cell only as a drop's landing";
    EXPECT_FALSE(duel->game.board[4]);
    click_card("caipora_passiva");
    ASSERT_EQ(duel->_tutorial_step, 2);
    duel->_on_card_pressed("iara");
    EXPECT_EQ(duel->selected_card_id, "caipora_passiva") << "a hand card is ignored at step 2";
    duel->_on_cell_pressed(0);
    EXPECT_EQ(status(), "Coloque a Caipora passiva na casa central iluminada.");
    EXPECT_FALSE(duel->game.board[0]);
    EXPECT_EQ(duel->game.placements, 0);
    EXPECT_TRUE(duel->_tutorial_allows_drop("caipora_passiva", 4));
    EXPECT_FALSE(duel->_tutorial_allows_drop("caipora_passiva", 3));
    EXPECT_FALSE(duel->_tutorial_allows_drop("iara", 4));
}

// With the selection gone at step 2 nothing could place the card by keys or clicks: the step that
// asks for the card comes back.
TEST_F(Tutorial, ALostSelectionAtTheCellStepAsksForTheCardAgain) {
    open_tutorial();
    press("TutorialContinue");
    click_card("caipora_passiva");
    ASSERT_EQ(duel->_tutorial_step, 2);
    duel->selected_card_id.clear();  // as Escape leaves it
    wait_for_dialog();
    EXPECT_EQ(duel->_tutorial_step, 1);
    EXPECT_EQ(title(), "ESCOLHA UMA CARTA");
    click_card("caipora_passiva");
    click_cell(4);
    EXPECT_EQ(title(), "SUA PRIMEIRA JOGADA");
}

// At the first card step a lifted Caipora passiva lights only the centre; dropped anywhere else
// it comes back and the step stands again; dropped on the centre it plays.
TEST_F(Tutorial, TheFirstStepTakesOnlyADropOnTheCentre) {
    open_tutorial();
    press("TutorialContinue");
    ASSERT_EQ(duel->_tutorial_step, 1);
    auto top_of = [this](const std::string& id) {
        const mv::Rect2 r = hand_face(id)->global_rect();
        return r.position + mv::Vec2{r.size.x * 0.5f, 8.0f};
    };
    auto centre_of = [](const mv::Control& c) {
        const mv::Rect2 r = c.global_rect();
        return r.position + r.size * 0.5f;
    };
    const mv::Vec2 from = top_of("caipora_passiva");
    harness.mouse_down(from);
    harness.step();
    for (int i = 1; i <= 4; ++i) {
        harness.mouse_move(from + mv::Vec2{-10.0f * static_cast<float>(i), 0});
        harness.step();
    }
    ASSERT_TRUE(harness.gui().is_dragging());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cell(i)->available, i == 4) << i;
    harness.mouse_move(centre_of(*cell(0)));
    harness.step();
    harness.mouse_up(centre_of(*cell(0)));
    harness.step();
    wait_for_dialog();
    EXPECT_EQ(duel->game.placements, 0);
    EXPECT_EQ(duel->_tutorial_step, 1);
    EXPECT_EQ(title(), "ESCOLHA UMA CARTA");
    EXPECT_TRUE(hand_face("caipora_passiva")->is_visible());
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(cell(i)->available) << i;
    // The step's dialog lies over the middle of the centre cell: drop on its top edge.
    const mv::Rect2 centre_cell = cell(4)->global_rect();
    harness.drag(top_of("caipora_passiva"),
                 centre_cell.position + mv::Vec2{centre_cell.size.x * 0.5f, 12.0f}, 10);
    harness.step();
    wait_for_dialog();
    ASSERT_TRUE(duel->game.board[4].has_value());
    EXPECT_EQ(duel->game.board[4]->card_id, "caipora_passiva");
    EXPECT_TRUE(duel->last_resolution.drag_landing);
    EXPECT_NE(duel->_tutorial_step, 1);
}

TEST_F(Tutorial, SkippingCountsOnceAndStartsARegularMatch) {
    open_tutorial();
    press("TutorialSkip");
    EXPECT_EQ(progress->tutorial_skip_count, 1);
    EXPECT_FALSE(progress->tutorial_completed);
    EXPECT_FALSE(duel->_tutorial_active);
    EXPECT_EQ(harness.find("TutorialCanvas"), nullptr);
    EXPECT_NE(duel->game.initiative.method, "tutorial");
}

// The keyboard reaches the step's object first, then its button, then PULAR TUTORIAL.
TEST_F(Tutorial, TheStepsObjectTakesTheKeyboardFocus) {
    open_tutorial();
    auto focused = [&] { return mv::GuiSystem::of(harness.tree()).focus_owner(); };
    EXPECT_EQ(focused(), harness.find_as<mv::Control>("TutorialContinue"));
    press("TutorialContinue");
    EXPECT_EQ(focused(), hand_face("caipora_passiva"));
    harness.key_down(mv::Key::Enter);
    harness.key_up(mv::Key::Enter);
    wait_for_dialog();
    EXPECT_EQ(duel->_tutorial_step, 2);
    EXPECT_EQ(focused(), cell(4));
    EXPECT_TRUE(cell(4)->available) << "the selection marks its cell without a rebuild";
    EXPECT_FALSE(cell(0)->available);
}

// At rest the spotlight draws its mask once; idle frames render nothing new.
TEST_F(Tutorial, TheSpotlightMaskIsRenderedOnlyWhenItsHolesMove) {
    open_tutorial();
    press("TutorialContinue");
    auto* layer = harness.find_as<TutorialSpotlightLayer>("TutorialSpotlightLayer");
    ASSERT_NE(layer, nullptr);
    const int renders = layer->mask_renders();
    EXPECT_GE(renders, 1);
    for (int i = 0; i < 30; ++i)
        harness.step();
    EXPECT_EQ(layer->mask_renders(), renders);
    // The hole of step 1 is the Caipora passiva's face, and PULAR TUTORIAL's plate.
    const std::vector<mv::Rect2> rects = duel->_tutorial_target_rects(1);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(duel->_tutorial_target_mask_specs.front().kind, "card");
}

// The four badges of step 4 sit where the face draws its numbers: on the frame of a framed card
// (diamonds), on the picture itself of a card whose art is the whole card (circles).
TEST_F(Tutorial, TheBadgeHolesSitOnTheFaceOrOnItsCompletePicture) {
    open_tutorial();
    press("TutorialContinue");
    click_card("caipora_passiva");
    click_cell(4);
    press("TutorialContinue");
    ASSERT_EQ(duel->_tutorial_step, 4);
    for (const char* id : {"caipora_passiva", "caipora_enfurecida"}) {
        SCOPED_TRACE(id);
        if (duel->game.board[4]->card_id != id) {
            duel->game.board[4] = PlacedCard{id, "human", duel->game.catalog.at(id).sides()};
            duel->_render_game("card_first");
            harness.step_frames(3);
        }
        MirreCard* face = duel->_board_face(4);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->portrait, nullptr);
        const bool complete = face->complete_card_art;
        EXPECT_EQ(complete, std::string_view(id) == "caipora_enfurecida");
        const std::vector<mv::Rect2> rects = duel->_tutorial_target_rects(4);
        ASSERT_EQ(rects.size(), 5u);
        const float scale = face->get_global_transform().x.x;
        const float radius = complete ? 0.067f * face->complete_art_rect().size.x
                                      : std::max(4.0f, 0.067f * face->size().x);
        const Direction sides[] = {Direction::top, Direction::right, Direction::bottom,
                                   Direction::left};
        for (int k = 0; k < 4; ++k) {
            const SpotlightTarget& badge = duel->_tutorial_target_mask_specs[k + 1];
            EXPECT_EQ(badge.kind, "badge");
            EXPECT_EQ(badge.circle, complete);
            EXPECT_EQ(badge.direction, direction_name(sides[k]));
            const mv::Vec2 centre = face->to_global(complete ? face->complete_ring_center(sides[k])
                                                             : face->badge_center(sides[k]));
            EXPECT_NEAR(badge.rect.center().x, centre.x, 0.01f);
            EXPECT_NEAR(badge.rect.center().y, centre.y, 0.01f);
            EXPECT_NEAR(badge.rect.size.x, 2 * radius * scale, 0.01f);
        }
    }
}

class TutorialCarry : public Tutorial, public ::testing::WithParamInterface<bool> {};

// At each step that asks for a card, the carried card has its own hole where it is drawn, with
// the silhouette of its hand face, and its cell is lit beside it; the hole follows the pointer or
// the finger, and goes back to the hand face when the card comes down off the board.
TEST_P(TutorialCarry, TheCarriedCardHasItsOwnHoleAtEveryCardStep) {
    const bool touch = GetParam();
    if (touch)
        harness.set_platform({.mobile = true, .touch_screen = true});
    open_tutorial();
    press("TutorialContinue");
    auto check_carried = [&](const std::string& id, int cell_index) {
        SCOPED_TRACE(id);
        const std::vector<mv::Rect2> rects = duel->_tutorial_target_rects(duel->_tutorial_step);
        ASSERT_EQ(rects.size(), 2u);
        const mv::Rect2 drawn = carried_rect(touch);
        ASSERT_GT(drawn.size.x, 0) << "the card is carried";
        expect_near(rects[0], drawn);
        const SpotlightTarget& card = duel->_tutorial_target_mask_specs[0];
        EXPECT_EQ(card.kind, "card");
        EXPECT_EQ(card.textures, hand_face(id)->tutorial_spotlight_textures());
        EXPECT_FALSE(card.textures.empty());
        expect_near(rects[1], cell(cell_index)->global_rect());
        EXPECT_EQ(duel->_tutorial_target_mask_specs[1].kind, "board");
        // The layer follows the carried card frame by frame.
        const int renders = spotlight()->mask_renders();
        carry(carried_ + mv::Vec2{-60, -40}, touch);
        ASSERT_FALSE(spotlight()->previous_rects.empty());
        expect_near(spotlight()->previous_rects[0], carried_rect(touch));
        if (!touch) {
            EXPECT_EQ(spotlight()->mask_renders(), renders + 1);
        }
    };

    lift("caipora_passiva", touch);
    check_carried("caipora_passiva", 4);
    carry_to_cell(0, touch);
    release(touch);
    ASSERT_EQ(duel->_tutorial_step, 1) << "a card that did not land leaves the step as it was";
    std::vector<mv::Rect2> rects = duel->_tutorial_target_rects(1);
    ASSERT_EQ(rects.size(), 1u);
    expect_near(rects[0], hand_face("caipora_passiva")->global_rect(), 40.0f);
    EXPECT_TRUE(hand_face("caipora_passiva")->is_visible_in_tree());

    lift("caipora_passiva", touch);
    carry_to_cell(4, touch);
    release(touch);
    ASSERT_EQ(duel->_tutorial_step, 3);
    press("TutorialContinue");
    press("TutorialContinue");
    press("TutorialRivalMove");
    press("TutorialContinue");
    ASSERT_EQ(duel->_tutorial_step, 7);

    lift("caipora", touch);
    check_carried("caipora", 8);
    carry_to_cell(8, touch);
    release(touch);
    ASSERT_EQ(duel->_tutorial_step, 8);
    to_step_nine();

    lift("iara", touch);
    check_carried("iara", 3);
    carry_to_cell(3, touch);
    release(touch);
    EXPECT_EQ(duel->_tutorial_step, 10);
    ASSERT_TRUE(duel->game.board[3]);
    EXPECT_EQ(duel->game.board[3]->card_id, "iara");
}

INSTANTIATE_TEST_SUITE_P(ByPointerAndFinger, TutorialCarry, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "touch" : "mouse"; });

// During the capture of step 8 the turning card's hole is its own picture, projected the way
// the card is drawn; the neighbour's face leaves the holes while it turns and its badge rises and
// comes down with the turn. When the turn ends its projected image goes.
TEST_F(Tutorial, TheTurningCardsHoleIsItsProjectedPicture) {
    open_tutorial();
    to_step_seven();
    click_card("caipora");
    harness.click_control(*cell(8));
    harness.step();
    ASSERT_EQ(duel->_tutorial_step, 8);
    TutorialSpotlightLayer* layer = spotlight();
    ASSERT_NE(layer, nullptr);
    MirreCard* mula = duel->_board_face(5);
    ASSERT_NE(mula, nullptr);
    bool saw_flight = false, saw_rise = false, saw_fall = false;
    for (int i = 0; i < 600 && duel->_presentation_pending; ++i) {
        harness.step();
        const std::vector<mv::Rect2> rects = duel->_tutorial_target_rects(8);
        const auto& specs = duel->_tutorial_target_mask_specs;
        const auto& projected = layer->mask_canvas()->projected_masks();
        auto* flight = harness.find_as<CardMotion>("CardFlight");
        auto* turn = harness.find_as<CardMotion>("CaptureTurn");
        if (flight && flight->is_visible_in_tree() && flight->yaw > 0.2f) {
            saw_flight = true;
            ASSERT_FALSE(specs.empty());
            EXPECT_EQ(specs[0].texture, flight->spotlight_texture());
            ASSERT_TRUE(specs[0].yaw);
            EXPECT_FLOAT_EQ(*specs[0].yaw, flight->yaw);
        }
        if (saw_flight && !saw_rise && flight && flight->yaw > 0.2f) {
            ASSERT_EQ(projected.size(), 1u);
            EXPECT_EQ(projected[0]->texture(), flight->spotlight_texture());
        }
        if (!turn || !turn->is_visible_in_tree() || turn->yaw <= 0.3f ||
            turn->yaw >= 2 * std::numbers::pi_v<float> - 0.3f)
            continue;
        SCOPED_TRACE(turn->yaw);
        // The layer drew this frame's turn: one projected image over the turning card.
        ASSERT_EQ(projected.size(), 1u);
        mv::TextureRect* image = projected[0];
        EXPECT_EQ(image->name(), "TutorialProjectedCardMask");
        EXPECT_EQ(image->texture(), turn->spotlight_texture());
        expect_near(image->global_rect(), turn->global_rect());
        const mv::ShaderValue* yaw = image->material()->parameter("yaw");
        ASSERT_NE(yaw, nullptr);
        EXPECT_FLOAT_EQ(std::get<float>(*yaw), turn->yaw);
        // No plain hole where the Mula lies: the turning card stands for it.
        for (std::size_t k = 0; k < rects.size(); ++k)
            if (specs[k].kind == "card" && !specs[k].yaw) {
                EXPECT_FALSE(rects[k].has_point(mula->global_rect().center()));
            }
        // The Mula's bottom badge, facing the Caipora, lifted by the turn.
        const auto badge = std::find_if(specs.begin(), specs.end(), [](const SpotlightTarget& t) {
            return t.kind == "badge" && t.direction == "bottom";
        });
        ASSERT_NE(badge, specs.end());
        const mv::Vec2 centre = mula->to_global(mula->badge_center(Direction::bottom));
        const float lift =
            0.18f * turn->global_rect().size.y * DuelTutorial::capture_lift(turn->yaw);
        EXPECT_NEAR(badge->rect.center().x, centre.x, 0.5f);
        EXPECT_NEAR(badge->rect.center().y, centre.y - lift, 0.5f);
        (turn->yaw < std::numbers::pi_v<float> ? saw_rise : saw_fall) = true;
    }
    EXPECT_TRUE(saw_flight);
    EXPECT_TRUE(saw_rise);
    EXPECT_TRUE(saw_fall);
    wait_for_dialog();
    EXPECT_EQ(title(), "CAPTURA! VOCÊ CONSEGUIU");
    EXPECT_TRUE(layer->mask_canvas()->projected_masks().empty());
    EXPECT_EQ(harness.find("TutorialProjectedCardMask"), nullptr);
}

TEST(TutorialSpotlight, TheCaptureLiftRisesThroughTheFirstHalfTurnAndFallsThroughTheSecond) {
    constexpr float pi = std::numbers::pi_v<float>;
    const std::pair<float, float> cases[] = {
        {0, 0},
        {pi / 2, 0.70711f},
        {pi, 1},
        {3 * pi / 2, 0.70711f},
        {2 * pi, 0},
        {-pi / 2, 0.70711f},
        {5 * pi / 2, 0.70711f},
        {pi / 3, 0.5f},
    };
    for (const auto& [yaw, lift] : cases)
        EXPECT_NEAR(DuelTutorial::capture_lift(yaw), lift, 1e-4f) << yaw;
}

// At step 9 the dialog is shown again when the pointer moves between hand cards or a key moves
// the focus to another one; that re-show leaves the focus where it is, so nothing shows it again,
// and every re-show draws into the one mask the spotlight had from the start.
TEST_F(Tutorial, StepNineFollowsTheHighlightWithoutMovingTheFocusOnOneMask) {
    open_tutorial();
    to_step_seven();
    click_card("caipora");
    click_cell(8);
    to_step_nine();
    auto focused = [&] { return harness.gui().focus_owner(); };
    auto panel_id = [&] {
        auto* panel = harness.find("TutorialInstructionPanel");
        return panel ? panel->object_id() : mv::ObjectId{};
    };
    // How many times the dialog was built again over `frames` frames.
    auto shows_over = [&](int frames) {
        int shows = 0;
        mv::ObjectId last = panel_id();
        for (int i = 0; i < frames; ++i) {
            harness.step();
            if (panel_id() != last)
                ++shows;
            last = panel_id();
        }
        return shows;
    };
    ASSERT_EQ(shows_over(10), 0);

    // The keyboard: an arrow along the hand moves the focus off Iara; the dialog is shown again
    // once, and the focus stays on the card the key chose.
    ASSERT_EQ(focused(), hand_face("iara"));
    MirreCard* other = nullptr;
    int shows = 0;
    for (mv::Key key : {mv::Key::Down, mv::Key::Up, mv::Key::Right, mv::Key::Left}) {
        harness.tap_key(key);
        shows = shows_over(1);
        if (focused() != hand_face("iara")) {
            other = dynamic_cast<MirreCard*>(focused());
            break;
        }
    }
    ASSERT_NE(other, nullptr) << "an arrow moves the focus to another hand card";
    EXPECT_EQ(shows + shows_over(20), 1);
    EXPECT_EQ(focused(), other);
    EXPECT_EQ(duel->_tutorial_step, 9);

    // The pointer: entering a card and leaving it each show the step again.
    MirreCard* boto = hand_face("boto_cor_de_rosa");
    MirreCard* curupira = hand_face("curupira");
    auto over = [](MirreCard* face) {
        const mv::Rect2 r = face->global_rect();
        return r.position + mv::Vec2{r.size.x * 0.5f, 8.0f};
    };
    harness.mouse_move({4, 4});
    shows_over(2);
    harness.mouse_move(over(boto));
    EXPECT_EQ(shows_over(1), 1);
    harness.mouse_move({4, 4});
    EXPECT_EQ(shows_over(1), 1);
    harness.mouse_move(over(boto));
    EXPECT_EQ(shows_over(1), 1);
    EXPECT_EQ(shows_over(20), 0) << "a re-show does not bring another";

    TutorialSpotlightLayer* layer = spotlight();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->mask_target(), nullptr);
    const mv::ObjectId layer_id = layer->object_id();
    const mv::ObjectId mask_id = layer->mask_target()->object_id();
    auto target_bytes = [&] {
        double bytes = 0;
        int masks = 0;
        harness.tree().root()->walk([&](mv::Node& n) {
            if (auto* rt = dynamic_cast<mv::RenderTarget*>(&n)) {
                bytes += 4.0 * rt->size().x * rt->size().y;
                masks += rt->name() == "TutorialSpotlightMaskViewport";
            }
            return true;
        });
        return std::pair{bytes, masks};
    };
    const auto before = target_bytes();
    EXPECT_EQ(before.second, 1);
    const int renders = layer->mask_renders();
    shows = 0;
    for (int i = 0; i < 100; ++i) {
        harness.mouse_move(over(i % 2 ? boto : curupira));
        shows += shows_over(1);
    }
    EXPECT_GE(shows, 100);
    harness.mouse_move(over(boto));
    shows_over(5);
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(spotlight()->object_id(), layer_id);
    EXPECT_EQ(spotlight()->mask_target()->object_id(), mask_id);
    EXPECT_EQ(target_bytes(), before) << "one mask, no texture growth";
    EXPECT_EQ(layer->mask_renders(), renders) << "the holes stood still: nothing to render";
    EXPECT_EQ(duel->_tutorial_step, 9);
    // The step still plays: Iara onto cell 4.
    click_card("iara");
    click_cell(3);
    EXPECT_EQ(duel->_tutorial_step, 10);
}

TEST(TutorialScript, MovesSummariesAndStepTexts) {
    GameState game = DuelTutorial::make_match(PrennaZaroRules::new_game(4107, "facil", {}));
    const std::vector<std::pair<int, AiMove>> player = {
        {4, {"iara", 3}}, {6, {"boto_cor_de_rosa", 1}}, {8, {"curupira", 2}}};
    for (const auto& [placements, move] : player) {
        game.placements = placements;
        EXPECT_EQ(DuelTutorial::scripted_player_move(game), move);
        EXPECT_FALSE(DuelTutorial::scripted_rival_move(game));
    }
    game.placements = 7;
    EXPECT_EQ(DuelTutorial::scripted_rival_move(game), (AiMove{"corpo_seco", 7}));
    game.placements = 0;
    EXPECT_FALSE(DuelTutorial::scripted_player_move(game))
        << "steps 1 and 2 prescribe it themselves";
    game.placements = 4;
    EXPECT_EQ(DuelTutorial::step(9, game).text,
              "Sua vez: escolha Iara e coloque na casa 4. Você pode clicar na carta e depois na "
              "casa iluminada ou arrastar a carta até lá.");

    ResolvedPlacement placed;
    placed.card_id = "iara";
    EXPECT_EQ(DuelTutorial::action_summary("Você", placed, game),
              "Você colocou Iara. Não havia carta rival ao lado para disputar.");
    placed.comparisons = {{0, Direction::top, 4, 4, Relation::equal},
                          {0, Direction::left, 3, 5, Relation::lower}};
    EXPECT_EQ(
        DuelTutorial::action_summary("Você", placed, game),
        "Você colocou Iara: 4 contra 4: os valores ficaram iguais; 3 contra 5: a carta que já "
        "estava no campo tinha o número maior. Nenhuma carta mudou de lado.");
    placed.card_id = "nobody";
    placed.captures = {"cuca", "ghost"};
    EXPECT_EQ(DuelTutorial::action_summary("O rival", placed, game),
              "O rival colocou uma carta e capturou Cuca, carta rival. Veja os números que ficaram "
              "frente a frente.");
}

// The dialog never covers what the step shows or PULAR TUTORIAL while a candidate place is free.
TEST(TutorialDialog, ItStaysOffTheTargetsAndTheSkipButton) {
    struct Case {
        mv::Vec2 view;
        std::vector<mv::Rect2> targets;
        int step;
    };
    const Case cases[] = {
        {{1280, 720}, {{{1100, 140}, {120, 160}}}, 1},
        {{1280, 720}, {{{1100, 140}, {120, 160}}, {{580, 300}, {120, 160}}}, 9},
        {{960, 540}, {{{560, 200}, {110, 150}}}, 5},
        {{1920, 1080}, {{{900, 500}, {140, 190}}, {{1700, 600}, {140, 190}}}, 13},
    };
    auto overlaps = [](mv::Rect2 a, mv::Rect2 b) {
        return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
               b.position.y < a.end().y;
    };
    for (const Case& c : cases) {
        const mv::Vec2 size{420, 150};
        const mv::Rect2 box{DuelTutorial::dialog_position(c.view, size, c.targets, c.step), size};
        for (const mv::Rect2& t : c.targets)
            EXPECT_FALSE(overlaps(box, t));
        EXPECT_FALSE(overlaps(box, {{c.view.x - 208, 18}, {190, 48}}));
        EXPECT_GE(box.position.x, 16);
        EXPECT_LE(box.end().x, c.view.x - 16 + 0.01f);
    }
    const mv::Vec2 centred = DuelTutorial::dialog_position({1280, 720}, {400, 200}, {}, 0);
    EXPECT_EQ(centred, (mv::Vec2{440, 260}));
}

}  // namespace
}  // namespace mirre::testing_duel

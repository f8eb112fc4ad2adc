#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui_duel/duel_fixture.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/scene/canvas_layer.h"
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
};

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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "game_driver.h"
#include "ui/duel_result_overlay.h"
#include "ui/opening_jokenpo.h"

namespace mirre::e2e {
namespace {

using Input = GameDriver::Input;

// The game played from its start-up screen on a data folder of its own, by one kind of input.
class PlayThrough : public ::testing::TestWithParam<Input> {
protected:
    // The first match seed of the campaign road.
    static constexpr std::uint64_t SEED = 11;

    Input input() const { return GetParam(); }
    std::string shot(const std::string& moment) const { return moment + "_" + input_name(input()); }

    void start_game(mv::Vec2 window = {1280, 720}, std::uint64_t seed = 11) {
        game.reset();  // the earlier run ends first, as a closed game does
        game = std::make_unique<GameDriver>(folder.path(), window, seed);
    }
    // Through the start-up screen to the menu.
    MainMenu* reach_menu() {
        EXPECT_NE(game->scene_as<LoadingScreen>(), nullptr) << "the game opens on its start-up";
        return game->reach_menu(input());
    }
    bool press(std::string_view name, int frames = 3) { return game->press(name, input(), frames); }

    // Menu → JOGAR → against the rival → the first deck → its play button.
    void choose_first_deck_and_play() {
        ASSERT_TRUE(press("Play"));
        ASSERT_TRUE(press("Mode_ai"));
        ASSERT_FALSE(game->progress->get_decks().empty());
        ASSERT_TRUE(press("DeckChoice_" + game->progress->get_decks().front().id));
        ASSERT_TRUE(press("PlaySelectedDeck"));
    }
    DuelScreen* wait_for_duel() {
        game->step_until([&] { return game->scene_as<DuelScreen>() != nullptr; }, 5.0);
        return game->scene_as<DuelScreen>();
    }

    enum class Aim { Win, Lose };
    // The scripted player: of every card and free cell, the placement that leaves the most cells
    // (Win) or the fewest (Lose) the player's; the earliest such one.
    static std::pair<std::string, int> scripted_move(const GameState& s, Aim aim) {
        std::pair<std::string, int> best{s.hands.human.front(), -1};
        int best_score = 0;
        for (const std::string& card : s.hands.human)
            for (int cell = 0; cell < 9; ++cell) {
                if (s.board[static_cast<std::size_t>(cell)])
                    continue;
                const ActionResult r = PrennaZaroRules::resolve_action(s, "human", card, cell);
                if (!r.ok || !r.state)
                    continue;
                const int mine = PrennaZaroRules::scores(*r.state).human;
                const int score = aim == Aim::Win ? mine : -mine;
                if (best.second < 0 || score > best_score) {
                    best = {card, cell};
                    best_score = score;
                }
            }
        return best;
    }

    // The whole match by the chosen input: the opening throw when asked, then the scripted
    // player's placements, until the result shows.
    DuelResultOverlay* play_match(DuelScreen* duel, Aim aim) {
        for (int turn = 0; turn < 60; ++turn) {
            const bool ready = game->step_until(
                [&] {
                    if (result(duel))
                        return true;
                    if (OpeningJokenpoPanel* panel = duel->opening_panel())
                        return !duel->_opening_resolution_busy && !panel->locked() &&
                               game->control("Opening_pedra") != nullptr;
                    return duel->game.phase == "active" && duel->game.turn == "human" &&
                           !duel->_busy && !duel->_presentation_pending &&
                           duel->_intro_sequence_completed;
                },
                30.0);
            if (!ready) {
                ADD_FAILURE() << "the match stands still: phase " << duel->game.phase << ", turn "
                              << duel->game.turn;
                return nullptr;
            }
            if (DuelResultOverlay* r = result(duel)) {
                game->harness.step_seconds(1.0);  // its reveal
                return r;
            }
            if (duel->opening_panel()) {
                if (!press("Opening_pedra"))
                    return nullptr;
                continue;
            }
            const int before = duel->game.placements;
            const auto [card, cell] = scripted_move(duel->game, aim);
            if (turn == 2)
                game->screenshot(shot("duel_midgame"));
            if (!place(card, cell))
                return nullptr;
            if (!game->step_until([&] { return duel->game.placements > before; }, 2.0)) {
                ADD_FAILURE() << "the move " << card << " to cell " << cell << " was not taken";
                return nullptr;
            }
        }
        ADD_FAILURE() << "no result after 60 turns";
        return nullptr;
    }
    // One placement the way the input makes it: a click on the card and one on the cell; a
    // finger dragging the card onto the cell; or the card reached with Tab, Enter, the arrows to
    // the cell and Enter again. Cards in a hand overlap: a card is held by its top edge.
    bool place(const std::string& card, int cell) {
        mv::SceneHarness& h = game->harness;
        mv::Control* face = game->wait_for("Hand_" + card);
        mv::Control* slot = game->wait_for("BoardCell" + std::to_string(cell));
        if (!face || !slot) {
            ADD_FAILURE() << "no card " << card << " or cell " << cell;
            return false;
        }
        const mv::Rect2 r = face->global_rect();
        const mv::Vec2 grip = r.position + mv::Vec2{r.size.x * 0.5f, 8.0f};
        const mv::Vec2 target = slot->global_rect().center();
        switch (input()) {
            case Input::Mouse:
                h.click(grip);
                h.step();
                h.click(target);
                h.step();
                return true;
            case Input::Touch:
                h.touch_drag(0, grip, target, 8);
                return true;
            case Input::Keyboard:
                if (!game->focus_by_keys("Hand_" + card))
                    return false;
                h.tap_key(mv::Key::Enter);
                h.step_frames(2);
                if (!arrows_to(cell))
                    return false;
                h.tap_key(mv::Key::Enter);
                h.step();
                return true;
        }
        return false;
    }
    // Arrow keys from the focused cell to `cell`: across first, then up or down.
    bool arrows_to(int cell) {
        const std::string name = "BoardCell" + std::to_string(cell);
        for (int i = 0; i < 12; ++i) {
            mv::Control* f = game->focused();
            if (f && f->name() == name)
                return true;
            const std::string at = f ? f->name() : std::string();
            if (at.rfind("BoardCell", 0) != 0)
                break;
            const int from = std::stoi(at.substr(9));
            mv::Key key = mv::Key::Down;
            if (from % 3 < cell % 3)
                key = mv::Key::Right;
            else if (from % 3 > cell % 3)
                key = mv::Key::Left;
            else if (from / 3 > cell / 3)
                key = mv::Key::Up;
            game->harness.tap_key(key);
            game->harness.step();
        }
        ADD_FAILURE() << "the arrows do not reach cell " << cell << " (focus on "
                      << (game->focused() ? game->focused()->name() : std::string("nothing"))
                      << ")";
        return false;
    }

    static DuelResultOverlay* result(DuelScreen* duel) {
        return dynamic_cast<DuelResultOverlay*>(duel->find_child("ResultOverlay", false));
    }

    TempFolder folder;
    std::unique_ptr<GameDriver> game;
};

// First start: no progress file. JOGAR takes a new player into the guided tutorial, played to
// its result by its own script, and back to the menu with the tutorial done and no win counted.
TEST_P(PlayThrough, FirstStartThroughTheTutorialToItsResultAndTheMenu) {
    ASSERT_FALSE(std::filesystem::exists(folder.path() / "player_progress.cfg"));
    start_game();
    game->screenshot(shot("startup"));
    ASSERT_NE(reach_menu(), nullptr);
    game->screenshot(shot("menu_first_start"));
    EXPECT_FALSE(game->progress->tutorial_completed);
    choose_first_deck_and_play();
    DuelScreen* duel = wait_for_duel();
    ASSERT_NE(duel, nullptr) << "JOGAR leads to the duel";
    EXPECT_EQ(game->audio->selected_difficulty, "facil");

    // The tutorial's script: each card and the cell its step asks for.
    const std::vector<std::pair<std::string, int>> moves = {{"caipora_passiva", 4},
                                                            {"caipora", 8},
                                                            {"iara", 3},
                                                            {"boto_cor_de_rosa", 1},
                                                            {"curupira", 2}};
    std::size_t next = 0;
    for (int step = 0; step < 80 && !result(duel); ++step) {
        game->step_until(
            [&] {
                return result(duel) ||
                       (!duel->_busy && !duel->_presentation_pending &&
                        duel->_intro_sequence_completed && game->wait_for("TutorialTitle", 0));
            },
            20.0);
        if (result(duel))
            break;
        game->harness.step_frames(2);
        if (step == 1)
            game->screenshot(shot("tutorial_step"));
        if (game->control("TutorialContinue") &&
            game->control("TutorialContinue")->is_visible_in_tree()) {
            ASSERT_TRUE(press("TutorialContinue", 2));
        } else if (game->control("TutorialRivalMove") &&
                   game->control("TutorialRivalMove")->is_visible_in_tree()) {
            ASSERT_TRUE(press("TutorialRivalMove", 2));
        } else {
            ASSERT_LT(next, moves.size()) << "the tutorial asks for more moves than its script";
            const int before = duel->game.placements;
            ASSERT_TRUE(place(moves[next].first, moves[next].second));
            ASSERT_TRUE(game->step_until([&] { return duel->game.placements > before; }, 3.0))
                << "the tutorial refused " << moves[next].first;
            ++next;
        }
    }
    ASSERT_TRUE(game->step_until([&] { return result(duel) != nullptr; }, 20.0));
    game->harness.step_seconds(1.0);
    game->screenshot(shot("tutorial_result"));
    EXPECT_EQ(duel->match_record.outcome, "draw");
    EXPECT_TRUE(game->progress->tutorial_completed);
    EXPECT_TRUE(game->progress->wins.empty());
    ASSERT_TRUE(press("ResultMenuButton", 4));
    ASSERT_TRUE(game->step_until([&] { return game->scene_as<MainMenu>() != nullptr; }, 3.0));
    game->harness.step_frames(30);
    game->screenshot(shot("menu_after_tutorial"));
    EXPECT_TRUE(progress_file_loads(game->progress_file(), folder.path() / "check"));
}

// Three easy wins by scripted moves, the third one's rewards, DESAFIAR the level it unlocked, a
// loss there and back to the menu: the file then holds exactly that campaign, and the game
// started again on the same folder finds it.
TEST_P(PlayThrough, ThreeEasyWinsTheChallengeALossAndTheCampaignSurvivesARestart) {
    start_game({1280, 720}, SEED);
    game->progress->complete_tutorial();  // a player past the tutorial
    ASSERT_NE(reach_menu(), nullptr);
    choose_first_deck_and_play();
    ASSERT_NE(game->scene_as<MainMenu>()->difficulty_overlay(), nullptr);
    game->screenshot(shot("difficulty_picker"));
    ASSERT_TRUE(press("DifficultyFacil"));
    ASSERT_TRUE(press("ChallengeRival"));
    ASSERT_TRUE(press("Scenario1", 4));
    DuelScreen* duel = wait_for_duel();
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->game.difficulty, "facil");

    // The easy rival plays at random, so a match may end level: rematches until the third win.
    std::vector<MatchRecord> records;
    int won = 0;
    for (int m = 0; m < 8 && won < 3; ++m) {
        SCOPED_TRACE(m);
        ASSERT_NE(play_match(duel, Aim::Win), nullptr);
        records.push_back(duel->match_record);
        if (records.back().outcome == "win")
            ++won;
        game->screenshot(shot("easy_" + std::to_string(m + 1) + "_" + records.back().outcome));
        if (won < 3) {
            ASSERT_TRUE(press("RematchButton", 4));
        }
    }
    ASSERT_EQ(won, 3) << "the scripted player wins three of eight";
    EXPECT_EQ(records.back().unlocked_level, "medio");
    ASSERT_TRUE(press("ViewRewards", 4));
    game->harness.step_seconds(1.0);
    ASSERT_NE(duel->find_child("RewardsLayer", false), nullptr);
    game->screenshot(shot("rewards"));
    ASSERT_TRUE(press("CloseRewards", 4));
    ASSERT_EQ(duel->find_child("RewardsLayer", false), nullptr);
    ASSERT_TRUE(press("ChallengeUnlocked", 4));
    ASSERT_TRUE(game->step_until([&] { return duel->game.difficulty == "medio"; }, 3.0));
    ASSERT_NE(play_match(duel, Aim::Lose), nullptr);
    records.push_back(duel->match_record);
    EXPECT_EQ(records.back().outcome, "loss");
    game->screenshot(shot("loss_medio"));
    ASSERT_TRUE(press("ResultMenuButton", 4));
    ASSERT_TRUE(game->step_until([&] { return game->scene_as<MainMenu>() != nullptr; }, 3.0))
        << "VOLTAR AO MENU leads to the menu";
    game->harness.step_frames(30);
    game->screenshot(shot("menu_after_campaign"));

    // Exactly that campaign: three counted easy wins, nothing at Médio, the cards and the back
    // the wins earned.
    std::vector<std::string> won_ids, earned;
    for (const MatchRecord& r : records) {
        EXPECT_TRUE(r.complete);
        if (r.outcome == "win")
            won_ids.push_back(r.match_id);
        earned.insert(earned.end(), r.earned_cards.begin(), r.earned_cards.end());
    }
    const PlayerProgress& p = *game->progress;
    EXPECT_EQ(p.wins.at("facil"), 3);
    EXPECT_EQ(p.wins.count("medio") ? p.wins.at("medio") : 0, 0);
    EXPECT_EQ(p.rewarded_matches, won_ids);
    EXPECT_TRUE(p.difficulty_unlocked("medio"));
    EXPECT_FALSE(p.difficulty_unlocked("dificil"));
    for (const std::string& card : earned)
        EXPECT_TRUE(p.owns_card(card)) << card;
    EXPECT_TRUE(progress_file_loads(game->progress_file(), folder.path() / "check"));
    const std::vector<Deck> decks = p.get_decks();
    const auto wins = p.wins;
    const std::string saved = game->progress_text();

    start_game({1280, 720}, SEED + 100);
    ASSERT_NE(reach_menu(), nullptr);
    EXPECT_EQ(game->progress->wins, wins);
    EXPECT_EQ(game->progress->rewarded_matches, won_ids);
    EXPECT_TRUE(game->progress->tutorial_completed);
    EXPECT_EQ(game->progress->get_decks(), decks);
    for (const std::string& card : earned)
        EXPECT_TRUE(game->progress->owns_card(card)) << card;
    EXPECT_EQ(game->progress_text(), saved) << "a start on a saved file rewrites nothing";
}

// Settings changed in the menu by one kind of input alone (both levels, both mutes, reduced
// motion and the window mode) are found again by the game started again on the same folder,
// which opens its window in the chosen mode; and so is full screen chosen again.
class SettingsRoad : public PlayThrough {
protected:
    mv::FakeDisplayServer& display() { return game->harness.display(); }
    std::string shown(const std::string& name) {
        auto* c = dynamic_cast<mv::Button*>(game->control(name));
        return c ? c->text() : "(no " + name + ")";
    }
    // The levels as chosen, both mutes and reduced motion on.
    void expect_chosen(double music, double sfx) {
        EXPECT_DOUBLE_EQ(game->audio->music_level, music);
        EXPECT_DOUBLE_EQ(game->audio->sfx_level, sfx);
        EXPECT_TRUE(game->audio->music_muted);
        EXPECT_TRUE(game->audio->sfx_muted);
        EXPECT_TRUE(game->audio->reduced_motion);
    }
    std::string percent(const std::string& name) {
        auto* l = dynamic_cast<mv::Label*>(game->control(name));
        return l ? l->text() : "(no " + name + ")";
    }
};

TEST_P(SettingsRoad, SettingsChangedInTheMenuSurviveARestart) {
    start_game();
    game->progress->complete_tutorial();
    ASSERT_NE(reach_menu(), nullptr);
    EXPECT_EQ(display().window_mode(), mv::WindowMode::Fullscreen) << "full screen at first";
    ASSERT_TRUE(press("AudioSettings", 6));
    const double music = game->slide("MusicLevel", 0.25, input());
    const double sfx = game->slide("SfxLevel", 0.4, input());
    EXPECT_NEAR(music, 0.25, 0.051);
    EXPECT_NEAR(sfx, 0.4, 0.051);
    EXPECT_DOUBLE_EQ(game->audio->music_level, music);
    EXPECT_DOUBLE_EQ(game->audio->sfx_level, sfx);
    for (const char* name : {"MuteMusic", "MuteSfx", "ReducedMotion"})
        ASSERT_TRUE(press(name));
    EXPECT_TRUE(game->audio->music_muted);
    EXPECT_TRUE(game->audio->sfx_muted);
    EXPECT_TRUE(game->audio->reduced_motion);
    ASSERT_TRUE(game->choose("DisplayMode", "Modo janela", input()));
    EXPECT_FALSE(game->audio->fullscreen);
    EXPECT_EQ(display().window_mode(), mv::WindowMode::Windowed);
    // The window takes 1280 x 720, centred in the desktop's usable 1920 x 1040.
    EXPECT_EQ(display().window_size(), (mv::Vec2{1280, 720}));
    EXPECT_EQ(display().window_position(), (mv::Vec2{320, 160}));
    game->screenshot(shot("settings_changed"));
    ASSERT_TRUE(press("CloseAudioSettings", 4));

    start_game();
    EXPECT_EQ(display().window_mode(), mv::WindowMode::Windowed);
    EXPECT_EQ(display().mode_switches, 0) << "the window opens in its stored mode";
    ASSERT_NE(reach_menu(), nullptr);
    expect_chosen(music, sfx);
    EXPECT_FALSE(game->audio->fullscreen);
    ASSERT_TRUE(press("AudioSettings", 6));
    EXPECT_EQ(percent("MusicPercent"), std::to_string(std::lround(music * 100)) + "%");
    EXPECT_EQ(percent("SfxPercent"), std::to_string(std::lround(sfx * 100)) + "%");
    EXPECT_EQ(shown("MuteMusic"), "MÚSICA: DESLIGADOS");
    EXPECT_EQ(shown("MuteSfx"), "EFEITOS: DESLIGADOS");
    EXPECT_EQ(shown("ReducedMotion"), "MOVIMENTO: REDUZIDO");
    EXPECT_EQ(shown("DisplayMode"), "Modo janela");
    game->screenshot(shot("settings_found"));
    ASSERT_TRUE(game->choose("DisplayMode", "Tela cheia", input()));
    EXPECT_EQ(display().window_mode(), mv::WindowMode::Fullscreen);
    ASSERT_TRUE(press("CloseAudioSettings", 4));

    start_game();
    EXPECT_EQ(display().window_mode(), mv::WindowMode::Fullscreen);
    EXPECT_EQ(display().mode_switches, 0) << "the window opens in its stored mode";
    ASSERT_NE(reach_menu(), nullptr);
    EXPECT_TRUE(game->audio->fullscreen);
    EXPECT_TRUE(game->audio->reduced_motion) << "the rest stays as chosen";
}

INSTANTIATE_TEST_SUITE_P(ByInput, SettingsRoad,
                         ::testing::Values(Input::Mouse, Input::Keyboard, Input::Touch),
                         [](const auto& info) { return input_name(info.param); });

// The same by finger on a tablet's touch layout, where the settings stand in one column and
// offer no window mode.
class SettingsRoadOnATouchLayout : public SettingsRoad {
protected:
    void start_on_touch_layout() {
        start_game({1024, 768});
        mv::ProjectSettings::get().mobile_preview = true;  // read as the screens are built
    }
};

TEST_P(SettingsRoadOnATouchLayout, SettingsChangedByFingerSurviveARestart) {
    start_on_touch_layout();
    game->progress->complete_tutorial();
    ASSERT_NE(reach_menu(), nullptr);
    ASSERT_TRUE(press("AudioSettings", 6));
    EXPECT_FALSE(game->control("DisplaySection")->is_visible_in_tree());
    const double music = game->slide("MusicLevel", 0.3, input());
    const double sfx = game->slide("SfxLevel", 0.75, input());
    EXPECT_NEAR(music, 0.3, 0.051);
    EXPECT_NEAR(sfx, 0.75, 0.051);
    for (const char* name : {"MuteMusic", "MuteSfx", "ReducedMotion"})
        ASSERT_TRUE(press(name));
    EXPECT_TRUE(game->audio->music_muted);
    EXPECT_TRUE(game->audio->sfx_muted);
    EXPECT_TRUE(game->audio->reduced_motion);
    game->screenshot(shot("settings_touch_layout"));
    ASSERT_TRUE(press("CloseAudioSettings", 4));

    start_on_touch_layout();
    ASSERT_NE(reach_menu(), nullptr);
    expect_chosen(music, sfx);
    ASSERT_TRUE(press("AudioSettings", 6));
    EXPECT_EQ(shown("ReducedMotion"), "MOVIMENTO: REDUZIDO");
}

INSTANTIATE_TEST_SUITE_P(ByInput, SettingsRoadOnATouchLayout, ::testing::Values(Input::Touch),
                         [](const auto& info) { return input_name(info.param); });

INSTANTIATE_TEST_SUITE_P(ByInput, PlayThrough,
                         ::testing::Values(Input::Mouse, Input::Keyboard, Input::Touch),
                         [](const auto& info) { return input_name(info.param); });

}  // namespace
}  // namespace mirre::e2e

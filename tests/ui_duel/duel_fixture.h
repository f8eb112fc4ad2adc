#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "../ui_kit/ui_kit_fixture.h"
#include "audio/audio_manager.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/gui/label.h"
#include "engine/platform/platform_info.h"
#include "engine/testing/scene_harness.h"
#include "ui/drop_slot.h"
#include "ui/duel_screen.h"
#include "ui/game_services.h"
#include "ui/mirre_card.h"
#include "ui/opening_jokenpo.h"

namespace mirre::testing_duel {

// A headless tree with the audio service (silent, settings in a temporary folder) and the
// progress store (its file in the same folder), and a duel screen opened as the current scene.
// Every sound request of the screen is recorded in `sounds`.
class DuelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.path();
        audio = audible ? install_audible_audio()
                        : testing_ui::install_silent_audio(harness, mixer_, dir_);
        PlayerProgress::Options options;
        options.folder = dir_;
        progress = install_player_progress(harness.tree(), options);
        audio->reduced_motion = false;
    }
    void TearDown() override {
        harness.tree().change_scene_to_node(std::make_unique<mv::Node>("Empty"));
        harness.step();
        mv::PlatformInfo::clear_overrides();
        std::filesystem::remove_all(dir_);
    }

    // The audio service with a sound device and a short sound for every file, so that cues
    // really start and can be counted by the players sounding them.
    AudioManager* install_audible_audio() {
        mv::PlatformInfo::set_overrides({.headless = false});
        AudioManagerHost host;
        host.mixer = &mixer_;
        host.device_output = true;
        host.display = &harness.display();
        host.tree = &harness.tree();
        host.settings_path = dir_ / AudioManager::SETTINGS_FILE;
        host.file_exists = [](const std::string&) { return true; };
        host.load_stream = [](const std::string& path) -> mv::AudioLoad<mv::AudioStream> {
            auto stream =
                mv::AudioStreamWav::from_frames(std::vector<float>(2 * 2205, 0.25f), 22050);
            stream->set_path(path);
            return {stream, {}};
        };
        return static_cast<AudioManager*>(harness.tree().add_service(
            AudioManager::SERVICE_NAME, std::make_unique<AudioManager>(std::move(host))));
    }
    // Cue players sounding a file whose path holds `name`.
    int sounding(const std::string& name) const {
        int n = 0;
        for (int i = 0; i < SFX_PLAYER_COUNT; ++i) {
            const auto& player = audio->sfx_player(i);
            if (player.is_playing() && player.stream() &&
                player.stream()->path().find(name) != std::string::npos)
                ++n;
        }
        return n;
    }
    // Lets every sounding cue end.
    void finish_cues() {
        std::vector<float> out(2 * 4800);
        for (int i = 0; i < 60; ++i)
            mixer_.mix(out.data(), 4800);
    }

    // Every level open, so any difficulty can be held.
    void unlock_all() {
        for (std::string_view level : PrennaZaroRules::DIFFICULTIES)
            progress->wins[std::string(level)] = 40;
    }

    // Opens a duel at `difficulty` whose matches come from fixed seeds (seed, seed + 1, ...).
    DuelScreen* open(const std::string& difficulty, std::uint64_t seed = 7) {
        audio->selected_difficulty = difficulty;
        auto screen = std::make_unique<DuelScreen>();
        auto next_seed = std::make_shared<std::uint64_t>(seed);
        screen->rules.new_game = [next_seed](std::string_view level,
                                             const std::vector<std::string>& deck) {
            return PrennaZaroRules::new_game((*next_seed)++, level, deck);
        };
        screen->audio_observer = [this](const std::string& request) { sounds.push_back(request); };
        screen->switch_scene = [this](std::string_view path) {
            switches.emplace_back(path);
            return switch_result;
        };
        if (configure)
            configure(*screen);
        duel = screen.get();
        harness.tree().change_scene_to_node(std::move(screen));
        harness.step();
        return duel;
    }

    // Steps until the screen is idle on the player's turn (or the match ended), at most `limit`.
    void settle(double limit = 30.0) {
        for (double t = 0; t < limit; t += mv::SceneHarness::FRAME) {
            if (duel->game.phase == "complete" && !duel->_presentation_pending)
                return;
            if (duel->game.turn == "human" && !duel->_busy && !duel->_presentation_pending &&
                duel->_intro_sequence_completed)
                return;
            if (duel->opening_panel_open() && !duel->_opening_resolution_busy)
                return;
            harness.step();
        }
    }

    // Steps until the entrance has handed the match over.
    void finish_entrance() {
        for (int i = 0; i < 600 && !duel->_intro_sequence_completed; ++i)
            harness.step();
        harness.step();
    }

    MirreCard* hand_face(const std::string& id) const {
        return harness.find_as<MirreCard>("Hand_" + id);
    }
    DropSlot* cell(int index) const {
        return harness.find_as<DropSlot>("BoardCell" + std::to_string(index));
    }
    std::string status() const {
        auto* l = harness.find_as<mv::Label>("StatusMessage");
        return l ? l->text() : std::string();
    }
    int first_empty_cell() const {
        for (int i = 0; i < 9; ++i)
            if (!duel->game.board[static_cast<std::size_t>(i)])
                return i;
        return -1;
    }
    // The player's move by pointer: the first hand card, then the first empty cell.
    void click_move() {
        const std::string id = duel->game.hands.human.front();
        harness.click_control(*hand_face(id));
        harness.step();
        harness.click_control(*cell(first_empty_cell()));
        harness.step();
    }
    // Plays the match to its end by clicks: moves, and "pedra" whenever the throw is asked.
    void play_to_end(double limit = 240.0) {
        for (double t = 0; t < limit && duel->game.phase != "complete";) {
            settle();
            if (duel->game.phase == "complete")
                break;
            if (OpeningJokenpoPanel* panel = duel->opening_panel()) {
                harness.click_control(*panel->gesture_button("pedra"));
                harness.step();
            } else if (duel->game.turn == "human") {
                click_move();
            }
            harness.step();
            t += 1.0;
        }
        settle();
    }
    int count_sounds(const std::string& request) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), request));
    }

    mv::SceneHarness harness{{1280, 720}};
    AudioManager* audio = nullptr;
    PlayerProgress* progress = nullptr;
    DuelScreen* duel = nullptr;
    std::vector<std::string> sounds;
    std::vector<std::string> switches;
    int switch_result = 0;
    std::function<void(DuelScreen&)> configure;
    bool audible = false;  // set in the constructor of a fixture that listens to the players

private:
    mv::AudioMixer mixer_;
    TempFolder temp_;
    std::filesystem::path dir_;
};

// The match one placement before its end: eight rival cards on the board around an empty
// centre, one card in the player's hand. The last placement (rules seam) takes the centre with a
// luck roll on each side and captures all four neighbours: the longest presentation there is.
class LastPlacementTest : public DuelTest {
protected:
    static constexpr std::array<int, 4> NEIGHBOURS = {1, 5, 7, 3};  // top, right, bottom, left

    void SetUp() override {
        DuelTest::SetUp();
        unlock_all();
        configure = [this](DuelScreen& screen) {
            screen.rules.resolve_action = [this](const GameState& s, std::string_view actor,
                                                 std::string_view card, int cell) {
                if (cell == 4 && actor == "human")
                    return final_result(s, std::string(card));
                return PrennaZaroRules::resolve_action(s, actor, card, cell);
            };
        };
        open("lenda");
        finish_entrance();
        GameState s = duel->game;
        const std::vector<std::string> figures = {"cuca",     "iara",    "boitata",  "caipora",  "",
                                                  "curupira", "anhanga", "capelobo", "lobisomem"};
        for (int i = 0; i < 9; ++i)
            if (i != 4)
                s.board[static_cast<std::size_t>(i)] =
                    PlacedCard{figures[static_cast<std::size_t>(i)], "ai",
                               s.catalog.at(figures[static_cast<std::size_t>(i)]).sides()};
        s.hands.human.resize(1);
        s.hands.ai.clear();
        s.placements = 8;
        s.turn = "human";
        duel->game = s;
        duel->_reset_hand_slots();
        duel->_render_game("card_first");
        harness.step();
        match_id = std::to_string(s.luck_seed);
    }

    ActionResult final_result(const GameState& s, const std::string& card) {
        ActionResult r;
        r.ok = true;
        GameState next = s;
        next.hands.human.clear();
        next.board[4] = PlacedCard{card, "human", {5, 5, 5, 5}};
        const std::array<Direction, 4> sides = {Direction::top, Direction::right, Direction::bottom,
                                                Direction::left};
        for (std::size_t k = 0; k < 4; ++k) {
            const int cell = NEIGHBOURS[k];
            next.board[static_cast<std::size_t>(cell)]->owner = "human";
            r.comparisons.push_back({cell, sides[k], 5, 1, Relation::greater});
            r.luck_rolls.push_back({4, sides[k], 5});
            r.captures.push_back(next.board[static_cast<std::size_t>(cell)]->card_id);
        }
        next.placements = 9;
        next.phase = "complete";
        next.turn = "none";
        next.state_revision = s.state_revision + 1;
        r.state = next;
        return r;
    }

    void play_last() {
        harness.click_control(*hand_face(duel->game.hands.human.front()));
        harness.step();
        harness.click_control(*cell(4));
        harness.step();
    }

    int wins() const {
        auto it = progress->wins.find("lenda");
        return it == progress->wins.end() ? 0 : it->second;
    }
    long rewards_of_match() const {
        return std::count(progress->rewarded_matches.begin(), progress->rewarded_matches.end(),
                          match_id);
    }

    std::string match_id;
};

}  // namespace mirre::testing_duel

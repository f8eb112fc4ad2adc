/*
 * Tests which sound cues the audio manager plays, how loudly, and when it drops them. The fixture
 * supplies files, device state and a clock the tests advance by hand, and sounding() lists the
 * paths now playing. Several limits act together here: a throttle per cue, a gate for mute and
 * focus, a fixed number of players and a memory of match events. Waits of 0.2 s take the throttle
 * out of play, so that a silence afterwards has to come from another rule.
 */
#include <gmock/gmock.h>

#include "audio_manager_fixture.h"
#include "engine/io/resource_path.h"

namespace mirre {
namespace {

using testing_audio::AudioManagerTest;
using testing_audio::sfx;
using Strings = std::vector<std::string>;
const std::string MENU_TRACK(MUSIC_PATH);

TEST_F(AudioManagerTest, CueVolumeFollowsTheLevelTheCueGainAndHeadroom) {
    struct Case {
        double level;
        const char* cue;
        float db;
    };
    for (const Case c : {Case{0.5, "card_capture", -15.02f}, Case{1.0, "menu_focus", -13.0f},
                         Case{1.0, "card_flip", 3.0f}, Case{0.1, "joken_win", -23.0f}}) {
        SCOPED_TRACE(c.cue);
        auto& audio = start();
        audio.set_sfx_level(c.level);
        audio.play_ui(c.cue);
        ASSERT_EQ(sounding(), Strings{sfx(c.cue)});
        EXPECT_NEAR(audio.sfx_player(0).volume_db(), c.db, 0.01f);
        EXPECT_EQ(audio.sfx_player(0).pitch_scale(), 1.0f);
        // Each case starts a new service, so its cue lands on player 0 again.
        stop_service();
    }
}

TEST_F(AudioManagerTest, SameCueWithinAHundredMillisecondsSoundsOnce) {
    auto& audio = start();
    audio.play_ui("card_place");
    advance(0.05);
    audio.play_ui("card_place");
    EXPECT_EQ(sounding(), Strings{sfx("card_place")});
    advance(0.1);  // 150 ms after the first
    // Getting the second take here shows that the dropped call did not use one up.
    audio.play_ui("card_place");
    EXPECT_EQ(sounding(), (Strings{sfx("card_place"), sfx("card_place_02")}));
    audio.play_ui("card_select");  // other cues have their own time
    EXPECT_EQ(sounding().size(), 3u);
}

TEST_F(AudioManagerTest, VariantsRotateForPlaceAndSelectOnly) {
    // With one take missing, the rotation skips it and goes from the first to the third.
    files.erase(sfx("card_select_02"));
    auto& audio = start();
    const auto played = [&](const char* cue, int times) {
        // Ending the cue and waiting after each play keeps the last sounding path the one just
        // started, and keeps the throttle from dropping the next.
        Strings paths;
        for (int i = 0; i < times; ++i) {
            audio.play_ui(cue);
            paths.push_back(sounding().back());
            finish_cues();
            advance(0.2);
        }
        return paths;
    };
    EXPECT_EQ(played("card_place", 4), (Strings{sfx("card_place"), sfx("card_place_02"),
                                                sfx("card_place_03"), sfx("card_place")}));
    EXPECT_EQ(played("card_select", 3),
              (Strings{sfx("card_select"), sfx("card_select_03"), sfx("card_select")}));
    EXPECT_EQ(played("card_deal", 3), Strings(3, sfx("card_deal")));
    EXPECT_EQ(played("card_flip", 2), Strings(2, sfx("card_flip")));
}

TEST_F(AudioManagerTest, MenuFocusHasItsOwnLongerThrottleCountedBeforeTheGate) {
    auto& audio = start();
    audio.set_sfx_muted(true);
    audio.play_ui("menu_focus");  // silenced, but its time counts
    audio.set_sfx_muted(false);
    advance(0.08);
    audio.play_ui("menu_focus");
    EXPECT_TRUE(sounding().empty());
    advance(0.03);  // 110 ms after the muted one
    // Sounding now also shows that the attempt at 80 ms did not restart the count, as only 30 ms
    // have passed since then.
    audio.play_ui("menu_focus");
    EXPECT_EQ(sounding(), Strings{sfx("menu_focus")});
    advance(0.105);  // past the cue gate's 100 ms, inside the 110 ms
    audio.play_ui("menu_focus");
    EXPECT_EQ(sounding().size(), 1u);
}

// Different cues fill the players, so the throttle doesn't interfere and only the lack of a free
// player can drop the next one.
TEST_F(AudioManagerTest, TwelveSoundingCuesDropTheThirteenthAndItsRetry) {
    auto& audio = start();
    for (int i = 0; i < SFX_PLAYER_COUNT; ++i) {
        audio.play_ui(CUES[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(sounding().size(), 12u);
    const auto before = sounding();
    audio.play_ui("card_capture");
    advance(0.05);
    audio.play_ui("card_capture");
    EXPECT_EQ(sounding(), before);  // nothing was cut off
    finish_cues();
    audio.play_ui("card_capture");  // 50 ms after the dropped one: its time was kept
    EXPECT_TRUE(sounding().empty());
    // Now 110 ms after the first dropped call. The cue sounds although the later tries were more
    // recent, so those did not extend the wait.
    advance(0.06);
    audio.play_ui("card_capture");
    EXPECT_EQ(sounding(), Strings{sfx("card_capture")});
}

TEST_F(AudioManagerTest, TheGateDropsCuesThatCannotSound) {
    struct Case {
        const char* name;
        std::function<void(AudioManagerTest&)> before_start;
        std::function<void(AudioManager&)> after_start;
    };
    const auto nothing = [](auto&) {};
    const std::vector<Case> cases{
        {"headless", [](AudioManagerTest& t) { t.headless = true; }, nothing},
        {"no device", [](AudioManagerTest& t) { t.device_output = false; }, nothing},
        {"web, still locked", [](AudioManagerTest& t) { t.web = true; }, nothing},
        {"muted", nothing, [](AudioManager& a) { a.set_sfx_muted(true); }},
        {"level 0", nothing, [](AudioManager& a) { a.set_sfx_level(0.0); }},
        {"in the background", nothing, [](AudioManager& a) { a.set_app_audio_active(false); }},
        {"file missing", [](AudioManagerTest& t) { t.files.erase(sfx("ui_back")); }, nothing},
        {"file unloadable", [](AudioManagerTest& t) { t.unloadable.insert(sfx("ui_back")); },
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so whatever an earlier case changed is put back before the
        // next service starts.
        headless = web = false;
        device_output = true;
        files.insert(sfx("ui_back"));
        unloadable.clear();
        c.before_start(*this);
        auto& audio = start();
        c.after_start(audio);
        audio.play_ui("ui_back");
        audio.play_ui("no_such_cue");
        EXPECT_TRUE(sounding().empty());
        stop_service();
    }
}

// A repeated event stays silent even after the throttle has run out. The counts rise only for a
// new combination of session, numbers, kind of event and, for captures, cell.
TEST_F(AudioManagerTest, MatchEventsSoundOncePerKey) {
    auto& audio = start();
    audio.on_card_landed("prenna_zaro", 3, 5);
    advance(0.2);
    audio.on_card_landed("prenna_zaro", 3, 5);
    EXPECT_EQ(sounding().size(), 1u);
    audio.on_card_landed("prenna_zaro", 3, 6);
    audio.on_card_landed("prenna_zaro", 4, 5);  // throttled, but remembered
    EXPECT_EQ(sounding().size(), 2u);
    advance(0.2);
    audio.on_card_landed("prenna_zaro", 4, 5);
    EXPECT_EQ(sounding().size(), 2u);

    // Kinds and cells are keys of their own.
    audio.on_capture_presented("prenna_zaro", 3, 5, 4);
    // The first capture sounded without a wait after the landing, as it uses another cue; from
    // here on the captures share one cue and need the pause.
    advance(0.2);
    audio.on_capture_presented("prenna_zaro", 3, 5, 1);
    advance(0.2);
    audio.on_capture_presented("prenna_zaro", 3, 5, 4);
    EXPECT_EQ(sounding().size(), 4u);
    advance(0.2);
    audio.on_capture_presented("another_duel", 3, 5, 4);  // and so is the session
    EXPECT_EQ(sounding().size(), 5u);
}

TEST_F(AudioManagerTest, AnEventKeyIsKeptEvenWhenItsCueIsDropped) {
    auto& audio = start();
    audio.set_sfx_muted(true);
    audio.on_turn_started("prenna_zaro", 1, 2, "ai");
    audio.set_sfx_muted(false);
    // Rules out the throttle, leaving the remembered key as the reason for the silence.
    advance(0.2);
    audio.on_turn_started("prenna_zaro", 1, 2, "ai");
    EXPECT_TRUE(sounding().empty());
}

TEST_F(AudioManagerTest, OnlyTheRivalsTurnIsAnEvent) {
    auto& audio = start();
    audio.on_turn_started("prenna_zaro", 1, 2, "human");
    EXPECT_TRUE(sounding().empty());
    // Sounds with the same session and numbers, so the human turn before it left nothing behind
    // that blocks the rival's.
    audio.on_turn_started("prenna_zaro", 1, 2, "ai");
    EXPECT_EQ(sounding(), Strings{sfx("turn_transition")});
}

// One key plus 255 more fills the memory exactly. Asking for the oldest again does not renew its
// place, or the 257th key would have pushed out another. The clock stands still throughout, so the
// last cue can sound only because muted card_place calls don't start that cue's throttle.
TEST_F(AudioManagerTest, TheEventMemoryForgetsTheOldestPastTwoHundredFiftySix) {
    auto& audio = start();
    audio.set_sfx_muted(true);  // keys only
    audio.on_card_landed("s", 0, 0);
    for (int i = 1; i < 256; ++i) {
        audio.on_card_landed("s", 1, i);
    }
    audio.set_sfx_muted(false);
    audio.on_card_landed("s", 0, 0);  // 256 remembered: still known
    EXPECT_TRUE(sounding().empty());
    audio.set_sfx_muted(true);
    audio.on_card_landed("s", 1, 256);  // the 257th pushes the oldest out
    audio.set_sfx_muted(false);
    audio.on_card_landed("s", 0, 0);
    EXPECT_EQ(sounding(), Strings{sfx("card_place")});
}

TEST_F(AudioManagerTest, AResolvedActionPicksItsCueFromTheOutcome) {
    struct Case {
        const char* outcome;
        int captures;
        const char* cue;
    };
    // A finished match decides the cue whatever the captures: a draw with 5 still gives
    // result_draw. Otherwise either a "capture" outcome or a count above 0 gives card_capture, and
    // card_place is what remains.
    const Case cases[] = {
        {"win", 3, "result_win"},       {"loss", 0, "result_loss"},
        {"draw", 5, "result_draw"},     {"no_capture", 2, "card_capture"},
        {"capture", 0, "card_capture"}, {"no_capture", 0, "card_place"},
        {"", 0, "card_place"},
    };
    auto& audio = start();
    std::int64_t revision = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // A new revision each time keeps the event memory from treating a case as a repeat.
        audio.on_action_resolved("prenna_zaro", 1, ++revision, c.outcome, c.captures);
        ASSERT_EQ(sounding().size(), 1u);
        // card_place rotates through its takes
        EXPECT_THAT(sounding()[0],
                    ::testing::StartsWith("assets/current/audio/sfx/" + std::string(c.cue)));
        finish_cues();
        advance(0.2);
    }
}

TEST_F(AudioManagerTest, LosingFocusStopsEveryCueAtOnce) {
    auto& audio = start();
    audio.play_ui("ui_confirm");
    audio.play_ui("card_spin");
    notify(mv::WindowNotice::Type::FocusOut);
    EXPECT_TRUE(sounding().empty());
    audio.play_ui("ui_back");
    EXPECT_TRUE(sounding().empty());
    notify(mv::WindowNotice::Type::FocusIn);
    // No time has passed since the try without focus, so that dropped call did not count towards
    // the throttle.
    audio.play_ui("ui_back");
    EXPECT_EQ(sounding().size(), 1u);
    notify(mv::WindowNotice::Type::AppPaused);
    EXPECT_TRUE(sounding().empty());
}

TEST_F(AudioManagerTest, CuesAreLoadedOnceAtStart) {
    auto& audio = start();
    for (int i = 0; i < 3; ++i) {
        audio.play_ui("card_place");
        advance(0.2);
    }
    // Three plays go through the rotation, yet each file was loaded a single time, so playing does
    // not load again.
    EXPECT_EQ(loads[sfx("card_place")], 1);  // the cue is also its own first variant
    EXPECT_EQ(loads[sfx("card_place_02")], 1);
}

// The game's own files, decoded by the engine: every cue, every take and every track.
TEST_F(AudioManagerTest, TheShippedSoundsAllLoadAndPlay) {
    // Found from the source tree, not the folder the test happens to run in.
    mv::set_resource_root(MV_SOURCE_DIR);
    // Resets the root on every way out of the test, so later tests don't inherit it.
    struct ResetRoot {
        ~ResetRoot() { mv::set_resource_root({}); }
    } reset_root;
    shipped_files = true;
    auto& audio = start();
    EXPECT_EQ(music_path(), MENU_TRACK);
    EXPECT_TRUE(audio.music_player().is_playing());
    for (std::string_view cue : CUES) {
        SCOPED_TRACE(cue);
        audio.play_ui(cue);
        EXPECT_EQ(sounding().size(), 1u);
        finish_cues();
        advance(0.2);
    }
    // Three plays in a row cover all three takes of card_place, wherever the loop above left the
    // rotation.
    for (int round = 0; round < 3; ++round) {
        audio.play_ui("card_place");
        EXPECT_EQ(sounding().size(), 1u);
        finish_cues();
        advance(0.2);
    }
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        audio.start_battle_music(id);
        // The path is checked only after 0.6 s of stepped time, which gives the change of track
        // time to finish.
        advance_in_steps(0.6);
        EXPECT_EQ(music_path(), "assets/current/audio/scenario_" + std::to_string(id) + ".wav");
    }
}

}  // namespace
}  // namespace mirre

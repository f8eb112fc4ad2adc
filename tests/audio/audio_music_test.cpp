/*
 * Checks which music track plays, how loud it is and when it falls silent. The volume adds two
 * parts and stops at -80 dB: a gain, which follows things such as context, mute, focus and ducks,
 * and a transition that carries a track change. Most tests start a service, trigger a change,
 * advance the manual clock and compare the player's volume with the value due at that moment. The
 * fade times set those moments: 0.9 s at start, 0.55 s out and 1.1 s in for a track change, 0.65 s
 * for focus. The last test goes through install() instead.
 */
#include "audio_manager_fixture.h"
#include "engine/audio/audio_server.h"

namespace mirre {
namespace {

using testing_audio::AudioManagerTest;
using testing_audio::sfx;

const std::string MENU(MUSIC_PATH);
// Matches the names the fixture puts in files, so ids 1 to 4 exist unless a test erases one.
std::string battle(int id) {
    return "assets/current/audio/scenario_" + std::to_string(id) + ".wav";
}

TEST_F(AudioManagerTest, MenuMusicFadesInAtStart) {
    auto& audio = start();
    EXPECT_EQ(music_path(), MENU);
    EXPECT_TRUE(audio.music_player().is_playing());
    EXPECT_EQ(audio.music_player().bus(), "Music");
    EXPECT_EQ(audio.music_player().volume_db(), -80.0f);
    // Half of the 0.9 s start fade. An eased sine curve is symmetric, so its midpoint is the plain
    // average of both ends, here -43.3 dB.
    advance(0.45);
    EXPECT_NEAR(audio.music_player().volume_db(), (-80.0f - 6.60f) / 2, 0.01f);  // sine midpoint
    advance(0.45);
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);
    EXPECT_EQ(mixer.bus_send(mixer.bus_index("Music")), "Master");
    EXPECT_EQ(mixer.bus_send(mixer.bus_index("SFX")), "Master");
    EXPECT_EQ(audio.sfx_player(11).name(), "MirreVantleSFX11");
    EXPECT_EQ(audio.sfx_player(0).bus(), "SFX");
}

TEST_F(AudioManagerTest, ExistingBusesAreReusedAndRouted) {
    // The new bus gets index 1, after Master at 0. With a name the service wants and a send that
    // leads nowhere, it shows that start() adopts the bus and corrects its route, adding just
    // Music as the third.
    mixer.add_bus();
    mixer.set_bus_name(1, "SFX");
    mixer.set_bus_send(1, "Nowhere");
    start();
    EXPECT_EQ(mixer.bus_count(), 3);
    EXPECT_EQ(mixer.bus_index("SFX"), 1);
    EXPECT_EQ(mixer.bus_name(2), "Music");
    EXPECT_EQ(mixer.bus_send(1), "Master");
}

TEST_F(AudioManagerTest, MusicGainForEachContextAndDuck) {
    auto& audio = start();
    audio.start_battle_music(2);
    // A track change needs 0.55 s to fade out and 1.1 s to fade in, 1.65 s together, so two
    // seconds see it through.
    advance_in_steps(2.0);
    EXPECT_EQ(music_path(), battle(2));
    struct Case {
        bool result;
        bool entrance;
        float db;
    };
    // -4.44 dB is 20 * log10(0.6), the default level. The result duck takes off 4.15 dB and the
    // entrance duck 8.40 dB, and they add up: -4.44 - 4.15 - 8.40 = -16.99.
    for (const Case c : {Case{false, false, -4.44f}, Case{true, false, -8.59f},
                         Case{false, true, -12.84f}, Case{true, true, -16.99f}}) {
        audio.set_result_duck(c.result);
        audio.set_card_sequence_duck(c.entrance);
        // Longer than either duck's fade, so the volume has settled before it is read.
        advance(1.0);
        EXPECT_NEAR(audio.music_player().volume_db(), c.db, 0.01f) << c.result << c.entrance;
    }
    audio.set_result_duck(false);
    audio.set_card_sequence_duck(false);
    audio.set_music_context("menu");
    advance_in_steps(2.0);
    EXPECT_EQ(music_path(), MENU);
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);
}

TEST_F(AudioManagerTest, EachDuckFadesOverItsOwnTime) {
    struct Case {
        const char* name;
        std::function<void(AudioManager&)> change;
        double seconds;
        float from;
        float to;
    };
    // The order matters: the cases share one service, and each starts from the volume at which the
    // one before it ended.
    const Case cases[] = {
        {"result duck on", [](AudioManager& a) { a.set_result_duck(true); }, 0.55, -4.44f, -8.59f},
        {"result duck off", [](AudioManager& a) { a.set_result_duck(false); }, 0.55, -8.59f,
         -4.44f},
        {"entrance duck on", [](AudioManager& a) { a.set_card_sequence_duck(true); }, 0.18, -4.44f,
         -12.84f},
        {"entrance duck off", [](AudioManager& a) { a.set_card_sequence_duck(false); }, 0.18,
         -12.84f, -4.44f},
    };
    auto& audio = start();
    audio.start_battle_music(1);
    advance_in_steps(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(audio);
        advance(c.seconds / 2);
        EXPECT_NEAR(audio.music_player().volume_db(), (c.from + c.to) / 2, 0.01f);  // sine midpoint
        advance(c.seconds / 2);
        EXPECT_NEAR(audio.music_player().volume_db(), c.to, 0.01f);
    }
}

// The duel turns the entrance duck off at every board rebuild; while it is off already, that must
// not cut short the result duck's slower fade.
TEST_F(AudioManagerTest, AnUnchangedEntranceDuckLeavesARunningFadeAlone) {
    // Holds one list of samples for the plain run and one for the run with the redundant call.
    std::vector<float> volumes[2];
    for (int redundant = 0; redundant < 2; ++redundant) {
        auto& audio = start();
        audio.start_battle_music(1);
        advance_in_steps(2.0);
        audio.set_result_duck(true);
        advance(0.2);
        if (redundant) {
            audio.set_card_sequence_duck(false);
        }
        // Samples at 0.25, 0.30, 0.35 and 0.40 s, all inside the 0.55 s fade. A fade restarted
        // with the entrance duck's 0.18 s would give other values.
        for (int i = 0; i < 4; ++i) {
            advance(0.05);
            volumes[redundant].push_back(audio.music_player().volume_db());
        }
        stop_service();
    }
    // Exact equality is fair here, because both runs advance by the same amounts and do the same
    // arithmetic.
    EXPECT_EQ(volumes[0], volumes[1]);
}

TEST_F(AudioManagerTest, TheMenusOwnRequestAtFirstStartChangesNothing) {
    auto& audio = start();
    advance(1.0);
    audio.set_music_context("menu");
    // Zero means that no track change has begun. The 0.6 s that follow would outlast a fade-out of
    // 0.55 s, so a late change would show as well.
    EXPECT_EQ(audio.music_transition_db(), 0.0f);
    advance(0.6);
    EXPECT_EQ(music_path(), MENU);
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);
}

TEST_F(AudioManagerTest, BattleMusicRestartsOnEveryCall) {
    auto& audio = start();
    audio.start_battle_music(3);
    EXPECT_EQ(audio.selected_scenario_id, 3);
    advance_in_steps(2.0);
    EXPECT_EQ(music_path(), battle(3));
    audio.start_battle_music();  // a rematch keeps the scenario
    // Just past the middle of the 0.55 s fade-out, whose midpoint is about -42 dB, so the volume
    // must lie between the two bounds.
    advance_in_steps(0.3);
    EXPECT_LT(audio.music_player().volume_db(), -30.0f);
    EXPECT_GT(audio.music_player().volume_db(), -80.0f);
    advance_in_steps(0.25);
    EXPECT_EQ(audio.music_player().volume_db(), -80.0f);  // faded out after 0.55 s, restarted
    EXPECT_TRUE(audio.music_player().is_playing());
    // Half of the 1.1 s fade-in. The wider tolerance of 0.5 dB leaves room for the frame steps
    // near the steepest part of the curve.
    advance_in_steps(0.55);
    EXPECT_NEAR(audio.music_player().volume_db(), (-80.0f - 4.44f) / 2, 0.5f);
    advance_in_steps(0.55);
    EXPECT_NEAR(audio.music_player().volume_db(), -4.44f, 0.01f);
    // The track was started twice but loaded once.
    EXPECT_EQ(loads[battle(3)], 1);  // cached
}

// The duel opens with a track change and the entrance duck at once: both must take effect.
TEST_F(AudioManagerTest, TrackChangeAndDuckFadeApplyTogether) {
    auto& audio = start();
    advance(1.0);
    audio.start_battle_music(1);
    audio.set_card_sequence_duck(true);
    // Both fades lower the volume, so from here on it may not rise by more than rounding error. A
    // rise would mean that one fade had overwritten the other.
    float previous = audio.music_player().volume_db();
    for (int frame = 0; frame < 30; ++frame) {  // 0.5 s of the 0.55 s fade-out
        advance(1.0 / 60.0);
        const float now = audio.music_player().volume_db();
        EXPECT_LE(now, previous + 1e-4f) << frame;
        EXPECT_NEAR(now, std::max(-80.0f, audio.music_gain_db() + audio.music_transition_db()),
                    1e-4f);
        previous = now;
    }
    EXPECT_NEAR(audio.music_gain_db(), -12.84f, 0.01f);  // the duck's fade ran meanwhile
    // Brings the total to 0.6 s, past the swap at 0.55 s. The next 1.1 s end at 1.7 s, after the
    // fade-in is done at 1.65 s.
    advance_in_steps(0.1);
    EXPECT_EQ(music_path(), battle(1));
    advance_in_steps(1.1);
    EXPECT_NEAR(audio.music_player().volume_db(), -12.84f, 0.01f);
    EXPECT_EQ(audio.music_transition_db(), 0.0f);
}

// The gain may rise during a track change's fade-out (focus regained, music unmuted); the old
// track must still be silent when it is stopped, or the change is an audible cut.
TEST_F(AudioManagerTest, TheOldTrackIsSilentWhenStoppedEvenIfTheGainRoseMeanwhile) {
    // silence lowers the gain before the track change and raise brings it back during the
    // fade-out. The lambdas capture nothing, so they convert to plain function pointers and get
    // the service and the fixture as arguments.
    struct Case {
        const char* name;
        void (*silence)(AudioManager&, AudioManagerTest&);
        void (*raise)(AudioManager&, AudioManagerTest&);
    };
    const Case cases[] = {
        {"focus regained",
         [](AudioManager&, AudioManagerTest& t) { t.notify(mv::WindowNotice::Type::FocusOut); },
         [](AudioManager&, AudioManagerTest& t) { t.notify(mv::WindowNotice::Type::FocusIn); }},
        {"music unmuted", [](AudioManager& a, AudioManagerTest&) { a.set_music_muted(true); },
         [](AudioManager& a, AudioManagerTest&) { a.set_music_muted(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& audio = start();
        advance(1.0);
        c.silence(audio, *this);
        // Lets the 0.65 s focus fade finish, so the track change starts from silence in both
        // cases.
        advance(1.0);
        audio.start_battle_music(2);
        advance(0.2);
        c.raise(audio, *this);
        float last_old_track_db = 0.0f;
        double elapsed = 0.2;
        // The volume is read before each frame, so the last value kept is the old track's level
        // one frame before the swap. The limit of 1.0 s ends the loop if the swap never comes.
        while (music_path() == MENU && elapsed < 1.0) {
            last_old_track_db = audio.music_player().volume_db();
            advance(1.0 / 60.0);
            elapsed += 1.0 / 60.0;
        }
        EXPECT_EQ(music_path(), battle(2));
        EXPECT_NEAR(elapsed, 0.55, 1.0 / 60.0 + 1e-6) << "the stop keeps its time";
        EXPECT_LE(last_old_track_db, -60.0f);
        stop_service();
    }
}

TEST_F(AudioManagerTest, AMissingTrackLeavesThePreviousOneSilentUntilTheNextGainChange) {
    // The scenario is still valid, but its file no longer exists, so the load fails when the
    // fade-out ends.
    files.erase(battle(4));
    auto& audio = start();
    advance(1.0);
    audio.start_battle_music(4);
    advance_in_steps(2.0);
    EXPECT_EQ(music_path(), MENU);
    EXPECT_TRUE(audio.music_player().is_playing());
    EXPECT_EQ(audio.music_player().volume_db(), -80.0f);
    // The duck is off already, yet this call still starts a fade to the current gain. That brings
    // the menu track back at the duel's -4.44 dB, since the context changed although the track did
    // not.
    audio.set_result_duck(false);
    advance(0.6);
    EXPECT_NEAR(audio.music_player().volume_db(), -4.44f, 0.01f);  // duel gain on the old track
    files.insert(battle(4));
    audio.start_battle_music(4);
    advance_in_steps(2.0);
    EXPECT_EQ(music_path(), battle(4));  // a failed load is tried again
}

TEST_F(AudioManagerTest, SilentMusicKeepsPlayingAtMinusEighty) {
    auto& audio = start();
    advance(1.0);
    // The logarithm of a zero level would be minus infinity; the volume stops at -80 dB instead
    // and the player keeps running.
    audio.set_music_level(0.0);
    EXPECT_EQ(audio.music_player().volume_db(), -80.0f);  // at once, no fade
    EXPECT_TRUE(audio.music_player().is_playing());
    audio.set_music_level(0.6);
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);
    audio.set_music_muted(true);
    EXPECT_EQ(audio.music_player().volume_db(), -80.0f);
    EXPECT_TRUE(audio.music_player().is_playing());
}

TEST_F(AudioManagerTest, FocusFadesTheMusicOutAndBack) {
    auto& audio = start();
    advance(1.0);
    notify(mv::WindowNotice::Type::FocusOut);
    // Half of the 0.65 s focus fade, so the volume is the average of -6.60 and -80, or -43.3 dB.
    advance(0.325);
    EXPECT_NEAR(audio.music_player().volume_db(), (-6.60f - 80.0f) / 2, 0.01f);
    advance(0.325);
    EXPECT_EQ(audio.music_player().volume_db(), -80.0f);
    notify(mv::WindowNotice::Type::FocusIn);
    advance(0.65);
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);
}

TEST_F(AudioManagerTest, WebBuildStaysSilentUntilTheFirstPress) {
    web = true;
    auto& audio = start();
    EXPECT_FALSE(audio.music_player().is_playing());
    // The 0.9 s start fade runs out while the sound is still locked, which is why the first press
    // brings the music in at full gain.
    advance(1.0);
    audio.play_ui("ui_confirm");
    EXPECT_TRUE(sounding().empty());
    // A repeated key, a mouse movement and a button release do not count as a press. The touch
    // further down does.
    tree.dispatch_input(mv::InputEvent::key_event(mv::Key::Enter, true, /*echo=*/true));
    tree.dispatch_input(mv::InputEvent::mouse_motion({5, 5}, {1, 1}));
    tree.dispatch_input(mv::InputEvent::mouse_button({5, 5}, mv::MouseButton::Left, false));
    EXPECT_FALSE(audio.music_player().is_playing());
    tree.dispatch_input(mv::InputEvent::touch(0, {5, 5}, true));
    EXPECT_TRUE(audio.music_player().is_playing());
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);  // the start fade is over
    audio.play_ui("ui_confirm");
    EXPECT_EQ(sounding().size(), 1u);
}

TEST_F(AudioManagerTest, LaterGesturesReactivateAndRestartTheMusic) {
    web = true;
    auto& audio = start();
    tree.dispatch_input(mv::InputEvent::mouse_button({5, 5}, mv::MouseButton::Left, true));
    advance(1.0);
    // Starts a fade to silence. The key press must turn it round, and 0.7 s are enough for the
    // 0.65 s fade back.
    audio.set_app_audio_active(false);
    tree.dispatch_input(mv::InputEvent::key_event(mv::Key::Space, true));
    advance(0.7);
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);
    audio.request_exit();
    tree.dispatch_input(mv::InputEvent::key_event(mv::Key::Space, true));  // inert once closing
    EXPECT_FALSE(audio.music_player().is_playing());
}

TEST_F(AudioManagerTest, DesktopIgnoresTheUnlockGestures) {
    auto& audio = start();
    // The same steps as in the web test, but without the web flag the press changes nothing and
    // the fade reaches -80 dB.
    audio.set_app_audio_active(false);
    tree.dispatch_input(mv::InputEvent::mouse_button({5, 5}, mv::MouseButton::Left, true));
    advance(1.0);
    EXPECT_EQ(audio.music_player().volume_db(), -80.0f);
}

TEST_F(AudioManagerTest, HeadlessStartsNoSound) {
    // device_output keeps its default of true, so it is the headless flag alone that turns the
    // output off.
    headless = true;
    auto& audio = start();
    EXPECT_FALSE(audio.audio_output());
    EXPECT_FALSE(audio.music_player().is_playing());
    audio.start_battle_music(2);
    advance_in_steps(2.0);
    EXPECT_FALSE(audio.music_player().is_playing());
    EXPECT_EQ(display.window_mode(), mv::WindowMode::Windowed);  // left alone
}

TEST_F(AudioManagerTest, ExitReleasesOnceAndQuitsOnceAfterThreeTenths) {
    auto& audio = start();
    audio.play_ui("ui_back");
    notify(mv::WindowNotice::Type::CloseRequested);
    EXPECT_TRUE(audio.closing());
    EXPECT_FALSE(audio.music_player().is_playing());
    EXPECT_EQ(audio.music_player().stream(), nullptr);
    EXPECT_TRUE(sounding().empty());
    // The quit is due 0.3 s after the close request. The steps reach 0.2, 0.29 and 0.31 s; had the
    // second request restarted the timer, the quit would come at 0.5 s.
    advance(0.2);
    audio.request_exit();  // does not restart the timer
    advance(0.09);
    EXPECT_EQ(quits, 0);
    advance(0.02);
    EXPECT_EQ(quits, 1);
    advance(1.0);
    EXPECT_EQ(quits, 1);
    audio.play_ui("ui_back");  // the cues are gone
    EXPECT_TRUE(sounding().empty());
}

TEST_F(AudioManagerTest, ClosingTheWindowQuitsEvenWhileTheGameIsPaused) {
    count_quits = false;  // the tree's own quit
    auto& audio = start();
    // The quit timer must run on in a paused tree, or closing the window during a pause would
    // never end the game.
    tree.set_paused(true);
    notify(mv::WindowNotice::Type::CloseRequested);
    advance_in_steps(0.29);
    EXPECT_FALSE(tree.quit_requested());
    advance_in_steps(0.02);
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_TRUE(audio.closing());
}

TEST_F(AudioManagerTest, FadesRunWhileTheGameIsPaused) {
    auto& audio = start();
    tree.set_paused(true);
    advance_in_steps(0.9);
    EXPECT_NEAR(audio.music_player().volume_db(), -6.60f, 0.01f);
}

TEST_F(AudioManagerTest, LeavingTheTreeReleasesEverySound) {
    auto& audio = start();
    audio.play_ui("ui_confirm");
    const mv::AudioPlayer& cue = audio.sfx_player(0);
    ASSERT_TRUE(cue.is_playing());
    // Keeps ownership of the removed service, so the cue reference stays valid for the checks
    // below. Clearing service afterwards stops TearDown() from removing it again.
    auto detached = tree.root()->remove_child(service);
    service = nullptr;
    EXPECT_FALSE(cue.is_playing());
    EXPECT_EQ(cue.stream(), nullptr);
}

TEST_F(AudioManagerTest, StopAndReleaseKeepsTheTrackCache) {
    auto& audio = start();
    audio.stop_and_release();
    EXPECT_EQ(audio.music_player().stream(), nullptr);
    // Going through another context makes the later menu request a real change, so the menu track
    // has to be fetched again, and it comes from the cache.
    audio.set_music_context("duel");
    advance_in_steps(1.0);
    audio.set_music_context("menu");
    advance_in_steps(1.0);
    EXPECT_EQ(music_path(), MENU);
    EXPECT_EQ(loads[MENU], 1);
}

TEST_F(AudioManagerTest, TracksLoopOverTheWholeFileAtItsOwnRate) {
    sound_rate = 22050;  // the mixer runs at 48 kHz
    auto& audio = start();
    const auto* wav = dynamic_cast<const mv::AudioStreamWav*>(audio.music_player().stream().get());
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->loop_mode(), mv::AudioStreamWav::LoopMode::Forward);
    EXPECT_EQ(wav->loop_begin(), 0);
    // The loop end counts the file's own frames: 22050 here, not the 48000 that one second takes
    // in the mixer.
    EXPECT_EQ(wav->loop_end(), wav->frame_count());
    std::vector<float> out(2 * 48000);
    mixer.mix(out.data(), 48000);  // past the one-second file
    EXPECT_TRUE(audio.music_player().is_playing());
}

// The app's way in: the engine's audio service (here without a device, as on a headless
// machine), which must outlive the tree.
TEST(AudioManagerInstall, RegistersTheServiceOnce) {
    // Declared before the tree, so it is destroyed after it, and the service can still reach the
    // mixer while it leaves.
    mv::AudioServer server(mv::AudioServer::Options{.open_device = false});
    mv::FakeDisplayServer display;
    mv::SceneTree tree;
    AudioManagerHost host;
    host.display = &display;
    host.settings_path = std::filesystem::temp_directory_path() / "mv_audio_install_unused.cfg";
    AudioManager* audio = AudioManager::install(tree, server, host);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(AudioManager::get(), audio);
    // The first service keeps its place, and a second install reports this with null.
    EXPECT_EQ(AudioManager::install(tree, server, host), nullptr);
    EXPECT_FALSE(audio->audio_output());
    // Index 0 is the Master bus, so a positive index shows that Music was added.
    EXPECT_TRUE(server.mixer().bus_index("Music") > 0);
}

}  // namespace
}  // namespace mirre

/*
 * Checks how the audio service reads, repairs, applies and stores its settings, and how it shapes
 * the window. Reading happens in start(): bad values fall back to defaults or are clamped, and old
 * default levels are raised, all without writing. A setter stores the value, applies it, writes
 * the whole file and then announces the change, in that order. Because the file outlives
 * stop_service(), a test can start a second service to see what was kept. The window tests work
 * out by hand the area that windowed mode must take.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "audio_manager_fixture.h"

namespace mirre {
namespace {

using testing_audio::AudioManagerTest;

TEST_F(AudioManagerTest, FirstStartHasDefaultsGoesFullscreenAndWritesNothing) {
    auto& audio = start();
    EXPECT_DOUBLE_EQ(audio.music_level, 0.6);
    EXPECT_DOUBLE_EQ(audio.sfx_level, 1.0);
    EXPECT_FALSE(audio.music_muted);
    EXPECT_FALSE(audio.sfx_muted);
    EXPECT_FALSE(audio.reduced_motion);
    EXPECT_TRUE(audio.fullscreen);
    EXPECT_EQ(audio.selected_scenario_id, 1);
    EXPECT_EQ(audio.selected_difficulty, "medio");
    EXPECT_EQ(display.window_mode(), mv::WindowMode::Fullscreen);
    // With auto quit off, a close request reaches the service, which releases the sounds and quits
    // after its own delay.
    EXPECT_FALSE(display.auto_quit());
    EXPECT_FALSE(std::filesystem::exists(settings_path()));
}

TEST_F(AudioManagerTest, ReadingTheFile) {
    struct Case {
        const char* name;
        const char* audio_section;
        double music;
        double sfx;
    };
    // Levels of 0.55 and 0.7 count as old defaults while the version is missing or below 2, with a
    // small tolerance: 0.550004 is off by 0.000004 and still migrates. Infinity can be clamped,
    // but NaN compares false with both bounds, so it needs the default instead.
    const Case cases[] = {
        {"old defaults migrate", "music_level=0.55\nsfx_level=0.7\n", 0.6, 1.0},
        {"old defaults within tolerance", "music_level=0.550004\nsfx_level=0.699996\n", 0.6, 1.0},
        {"version 1 still migrates", "defaults_version=1\nmusic_level=0.55\nsfx_level=0.7\n", 0.6,
         1.0},
        {"version 2 keeps them", "defaults_version=2\nmusic_level=0.55\nsfx_level=0.7\n", 0.55,
         0.7},
        {"other levels stay", "music_level=0.3\nsfx_level=0.9\n", 0.3, 0.9},
        {"clamped", "music_level=1.8\nsfx_level=-0.4\n", 1.0, 0.0},
        {"whole numbers count", "music_level=1\nsfx_level=0\n", 1.0, 0.0},
        {"nan takes the default", "music_level=nan\nsfx_level=nan\n", 0.6, 1.0},
        {"infinity is clamped", "music_level=inf\nsfx_level=-inf\n", 1.0, 0.0},
        {"infinity is clamped both ways", "music_level=-inf\nsfx_level=inf\n", 0.0, 1.0},
        {"text takes the default", "music_level=\"loud\"\nsfx_level=\"0.2\"\n", 0.6, 1.0},
        {"list takes the default", "music_level=[0.2]\nsfx_level={\"a\": 1}\n", 0.6, 1.0},
        {"truth value takes the default", "music_level=true\nsfx_level=null\n", 0.6, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before start(), since the service reads the file as it starts.
        write_settings(std::string("[audio]\n") + c.audio_section);
        auto& audio = start();
        EXPECT_DOUBLE_EQ(audio.music_level, c.music);
        EXPECT_DOUBLE_EQ(audio.sfx_level, c.sfx);
        // A level of 0.0 is among the cases, and its logarithm must not reach the gain as minus
        // infinity.
        EXPECT_TRUE(std::isfinite(audio.music_gain_db()));
        // Even a migration stays in memory until a setter is called.
        EXPECT_EQ(settings_writes, 0);
        stop_service();
    }
}

TEST_F(AudioManagerTest, ReadingTheFlagsAndAnUnreadableFile) {
    write_settings(
        "[audio]\nmusic_muted=true\nsfx_muted=true\n[accessibility]\nreduced_motion=true\n"
        "[display]\nfullscreen=false\n");
    // Starts from the opposite mode, so that the switch to a window can be seen.
    display.set_window_mode(mv::WindowMode::Fullscreen);
    {
        auto& audio = start();
        EXPECT_TRUE(audio.music_muted);
        EXPECT_TRUE(audio.sfx_muted);
        EXPECT_TRUE(audio.reduced_motion);
        EXPECT_FALSE(audio.fullscreen);
        EXPECT_EQ(display.window_mode(), mv::WindowMode::Windowed);
        EXPECT_FALSE(AudioManager::stored_fullscreen(settings_path()))
            << "the window opens as it will stay";
        stop_service();
    }
    // Values of the wrong type, a section header without its bracket and stray bytes. The level of
    // 0.1 under the broken header must not be picked up.
    for (const char* text : {"[audio]\nmusic_muted=1\n[display]\nfullscreen=\"no\"\n",
                             "[audio\nmusic_level=0.1\n", "\xff\xfe garbage"}) {
        SCOPED_TRACE(text);
        write_settings(text);
        auto& audio = start();
        EXPECT_EQ(audio.music_level, 0.6);
        EXPECT_FALSE(audio.music_muted);
        EXPECT_TRUE(audio.fullscreen);
        EXPECT_TRUE(AudioManager::stored_fullscreen(settings_path()));
        stop_service();
    }
    // A missing file counts as fullscreen, the same default a first start uses.
    EXPECT_TRUE(AudioManager::stored_fullscreen(settings_path().parent_path() / "none.cfg"));
}

TEST_F(AudioManagerTest, MigratedLevelsReachTheFileWithTheNextSetter) {
    write_settings("[audio]\nmusic_level=0.55\nsfx_level=0.7\n");
    auto& audio = start();
    // Starting has migrated the levels in memory but left the old text alone.
    EXPECT_EQ(read_settings(), "[audio]\nmusic_level=0.55\nsfx_level=0.7\n");
    audio.set_reduced_motion(true);
    // One setter writes all the settings. The stored version 2 matters: a user who later picks
    // 0.55 and 0.7 keeps them, because the migration no longer applies.
    EXPECT_EQ(read_settings(),
              "[audio]\ndefaults_version=2\nmusic_level=0.6\nsfx_level=1.0\nmusic_muted=false\n"
              "sfx_muted=false\n\n[accessibility]\nreduced_motion=true\n\n[display]\n"
              "fullscreen=true\n");
}

TEST_F(AudioManagerTest, EverySetterWritesOnceAndAnnouncesEvenWhenUnchanged) {
    auto& audio = start();
    int announced = 0;
    int writes_when_announced = 0;
    audio.settings_changed.connect([&] {
        ++announced;
        writes_when_announced = settings_writes;  // listeners find the file already written
    });
    // Each setter gets the value already in force, so a shortcut for unchanged values would show
    // up as a missing write or signal.
    const std::vector<std::pair<const char*, std::function<void()>>> setters{
        {"music level", [&] { audio.set_music_level(audio.music_level); }},
        {"sfx level", [&] { audio.set_sfx_level(audio.sfx_level); }},
        {"music muted", [&] { audio.set_music_muted(audio.music_muted); }},
        {"sfx muted", [&] { audio.set_sfx_muted(audio.sfx_muted); }},
        {"reduced motion", [&] { audio.set_reduced_motion(audio.reduced_motion); }},
        {"fullscreen", [&] { audio.set_fullscreen(audio.fullscreen); }},
    };
    for (const auto& [name, call] : setters) {
        SCOPED_TRACE(name);
        // Removed each time, so the existence check at the end speaks for this setter's write and
        // not for an earlier one.
        std::filesystem::remove(settings_path());
        settings_writes = 0;
        announced = 0;
        writes_when_announced = 0;
        call();
        EXPECT_EQ(settings_writes, 1);
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(writes_when_announced, 1);
        EXPECT_TRUE(std::filesystem::exists(settings_path()));
    }
}

TEST_F(AudioManagerTest, SettersClampAndStore) {
    auto& audio = start();
    audio.set_sfx_level(-0.3);
    EXPECT_EQ(audio.sfx_level, 0.0);
    audio.set_music_level(7.0);
    EXPECT_EQ(audio.music_level, 1.0);
    // NaN gives the default of 0.6, not the previous level of 1.0.
    audio.set_music_level(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(audio.music_level, 0.6);
    audio.set_music_level(0.25);
    audio.set_sfx_muted(true);
    stop_service();
    // A new reference is needed, because stop_service() destroyed the manager behind the first
    // one.
    auto& again = start();
    EXPECT_EQ(again.music_level, 0.25);
    EXPECT_EQ(again.sfx_level, 0.0);
    EXPECT_TRUE(again.sfx_muted);
}

TEST_F(AudioManagerTest, FailedWriteStillStoresAppliesAndAnnounces) {
    // A folder cannot be opened as a file, so reading falls back to defaults and the later write
    // fails.
    std::filesystem::create_directories(settings_path());  // a folder where the file should go
    auto& audio = start();
    int announced = 0;
    audio.settings_changed.connect([&] { ++announced; });
    audio.set_fullscreen(false);
    EXPECT_FALSE(audio.fullscreen);
    EXPECT_EQ(display.window_mode(), mv::WindowMode::Windowed);
    EXPECT_EQ(announced, 1);
}

TEST(WindowedArea, ScalesDownBelowTheRoomySizeInWholePixels) {
    struct Case {
        ScreenArea usable;
        ScreenArea expected;
    };
    // The scale is the smallest of 1, width / 1422 and height / 800, applied to 1280 x 720. The
    // window is then centred in the usable area, with halves dropped: for 2560 x 728, x is (2560 -
    // 1164) / 2 = 698 and y is (728 - 655) / 2 = 36. The origin of the area is added last, so the
    // screen that starts at -1920 gives -1920 + 50 = -1870.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {320, 180, 1280, 720}},
        {{0, 0, 1422, 800}, {71, 40, 1280, 720}},
        // 0.91 x (1280, 720), cut to whole pixels
        {{0, 0, 2560, 728}, {698, 36, 1164, 655}},
        // 0.7 x 720 is 504; in floating point it came out as 503
        {{10, 20, 2000, 560}, {562, 48, 896, 504}},
        // width-bound: 1000 / 1422
        {{-1920, 0, 1000, 1000}, {-1870, 247, 900, 506}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.width << "x" << c.usable.height);
        EXPECT_EQ(windowed_area(c.usable), c.expected);
    }
}

TEST_F(AudioManagerTest, WindowedModeUsesTheUsableArea) {
    // 728 / 800 is 0.91, hence 1164 x 655. The position is (1600 - 1164) / 2 = 218 across and 25 +
    // 36 = 61 down, where 25 is the top of the usable area.
    display.usable = {0, 25, 1600, 728};
    auto& audio = start();
    audio.set_fullscreen(false);
    EXPECT_EQ(display.window_mode(), mv::WindowMode::Windowed);
    EXPECT_EQ(display.window_size(), mv::Vec2(1164, 655));
    EXPECT_EQ(display.window_position(), mv::Vec2(218, 61));
    audio.set_fullscreen(true);
    EXPECT_EQ(display.window_mode(), mv::WindowMode::Fullscreen);
}

TEST_F(AudioManagerTest, MobileOrHeadlessStoresTheModeAndLeavesTheWindow) {
    // Windowed mode would shrink to 900 x 506 in this area, so a size still at 1280 x 720 shows
    // that the window was not touched.
    display.usable = {100, 100, 1000, 600};
    for (const bool is_mobile : {true, false}) {
        // The display outlives the service, so its mode is reset for each round.
        display.set_window_mode(mv::WindowMode::Windowed);
        mobile = is_mobile;
        headless = !is_mobile;
        auto& audio = start();
        audio.set_fullscreen(false);
        EXPECT_FALSE(audio.fullscreen);
        EXPECT_NE(read_settings().find("fullscreen=false"), std::string::npos);
        EXPECT_EQ(display.window_mode(), mv::WindowMode::Windowed);  // no fullscreen at start
        EXPECT_EQ(display.window_size(), mv::Vec2(1280, 720));
        EXPECT_EQ(display.window_position(), mv::Vec2(0, 0));
        stop_service();
    }
}

TEST_F(AudioManagerTest, SelectScenarioKeepsOnlyValidIds) {
    auto& audio = start();
    int announced = 0;
    audio.settings_changed.connect([&] { ++announced; });
    // An id outside 1 to 4 becomes 1 and does not leave the previous choice in place: -1 follows a
    // stored 3 and still gives 1.
    for (const auto& [given, stored] : {std::pair{9, 1}, {0, 1}, {3, 3}, {-1, 1}, {4, 4}}) {
        audio.select_scenario(given);
        EXPECT_EQ(audio.selected_scenario_id, stored) << given;
    }
    // The scenario is not one of the stored settings, so choosing it neither signals nor writes.
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(settings_writes, 0);
}

}  // namespace
}  // namespace mirre

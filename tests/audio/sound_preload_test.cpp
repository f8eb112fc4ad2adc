#include "audio/sound_preload.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio_manager_fixture.h"

namespace mirre::testing_audio {
namespace {

// A preload of start_sound_paths() covers the service's start: those are the files it loads, in
// its order, and none other.
TEST_F(AudioManagerTest, TheStartLoadsTheStartSoundPathsInOrder) {
    std::vector<std::string> order;
    adjust_host = [&order](AudioManagerHost& host) {
        host.load_stream = [&order, load = host.load_stream](const std::string& path) {
            order.push_back(path);
            return load(path);
        };
    };
    start();
    EXPECT_EQ(order, AudioManager::start_sound_paths());
}

// The sounds decoded ahead on their own thread are all in place once the service has started,
// before any frame: each was decoded once and off the game's thread, the menu track plays and the
// cues sound. A sound outside the start (a battle track) loads in place, as before.
TEST_F(AudioManagerTest, SoundsDecodedAheadAreInPlaceWhenTheServiceHasStarted) {
    std::vector<std::string> decoded_ahead;
    std::vector<std::string> loaded_here;
    const std::thread::id game_thread = std::this_thread::get_id();
    adjust_host = [&](AudioManagerHost& host) {
        auto preload = std::make_shared<SoundPreload>(
            AudioManager::start_sound_paths(),
            [&, load = host.load_stream](const std::string& path) {
                (std::this_thread::get_id() == game_thread ? loaded_here : decoded_ahead)
                    .push_back(path);
                return load(path);
            });
        host.load_stream = [preload](const std::string& path) { return preload->take(path); };
    };
    AudioManager& audio = start();
    EXPECT_EQ(decoded_ahead, AudioManager::start_sound_paths());
    EXPECT_TRUE(loaded_here.empty());
    EXPECT_EQ(music_path(), std::string(MUSIC_PATH));
    EXPECT_TRUE(service->music_player().is_playing());
    audio.play_ui("ui_confirm");
    audio.on_card_landed("s", 1, 1);
    EXPECT_EQ(sounding(), (std::vector<std::string>{sfx("ui_confirm"), sfx("card_place")}));

    audio.start_battle_music(2);
    advance(0.6);
    EXPECT_EQ(music_path(), "assets/current/audio/scenario_2.wav");
    EXPECT_EQ(loaded_here, std::vector<std::string>{"assets/current/audio/scenario_2.wav"});
}

// A decode is handed over once: asked again, the file loads anew rather than sharing the stream
// (the service changes a track's loop on the stream it gets).
TEST(SoundPreload, EachDecodeIsHandedOverOnce) {
    int loads = 0;
    SoundPreload preload(
        {"a.wav"}, [&loads](const std::string& path) -> mv::AudioLoad<mv::AudioStream> {
            ++loads;
            auto stream = mv::AudioStreamWav::from_frames(std::vector<float>(2, 0.0f), 8000);
            stream->set_path(path);
            return {stream, {}};
        });
    const auto first = preload.take("a.wav");
    const auto second = preload.take("a.wav");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.stream, second.stream);
    EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace mirre::testing_audio

#include "engine/audio/audio_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream_wav.h"

namespace mv {
namespace {

class ScopedDriver {
public:
    explicit ScopedDriver(const char* name) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        had_ = old != nullptr;
        if (had_) {
            old_ = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~ScopedDriver() {
        if (had_) {
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST(AudioServer, WithoutADeviceEverythingWorksSilently) {
    struct Case {
        const char* name;
        bool open_device;
        const char* driver;
        bool background;
    };
    for (const Case c :
         {Case{"not asked", false, "dummy", false},
          Case{"no such driver", true, "no-such-driver", false},
          Case{"no such driver, opened in the background", true, "no-such-driver", true}}) {
        SCOPED_TRACE(c.name);
        ScopedDriver driver(c.driver);
        AudioServer server(
            AudioServer::Options{.open_device = c.open_device, .open_in_background = c.background});
        EXPECT_FALSE(server.has_output());
        EXPECT_EQ(server.device_error().empty(), !c.open_device);
        AudioPlayer player(server.mixer());
        player.set_stream(AudioStreamWav::from_frames(std::vector<float>(2 * 4800, 0.2f), 48000));
        player.play();
        server.update(0.05);
        EXPECT_TRUE(player.is_playing());
        server.update(0.06);  // the frame clock plays the tenth of a second through
        EXPECT_FALSE(player.is_playing());
        server.begin_close();  // nothing to close
    }
}

// The device thread mixes while the game's thread starts, restarts and frees players; a device
// opened in the background is there by the first call that needs it.
TEST(AudioServer, PlayersComeAndGoWhileTheDeviceRuns) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "opened in the background" : "opened at once");
        ScopedDriver driver("dummy");
        AudioServer server(AudioServer::Options{.open_in_background = background});
        ASSERT_TRUE(server.has_output()) << server.device_error();
        EXPECT_GT(server.mixer().mix_rate(), 0);
        auto stream =
            AudioStreamWav::from_frames(testing_audio::sine(48000, 440.0, 480, 0.3f), 48000);
        stream->set_loop_mode(AudioStreamWav::LoopMode::Forward);
        for (int round = 0; round < 200; ++round) {
            AudioPlayer player(server.mixer());
            player.set_stream(stream);
            player.set_volume_db(static_cast<float>(-round % 40));
            player.play();
            player.set_pitch_scale(1.0f + round % 3);
        }
        // Nothing calls update() here, so only the device's own thread can play this sound to its
        // end: a device left paused, or a callback that mixes nothing, never gets there.
        AudioPlayer short_cue(server.mixer());
        short_cue.set_stream(AudioStreamWav::from_frames(std::vector<float>(2 * 480, 0.1f), 48000));
        short_cue.play();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (short_cue.is_playing() && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(short_cue.is_playing());
        // The device closes on its own thread while the program goes on; the server's end waits
        // for it before the mixer goes.
        server.begin_close();
    }
}

}  // namespace
}  // namespace mv

/*
 * Pulls sound out of an AudioMixer by hand, with no device, and checks the samples themselves.
 * Players are given generated sines or constant signals, and each mix() call moves the playback on
 * by the frames it returns, so consecutive calls hear consecutive stretches of sound. Gain changes
 * take effect over a short glide, which is why several tests mix and discard 480 frames before
 * they measure. The rest covers resampling, loop seams, bus routing, and the start, end and
 * restart of players, including one whose mixer is gone.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "audio_test_support.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream_wav.h"

namespace mv {
namespace {

using testing_audio::largest_step;
using testing_audio::mix;
using testing_audio::peak;
using testing_audio::sine;

// The whole buffer is the loop, so frames must hold a whole number of periods or the seam itself
// would be a jump. For example 480 Hz over 4800 frames at 48000 is 48 periods.
std::shared_ptr<AudioStreamWav> looping_sine(int rate, double hz, int frames, float amplitude) {
    auto stream = AudioStreamWav::from_frames(sine(rate, hz, frames, amplitude), rate);
    stream->set_loop_mode(AudioStreamWav::LoopMode::Forward);
    return stream;
}

// The Music and SFX buses as the game sets them up.
void add_game_buses(AudioMixer& mixer) {
    // A new bus is the last one, so bus_count() - 1 is its index right after add_bus().
    for (const char* name : {"Music", "SFX"}) {
        mixer.add_bus();
        mixer.set_bus_name(mixer.bus_count() - 1, name);
        mixer.set_bus_send(mixer.bus_count() - 1, "Master");
    }
}

// -6.02 dB is a factor of 10^(-6.02 / 20), about 0.5, so 0.8 becomes 0.4. The peak is taken from
// the first frame on, so a volume set before play() has to hold from the start, and the 44100
// stream shows that resampling leaves the level alone.
TEST(Mixer, MinusSixDecibelsHalvesTheAmplitude) {
    for (int rate : {48000, 44100}) {
        SCOPED_TRACE(rate);
        AudioMixer mixer(48000);
        AudioPlayer player(mixer);
        player.set_stream(looping_sine(rate, 500.0, rate / 10, 0.8f));
        player.set_volume_db(-6.02f);
        player.play();
        const auto out = mix(mixer, 4800);
        EXPECT_NEAR(peak(out), 0.4f, 0.002f);
    }
}

TEST(Mixer, LoopSeamIsContinuous) {
    // Ten whole periods per loop, so a seam that skips or repeats a frame shows as a step.
    struct Case {
        int rate;
        float pitch;
    };
    for (const Case c : {Case{48000, 1.0f}, Case{44100, 1.0f}, Case{22050, 1.0f}, Case{44100, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, pitch " << c.pitch);
        // A hundred frames per period at any rate, so 1000 frames are the ten periods.
        const double hz = c.rate / 100.0;
        AudioMixer mixer(48000);
        AudioPlayer player(mixer);
        player.set_stream(looping_sine(c.rate, hz, 1000, 0.5f));
        player.set_pitch_scale(c.pitch);
        player.play();
        // Even the slowest case gets past the seam twice: 6000 output frames use up about 2756
        // frames of the 22050 Hz stream.
        const auto out = mix(mixer, 6000);
        // The steepest slope of a sine is 2 pi f times its amplitude, here per output frame. At
        // 480 Hz and 0.5 that is about 0.031; the 5 percent on top is for interpolation and
        // rounding.
        const double wave_step = 2.0 * std::numbers::pi * hz * c.pitch / 48000.0 * 0.5;
        EXPECT_LT(largest_step(out), wave_step * 1.05);
        EXPECT_NEAR(peak(out), 0.5f, 0.01f);
        EXPECT_TRUE(player.is_playing());
    }
}

TEST(Mixer, BusAtMinusEightyIsSilentAndOthersPlayOn) {
    AudioMixer mixer(48000);
    add_game_buses(mixer);
    AudioPlayer music(mixer), cue(mixer);
    music.set_bus("Music");
    cue.set_bus("SFX");
    for (auto* p : {&music, &cue}) {
        p->set_stream(looping_sine(48000, 480.0, 4800, 0.5f));
        p->play();
    }
    // By the formula -80 dB would still leave 0.5 * 0.0001 = 0.00005, but the test wants exact
    // zero, so this level has to act as mute.
    mixer.set_bus_volume_db(mixer.bus_index("SFX"), -80.0f);
    mixer.set_bus_volume_db(mixer.bus_index("Music"), -80.0f);
    mix(mixer, 480);  // past the gain glide
    auto silent = mix(mixer, 4800);
    EXPECT_EQ(peak(silent), 0.0f);

    mixer.set_bus_volume_db(mixer.bus_index("Music"), 0.0f);
    mix(mixer, 480);
    // Both players run the same sine in step, so an SFX bus that came back along with Music would
    // show a peak near 1.0.
    EXPECT_NEAR(peak(mix(mixer, 4800)), 0.5f, 0.001f);
}

TEST(Mixer, BusesSumAndChainToMaster) {
    AudioMixer mixer(48000);
    add_game_buses(mixer);
    EXPECT_EQ(mixer.bus_send(mixer.bus_index("SFX")), "Master");
    // Held by pointer so that growth of the vector does not move a player. Declared after the
    // mixer, the players are destroyed before it.
    std::vector<std::unique_ptr<AudioPlayer>> players;
    // No bus is called Nowhere, and its player must still be heard through Master: 3 * 0.1 * 0.5 =
    // 0.15, against 0.1 if it were dropped.
    for (const char* bus : {"Music", "SFX", "Nowhere"}) {
        players.push_back(std::make_unique<AudioPlayer>(mixer));
        players.back()->set_bus(bus);
        players.back()->set_stream(AudioStreamWav::from_frames(std::vector<float>(2 * 4800, 0.1f), 48000));
        players.back()->play();
    }
    mixer.set_bus_volume_db(0, -6.0206f);  // master halves all three
    mix(mixer, 480);
    const auto out = mix(mixer, 480);
    EXPECT_NEAR(out[0], 0.15f, 1e-4f);
}

// The signal is constant, so any step between frames comes from the gain. A straight glide from
// 0.5 to 0 moves by 0.5 / ramp_frames per frame, with one percent allowed for rounding.
TEST(Mixer, GainChangesGlideWithoutClicks) {
    AudioMixer mixer(48000);
    AudioPlayer player(mixer);
    player.set_stream(AudioStreamWav::from_frames(std::vector<float>(2 * 48000, 0.5f), 48000));
    player.play();
    // The sound must be running at full gain first, so that the change below has something to
    // glide from.
    mix(mixer, 256);
    player.set_volume_db(-80.0f);
    const auto fading = mix(mixer, 512);
    const float ramp_frames = 48000 * AudioMixer::GAIN_RAMP_SECONDS;
    EXPECT_LE(largest_step(fading), 0.5f / ramp_frames * 1.01f);
    EXPECT_EQ(fading[2 * 511], 0.0f);
    EXPECT_TRUE(player.is_playing());  // silent, still running
}

TEST(Mixer, OneShotEndsAfterItsLengthScaledByPitch) {
    struct Case {
        int rate;
        float pitch;
        int expected_frames;
    };
    // A tenth of a second at the stream's own rate.
    for (const Case c : {Case{48000, 1.0f, 4800}, Case{24000, 1.0f, 4800}, Case{22050, 1.0f, 4800},
                         Case{48000, 2.0f, 2400}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, pitch " << c.pitch);
        AudioMixer mixer(48000);
        AudioPlayer player(mixer);
        // Two floats per frame: at 22050 this is 4410 floats, or 2205 frames, which last 4800
        // frames at the mixer's rate.
        player.set_stream(AudioStreamWav::from_frames(std::vector<float>(2 * c.rate / 10, 0.3f), c.rate));
        player.set_pitch_scale(c.pitch);
        player.play();
        // The end is pinned to within 16 frames on either side, for instance still playing at 4784
        // and over by 4816.
        mix(mixer, c.expected_frames - 16);
        EXPECT_TRUE(player.is_playing());
        mix(mixer, 32);
        EXPECT_FALSE(player.is_playing());
        EXPECT_EQ(peak(mix(mixer, 256)), 0.0f);
    }
}

TEST(Mixer, StopNewStreamAndRestart) {
    AudioMixer mixer(48000);
    AudioPlayer player(mixer);
    player.play();  // no stream: nothing
    EXPECT_FALSE(player.is_playing());
    auto stream = AudioStreamWav::from_frames(std::vector<float>(2 * 4800, 0.3f), 48000);
    player.set_stream(stream);
    player.play();
    mix(mixer, 4000);
    player.play();  // restarts from the beginning
    // 8000 frames have been mixed from a sound of 4800, so it can still be playing only because
    // the second play() went back to the start.
    mix(mixer, 4000);
    EXPECT_TRUE(player.is_playing());
    player.stop();
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(peak(mix(mixer, 64)), 0.0f);
    player.play();
    // The same stream object is passed again, so setting it must stop the sound even when nothing
    // changes.
    player.set_stream(stream);  // a new stream stops the sound
    EXPECT_FALSE(player.is_playing());
}

// With the mixer destroyed first, each later call on the player, and its destructor at the end of
// the test, has to do without it. play() then starts nothing.
TEST(Mixer, PlayersThatOutliveTheMixerFallSilentSafely) {
    auto mixer = std::make_unique<AudioMixer>(48000);
    AudioPlayer player(*mixer);
    player.set_stream(looping_sine(48000, 480.0, 4800, 0.5f));
    player.play();
    mixer.reset();
    EXPECT_FALSE(player.is_playing());
    player.set_volume_db(-6.0f);
    player.set_bus("SFX");
    player.play();
    EXPECT_FALSE(player.is_playing());
    player.stop();
}

}  // namespace
}  // namespace mv

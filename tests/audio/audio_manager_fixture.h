/*
 * Lets tests run an AudioManager on a silent mixer with a hand-moved clock. A test sets the public
 * fields, calls start(), which reads the platform flags and host options once, then moves time
 * with advance() and looks at the players, the fake display or the counters. Sound lookups go to
 * the files set unless shipped_files is on. The clock, the write hook and the fake loaders point
 * back into the fixture, so the service must stop before the fixture goes. A test may start again
 * after stop_service(); the settings file, tree and mixer carry over.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "audio/audio_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/base/clock.h"
#include "engine/io/file_access.h"
#include "engine/platform/fake_display_server.h"
#include "engine/platform/platform_info.h"
#include "engine/scene/scene_tree.h"

namespace mirre::testing_audio {

// A service on a silent mixer, the fake display server, a manual clock, a temporary settings file
// and one-second sounds for whichever data files the test says exist.
class AudioManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        mv::set_clock_override([this] { return now_usec_; });
        // A folder of its own, so parallel test processes never share files.
        dir_ = temp_.path();
        // Counts writes made through the engine. write_settings() uses a plain stream, so a test's
        // own text leaves the count at zero.
        mv::set_after_write_hook([this](const std::filesystem::path& path) {
            if (path == settings_path()) {
                ++settings_writes;
            }
        });
        for (std::string_view cue : CUES) {
            files.insert(cue_path(cue));
        }
        for (const CueVariantPaths& entry : CUE_VARIANT_PATHS) {
            for (std::string_view path : entry.paths) {
                files.insert(std::string(path));
            }
        }
        files.insert(std::string(MUSIC_PATH));
        for (int id = 1; id <= 4; ++id) {
            files.insert("assets/current/audio/scenario_" + std::to_string(id) + ".wav");
        }
    }

    void TearDown() override {
        // Goes first, while the clock, the hook, the platform overrides and the folder are still
        // in place for the service.
        stop_service();
        mv::PlatformInfo::clear_overrides();
        mv::set_after_write_hook({});
        mv::set_clock_override({});
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path settings_path() const { return dir_ / AudioManager::SETTINGS_FILE; }

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // start() reads it.
    void write_settings(const std::string& text) { std::ofstream(settings_path()) << text; }

    // Gives an empty string when the file is missing, since an unopened stream ends at once.
    std::string read_settings() const {
        std::ifstream in(settings_path());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Call stop_service() before a second start(), because service can point to one manager at a
    // time.
    AudioManager& start() {
        mv::PlatformInfo::set_overrides({.web = web, .mobile = mobile, .headless = headless});
        AudioManagerHost host;
        host.mixer = &mixer;
        host.device_output = device_output;
        host.display = &display;
        host.settings_path = settings_path();
        if (!shipped_files) {
            use_fake_files(host);
        }
        host.tree = &tree;
        if (count_quits) {
            host.quit = [this] { ++quits; };
        }
        if (adjust_host) {
            adjust_host(host);
        }
        service = static_cast<AudioManager*>(tree.add_service(
            AudioManager::SERVICE_NAME, std::make_unique<AudioManager>(std::move(host))));
        return *service;
    }

    void use_fake_files(AudioManagerHost& host) {
        host.file_exists = [this](const std::string& path) { return files.count(path) > 0; };
        host.load_stream = [this](const std::string& path) -> mv::AudioLoad<mv::AudioStream> {
            // Counts attempts, failed ones included, so a test can tell a cached track from one
            // loaded again.
            ++loads[path];
            if (!files.count(path) || unloadable.count(path)) {
                return {nullptr, path + ": missing"};
            }
            // Two samples make a frame: 44100 floats at the default rate of 22050 last one second.
            auto stream = mv::AudioStreamWav::from_frames(std::vector<float>(2 * sound_rate, 0.25f),
                                                          sound_rate);
            stream->set_path(path);
            return {stream, {}};
        };
    }

    // Does nothing once service is null, so TearDown() may follow a test that has already stopped
    // it.
    void stop_service() {
        if (service) {
            tree.root()->remove_child(service);  // leaves the tree and is destroyed
            service = nullptr;
        }
    }

    // The zero-length step delivers the notice without letting time pass.
    void notify(mv::WindowNotice::Type type) {
        mv::WindowNotice notice;
        notice.type = type;
        tree.push_window_notice(notice);
        tree.step(0.0);
    }

    // Moves the clock and the service's frame time together.
    void advance(double seconds) {
        // The clock moves before the step, so code run by the step sees the new time. A 1/60 s
        // frame adds 16667 microseconds.
        now_usec_ += static_cast<std::uint64_t>(std::llround(seconds * 1e6));
        tree.step(seconds);
    }
    void advance_in_steps(double seconds, double step = 1.0 / 60.0) {
        // The last step is cut to fit: 0.29 s takes 17 full frames and one of about 0.0067 s. The
        // 1e-9 margin keeps rounding error from adding a further, nearly empty step.
        for (double done = 0.0; done < seconds - 1e-9; done += step) {
            advance(std::min(step, seconds - done));
        }
    }

    // The files the cue players are sounding, in player order.
    std::vector<std::string> sounding() const {
        std::vector<std::string> paths;
        for (int i = 0; i < SFX_PLAYER_COUNT; ++i) {
            const auto& player = service->sfx_player(i);
            if (player.is_playing()) {
                paths.push_back(player.stream()->path());
            }
        }
        return paths;
    }
    // Lets every sounding cue end (within a minute of sound).
    void finish_cues() {
        // Mixing moves the sounds on while the manual clock stands still. 600 blocks of 4800
        // frames at 48 kHz give the limit of 60 s, checked every 0.1 s.
        std::vector<float> out(2 * 4800);
        for (int i = 0; i < 600 && !sounding().empty(); ++i) {
            mixer.mix(out.data(), 4800);
        }
    }
    std::string music_path() const {
        const auto& stream = service->music_player().stream();
        return stream ? stream->path() : std::string();
    }

    mv::AudioMixer mixer{48000};
    bool device_output = true;
    int sound_rate = 22050;
    mv::FakeDisplayServer display;
    bool headless = false;
    bool mobile = false;
    bool web = false;
    std::set<std::string> files;
    // Files that file_exists reports as present but load_stream fails to load.
    std::set<std::string> unloadable;
    std::map<std::string, int> loads;
    // When false, host.quit stays unset and quitting falls to the tree itself.
    bool count_quits = true;
    bool shipped_files = false;  // the game's own sound files instead of made-up ones
    std::function<void(AudioManagerHost&)> adjust_host;  // the last word on the host
    int quits = 0;
    int settings_writes = 0;
    mv::SceneTree tree;  // after the mixer: its service must go first
    // Owned by the tree; null while no service runs.
    AudioManager* service = nullptr;

private:
    std::uint64_t now_usec_ = 5'000'000;
    TempFolder temp_;
    std::filesystem::path dir_;
};

inline std::string sfx(const std::string& name) {
    return "assets/current/audio/sfx/" + name + ".wav";
}

}  // namespace mirre::testing_audio

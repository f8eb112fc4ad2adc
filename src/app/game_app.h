#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/math2d.h"

namespace mv {
class AudioServer;
class SceneTree;
enum class WindowMode;
}  // namespace mv

namespace mirre {

class AudioManager;
class SoundPreload;

struct AppOptions {
    int max_frames = 0;         // stop after this many frames (0: run until closed)
    bool empty_screen = false;  // open on a still, empty screen (measuring the frame loop)

    // For the measuring tools (tools/game_cost); none of them is set by the game.
    mv::Vec2 window_size{};  // a window of this size, never full screen, in place of the game's own
    double fixed_step = 0;   // seconds of game time per frame, run without waiting for the display
    // Shows the first screen in place of the start-up one.
    std::function<void(mv::SceneTree&)> open;
    // After every frame, with the draw calls of a drawn frame (0 for one not drawn).
    std::function<void(mv::SceneTree&, int draw_calls)> after_frame;
};

// Parses --frames N and --empty-screen; unknown arguments are reported and ignored.
AppOptions parse_app_options(int argc, char** argv);

// The game's services and screens on `tree`, as the game starts them: the progress store, the
// audio and settings service on `audio` (which must outlive the tree), a close request that quits
// when that service is missing, and every screen registered. With `data_folder` both files live
// there instead of the user data folder. Returns the audio service, or null when none could be
// made. With `sounds` the audio service takes its start-up sounds from there (decoded ahead).
AudioManager* install_game(mv::SceneTree& tree, mv::AudioServer& audio,
                           const std::filesystem::path& data_folder = {},
                           std::shared_ptr<SoundPreload> sounds = nullptr);

// The mode the game's window is created in: the stored one (full screen unless the settings say
// otherwise), so that the start never switches it; on mobile systems the system's own. With
// `data_folder` the settings file is read there.
mv::WindowMode opening_window_mode(const std::filesystem::path& data_folder = {});

// Opens the window, creates the services, shows the start-up screen and runs the frame loop at
// the display's rate until the game quits. Returns the process exit code.
int run_game(const AppOptions& options);

}  // namespace mirre

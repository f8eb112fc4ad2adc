#pragma once

#include <string>

namespace mirre {

struct AppOptions {
    int max_frames = 0;         // stop after this many frames (0: run until closed)
    bool empty_screen = false;  // open on a still, empty screen (measuring the frame loop)
};

// Parses --frames N and --empty-screen; unknown arguments are reported and ignored.
AppOptions parse_app_options(int argc, char** argv);

// Opens the window, creates the services, shows the start-up screen and runs the frame loop at
// the display's rate until the game quits. Returns the process exit code.
int run_game(const AppOptions& options);

}  // namespace mirre

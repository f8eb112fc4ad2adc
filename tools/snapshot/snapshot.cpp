// Renders a registered scene off-screen and writes a PNG:
//   mv_snapshot --scene src/ui/main_menu --size 1280x720 --frames 30 --out menu.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/scene_registry.h"
#include "audio/audio_manager.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/fake_display_server.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/scene_tree.h"

namespace {

// Returns 2 for a bad command line, so callers can tell it from the 1 that main returns when
// setup, lookup, rendering or writing fails.
int usage() {
    std::fprintf(stderr, "usage: mv_snapshot --scene PATH [--size WxH] [--frames N] --out FILE.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene, out;
    int width = 1280, height = 720, frames = 1;
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, matches no branch below and ends in usage().
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--scene") && has_value) scene = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && has_value) out = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && has_value) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && has_value) {
            // Both numbers must parse: "640x360" gives 2, while "640" gives 1 and ends in usage().
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return usage();
        } else return usage();
    }
    if (scene.empty() || out.empty() || width <= 0 || height <= 0 || width > 8192 || height > 8192) return usage();

    std::string error;
    auto gl = mv::OffscreenRenderer::create(&error);
    if (!gl) {
        std::fprintf(stderr, "no off-screen GL: %s\n", error.c_str());
        return 1;
    }
    const mv::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    mv::FakeDisplayServer display;
    display.set_window_size(size);
    // `display` is registered by address before the audio server and the tree are built, and stays
    // registered until both are gone.
    mv::DisplayServer::set(&display);
    int code = 0;
    {
        // This block bounds the lifetimes: the tree, declared after `audio`, is destroyed first,
        // and both go before the display is unregistered.
        mv::AudioServer::Options audio_options;
        audio_options.open_device = false;
        mv::AudioServer audio(audio_options);
        mv::SceneTree tree;
        mirre::AudioManager::install(tree, audio);
        mirre::register_game_scenes(tree);
        if (!tree.has_scene(scene)) {
            std::fprintf(stderr, "no scene is registered as %s\n", scene.c_str());
            code = 1;
        } else {
            const mv::Image image = gl->snapshot(tree, scene, size, frames);
            if (image.empty() || !image.save_png(out)) {
                std::fprintf(stderr, "could not render or write %s\n", out.c_str());
                code = 1;
            } else {
                // Reports at least one frame: `--frames 0`, or text that atoi reads as 0, prints
                // as 1.
                std::printf("%s: %dx%d after %d frame(s) on %s\n", out.c_str(), width, height, std::max(1, frames),
                            gl->gl_renderer().c_str());
            }
        }
        // Runs on the failure paths too, while the audio server given to AudioManager still
        // exists.
        tree.shutdown();
    }
    // Clears the global pointer before `display`, a local, goes out of scope, so it is not left
    // dangling.
    mv::DisplayServer::set(nullptr);
    return code;
}

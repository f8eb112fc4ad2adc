#include "app/game_app.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include "app/page_test_seam.h"
#include "app/scene_registry.h"
#include "audio/audio_manager.h"
#include "audio/sound_preload.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/base/clock.h"
#include "engine/image/image.h"
#include "engine/image/image_cache.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/sdl_display_server.h"
#include "engine/platform/web_frame_loop.h"
#include "engine/platform/web_frame_report.h"
#include "engine/render/canvas.h"
#include "engine/render/gles_backend.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "ui/game_services.h"
#include "ui/loading_screen.h"

namespace mirre {

AppOptions parse_app_options(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--empty-screen") == 0) {
            o.empty_screen = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            o.max_frames = std::max(0, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "ignoring unknown argument: %s\n", argv[i]);
        }
    }
    return o;
}

namespace {

// The night-blue ground and nothing else: what the frame loop costs when nothing moves.
class StillScreen : public mv::Node2D {
public:
    StillScreen() : mv::Node2D("StillScreen") {}
    void _enter_tree() override {
        tree()->size_changed.connect(this, [this] { queue_redraw(); });
    }
    void _draw(mv::Canvas& canvas) override {
        canvas.draw_rect({{0, 0}, tree()->canvas_size()}, mv::Color::hex_rgb(0x061519));
    }
};

// Work on a thread of its own until joined; where the program has no threads, done at once.
class Alongside {
public:
    explicit Alongside(std::function<void()> work) {
#ifdef __EMSCRIPTEN__
        work();
#else
        thread_ = std::thread(std::move(work));
#endif
    }
    ~Alongside() {
        join();
    }
    void join() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

// Seconds per frame of the window's display, for pacing when the swap does not wait for it.
double display_frame_time(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

}  // namespace

AudioManager* install_game(mv::SceneTree& tree, mv::AudioServer& audio,
                           const std::filesystem::path& data_folder,
                           std::shared_ptr<SoundPreload> sounds) {
    PlayerProgress::Options progress_options;
    progress_options.folder = data_folder;
    install_player_progress(tree, std::move(progress_options));
    AudioManagerHost host;
    if (!data_folder.empty())
        host.settings_path = data_folder / AudioManager::SETTINGS_FILE;
    if (sounds)
        host.load_stream = [sounds](const std::string& path) { return sounds->take(path); };
    AudioManager* audio_manager = AudioManager::install(tree, audio, std::move(host));
    if (!audio_manager)
        tree.close_requested.connect([&tree] { tree.quit(); });
    register_game_scenes(tree);
    return audio_manager;
}

mv::WindowMode opening_window_mode(const std::filesystem::path& data_folder) {
    // Switching after creation makes X11's SDL wait for the window manager (up to 100 ms), and
    // again on leaving full screen at exit.
    const std::filesystem::path settings =
        data_folder.empty() ? std::filesystem::path() : data_folder / AudioManager::SETTINGS_FILE;
    return !mv::PlatformInfo::is_mobile() && AudioManager::stored_fullscreen(settings)
               ? mv::WindowMode::Fullscreen
               : mv::WindowMode::Windowed;
}

int run_game(const AppOptions& options) {
    std::string error;
    if (!mv::SdlDisplayServer::prepare(&error)) {
        std::fprintf(stderr, "THE MIRRE VANTLE cannot open its window: %s\n", error.c_str());
        return 1;
    }
    // Opening the window (and, on X11, SDL's wait for the window manager to make it full screen)
    // takes longer than anything else before the first frame and leaves this thread idle, so the
    // sound device, the sounds the audio service loads as it starts and the start-up screen's
    // pictures are got ready on threads meanwhile. The service still loads its sounds in its own
    // order before the first screen; it only finds them decoded.
    mv::AudioStreamWav::prepare_decoding();
    auto sounds = std::make_shared<SoundPreload>(AudioManager::start_sound_paths(),
                                                 &AudioManager::load_data_file);
    // Only for the screen that takes them: the cache would keep them for the run otherwise (so
    // not when another screen opens first).
    Alongside pictures([still = options.empty_screen || static_cast<bool>(options.open)] {
        if (still)
            return;
        for (const char* path : {LoadingScreen::BACKGROUND, LoadingScreen::BAR})
            mv::ImageCache::global().preload(path);
        mv::release_decoder_thread_state();
    });
    mv::AudioServer::Options audio_options;
    audio_options.open_device = !mv::PlatformInfo::is_headless();
    audio_options.open_in_background = true;
    auto audio = std::make_unique<mv::AudioServer>(audio_options);

    mv::WindowOptions window;
    window.mode = opening_window_mode();
    if (options.window_size.x > 0 && options.window_size.y > 0) {
        window.mode = mv::WindowMode::Windowed;
        window.size = options.window_size;
    }
    auto display = mv::SdlDisplayServer::create(window, &error);
    pictures.join();
    if (!display) {
        std::fprintf(stderr, "THE MIRRE VANTLE cannot open its window: %s\n", error.c_str());
        return 1;
    }
    mv::DisplayServer::set(display.get());
    display->set_touch_layout(mv::uses_touch_layout());
    auto backend = mv::GlesBackend::create(&error);
    if (!backend) {
        std::fprintf(stderr, "THE MIRRE VANTLE cannot draw: %s\n", error.c_str());
        mv::DisplayServer::set(nullptr);
        return 1;
    }
    int exit_code = 0;
    {
        mv::SceneRenderer renderer(*backend);
        backend->set_draw_to_window(true);
        // Uncovered or restored, the window may have lost its pixels: draw the next frame anew.
        display->set_event_hook([&renderer](const SDL_Event& e) {
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                              e.window.event == SDL_WINDOWEVENT_SHOWN))
                renderer.invalidate();
        });
        {
            mv::SceneTree tree;
            tree.set_canvas_size(display->canvas_size());
            tree.set_event_source(display.get());
            install_game(tree, *audio, {}, std::move(sounds));
            bool visible = true;  // a minimised window is not drawn
            tree.visibility_changed.connect([&visible](bool shown) { visible = shown; });
            set_page_test_tree(&tree);
            if (options.open)
                options.open(tree);
            else if (options.empty_screen)
                tree.change_scene_to_node(std::make_unique<StillScreen>());
            else
                tree.change_scene_to_path(LOADING_SCREEN);

            const double frame_time = display_frame_time(display->sdl_window());
            std::uint64_t last = mv::ticks_usec();
            int frames = 0;
            bool reported = false;
            // In the browser the page runs the loop (one call per animation frame) and this call
            // never returns; on the desktop it is a plain loop.
            mv::run_frame_loop([&]() -> bool {
                if (tree.quit_requested() || display->quit_requested())
                    return false;
                const std::uint64_t now = mv::ticks_usec();
                // A long stall (a dragged window, a breakpoint) must not become one giant step.
                const double delta = options.fixed_step > 0
                                         ? options.fixed_step
                                         : std::min(0.25, static_cast<double>(now - last) / 1e6);
                last = now;
                tree.step(delta);
                if (tree.quit_requested())
                    return false;
                if (!visible) {
                    // The browser stops animation frames of a hidden page by itself.
                    if (!mv::web_build())
                        SDL_Delay(static_cast<Uint32>(frame_time * 1000.0));
                    return true;
                }
                // A frame that shows nothing new is neither drawn nor presented: the window
                // keeps the last one.
                const bool drawn = renderer.render_if_changed(
                    tree, display->canvas_size(), display->drawable_size(), {0, 0, 0, 1});
                if (drawn) {
                    backend->present(display->drawable_size());
                    if (!reported) {
                        // The browser test compares this first frame with the desktop's.
                        reported = true;
                        mv::report_rendered_frame(static_cast<int>(display->drawable_size().x),
                                                  static_cast<int>(display->drawable_size().y));
                    }
                    display->swap_buffers();
                }
                if (options.max_frames > 0 && ++frames >= options.max_frames)
                    tree.quit();
                if (options.after_frame)
                    options.after_frame(tree, drawn ? backend->last_draw_calls() : 0);
                // Where the swap does not wait for the display (no vsync, a virtual display),
                // wait out the rest of the display's frame ourselves.
                const double spent = static_cast<double>(mv::ticks_usec() - now) / 1e6;
                count_page_test_frame(drawn, spent);
                if (!mv::web_build() && options.fixed_step <= 0 && spent < frame_time * 0.95) {
                    SDL_Delay(static_cast<Uint32>((frame_time - spent) * 1000.0));
                }
                return true;
            });
            set_page_test_tree(nullptr);
            exit_code = tree.exit_code();
            tree.shutdown();
        }
    }
    // The sound device drains for a while as it closes: the window goes meanwhile.
    audio->begin_close();
    backend.reset();  // GL objects go before the context
    mv::DisplayServer::set(nullptr);
    display.reset();
    audio.reset();
    SDL_Quit();
    return exit_code;
}

}  // namespace mirre

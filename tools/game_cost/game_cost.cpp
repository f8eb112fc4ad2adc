// What the game costs in a real window, and the same figures of a bare SDL2 + GLES window as the
// floor (tools/game_cost/measure.sh runs them all and prints the table):
//   mv_game_cost floor   [--size WxH] [--seconds S] -- PROGRAM [ARGS...]
//   mv_game_cost duel    [--size WxH] [--seconds S] [--shot FILE.png]
//   mv_game_cost menu    [--size WxH] [--seconds S] [--shot FILE.png]
//   mv_game_cost rematch [--size WxH] [--count N] [--step S]
// floor starts PROGRAM (it must report its first frame through MV_FRAME_REPORT), sets its window
// to the size and reads its threads' CPU from /proc over S seconds of frames at the display's rate.
// duel runs the game's own window and frame loop on a duel with a full board, its backdrop and a
// card in flight; menu on the main menu, reached from the start-up screen, left alone. rematch
// plays N rounds of a duel by clicks (the opening throw, one placement, the rival's reply, then
// REINICIAR and its confirmation), each frame S seconds of game time (0.1 by default, so that the
// software renderer draws fewer frames) with no wait for the display, printing the resident
// memory after each. CPU is split into the main thread (the game's work and the GL driver's
// front end), the software renderer's threads (what a GPU would do) and the rest; "game" is the
// main thread's share without a driver (the step and the building of the draw lists). Every line
// printed is "mode key=value ...", for the script.
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/scene_registry.h"
#include "core/prenna_zaro_rules.h"
#include "engine/image/image_cache.h"
#include "engine/platform/display_server.h"
#include "engine/platform/sdl_display_server.h"
#include "engine/render/gles_backend.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "resize_window.h"
#include "ui/card_motion.h"
#include "ui/drop_slot.h"
#include "ui/duel_screen.h"
#include "ui/main_menu.h"
#include "ui/mirre_card.h"
#include "ui/opening_jokenpo.h"

namespace {

using Clock = std::chrono::steady_clock;

extern "C" char** environ;

// ---- what /proc says of a process

// Nanoseconds on a CPU of each thread of `pid`, with its name.
struct ThreadTimes {
    std::map<long, std::pair<std::string, double>> threads;
};

ThreadTimes thread_times(pid_t pid) {
    ThreadTimes t;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream sched(entry.path() / "schedstat"), comm(entry.path() / "comm");
        double ns = 0;
        std::string name;
        if (!(sched >> ns))
            continue;
        std::getline(comm, name);
        t.threads[std::atol(entry.path().filename().c_str())] = {name, ns};
    }
    return t;
}

// Milliseconds of CPU between two readings: the main thread, Mesa's software rasteriser threads,
// and every other thread.
struct CpuSplit {
    double main = 0, renderer = 0, other = 0;
    double total() const { return main + renderer + other; }
};

CpuSplit cpu_between(const ThreadTimes& before, const ThreadTimes& after, pid_t pid) {
    CpuSplit split;
    for (const auto& [tid, thread] : after.threads) {
        const auto was = before.threads.find(tid);
        const double ms =
            (thread.second - (was == before.threads.end() ? 0.0 : was->second.second)) / 1e6;
        if (tid == pid)
            split.main += ms;
        else if (thread.first.rfind("llvmpipe", 0) == 0)
            split.renderer += ms;
        else
            split.other += ms;
    }
    return split;
}

// A field of /proc/PID/status in MiB (VmHWM: the peak resident set; VmRSS: the current one).
double status_mib(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atof(line.c_str() + n + 1) / 1024.0;
    return 0;
}

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Frames per second of the first display, as the programs pace themselves.
double display_rate() {
    double rate = 60;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            rate = mode.refresh_rate;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return rate;
}

// A fresh home for the game's settings and progress, gone when the run ends.
class TemporaryHome {
public:
    TemporaryHome() {
        char pattern[] = "/tmp/mv_game_cost_XXXXXX";
        if (const char* made = mkdtemp(pattern))
            path_ = made;
    }
    ~TemporaryHome() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void use() const {
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
    }

private:
    std::filesystem::path path_;
};

void take_shot(const std::string& file) {
    if (file.empty())
        return;
    // ImageMagick's screen grab of the whole (virtual) display.
    const char* argv[] = {"import", "-window", "root", file.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "import", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
        waitpid(pid, nullptr, 0);
}

// ---- the floor: another program, from outside

int measure_floor(char** command, int width, int height, double seconds) {
    const double rate = display_rate();
    TemporaryHome home;
    const std::filesystem::path report = home.path() / "first_frame.txt";
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        home.use();
        setenv("MV_FRAME_REPORT", report.c_str(), 1);
        execvp(command[0], command);
        _exit(127);
    }
    if (pid < 0)
        return 1;
    int status = 0;
    while (!std::filesystem::exists(report)) {
        if (waitpid(pid, &status, WNOHANG) == pid ||
            Clock::now() - start > std::chrono::seconds(20)) {
            std::fprintf(stderr, "%s never drew a frame\n", command[0]);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool resized = resize_window_of(pid, width, height);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // settled at its new size
    const ThreadTimes before = thread_times(pid);
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const ThreadTimes after = thread_times(pid);
    const double frames = std::chrono::duration<double>(Clock::now() - from).count() * rate;
    const double peak = status_mib(pid, "VmHWM");
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    const CpuSplit cpu = cpu_between(before, after, pid);
    std::printf(
        "floor program=%s size=%s frames=%.0f main_ms=%.3f renderer_ms=%.3f other_ms=%.3f "
        "draw_calls=1 peak_rss_mib=%.1f\n",
        std::filesystem::path(command[0]).filename().c_str(),
        resized ? (std::to_string(width) + "x" + std::to_string(height)).c_str() : "own", frames,
        cpu.main / frames, cpu.renderer / frames, cpu.other / frames, peak);
    return 0;
}

// ---- the game, from inside its own frame loop

// Presses by the window system's own events, at a point in canvas units.
void push_mouse(mv::Vec2 canvas_point, Uint32 type) {
    auto* display = dynamic_cast<mv::SdlDisplayServer*>(mv::DisplayServer::get());
    if (!display)
        return;
    const mv::Vec2 at = display->content_scale().canvas_to_window_point(canvas_point);
    SDL_Event e{};
    e.type = type;
    const Uint32 window = SDL_GetWindowID(display->sdl_window());
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// A script of steps run one frame at a time from the frame loop: each step is asked every frame
// until it answers done; a step that waits longer than its frames ends the run as failed.
class Script {
public:
    struct Step {
        std::string what;
        std::function<bool(mv::SceneTree&)> done;
        int max_frames = 60 * 30;
    };
    void then(std::string what, std::function<bool(mv::SceneTree&)> done,
              int max_frames = 60 * 30) {
        steps_.push_back({std::move(what), std::move(done), max_frames});
    }
    // Runs the current step; false once every step is done or one failed.
    bool tick(mv::SceneTree& tree) {
        if (next_ >= steps_.size())
            return false;
        Step& step = steps_[next_];
        if (step.done(tree)) {
            ++next_;
            waited_ = 0;
        } else if (++waited_ > step.max_frames) {
            std::fprintf(stderr, "gave up waiting for: %s\n", step.what.c_str());
            failed_ = true;
            next_ = steps_.size();
        }
        return next_ < steps_.size();
    }
    bool failed() const { return failed_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    bool failed_ = false;
};

mirre::DuelScreen* duel_of(mv::SceneTree& tree) {
    return dynamic_cast<mirre::DuelScreen*>(tree.current_scene());
}

// A click at the control's point over two frames: the pointer moves there, then presses.
void click_steps(Script& script, const std::string& what,
                 std::function<std::optional<mv::Vec2>(mv::SceneTree&)> where) {
    auto at = std::make_shared<mv::Vec2>();
    script.then("the control to " + what, [where, at](mv::SceneTree& tree) {
        const std::optional<mv::Vec2> p = where(tree);
        if (p) {
            *at = *p;
            push_mouse(*p, SDL_MOUSEMOTION);
        }
        return p.has_value();
    });
    script.then(what, [at](mv::SceneTree&) {
        push_mouse(*at, SDL_MOUSEBUTTONDOWN);
        push_mouse(*at, SDL_MOUSEBUTTONUP);
        return true;
    });
}

std::optional<mv::Vec2> centre_of(mv::SceneTree& tree, const char* name) {
    const auto* c = tree.root()->find_child_as<mv::Control>(name);
    if (!c || !c->is_visible_in_tree())
        return std::nullopt;
    return c->global_rect().center();
}

// The player's turn with nothing moving, the opening throw answered by clicks when it is asked.
void ready_for_player(Script& script) {
    script.then("the player's turn", [](mv::SceneTree& tree) {
        mirre::DuelScreen* duel = duel_of(tree);
        if (!duel)
            return false;
        if (mirre::OpeningJokenpoPanel* panel = duel->opening_panel()) {
            if (!duel->_opening_resolution_busy && !panel->locked())
                if (const std::optional<mv::Vec2> p = centre_of(tree, "Opening_pedra")) {
                    push_mouse(*p, SDL_MOUSEMOTION);
                    push_mouse(*p, SDL_MOUSEBUTTONDOWN);
                    push_mouse(*p, SDL_MOUSEBUTTONUP);
                }
            return false;
        }
        return duel->game.phase == "active" && duel->game.turn == "human" && !duel->_busy &&
               !duel->_presentation_pending && duel->_intro_sequence_completed;
    });
}

// Milliseconds of CPU over a run of frames, read from inside.
class FrameMeter {
public:
    void start() {
        before_ = thread_times(getpid());
        last_ = thread_cpu_ms();
        started_ = Clock::now();
        frames_.clear();
        draw_calls_ = drawn_ = 0;
    }
    void frame(int draw_calls) {
        const double now = thread_cpu_ms();
        frames_.push_back(now - last_);
        last_ = now;
        if (draw_calls > 0) {
            ++drawn_;
            draw_calls_ = std::max(draw_calls_, draw_calls);
        }
    }
    double seconds() const {
        return std::chrono::duration<double>(Clock::now() - started_).count();
    }
    // Ends the run of frames.
    void stop() {
        cpu_ = cpu_between(before_, thread_times(getpid()), getpid());
        seconds_ = seconds();
    }
    // Besides the CPU: the resident set now and at its peak, and what pictures take of it now
    // (their GPU copies, and the pixels the image cache keeps for readers).
    void print(const char* mode, mv::Vec2 size, double game_ms) const {
        const CpuSplit& cpu = cpu_;
        const double n = static_cast<double>(std::max<std::size_t>(1, frames_.size()));
        constexpr double MIB = 1024.0 * 1024.0;
        std::printf(
            "%s size=%.0fx%.0f frames=%zu drawn=%d frames_per_s=%.1f main_ms=%.3f "
            "main_p95_ms=%.3f game_ms=%.3f renderer_ms=%.3f other_ms=%.3f draw_calls=%d "
            "peak_rss_mib=%.1f rss_mib=%.1f gpu_pictures_mib=%.1f kept_pixels_mib=%.1f\n",
            mode, size.x, size.y, frames_.size(), drawn_, n / seconds_, cpu.main / n,
            percentile(frames_, 0.95), game_ms, cpu.renderer / n, cpu.other / n, draw_calls_,
            status_mib(getpid(), "VmHWM"), status_mib(getpid(), "VmRSS"),
            static_cast<double>(mv::GlesBackend::current_texture_bytes()) / MIB,
            static_cast<double>(mv::ImageCache::global().resident_bytes()) / MIB);
    }

private:
    ThreadTimes before_;
    CpuSplit cpu_;
    double seconds_ = 0;
    double last_ = 0;
    Clock::time_point started_;
    std::vector<double> frames_;
    int draw_calls_ = 0, drawn_ = 0;
};

// The game's own share of a frame: the tree's step and the building of the frame's draw lists,
// with no GL driver behind them, over a run of frames stepped here (`each_frame` before each).
double game_frame_ms(mv::SceneTree& tree, const std::function<void(mv::SceneTree&)>& each_frame) {
    // Takes frames as the GPU would, so that pictures drawn once are kept as in the game.
    struct Discarding final : mv::RenderBackend {
        void render(const mv::RenderFrame&) override {}
        int last_draw_calls() const override { return 0; }
    } nothing;
    mv::SceneRenderer renderer(nothing);
    const mv::Vec2 size = tree.canvas_size();
    renderer.render(tree, size, size);  // the first frame draws every item
    constexpr int FRAMES = 120;
    const double start = thread_cpu_ms();
    for (int i = 0; i < FRAMES; ++i) {
        if (each_frame)
            each_frame(tree);
        tree.step(1.0 / 60.0);
        renderer.render_if_changed(tree, size, size);
    }
    return (thread_cpu_ms() - start) / FRAMES;
}

// Runs the game's loop with `script` and, once the script is done, the meter over `seconds`.
// `each_frame` runs every frame while measuring.
int run_measured(const char* mode, mirre::AppOptions options, Script& script, double seconds,
                 const std::string& shot, std::function<void(mv::SceneTree&)> each_frame = {}) {
    TemporaryHome home;
    home.use();
    FrameMeter meter;
    bool measuring = false, measured = false;
    const mv::Vec2 size = options.window_size;
    options.after_frame = [&](mv::SceneTree& tree, int draw_calls) {
        if (measured)
            return;
        if (!measuring) {
            if (script.tick(tree))
                return;
            if (script.failed()) {
                tree.quit();
                measured = true;
                return;
            }
            measuring = true;
            meter.start();
            return;
        }
        meter.frame(draw_calls);
        if (meter.seconds() >= seconds) {
            meter.stop();
            meter.print(mode, size, game_frame_ms(tree, each_frame));
            take_shot(shot);
            measured = true;
            tree.quit();
            return;
        }
        if (each_frame)
            each_frame(tree);
    };
    mirre::run_game(options);
    return script.failed() || !measured ? 1 : 0;
}

// Waits out `seconds` of frames.
void wait_steps(Script& script, const char* what, double seconds) {
    auto until = std::make_shared<Clock::time_point>();
    script.then(what, [until, seconds](mv::SceneTree&) {
        if (*until == Clock::time_point{})
            *until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
        return Clock::now() >= *until;
    });
}

int measure_duel(mv::Vec2 size, double seconds, const std::string& shot) {
    mirre::AppOptions options;
    options.window_size = size;
    options.open = [](mv::SceneTree& tree) {
        mirre::register_seeded_duel(tree, 3);
        tree.change_scene_to_path(mirre::DUEL_SCREEN);
    };
    Script script;
    ready_for_player(script);
    // Every cell taken (the player keeps a full hand), the scenario's backdrop behind.
    script.then("a full board", [](mv::SceneTree& tree) {
        mirre::DuelScreen* duel = duel_of(tree);
        mirre::GameState s = duel->game;
        const char* figures[9] = {"cuca",     "iara",    "boitata",  "caipora",  "saci_perere",
                                  "curupira", "anhanga", "capelobo", "lobisomem"};
        for (std::size_t i = 0; i < 9; ++i)
            s.board[i] = mirre::PlacedCard{figures[i], i % 2 ? "ai" : "human",
                                           s.catalog.at(figures[i]).sides()};
        duel->game = s;
        duel->_render_game("card_first");
        return true;
    });
    script.then("a card in flight", [](mv::SceneTree& tree) {
        mirre::DuelScreen* duel = duel_of(tree);
        auto flight = std::make_unique<mirre::CardMotion>("CardFlight");
        flight->configure("cuca", *mirre::PrennaZaroRules::catalog_card("cuca"),
                          mirre::card_art("cuca"),
                          mv::load_texture(mirre::DuelScreen::CARD_BACK_ENEMY), "ai", true);
        flight->set_size({150, 197});
        duel->add_child(std::move(flight));
        return true;
    });
    wait_steps(script, "the view settled", 1.0);
    // The card turns and travels over the board every frame, as a rival's card does.
    float t = 0;
    return run_measured("duel", options, script, seconds, shot, [&t](mv::SceneTree& tree) {
        mirre::DuelScreen* duel = duel_of(tree);
        auto* card = duel ? duel->find_child_as<mirre::CardMotion>("CardFlight", false) : nullptr;
        if (!card)
            return;
        t = t >= 1.0f ? 0.0f : t + 1.0f / 48.0f;
        const mv::Vec2 canvas = tree.canvas_size();
        card->yaw = t * 3.14159f;
        card->set_position({canvas.x * (0.2f + 0.5f * t), canvas.y * (0.15f + 0.4f * t)});
    });
}

int measure_menu(mv::Vec2 size, double seconds, const std::string& shot) {
    mirre::AppOptions options;
    options.window_size = size;
    Script script;
    script.then("the menu", [](mv::SceneTree& tree) {
        return dynamic_cast<mirre::MainMenu*>(tree.current_scene()) != nullptr;
    });
    wait_steps(script, "the menu settled", 2.0);
    return run_measured("menu", options, script, seconds, shot);
}

int measure_rematches(mv::Vec2 size, int count, double step) {
    TemporaryHome home;
    home.use();
    mirre::AppOptions options;
    options.window_size = size;
    options.fixed_step = step;
    options.open = [](mv::SceneTree& tree) {
        mirre::register_seeded_duel(tree, 11);
        tree.change_scene_to_path(mirre::DUEL_SCREEN);
    };
    Script script;
    std::vector<double> rss;
    const pid_t self = getpid();
    for (int round = 1; round <= count; ++round) {
        ready_for_player(script);
        auto placements = std::make_shared<int>();
        click_steps(script, "a card of the hand", [placements](mv::SceneTree& tree) {
            mirre::DuelScreen* duel = duel_of(tree);
            if (!duel || duel->hand_buttons.empty())
                return std::optional<mv::Vec2>{};
            *placements = duel->game.placements;
            const mv::Rect2 r = duel->hand_buttons.front()->global_rect();
            return std::optional<mv::Vec2>{r.position + mv::Vec2{r.size.x * 0.5f, 8.0f}};
        });
        click_steps(script, "a free cell", [](mv::SceneTree& tree) {
            mirre::DuelScreen* duel = duel_of(tree);
            for (std::size_t i = 0; duel && i < duel->board_buttons.size() && i < 9; ++i)
                if (!duel->game.board[i])
                    return std::optional<mv::Vec2>{duel->board_buttons[i]->global_rect().center()};
            return std::optional<mv::Vec2>{};
        });
        script.then("the placement taken", [placements](mv::SceneTree& tree) {
            return duel_of(tree) && duel_of(tree)->game.placements > *placements;
        });
        ready_for_player(script);  // after the rival's reply
        auto session = std::make_shared<std::int64_t>();
        click_steps(script, "REINICIAR", [session](mv::SceneTree& tree) {
            if (duel_of(tree))
                *session = duel_of(tree)->_session_token;
            return centre_of(tree, "NewButton");
        });
        click_steps(script, "the restart confirmed",
                    [](mv::SceneTree& tree) { return centre_of(tree, "ConfirmRestart"); });
        script.then("a new round", [session, &rss, self, round](mv::SceneTree& tree) {
            if (!duel_of(tree) || duel_of(tree)->_session_token == *session)
                return false;
            rss.push_back(status_mib(self, "VmRSS"));
            std::printf("rematch round=%d rss_mib=%.1f decodes=%llu\n", round, rss.back(),
                        static_cast<unsigned long long>(mv::ImageCache::global().decode_count()));
            std::fflush(stdout);
            return true;
        });
    }
    options.after_frame = [&script](mv::SceneTree& tree, int) {
        if (!script.tick(tree))
            tree.quit();
    };
    mirre::run_game(options);
    if (script.failed() || rss.empty())
        return 1;
    const auto [low, high] = std::minmax_element(rss.begin(), rss.end());
    // The first rounds warm the caches (each card's picture the first time it is dealt, glyphs,
    // programs): a tenth of the rounds. A round's figure wanders by a megabyte or so with what
    // was dealt, so growth is the median of the last ten rounds against that of the ten after
    // the warm-up.
    const std::size_t warm = std::max<std::size_t>(1, rss.size() / 10);
    auto median = [&rss](std::size_t from, std::size_t to) {
        from = std::min(from, rss.size() - 1);
        std::vector<double> part(rss.begin() + static_cast<std::ptrdiff_t>(from),
                                 rss.begin() + static_cast<std::ptrdiff_t>(std::max(from + 1, to)));
        return percentile(part, 0.5);
    };
    const double early = median(warm, std::min(rss.size(), warm + 10));
    const double late = median(rss.size() > 10 ? rss.size() - 10 : 0, rss.size());
    std::printf(
        "rematches size=%.0fx%.0f rounds=%zu warm_up_rounds=%zu first_rss_mib=%.1f "
        "after_warm_up_rss_mib=%.1f last_ten_rss_mib=%.1f last_rss_mib=%.1f growth_mib=%.1f "
        "min_rss_mib=%.1f max_rss_mib=%.1f peak_rss_mib=%.1f\n",
        size.x, size.y, rss.size(), warm, rss.front(), early, late, rss.back(), late - early, *low,
        *high, std::max(*high, status_mib(self, "VmHWM")));
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: mv_game_cost floor [--size WxH] [--seconds S] -- PROGRAM [ARGS...]\n"
                 "       mv_game_cost duel|menu [--size WxH] [--seconds S] [--shot FILE.png]\n"
                 "       mv_game_cost rematch [--size WxH] [--count N] [--step S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    int width = 1920, height = 1080, count = 50;
    double seconds = 5.0, step = 0.1;
    std::string shot;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--size") && has_value) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 320 ||
                height < 240 || width > 8192 || height > 8192)
                return usage();
        } else if (!std::strcmp(argv[i], "--seconds") && has_value) {
            seconds = std::clamp(std::atof(argv[++i]), 0.5, 600.0);
        } else if (!std::strcmp(argv[i], "--count") && has_value) {
            count = std::clamp(std::atoi(argv[++i]), 1, 10000);
        } else if (!std::strcmp(argv[i], "--step") && has_value) {
            step = std::clamp(std::atof(argv[++i]), 0.001, 0.25);
        } else if (!std::strcmp(argv[i], "--shot") && has_value) {
            shot = argv[++i];
        } else {
            return usage();
        }
    }
    const mv::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    if (mode == "floor")
        return i + 1 < argc ? measure_floor(argv + i + 1, width, height, seconds) : usage();
    if (i < argc)
        return usage();
    if (mode == "duel")
        return measure_duel(size, seconds, shot);
    if (mode == "menu")
        return measure_menu(size, seconds, shot);
    if (mode == "rematch")
        return measure_rematches(size, count, step);
    return usage();
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "engine/base/rng.h"
#include "engine/gui/base_button.h"
#include "engine/gui/gui_system.h"
#include "engine/image/image_cache.h"
#include "engine/render/texture.h"
#include "game_driver.h"

namespace mirre::e2e {
namespace {

using mv::Vec2;

// The run's length and seed: a short one in the test suite; MV_SOAK_FRAMES=108000 is half an
// hour of game time, and MV_SOAK_SEED replays the run a failure names.
std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

// What the player has, as the store holds it: the game started again must find all of it.
struct Held {
    std::vector<Deck> decks;
    std::string active_deck_id;
    WinsMap wins;
    std::vector<std::string> rewarded_matches;
    std::string selected_card_back;
    bool tutorial_completed = false;
    int tutorial_skip_count = 0;

    static Held of(const PlayerProgress& p) {
        return {p.get_decks(),        p.active_deck_id,     p.wins,
                p.rewarded_matches,   p.selected_card_back, p.tutorial_completed,
                p.tutorial_skip_count};
    }
    friend bool operator==(const Held&, const Held&) = default;
};

// What the game holds alive: objects (nodes, tweens, timers...), textures and their bytes, and
// the pixels the image cache keeps. Pictures loaded from files stay by design until released,
// and each may have one picture made from it (a card's cropped portrait); what they do not
// explain must stay flat.
struct Footprint {
    std::size_t objects = 0;
    mv::Texture::Live textures;
    std::size_t cached_bytes = 0;

    static Footprint now() {
        return {mv::Object::live_count(), mv::Texture::live(),
                mv::ImageCache::global().resident_bytes()};
    }
    std::int64_t unexplained_textures() const {
        return static_cast<std::int64_t>(textures.count) -
               2 * static_cast<std::int64_t>(textures.from_files);
    }
    std::int64_t unexplained_bytes() const {
        return static_cast<std::int64_t>(textures.bytes) -
               2 * static_cast<std::int64_t>(textures.file_bytes);
    }
    std::string text() const {
        return std::to_string(objects) + " objects, " + std::to_string(textures.count) +
               " textures of " + std::to_string(textures.bytes >> 10) + " KiB (" +
               std::to_string(textures.from_files) + " from files, of " +
               std::to_string(textures.file_bytes >> 10) + " KiB), " +
               std::to_string(cached_bytes >> 10) + " KiB of cached pixels";
    }
};

// Random input over the whole game: presses on whatever can be pressed, pointer moves, clicks
// and drags anywhere, keys and typed text, touches with one or two fingers, window sizes from
// 320 x 240 to 3840 x 2160 either way round, focus loss, pauses, hiding and now and then a close
// request. After every save the file must load; after every close the game started again on the
// same folder must find what it held; something a press reaches must always be there; and at
// the menu, sampled in one state now and then, the objects and textures alive stay flat.
class Soak {
public:
    Soak(std::uint64_t seed, const std::filesystem::path& folder)
        : rng_(seed), seed_(seed), folder_(folder) {
        start();
    }

    void frame(int index) {
        frame_ = index;
        random_input();
        game_->step();
        check_saved_file();
        check_something_to_press();
        if (mv::Node* screen = game_->scene())
            ++frames_on_[screen->name()];
        if (game_->tree().quit_requested())
            restart();
    }
    int restarts() const { return restarts_; }

    // Brings the game to one fixed state, the way the player would leave it alone at the menu:
    // nothing held, the window shown, focused and 1280 x 720, the menu opened afresh and given
    // time to settle. Then answers what it holds alive.
    Footprint settle_at_menu() {
        mv::SceneHarness& h = game_->harness;
        if (pending_release_)
            h.mouse_up(anywhere());
        pending_release_ = false;
        for (mv::WindowNotice::Type type :
             {mv::WindowNotice::Type::FocusIn, mv::WindowNotice::Type::AppResumed})
            h.notice(type);
        h.notice(mv::WindowNotice::Type::VisibilityChanged, true);
        h.resize_window({1280, 720});
        window_ = {1280, 720};
        h.step();
        game_->tree().change_scene_to_path(MAIN_MENU);
        h.step_seconds(3.0);
        return Footprint::now();
    }
    const std::map<std::string, int>& frames_on() const { return frames_on_; }

private:
    void start() {
        const bool portrait = rng_.randi_range(0, 3) == 0;
        game_ = std::make_unique<GameDriver>(folder_, portrait ? Vec2{720, 1280} : Vec2{1280, 720},
                                             seed_ + static_cast<std::uint64_t>(restarts_));
        window_ = game_->tree().canvas_size();
    }

    // The close request ended the game: its store is what the next start must load.
    void restart() {
        const Held before = Held::of(*game_->progress);
        game_.reset();
        ++restarts_;
        start();
        EXPECT_TRUE(Held::of(*game_->progress) == before)
            << "frame " << frame_ << ": the progress after a restart differs from the one "
            << "the closed game held";
    }

    void check_saved_file() {
        const std::filesystem::path file = game_->progress_file();
        if (!std::filesystem::exists(file))
            return;
        std::string text = GameDriver::read_text(file);
        if (text == saved_)
            return;
        saved_ = std::move(text);
        EXPECT_TRUE(progress_file_loads(file, folder_ / "check")) << "frame " << frame_;
    }

    // Every enabled button on screen that a press at its middle reaches: nothing above it (a
    // modal layer, a veil) takes the press instead.
    std::vector<mv::BaseButton*> pressable() {
        std::vector<mv::BaseButton*> found;
        const mv::Rect2 window{{0, 0}, window_};
        const mv::GuiSystem& gui = game_->harness.gui();
        game_->tree().root()->walk([&](mv::Node& node) {
            auto* b = dynamic_cast<mv::BaseButton*>(&node);
            if (!b || b->is_disabled() || !b->is_visible_in_tree() ||
                !window.has_point(b->global_rect().center()))
                return true;
            const mv::Control* hit = gui.control_at(b->global_rect().center());
            if (hit && (hit == b || b->is_ancestor_of(hit)))
                found.push_back(b);
            return true;
        });
        return found;
    }

    void check_something_to_press() {
        // The start-up screen has nothing to press for its few seconds; a closing game neither.
        if (game_->scene_as<LoadingScreen>() || !pressable().empty()) {
            idle_frames_ = 0;
            return;
        }
        if (++idle_frames_ == 30 * 60) {
            ADD_FAILURE() << "frame " << frame_ << ": nothing to press for 30 s on "
                          << (game_->scene() ? game_->scene()->name() : std::string("no screen"));
        }
    }

    Vec2 anywhere() {
        return {static_cast<float>(rng_.randf()) * window_.x,
                static_cast<float>(rng_.randf()) * window_.y};
    }

    void random_input() {
        mv::SceneHarness& h = game_->harness;
        const auto roll = rng_.randi_range(0, 999);
        if (roll < 250) {
            // A press on something pressable, by pointer or finger.
            const std::vector<mv::BaseButton*> buttons = pressable();
            if (buttons.empty())
                return;
            const auto pick = rng_.randi_range(0, static_cast<std::int64_t>(buttons.size()) - 1);
            const Vec2 at = buttons[static_cast<std::size_t>(pick)]->global_rect().center();
            if (rng_.randi_range(0, 2) == 0) {
                h.touch_down(0, at);
                h.touch_up(0, at);
            } else {
                h.click(at);
            }
        } else if (roll < 450) {
            h.mouse_move(anywhere());
        } else if (roll < 520) {
            h.click(anywhere(),
                    rng_.randi_range(0, 5) == 0 ? mv::MouseButton::Right : mv::MouseButton::Left);
        } else if (roll < 560) {
            const Vec2 from = anywhere();
            h.mouse_down(from);
            h.mouse_move((from + anywhere()) * 0.5f);
            // The release comes in a later frame, or never before the next press.
            pending_release_ = true;
        } else if (roll < 600) {
            if (pending_release_)
                h.mouse_up(anywhere());
            pending_release_ = false;
        } else if (roll < 620) {
            h.wheel(anywhere(),
                    rng_.randi_range(0, 1) ? mv::MouseButton::WheelDown : mv::MouseButton::WheelUp);
        } else if (roll < 800) {
            static constexpr mv::Key KEYS[] = {mv::Key::Tab,   mv::Key::Tab,      mv::Key::Enter,
                                               mv::Key::Enter, mv::Key::Space,    mv::Key::Escape,
                                               mv::Key::Left,  mv::Key::Right,    mv::Key::Up,
                                               mv::Key::Down,  mv::Key::Backspace};
            const mv::Key key =
                KEYS[rng_.randi_range(0, static_cast<std::int64_t>(std::size(KEYS)) - 1)];
            h.tap_key(key, {.shift = rng_.randi_range(0, 4) == 0});
        } else if (roll < 830) {
            static constexpr std::u32string_view TEXTS[] = {U"a", U"Ação", U"\"Cuca\" & 'Iara'",
                                                            U"ÇÃO É Ñ 🌙"};
            h.type_text(
                TEXTS[rng_.randi_range(0, static_cast<std::int64_t>(std::size(TEXTS)) - 1)]);
        } else if (roll < 900) {
            const int fingers = rng_.randi_range(0, 3) == 0 ? 2 : 1;  // a pinch now and then
            const Vec2 at = anywhere();
            for (int f = 0; f < fingers; ++f)
                h.touch_down(f, at + Vec2{40.0f * static_cast<float>(f), 0});
            h.touch_move(0, anywhere());
            for (int f = 0; f < fingers; ++f)
                h.touch_up(f, anywhere());
        } else if (roll < 915) {
            Vec2 size{static_cast<float>(rng_.randi_range(320, 3840)),
                      static_cast<float>(rng_.randi_range(240, 2160))};
            if (rng_.randi_range(0, 1))
                size = {size.y, size.x};  // portrait
            h.resize_window(size);
            window_ = size;
        } else if (roll < 960) {
            using Type = mv::WindowNotice::Type;
            static constexpr std::pair<Type, bool> NOTICES[] = {
                {Type::FocusOut, false},          {Type::FocusIn, false},
                {Type::AppPaused, false},         {Type::AppResumed, false},
                {Type::VisibilityChanged, false}, {Type::VisibilityChanged, true},
                {Type::PointerLeft, false}};
            const auto& [type, flag] =
                NOTICES[rng_.randi_range(0, static_cast<std::int64_t>(std::size(NOTICES)) - 1)];
            h.notice(type, flag);
        } else if (roll < 962 && rng_.randi_range(0, 7) == 0) {
            h.notice(mv::WindowNotice::Type::CloseRequested);  // about once in 4000 frames
        }
        // Otherwise the player does nothing this frame.
    }

    mv::Rng rng_;
    std::uint64_t seed_;
    std::filesystem::path folder_;
    std::unique_ptr<GameDriver> game_;
    Vec2 window_;
    std::string saved_;
    int frame_ = 0;
    int idle_frames_ = 0;
    int restarts_ = 0;
    std::map<std::string, int> frames_on_;
    bool pending_release_ = false;
};

TEST(Soak, RandomInputOverTheWholeGame) {
    const std::uint64_t seed = env_number("MV_SOAK_SEED", 20261231);
    const int frames = static_cast<int>(env_number("MV_SOAK_FRAMES", 8000));
    std::printf("soak: seed %llu, %d frames (replay with MV_SOAK_SEED=%llu MV_SOAK_FRAMES=%d)\n",
                static_cast<unsigned long long>(seed), frames,
                static_cast<unsigned long long>(seed), frames);
    std::fflush(stdout);
    SCOPED_TRACE(testing::Message() << "soak seed " << seed);
    TempFolder folder;
    Soak soak(seed, folder.path());
    // At the menu in one state after each quarter: the first quarter warms the caches up.
    std::vector<Footprint> samples;
    const int quarter = std::max(1, frames / 4);
    for (int f = 0; f < frames && !testing::Test::HasFatalFailure(); ++f) {
        soak.frame(f);
        if ((f + 1) % quarter == 0) {
            samples.push_back(soak.settle_at_menu());
            std::printf("soak: frame %d at the menu: %s\n", f + 1, samples.back().text().c_str());
        }
    }
    // A leak of one object or texture per press, resize or screen breaks these bounds; the slack
    // covers a tooltip or a focus frame more or less.
    if (samples.size() >= 2) {
        const Footprint& early = samples.front();
        const Footprint& late = samples.back();
        EXPECT_LE(late.objects, early.objects + early.objects / 10 + 5)
            << "objects alive grew from " << early.text() << " to " << late.text();
        EXPECT_LE(late.unexplained_textures(), early.unexplained_textures() + 4)
            << "textures beyond the loaded pictures grew from " << early.text() << " to "
            << late.text();
        EXPECT_LE(late.unexplained_bytes(), early.unexplained_bytes() + (8 << 20))
            << "texture bytes beyond the loaded pictures grew from " << early.text() << " to "
            << late.text();
    }
    std::printf("soak: the game ended and started again %d times; frames per screen:",
                soak.restarts());
    for (const auto& [screen, count] : soak.frames_on())
        std::printf(" %s %d", screen.c_str(), count);
    std::printf("\n");
}

}  // namespace
}  // namespace mirre::e2e

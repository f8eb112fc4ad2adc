/*
 * Checks the platform layer: canvas scaling, project settings, URL filtering, sensors, key mapping
 * and window events. Most tests use FakeDisplayServer or plain functions and need no window. The
 * SdlDisplay tests open a real SDL window on the offscreen driver and are skipped where that
 * fails; they push SDL events and read them back through poll. The last test draws frames with
 * GlesBackend and compares pixels of the window. Platform overrides, the sensor source and the
 * preview setting are global, so tests reset them.
 */
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "../engine_render/gl_test_support.h"
#include "engine/image/image.h"
#include "engine/platform/content_scale.h"
#include "engine/platform/fake_display_server.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"
#include "engine/platform/sdl_display_server.h"
#include "engine/platform/sensors.h"
#include "engine/render/canvas.h"
#include "engine/render/gles_backend.h"
#include "engine/render/render_frame.h"
#include "engine/scene/input_map.h"

namespace mv {
namespace {

TEST(ContentScale, DesktopUsesWindowUnitsTouchExpands960x540) {
    struct Case {
        Vec2 window, drawable;
        bool touch;
        Vec2 canvas;
        float to_window;
        Vec2 to_pixels;
    };
    // With touch, the scale is the smaller of width / 960 and height / 540, and the other axis
    // grows to fill the window. For 2400 × 1080 that is min(2.5, 2) = 2, giving a canvas of 1200 ×
    // 540. Without touch the canvas equals the window, and only the pixel ratio follows the
    // drawable. A window of zero size yields a 1 × 1 canvas, which keeps later divisions away from
    // zero.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, false, {1280, 720}, 1.0f, {1, 1}},
        {{1280, 720}, {2560, 1440}, false, {1280, 720}, 1.0f, {2, 2}},  // HiDPI: sharper, same
                                                                        // units
        {{1920, 1080}, {1920, 1080}, true, {960, 540}, 2.0f, {2, 2}},
        {{1920, 1440}, {1920, 1440}, true, {960, 720}, 2.0f, {2, 2}},   // taller: heightens
        {{2400, 1080}, {2400, 1080}, true, {1200, 540}, 2.0f, {2, 2}},  // wider: widens
        {{0, 0}, {0, 0}, false, {1, 1}, 1.0f, {1, 1}},                  // minimised window
    };
    for (const Case& c : cases) {
        const ContentScale s = ContentScale::compute(c.window, c.drawable, c.touch);
        EXPECT_NEAR(s.canvas_size.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(s.canvas_size.y, c.canvas.y, 1e-3);
        EXPECT_NEAR(s.canvas_to_window, c.to_window, 1e-4);
        EXPECT_NEAR(s.canvas_to_pixels.x, c.to_pixels.x, 1e-4);
        EXPECT_NEAR(s.canvas_to_pixels.y, c.to_pixels.y, 1e-4);
    }
    const ContentScale touch = ContentScale::compute({1920, 1080}, {1920, 1080}, true);
    // At scale 2 the window point (960, 540) is halved to (480, 270).
    EXPECT_EQ(touch.window_to_canvas({960, 540}), Vec2(480, 270));
}

TEST(ContentScale, TouchLayoutFollowsMobileOrPreview) {
    // The override makes the result independent of the machine running the test. Either condition
    // alone is enough for the touch layout, so each is switched on while the other is off.
    PlatformInfo::set_overrides({.mobile = false});
    ProjectSettings::get().mobile_preview = false;
    EXPECT_FALSE(uses_touch_layout());
    ProjectSettings::get().mobile_preview = true;
    EXPECT_TRUE(uses_touch_layout());
    ProjectSettings::get().mobile_preview = false;
    PlatformInfo::set_overrides({.mobile = true});
    EXPECT_TRUE(uses_touch_layout());
    PlatformInfo::clear_overrides();
}

TEST(ProjectSettings, BuildDefaults) {
    const ProjectSettings s = ProjectSettings::defaults();
    EXPECT_EQ(s.version, "0.1.0");
}

TEST(OpenUrl, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme must be http or https and something must follow it. The last three have a good
    // scheme and are still refused, for a quote, a space or a line break in the address.
    const Case cases[] = {
        {"https://example.org/game.apk", true},
        {"http://example.org", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.org/\"; rm -rf ~", false},
        {"https://a.org/x y", false},
        {"https://a.org/\nnext", false},
    };
    FakeDisplayServer fake;
    for (const Case& c : cases)
        EXPECT_EQ(fake.open_url(c.url), c.ok) << c.url;
    // Only the two accepted addresses were recorded; a refused one leaves no trace.
    EXPECT_EQ(fake.opened_urls.size(), 2u);
}

// Reduces notices to their types, so a test can compare a whole sequence at once.
std::vector<WindowNotice::Type> types(const std::vector<WindowNotice>& notices) {
    std::vector<WindowNotice::Type> out;
    for (const WindowNotice& n : notices)
        out.push_back(n.type);
    return out;
}

TEST(FakeDisplayServer, SizeNoticesMergePerPollAndCloseOnlyAsks) {
    using T = WindowNotice::Type;
    FakeDisplayServer fake;
    std::vector<InputEvent> input;
    std::vector<WindowNotice> notices;
    fake.set_window_size({800, 600});
    fake.set_window_size({900, 600});
    fake.push_notice(T::FocusOut);
    fake.push_notice(T::CloseRequested);
    fake.poll(input, notices);
    // Two resizes give one notice with the last size. It comes after the pushed notices, although
    // the resizes happened first.
    EXPECT_EQ(types(notices), (std::vector{T::FocusOut, T::CloseRequested, T::SizeChanged}));
    EXPECT_EQ(notices.back().size, Vec2(900, 600));
    EXPECT_FALSE(fake.quit_requested());

    notices.clear();
    // A close request alone does not quit, which leaves the decision to the program. With auto
    // quit on, the same notice sets the flag.
    fake.set_auto_quit(true);
    fake.push_notice(T::CloseRequested);
    fake.poll(input, notices);
    EXPECT_TRUE(fake.quit_requested());
}

TEST(FakeDisplayServer, TouchLayoutReportsTheScaledCanvas) {
    FakeDisplayServer fake;
    std::vector<InputEvent> input;
    std::vector<WindowNotice> notices;
    // The width decides here: min(1920 / 960, 1200 / 540) = 2, so the canvas is 960 × 600. The
    // notice carries canvas units, not window units.
    fake.set_window_size({1920, 1200});
    fake.set_touch_layout(true);
    fake.poll(input, notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(fake.canvas_size(), Vec2(960, 600));
    EXPECT_EQ(notices[0].size, Vec2(960, 600));
    notices.clear();
    fake.poll(input, notices);
    EXPECT_TRUE(notices.empty());  // nothing changed since
    fake.set_window_size({1080, 540});
    fake.poll(input, notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].size, Vec2(1080, 540));  // 960 wide at scale 1, widened to the aspect
}

TEST(Sensors, DesktopAnswersNone) {
    EXPECT_FALSE(Sensors::accelerometer().has_value());
    EXPECT_FALSE(Sensors::gyroscope().has_value());
    EXPECT_FALSE(Sensors::gravity().has_value());
    // Shutting down must also work when no sensor was ever opened.
    Sensors::shutdown();
}

TEST(Sensors, AFakeSourceAnswersEachSensorOnItsOwn) {
    FakeSensors fake;
    // The source is handed over as a pointer to a local object, so it has to be set back to null
    // before the test returns.
    Sensors::set_source(&fake);
    fake.set(SensorKind::Accelerometer, SensorVector{0.5f, 9.0f, 1.0f});
    EXPECT_FALSE(Sensors::gravity().has_value())
        << "gravity is never derived from the accelerometer";
    fake.set(SensorKind::Gravity, SensorVector{0, 9.81f, 0});
    ASSERT_TRUE(Sensors::gravity().has_value());
    EXPECT_FLOAT_EQ(Sensors::gravity()->y, 9.81f);
    EXPECT_FLOAT_EQ(Sensors::accelerometer()->x, 0.5f);
    EXPECT_FALSE(Sensors::gyroscope().has_value());
    Sensors::set_source(nullptr);
    EXPECT_FALSE(Sensors::gravity().has_value());
}

TEST(Keys, AndroidBackIsTheCancelActionAsEscapeIs) {
    struct Case {
        std::int32_t sdl;
        Key key;
    };
    // Letters map to their own character code, while keys without an entry, such as volume up,
    // become None.
    const Case cases[] = {{SDLK_AC_BACK, Key::Back},
                          {SDLK_ESCAPE, Key::Escape},
                          {SDLK_a, Key('a')},
                          {SDLK_F3, Key::F3},
                          {SDLK_VOLUMEUP, Key::None}};
    for (const Case& c : cases)
        EXPECT_EQ(key_from_sdl(c.sdl), c.key) << c.sdl;
    EXPECT_TRUE(InputEvent::key_event(Key::Back, true).is_action_pressed("ui_cancel"));
    EXPECT_TRUE(InputEvent::key_event(Key::Escape, true).is_action_pressed("ui_cancel"));
}

TEST(FakeDisplay, AWarpMovesThePointerInCanvasUnitsAndEchoesAsMotion) {
    FakeDisplayServer fake;
    // Placing the pointer only sets the starting point and queues no event; the single motion
    // below comes from the warp.
    fake.place_pointer(Vec2{100, 100});
    EXPECT_TRUE(fake.warp_pointer({300, 200}));
    std::vector<InputEvent> input;
    std::vector<WindowNotice> notices;
    fake.poll(input, notices);
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].type, InputEvent::Type::MouseMotion);
    EXPECT_EQ(input[0].global_position, Vec2(300, 200));
    // The relative motion is the new position minus the old one: (300 - 100, 200 - 100).
    EXPECT_EQ(input[0].relative, Vec2(200, 100));
    EXPECT_EQ(fake.pointer_position(), std::optional<Vec2>(Vec2(300, 200)));
    // Where the system can't warp: refused, nothing moves, no echo.
    fake.can_warp = false;
    EXPECT_FALSE(fake.warp_pointer({10, 10}));
    // poll appends to the vectors it is given, so the earlier motion must be cleared before
    // checking for silence.
    input.clear();
    fake.poll(input, notices);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(fake.pointer_position(), std::optional<Vec2>(Vec2(300, 200)));
}

WindowOptions small_window() {
    WindowOptions o;
    o.size = {320, 200};
    o.minimum_size = {100, 100};
    return o;
}

// The real SDL window, on SDL's offscreen video driver (EGL without a display).
class SdlDisplay : public ::testing::Test {
protected:
    // The driver variable must be set before the display is created, because SDL reads it when
    // video starts. Skipping in SetUp also keeps the test body from running, so the tests may use
    // display_ without a null check.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        display_ = SdlDisplayServer::create(small_window(), &error);
        if (!display_)
            GTEST_SKIP() << "no offscreen SDL window here: " << error;
        testing_support::pin_gl_driver_modules();
    }
    // Owned by the fixture, so the window closes after each test and the next one opens its own.
    std::unique_ptr<SdlDisplayServer> display_;
};

TEST_F(SdlDisplay, WindowGeometryCursorAndCloseRequest) {
    EXPECT_EQ(display_->window_size(), Vec2(320, 200));
    EXPECT_EQ(display_->window_mode(), WindowMode::Windowed);
    EXPECT_TRUE(PlatformInfo::is_headless());

    Image cursor(40, 40);
    cursor.fill({1, 1, 1, 1});
    display_->set_cursor_image(CursorShape::PointingHand, &cursor, {3, 3});
    display_->set_cursor_shape(CursorShape::PointingHand);
    EXPECT_EQ(display_->cursor_shape(), CursorShape::PointingHand);
    // A null image takes the custom cursor away again, here while its shape is the current one.
    display_->set_cursor_image(CursorShape::PointingHand, nullptr, {});
    EXPECT_FALSE(display_->open_url("ftp://example.org"));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the locals may be reused or dropped afterwards.
    // Nothing reaches the program until poll runs.
    SDL_PushEvent(&quit);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_TAB;
    key.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The letter is two bytes in UTF-8 but must arrive as one code point, in one event.
    std::strcpy(text.text.text, "ã");
    SDL_PushEvent(&text);
    std::vector<InputEvent> input;
    std::vector<WindowNotice> notices;
    display_->poll(input, notices);
    const auto seen = types(notices);  // the window's own "shown" notice may come first
    // Counted instead of compared as a sequence, since the window may add notices of its own.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WindowNotice::Type::CloseRequested), 1);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].key, Key::Tab);
    EXPECT_TRUE(input[0].modifiers.shift);
    EXPECT_EQ(input[1].unicode, U'ã');
    EXPECT_FALSE(display_->quit_requested());
}

// Video started ahead of the window (so that other threads may use SDL while it opens) is
// started once, and goes with the window.
TEST(SdlDisplayPrepare, VideoStartedAheadGoesWithTheWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!SdlDisplayServer::prepare(&error))
        GTEST_SKIP() << "no offscreen SDL video here: " << error;
    // The second call must succeed without starting video again. SDL counts the starts of a
    // subsystem, so an extra one would keep video running after the window is gone and fail the
    // last check.
    EXPECT_TRUE(SdlDisplayServer::prepare(&error));
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
    auto display = SdlDisplayServer::create(small_window(), &error);
    ASSERT_TRUE(display) << error;
    testing_support::pin_gl_driver_modules();
    display.reset();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

// SDL keeps its error text in thread storage that only this frees.
struct SdlThreadStorage : ::testing::Environment {
    void TearDown() override { SDL_TLSCleanup(); }
};
// Registered during static initialisation, which is before the tests run, as googletest requires.
// googletest owns the object and deletes it, so it must not be freed here.
const auto* const kSdlStorage = ::testing::AddGlobalTestEnvironment(new SdlThreadStorage);

TEST_F(SdlDisplay, PointerArrivesInCanvasUnits) {
    struct Case {
        bool touch;
        Vec2 canvas;
    };
    // The pointer is at the middle of the window. With touch the scale is min(320 / 960, 200 /
    // 540) = 1/3, so (160, 100) becomes (480, 300).
    const Case cases[] = {{false, {160, 100}}, {true, {480, 300}}};  // 320 × 200 window
    for (const Case& c : cases) {
        display_->set_touch_layout(c.touch);
        std::vector<InputEvent> input;
        std::vector<WindowNotice> notices;
        // Takes up the layout change and drains the events waiting from opening the window, so
        // that the next poll sees only the two pushed below.
        display_->poll(input, notices);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 160;
        motion.motion.y = 100;
        SDL_PushEvent(&motion);
        // Same motion, marked as coming from a touch. It must be dropped, or the pointer would
        // move twice; the single event expected below proves it.
        SDL_Event from_touch = motion;
        from_touch.motion.which = SDL_TOUCH_MOUSEID;  // the tree emulates these itself
        SDL_PushEvent(&from_touch);
        input.clear();
        display_->poll(input, notices);
        ASSERT_EQ(input.size(), 1u);
        EXPECT_EQ(input[0].position, c.canvas);
    }
    display_->set_touch_layout(false);
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// Straight into the window when no screen copy is asked for, through the off-screen buffer
// when one is; both must land the same way up, clipped in the same place.
TEST_F(SdlDisplay, FramesDrawnIntoTheWindowOrThroughTheBufferLookTheSame) {
    std::string error;
    auto backend = GlesBackend::create(&error);
    ASSERT_NE(backend, nullptr) << error;
    backend->set_draw_to_window(true);
    const Vec2 size = display_->drawable_size();
    // Builds one pass with a red top left quarter and a blue band clipped to a strip ten pixels
    // wide in the upper right. The optional screen copy between the two draws is the only
    // difference between the frames, and it decides which way the backend takes.
    auto frame = [&](bool with_copy) {
        RenderFrame f;
        RenderPass pass;
        // Canvas and pixel size are equal, so the coordinates below are window pixels.
        pass.canvas_size = pass.pixel_size = size;
        PassBuilder builder(pass);
        DrawList top_left;
        Canvas{top_left}.draw_rect({0, 0, size.x / 2, size.y / 2}, {1, 0, 0, 1});
        builder.add(top_left, {}, {1, 1, 1, 1}, nullptr, std::nullopt);
        if (with_copy)
            builder.screen_copy();
        DrawList band;
        Canvas{band}.draw_rect({0, 0, size.x, size.y}, {0, 0, 1, 1});
        builder.add(band, {}, {1, 1, 1, 1}, nullptr,
                    Rect2{size.x - 10, 0, 10, size.y / 2});  // clipped
        f.passes.push_back(std::move(pass));
        return f;
    };
    for (const bool with_copy : {false, true}) {
        SCOPED_TRACE(with_copy ? "through the buffer" : "straight to the window");
        backend->render(frame(with_copy));
        EXPECT_EQ(backend->screen_in_window(), !with_copy);
        backend->present(size);
        // Framebuffer 0 is the window itself, so the pixels read are those that were presented,
        // not those of the off-screen buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        auto pixel = [&](int x, int y_from_top) {
            unsigned char p[4] = {};
            // OpenGL counts rows from the bottom. With a height of 200, row 10 from the top is 200
            // - 1 - 10 = 189.
            glReadPixels(x, static_cast<int>(size.y) - 1 - y_from_top, 1, 1, GL_RGBA,
                         GL_UNSIGNED_BYTE, p);
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        EXPECT_EQ(pixel(10, 10), (std::array<int, 3>{255, 0, 0})) << "the top left is red";
        // Black here rules out a picture that is upside down, which would put the red quarter at
        // the bottom left.
        EXPECT_EQ(pixel(10, static_cast<int>(size.y) - 10), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(pixel(static_cast<int>(size.x) - 5, 10), (std::array<int, 3>{0, 0, 255}))
            << "clip at the top";
        // Below the clip the band must not show. A clip rectangle flipped the wrong way would turn
        // this point blue and the one above black.
        EXPECT_EQ(pixel(static_cast<int>(size.x) - 5, static_cast<int>(size.y) - 10),
                  (std::array<int, 3>{0, 0, 0}));
    }
}

}  // namespace
}  // namespace mv

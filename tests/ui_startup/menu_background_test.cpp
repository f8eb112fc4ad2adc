/*
 * Checks the menu's moving background and its motes in a headless tree, without rendering an
 * image. Tests make the background under a "Screen" control, feed it a pointer, touches, window
 * notices or fake sensor readings, step simulated time, and read back its camera, its shader
 * parameters or a draw list. The camera eases toward a target from −1 to 1 on each axis, so many
 * expected values follow from 1 − e^(−5t). The phone tests add a sensor source and need the tilt
 * calibrated before a tilt can move the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/io/resource_path.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"
#include "engine/platform/sensors.h"
#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/testing/scene_harness.h"
#include "ui/menu_background/ambient_motes.h"
#include "ui/menu_background/caipora_background.h"

namespace mirre {
namespace {

using mv::Vec2;

// A missing parameter or one of another type gives NaN, which equals nothing and is near nothing,
// so the caller's expectation fails instead of the read throwing.
float float_parameter(const DepthBackground& bg, const char* name) {
    const mv::ShaderValue* v = bg.material()->parameter(name);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : NAN;
}

class MenuBackgroundTest : public ::testing::Test {
protected:
    // Lets the background find its data files by paths relative to the source folder.
    void SetUp() override { std::filesystem::current_path(MV_SOURCE_DIR); }
    // The setting is global to the process, so a test that switches it on must not leave it to the
    // next.
    void TearDown() override { mv::ProjectSettings::get().mobile_preview = false; }

    // A desktop with a mouse unless told otherwise; the background fills `area` of the window.
    DepthBackground* show(mv::PlatformInfo::Overrides platform = {.mobile = false,
                                                                  .touch_screen = false},
                          mv::Rect2 area = {{0, 0}, {1280, 720}}) {
        // The platform is set before the background exists, so the widget meets it from its first
        // frame.
        harness.set_platform(platform);
        auto* screen = harness.tree().root()->make_child<mv::Control>("Screen");
        screen->set_rect(area);
        auto* bg = screen->make_child<DepthBackground>();
        // One frame has already run when a test gets the background; expected times have to count
        // it.
        harness.step();
        return bg;
    }

    mv::SceneHarness harness{{1280, 720}};
};

TEST_F(MenuBackgroundTest, FillsItsParentIgnoresThePointerAndSetsItsProgram) {
    DepthBackground* bg = show();
    EXPECT_EQ(bg->name(), "CaiporaDepthBackground");
    EXPECT_EQ(bg->size(), (Vec2{1280, 720}));
    EXPECT_EQ(bg->mouse_filter(), mv::MouseFilter::Ignore);
    auto* illustration = bg->find_child_as<mv::Control>("Illustration");
    auto* motes = bg->find_child_as<AmbientMotes>("AmbientMotes");
    ASSERT_TRUE(illustration && motes);
    EXPECT_LT(illustration->index_in_parent(), motes->index_in_parent())
        << "motes are drawn over the picture";
    EXPECT_EQ(illustration->mouse_filter(), mv::MouseFilter::Ignore);
    EXPECT_EQ(motes->mouse_filter(), mv::MouseFilter::Ignore);
    // Both share one material, so a parameter read from the background is the one the picture is
    // drawn with.
    EXPECT_EQ(illustration->material(), bg->material());

    for (const char* image : {"artwork", "depth_map", "moon_rim", "power_mask"}) {
        const mv::ShaderValue* v = bg->material()->parameter(image);
        ASSERT_TRUE(v && std::holds_alternative<mv::TextureRef>(*v)) << image;
        EXPECT_TRUE(std::get<mv::TextureRef>(*v)) << image << " is a data file the picture needs";
    }
    // A null parameter means that nothing has set it, which leaves the value written in the shader
    // program in force.
    EXPECT_EQ(bg->material()->parameter("movement_pixels"), nullptr)
        << "desktops keep the program's own";
    EXPECT_FLOAT_EQ(float_parameter(*bg, "view_aspect"), 1280.0f / 720.0f);
    EXPECT_FLOAT_EQ(float_parameter(*bg, "moon_strength"), 0.85f);
    EXPECT_FLOAT_EQ(float_parameter(*bg, "power_strength"), 0.025f);
    EXPECT_EQ(std::get<bool>(*bg->material()->parameter("source_proof")), false);

    harness.resize_window({900, 1200});
    // The screen has a fixed rectangle and is resized by hand along with the window; the
    // background then follows its parent, and the aspect goes from 1.78 to 0.75.
    harness.tree().root()->find_child_as<mv::Control>("Screen")->set_size({900, 1200});
    harness.step();
    EXPECT_FLOAT_EQ(float_parameter(*bg, "view_aspect"), 900.0f / 1200.0f)
        << "a size change sets it again";
}

TEST_F(MenuBackgroundTest, TouchLayoutsKeepThePicturesOwnShapeAndMoveLess) {
    // The preview setting alone brings the touch layout, as the platform below still says desktop.
    mv::ProjectSettings::get().mobile_preview = true;
    DepthBackground* bg = show({.mobile = false, .touch_screen = false}, {{0, 0}, {960, 720}});
    // The area is 4:3, about 1.33, so 1.78 here shows that the widget's own shape is not used.
    EXPECT_FLOAT_EQ(float_parameter(*bg, "view_aspect"), 1920.0f / 1080.0f);
    const mv::ShaderValue* movement = bg->material()->parameter("movement_pixels");
    ASSERT_TRUE(movement && std::holds_alternative<Vec2>(*movement));
    EXPECT_EQ(std::get<Vec2>(*movement), (Vec2{32, 18}));
}

TEST_F(MenuBackgroundTest, CameraFollowsThePointerAndEasesBackWhenItLeaves) {
    // The picture fills the left half, so the pointer can leave it inside the window.
    DepthBackground* bg = show({.mobile = false, .touch_screen = false}, {{0, 0}, {640, 720}});
    EXPECT_EQ(bg->camera(), (Vec2{0, 0})) << "no pointer seen yet: at rest";
    harness.mouse_move({639, 360});
    harness.step_seconds(0.2);
    // The right edge is (639 / 640) × 2 − 1 of the way; after 0.2 s at k = 5, 1 − e^−1 of that.
    const float target = 639.0f / 640.0f * 2.0f - 1.0f;
    // The target is about 0.997, so about 0.630 is expected. The pointer stands at half the
    // height, 360 of 720, which makes the target for y zero.
    EXPECT_NEAR(bg->camera().x, target * (1.0f - std::exp(-1.0f)), 0.01f);
    EXPECT_NEAR(bg->camera().y, 0.0f, 1e-4f);
    // The extra sixtieth is the frame that show() stepped.
    EXPECT_NEAR(float_parameter(*bg, "elapsed"), 0.2f + 1.0f / 60.0f, 1e-3f);

    harness.mouse_move({0, 0});
    // Two seconds leave e^−10 of the distance, under 0.0001, so the camera has practically
    // arrived.
    harness.step_seconds(2.0);
    EXPECT_NEAR(bg->camera().x, -1.0f, 0.01f) << "the top-left corner is (−1, −1)";
    EXPECT_NEAR(bg->camera().y, -1.0f, 0.01f);

    harness.mouse_move({900, 360});  // outside the picture's rectangle
    harness.step_seconds(0.2);
    // Starting from −1 with the target now 0, e^−1 of the way is left after 0.2 s: about −0.37.
    EXPECT_NEAR(bg->camera().x, -std::exp(-1.0f), 0.02f);
    harness.step_seconds(2.0);
    EXPECT_NEAR(bg->camera().x, 0.0f, 1e-3f);
    EXPECT_NEAR(bg->camera().y, 0.0f, 1e-3f);

    harness.mouse_move({639, 360});
    harness.step_seconds(1.0);
    ASSERT_GT(bg->camera().x, 0.9f);
    // The last known position, (639, 360), is still inside the picture, so nothing but this notice
    // can tell the background that the pointer has gone.
    harness.notice(mv::WindowNotice::Type::PointerLeft);  // out of the window past the edge
    harness.step_seconds(0.2);
    EXPECT_NEAR(bg->camera().x, target * std::exp(-1.0f), 0.03f) << "eases back, no snap";
    harness.step_seconds(2.0);
    EXPECT_NEAR(bg->camera().x, 0.0f, 1e-3f);
    harness.mouse_move({0, 360});  // back in: followed again
    harness.step_seconds(1.0);
    EXPECT_LT(bg->camera().x, -0.9f);
}

TEST_F(MenuBackgroundTest, ABackgroundMadeUnderARestingPointerFollowsItAtOnce) {
    // As after the menu's rebuild on a resize: no mouse event reaches the new background.
    harness.display().place_pointer(Vec2{1279, 360});
    // Made after the pointer was placed, the background has to ask for the position itself, as no
    // movement follows.
    DepthBackground* bg = show();
    harness.step_seconds(1.0);
    EXPECT_GT(bg->camera().x, 0.9f);
}

TEST_F(MenuBackgroundTest, TouchScreensAndTouchesLeaveTheCameraAtRest) {
    DepthBackground* bg = show({.mobile = false, .touch_screen = false});
    harness.touch_down(0, {1279, 700});  // its emulated mouse event is no pointer
    harness.step_seconds(1.0);
    EXPECT_EQ(bg->camera(), (Vec2{0, 0}));

    // The platform changes under a living background, so the touch screen has to be noticed after
    // creation too; the mouse movement that follows is a real one.
    harness.set_platform({.mobile = false, .touch_screen = true});
    harness.mouse_move({1279, 700});
    harness.step_seconds(1.0);
    EXPECT_EQ(bg->camera(), (Vec2{0, 0})) << "a computer with a touch screen";
}

TEST_F(MenuBackgroundTest, ReducedMotionRestsThePictureStopsTheGlowAndHidesTheMotes) {
    DepthBackground* bg = show();
    // x 1200 of 1280 gives a target of 0.875, which the camera has nearly reached after a second.
    harness.mouse_move({1200, 100});
    harness.step_seconds(1.0);
    ASSERT_GT(bg->camera().x, 0.5f);

    bg->reduced_motion = true;
    harness.step();
    EXPECT_EQ(bg->camera(), (Vec2{0, 0})) << "at once, not eased";
    EXPECT_FLOAT_EQ(float_parameter(*bg, "power_strength"), 0.0f);
    auto* motes = bg->find_child_as<AmbientMotes>("AmbientMotes");
    EXPECT_TRUE(motes->reduced_motion);
    // `enabled` stays true, so the empty draw list below is the work of reduced motion alone.
    EXPECT_TRUE(motes->enabled);
    // Calling _draw with a list of the test's own records the shapes without a renderer.
    mv::DrawList list;
    mv::Canvas canvas(list);
    motes->_draw(canvas);
    EXPECT_TRUE(list.empty()) << "no mote is drawn";
    harness.step_seconds(1.0);
    EXPECT_EQ(bg->camera(), (Vec2{0, 0}));

    bg->reduced_motion = false;
    // No new mouse event is sent: the remembered pointer gives the target 0.875 again, and half a
    // second brings the camera to about 0.80.
    harness.step_seconds(0.5);
    EXPECT_GT(bg->camera().x, 0.5f) << "the pointer moves it again";
    EXPECT_FLOAT_EQ(float_parameter(*bg, "power_strength"), 0.025f);
}

TEST_F(MenuBackgroundTest, KeepsAnimatingWhileTheGameIsPaused) {
    DepthBackground* bg = show();
    harness.mouse_move({1200, 360});
    harness.tree().set_paused(true);
    const double before = bg->elapsed();
    harness.step_seconds(0.5);
    EXPECT_NEAR(bg->elapsed() - before, 0.5, 0.02);
    EXPECT_GT(bg->camera().x, 0.5f);
    // The motes run on the background's time, so the two cannot drift apart during a pause.
    EXPECT_NEAR(bg->find_child_as<AmbientMotes>("AmbientMotes")->elapsed, bg->elapsed(), 1e-4);
}

TEST_F(MenuBackgroundTest, MissingPicturesAndProgramLeaveAWorkingWidget) {
    // From a folder without the game's data: no art, no maps, no program (ctest runs each test
    // in a process of its own, so no earlier load is cached).
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "mv_startup_no_data";
    std::filesystem::create_directories(empty);
    // The root has to change before the background is made, so that its pictures and program are
    // looked up in the empty folder.
    mv::set_resource_root(empty);
    DepthBackground* bg = show({.mobile = false, .touch_screen = false}, {{0, 0}, {640, 360}});
    harness.mouse_move({600, 300});
    harness.step_seconds(0.5);
    mv::set_resource_root({});
    // The pointer still moves the camera, so following it does not depend on the shader or the
    // art.
    EXPECT_GT(bg->camera().x, 0.0f);
    mv::DrawList list;
    mv::Canvas canvas(list);
    bg->find_child_as<mv::Control>("Illustration")->_draw(canvas);
    EXPECT_FALSE(list.empty()) << "the night behind the picture, at least";
}

// A phone lying flat, turned by `yaw` degrees about its own y axis.
mv::SensorVector flat_gravity(float yaw_degrees) {
    const float a = yaw_degrees * 3.14159265f / 180.0f;
    // The length stays 9.81 whatever the angle; 10° gives about (1.70, 0, 9.66).
    return {9.81f * std::sin(a), 0, 9.81f * std::cos(a)};
}

// Adds a fake sensor source to the background tests. A test poses the phone with hold(), and time
// passes only when the harness is stepped.
class PhoneBackgroundTest : public MenuBackgroundTest {
protected:
    void SetUp() override {
        MenuBackgroundTest::SetUp();
        mv::Sensors::set_source(&sensors);
        // Gives a flat pose before a background exists, so calibration has a reading from its
        // first frame.
        hold(0);
    }
    void TearDown() override {
        // The source points at a member of this fixture, so it is taken away before the fixture is
        // destroyed.
        mv::Sensors::set_source(nullptr);
        MenuBackgroundTest::TearDown();
    }
    // A phone held still measures nothing but gravity, so the accelerometer gets the same vector
    // as the gravity sensor and the gyroscope reads no turning.
    void hold(float yaw_degrees) {
        sensors.set(mv::SensorKind::Gravity,
                    gravity_sensor ? std::optional(flat_gravity(yaw_degrees)) : std::nullopt);
        sensors.set(mv::SensorKind::Accelerometer, flat_gravity(yaw_degrees));
        sensors.set(mv::SensorKind::Gyroscope, mv::SensorVector{});
    }
    DepthBackground* show_on_phone() { return show({.mobile = true, .touch_screen = true}); }
    // Calibrated at rest, then tilted by 10°: the picture leans toward that side.
    void tilt_and_settle(DepthBackground& bg) {
        // Calibration must finish in the flat pose; tilting sooner would mix the tilt into the
        // neutral pose.
        harness.step_seconds(0.4);
        hold(10);
        harness.step_seconds(3.0);
        // A failed ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_GT(bg.camera().x, 0.5f);
    }

    mv::FakeSensors sensors;
    // Takes effect at the next hold(), which is where it is read.
    bool gravity_sensor = true;  // as phones with a fused gravity reading have
};

TEST_F(PhoneBackgroundTest, ThePhonesTiltMovesThePictureAfterItsCalibration) {
    DepthBackground* bg = show_on_phone();
    harness.mouse_move({1270, 700});  // a phone has no pointer to follow
    // With the frame from show() this makes about 0.27 s, too short to calibrate; the 0.1 s below
    // brings it to about 0.37 s, which is enough.
    harness.step_seconds(0.25);
    EXPECT_EQ(bg->camera(), (Vec2{0, 0})) << "still calibrating";
    EXPECT_FALSE(bg->tilt().calibrated());
    harness.step_seconds(0.1);
    EXPECT_TRUE(bg->tilt().calibrated());
    hold(10);
    harness.step_seconds(3.0);
    // axis() takes radians, and 10° is about 0.175; the expected lean comes from the same function
    // the camera's own class offers.
    EXPECT_NEAR(bg->camera().x, TiltCamera::axis(10 * 3.14159265f / 180), 0.02f);
    EXPECT_NEAR(bg->camera().y, 0.0f, 1e-3f);
}

TEST_F(PhoneBackgroundTest, EachResetPutsThePictureBackAndCalibratesAgain) {
    const struct {
        const char* name;
        std::function<void(mv::SceneHarness&, DepthBackground&)> cause;
        bool motion_stops;  // until the window has the focus and the widget shows again
    } table[] = {
        {"a frame longer than 0.2 s", [](mv::SceneHarness& h, DepthBackground&) { h.step(0.25); },
         false},
        {"the screen turns",
         [](mv::SceneHarness& h, DepthBackground&) {
             h.notice(mv::WindowNotice::Type::OrientationChanged);
             h.step();
         },
         false},
        {"the menu's home view",
         [](mv::SceneHarness&, DepthBackground& bg) { bg.resume_menu_motion(); }, false},
        {"reduced motion switched on and off",
         [](mv::SceneHarness& h, DepthBackground& bg) {
             bg.reduced_motion = true;
             h.step();
             bg.reduced_motion = false;
         },
         false},
        {"the window loses the focus",
         [](mv::SceneHarness& h, DepthBackground&) {
             // Both the display's state and the notice change, as the widget may look at either.
             h.display().focused = false;
             h.notice(mv::WindowNotice::Type::FocusOut);
             h.step();
         },
         true},
        {"the game goes to the background",
         [](mv::SceneHarness& h, DepthBackground&) {
             h.display().focused = false;  // as a phone's window does
             h.notice(mv::WindowNotice::Type::AppPaused);
             h.step();
         },
         true},
        {"the widget is hidden", [](mv::SceneHarness&, DepthBackground& bg) { bg.hide(); }, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The row before left the phone at 10°, so it is laid flat again before the new background
        // calibrates.
        hold(0);
        DepthBackground* bg = show_on_phone();
        tilt_and_settle(*bg);
        row.cause(harness, *bg);
        // Some causes, such as hiding the widget, step no frame of their own; this one lets them
        // take effect.
        harness.step();
        EXPECT_EQ(bg->camera(), (Vec2{0, 0}));
        EXPECT_FALSE(bg->tilt().calibrated());
        EXPECT_EQ(bg->sensor_motion_active(), !row.motion_stops);
        // Shorter than a calibration, even with the frame before it, so a reset that kept earlier
        // progress would show here.
        harness.step_seconds(0.2);
        EXPECT_FALSE(bg->tilt().calibrated()) << "calibration starts over from the current pose";

        // Back: focus, the foreground, visibility. Then it calibrates on the tilted pose as
        // neutral.
        harness.display().focused = true;
        harness.notice(mv::WindowNotice::Type::FocusIn);
        harness.notice(mv::WindowNotice::Type::AppResumed);
        // Focus, foreground and visibility are restored in every row, whichever of them the cause
        // took away, so one ending serves the whole table.
        bg->show();
        harness.step_seconds(0.5);
        EXPECT_TRUE(bg->sensor_motion_active());
        EXPECT_TRUE(bg->tilt().calibrated());
        // The phone is still at 10°, which leaned the picture by more than 0.5 before the reset;
        // near 0 now means that the old neutral pose is gone.
        EXPECT_NEAR(bg->camera().x, 0.0f, 0.02f) << "the tilted pose is the new neutral";
        // The harness is shared by the rows, so the old screen goes before the next is made;
        // queue_free takes effect with the step below.
        harness.tree().root()->find_child("Screen", false)->queue_free();
        harness.step();
    }
}

TEST_F(PhoneBackgroundTest, WithoutAGravitySensorTheAccelerometerServes) {
    gravity_sensor = false;
    // SetUp() has already published a gravity reading, so the pose is set again to withdraw it.
    hold(0);
    DepthBackground* bg = show_on_phone();
    tilt_and_settle(*bg);
    EXPECT_EQ(bg->tilt().source(), TiltCamera::Source::Accelerometer);
    // The length is 15 instead of 9.81. Taken as a direction it would mean a flat phone, and the
    // picture would ease back to the middle.
    sensors.set(mv::SensorKind::Accelerometer, mv::SensorVector{0, 0, 15});  // shaken
    const Vec2 before = bg->camera();
    harness.step_seconds(0.5);
    EXPECT_NEAR(bg->camera().x, before.x, 0.01f) << "a shaken reading is ignored";
}

// One mote's two squares as the motes draw them: the body, then its spark.
struct MoteQuads {
    mv::Rect2 body, spark;
    float body_alpha = 0;
    std::uint8_t body_rgb[3] = {};
};

// Turns the motes' draw list back into rectangles, on the rule that a mote is eight vertices: four
// for the body, then four for the spark.
std::vector<MoteQuads> draw_motes(AmbientMotes& motes) {
    mv::DrawList list;
    mv::Canvas canvas(list);
    motes._draw(canvas);
    auto quad = [&](std::size_t first) {
        Vec2 lo = list.vertices[first].position, hi = lo;
        // Taking the least and greatest corner makes the rectangle independent of the order in
        // which the vertices were written.
        for (std::size_t i = first; i < first + 4; ++i) {
            const Vec2 p = list.vertices[i].position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return mv::Rect2{lo, hi - lo};
    };
    std::vector<MoteQuads> out;
    for (std::size_t v = 0; v + 8 <= list.vertices.size(); v += 8) {
        MoteQuads m{quad(v), quad(v + 4)};
        std::uint8_t bytes[4];
        // The vertex colour is packed into four bytes, red, green, blue and alpha in memory order;
        // the body's first vertex stands for the whole square.
        std::memcpy(bytes, &list.vertices[v].color, 4);
        m.body_alpha = bytes[3] / 255.0f;
        std::memcpy(m.body_rgb, bytes, 3);
        out.push_back(m);
    }
    return out;
}

TEST(AmbientMotes, TwelveMotesAtTheirPlacesDriftingAgainstTheCamera) {
    AmbientMotes motes;
    motes.set_size({1000, 1000});
    std::vector<MoteQuads> quads = draw_motes(motes);
    // An ASSERT, because the checks below index the list up to mote 11.
    ASSERT_EQ(quads.size(), 12u);
    // At time 0 mote 0 has no drift: it rests at its place, (0.13, 0.39) of the widget.
    EXPECT_EQ(quads[0].body, (mv::Rect2{{130, 390}, {2, 2}}));
    // The spark is half the body's size and sits one unit to the right and one up.
    EXPECT_EQ(quads[0].spark, (mv::Rect2{{131, 389}, {1, 1}}));
    EXPECT_NEAR(quads[0].body_alpha, 0.22f, 0.01f);
    const std::uint8_t leaf[3] = {194, 255, 99}, ember[3] = {255, 199, 74};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Motes 0, 3, 6 and 9 have the leaf colour, the other eight the ember colour.
        const std::uint8_t* want = i % 3 == 0 ? leaf : ember;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(quads[i].body_rgb[c], want[c], 1);
    }

    motes.camera = {1, -1};
    quads = draw_motes(motes);
    EXPECT_EQ(quads[0].body.position, (Vec2{128, 392})) << "two units against the camera";

    motes.elapsed = 10;
    quads = draw_motes(motes);
    // The phase is 2.2: x is 130 + 2.43 − 2, rounded to 130, and y is 390 + 4.00 + 2, rounded to
    // 396. The camera shift set above still applies.
    const float phase = 10 * 0.22f;
    EXPECT_EQ(quads[0].body.position, (Vec2{std::round(130 + 3 * std::sin(phase) - 2),
                                            std::round(390 + 4 * std::sin(0.71f * phase) + 2)}));

    motes.enabled = false;
    EXPECT_TRUE(draw_motes(motes).empty());
}

TEST(AmbientMotes, PixelGrowsWithEveryThousandUnitsOfWidth) {
    // The width in thousands is rounded to the nearest whole number and is at least 1: 1499 gives
    // 1, 1500 gives 2, and 320 is lifted to 1.
    const struct {
        float width, pixel;
    } table[] = {{320, 1}, {1000, 1}, {1499, 1}, {1500, 2}, {2499, 2}, {2500, 3}, {3840, 4}};
    for (const auto& row : table)
        EXPECT_EQ(AmbientMotes::pixel_size(row.width), row.pixel) << row.width;
    AmbientMotes motes;
    motes.set_size({1500, 800});
    // A body is two pixels wide, and the pixel is 2 at this width.
    EXPECT_EQ(draw_motes(motes)[0].body.size, (Vec2{4, 4}));
}

}  // namespace
}  // namespace mirre

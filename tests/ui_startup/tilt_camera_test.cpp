/*
 * Feeds synthetic sensor readings to a TiltCamera at 60 frames a second and checks the camera, the
 * calibration state and the chosen source. Each case builds a pose with gravity_for, wraps it with
 * still or writes the readings out by hand, and plays it through run. A TiltCamera carries its
 * state from one run to the next, so within a test the order and length of the runs matter: the
 * first calibrates, and later ones tilt, interrupt or spoil the readings.
 */
#include "ui/menu_background/tilt_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace mirre {
namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr float G = 9.81f;
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// A phone lying flat, then turned by `yaw` about its own y axis and by `pitch` about its x axis.
mv::SensorVector gravity_for(float yaw_deg, float pitch_deg = 0) {
    const float y = yaw_deg * DEG, p = pitch_deg * DEG;
    // The length is G for every pair of angles, so only the direction changes. Positive pitch
    // makes y negative, which the tests expect to move the camera towards positive y.
    return {G * std::sin(y) * std::cos(p), -G * std::sin(p), G * std::cos(y) * std::cos(p)};
}

// The same vector serves as gravity and accelerometer, so the two sensors never disagree here.
TiltReadings still(mv::SensorVector gravity, mv::SensorVector gyro = {}) {
    return {gravity, gravity, gyro};
}

mv::Vec2 run(TiltCamera& tilt, double seconds, const TiltReadings& readings) {
    mv::Vec2 camera;
    // The margin absorbs rounding in the summed t: 0.1 s gives 6 frames, not a seventh when the
    // sum lands just under 0.1. A length between frames rounds up, so 0.07 s gives 5.
    for (double t = 0; t < seconds - 1e-9; t += FRAME)
        camera = tilt.update(FRAME, readings);
    return camera;
}

TEST(TiltCamera, AStillPhoneCalibratesIn0_3SecondsThenFollowsItsTilt) {
    TiltCamera tilt;
    EXPECT_EQ(run(tilt, 0.25, still(gravity_for(0))), (mv::Vec2{0, 0}));
    EXPECT_FALSE(tilt.calibrated());
    // 15 frames have passed and 6 more make 21, which crosses the 18 frames of 0.3 s.
    EXPECT_EQ(run(tilt, 0.1, still(gravity_for(0))), (mv::Vec2{0, 0}))
        << "also in the frame that completes it";
    EXPECT_TRUE(tilt.calibrated());
    EXPECT_EQ(tilt.source(), TiltCamera::Source::Gravity);

    const struct {
        float yaw, pitch;
        mv::Vec2 camera;
    } table[] = {
        {10, 0, {TiltCamera::axis(10 * DEG), 0}},
        {-10, 0, {-TiltCamera::axis(10 * DEG), 0}},
        {0, 12, {0, TiltCamera::axis(12 * DEG)}},
        {0, -12, {0, -TiltCamera::axis(12 * DEG)}},
        {0.4f, 0, {0, 0}},  // inside the dead zone
        {30, 0, {1, 0}},    // beyond full deflection
        {0, 0, {0, 0}},
    };
    // One camera goes through all the rows without calibrating again, so 4 s must be enough to
    // settle from the previous row's pose. The last row checks that it returns to the centre.
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.yaw << "° yaw, " << row.pitch << "° pitch");
        const mv::Vec2 camera = run(tilt, 4.0, still(gravity_for(row.yaw, row.pitch)));
        EXPECT_NEAR(camera.x, row.camera.x, 0.01f);
        EXPECT_NEAR(camera.y, row.camera.y, 0.01f);
    }
}

// The axis runs linearly from 0 at 0.5° to 1 at 18°, so 9.25° gives (9.25 − 0.5) / 17.5 = 0.5.
TEST(TiltCamera, DeadZoneAndFullDeflection) {
    const struct {
        float degrees, axis;
    } table[] = {{0, 0},          {0.5f, 0}, {-0.5f, 0}, {9.25f, 0.5f},
                 {-9.25f, -0.5f}, {18, 1},   {-18, -1},  {40, 1}};
    for (const auto& row : table)
        EXPECT_NEAR(TiltCamera::axis(row.degrees * DEG), row.axis, 1e-5f) << row.degrees;
}

TEST(TiltCamera, AHandThatNeverHoldsStillCalibratesAfterOneSecondWithoutBias) {
    // Turning at 0.2 rad/s, above what counts as steady.
    TiltCamera tilt;
    const TiltReadings moving = still(gravity_for(0), {0.2f, 0, 0});
    EXPECT_EQ(run(tilt, 0.95, moving), (mv::Vec2{0, 0}));
    EXPECT_FALSE(tilt.calibrated());
    // 57 frames and 5 more make 62, just past the 60 of one second.
    EXPECT_EQ(run(tilt, 0.07, moving), (mv::Vec2{0, 0}));
    EXPECT_TRUE(tilt.calibrated());
    // No bias taken from the turning: the whole rate tips the picture.
    EXPECT_LT(run(tilt, 0.5, moving).y, -0.05f);

    TiltCamera wobbling;  // gravity swinging by 3° every frame restarts the steady window
    for (int i = 0; i < 58; ++i)
        wobbling.update(FRAME, still(gravity_for(i % 2 ? 3.0f : 0.0f)));
    EXPECT_FALSE(wobbling.calibrated());
    // These two calm frames bring the count to 60. They are far too few for a steady window of 0.3
    // s, so it is the one-second limit that calibrates.
    wobbling.update(FRAME, still(gravity_for(0)));
    wobbling.update(FRAME, still(gravity_for(0)));
    EXPECT_TRUE(wobbling.calibrated());
}

TEST(TiltCamera, GyroscopeBiasIsLearnedWhileStillButNeverMoreThan0_025) {
    // A drift of 0.02 rad/s is learned whole: the picture stays put.
    TiltCamera small;
    // The comparison has to be exact: unlearned, the drift would rest at −0.01 rad, or 0.57°,
    // barely outside the dead zone, and move the camera by only about 0.004.
    EXPECT_EQ(run(small, 4.0, still(gravity_for(0), {0.02f, 0, 0})), (mv::Vec2{0, 0}));
    // Of 0.05 only 0.025 is learned; the rest tips the picture until gravity's pull balances it
    // (pitch' = −0.025 − 2 × pitch, so pitch rests at −0.0125 rad).
    TiltCamera large;
    const mv::Vec2 camera = run(large, 6.0, still(gravity_for(0), {0.05f, 0, 0}));
    EXPECT_NEAR(camera.y, TiltCamera::axis(-0.0125f), 0.002f);
    EXPECT_LT(camera.y, 0.0f);
}

TEST(TiltCamera, AShortGravityGapKeepsTheCameraALongOneSwitchesToTheAccelerometer) {
    TiltCamera tilt;
    run(tilt, 0.4, still(gravity_for(0)));
    const mv::Vec2 tilted = run(tilt, 3.0, still(gravity_for(10)));
    // 10° settles at 9.5 / 17.5 = 0.54, so this also requires the camera to have nearly arrived.
    ASSERT_GT(tilted.x, 0.5f);
    // The accelerometer leans the opposite way, so using it too early would show in the camera.
    const TiltReadings gap{std::nullopt, gravity_for(-15), {}};

    EXPECT_EQ(run(tilt, 0.4, gap), tilted) << "a glitch of 0.4 s keeps the last camera";
    EXPECT_EQ(tilt.source(), TiltCamera::Source::Gravity);
    run(tilt, 0.1, still(gravity_for(10)));
    EXPECT_EQ(run(tilt, 0.4, gap).x, tilt.camera().x) << "each gap is timed on its own";
    EXPECT_EQ(tilt.source(), TiltCamera::Source::Gravity);

    // This continues the gap above to 0.6 s without a break. The switch falls within these last
    // 0.2 s, too recent for the new source to have calibrated.
    run(tilt, 0.2, gap);
    EXPECT_EQ(tilt.source(), TiltCamera::Source::Accelerometer);
    EXPECT_FALSE(tilt.calibrated()) << "a new source calibrates again";
    EXPECT_EQ(tilt.camera(), (mv::Vec2{0, 0}));

    run(tilt, 0.1, still(gravity_for(0)));
    EXPECT_EQ(tilt.source(), TiltCamera::Source::Gravity) << "gravity back: its own source again";
}

TEST(TiltCamera, UnusableReadingsKeepTheLastCamera) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        TiltReadings readings;
    } table[] = {
        {"nothing at all", {}},
        {"both shorter than 1", {mv::SensorVector{0, 0.5f, 0}, mv::SensorVector{0.5f, 0, 0}, {}}},
        {"accelerometer not finite", {std::nullopt, mv::SensorVector{nan, 0, G}, {}}},
        {"gravity not finite", {mv::SensorVector{0, nan, G}, std::nullopt, {}}},
        {"shaken below 6.5", {std::nullopt, mv::SensorVector{0, 0, 6.4f}, {}}},
        {"shaken above 13", {std::nullopt, mv::SensorVector{0, 0, 13.1f}, {}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        TiltCamera fresh;
        // 1.5 s is longer than the one-second limit, which must not calibrate a camera that has no
        // usable source.
        EXPECT_EQ(run(fresh, 1.5, row.readings), (mv::Vec2{0, 0}));
        EXPECT_FALSE(fresh.calibrated());
        EXPECT_EQ(fresh.source(), TiltCamera::Source::None);

        // A phone without a gravity sensor, calibrated and tilted, then shaken or failing.
        TiltCamera tilted;
        run(tilted, 0.4, {std::nullopt, gravity_for(0), {}});
        const mv::Vec2 before = run(tilted, 3.0, {std::nullopt, gravity_for(10), {}});
        ASSERT_EQ(tilted.source(), TiltCamera::Source::Accelerometer);
        EXPECT_EQ(run(tilted, 0.5, row.readings), before);
        EXPECT_TRUE(tilted.calibrated());
    }
    TiltCamera in_range;
    // With no earlier source to hold on to, the accelerometer is taken up within 0.1 s, without
    // the wait that a gravity gap brings.
    run(in_range, 0.1, {std::nullopt, mv::SensorVector{0, 0, 6.6f}, {}});
    EXPECT_EQ(in_range.source(), TiltCamera::Source::Accelerometer) << "6.6 is a still hand";
}

TEST(TiltCamera, AGyroscopeThatIsNotFiniteCountsAsStill) {
    TiltCamera tilt;
    const float inf = std::numeric_limits<float>::infinity();
    // 0.35 s tells the two ways of calibrating apart: a rate counted as motion would put it off
    // until one second.
    run(tilt, 0.35, still(gravity_for(0), {inf, 0, 0}));
    EXPECT_TRUE(tilt.calibrated()) << "steady, so calibrated after 0.3 s";
    EXPECT_NEAR(run(tilt, 3.0, still(gravity_for(10), {inf, 0, 0})).x, TiltCamera::axis(10 * DEG),
                0.01f);
}

}  // namespace
}  // namespace mirre

#pragma once

#include <optional>

#include "engine/base/math2d.h"
#include "engine/platform/sensors.h"

namespace mirre {

// What the device's motion sensors read in one frame; a sensor the device lacks reads nothing.
struct TiltReadings {
    std::optional<mv::SensorVector> gravity;        // m/s²
    std::optional<mv::SensorVector> accelerometer;  // m/s², gravity included
    std::optional<mv::SensorVector> gyroscope;      // rad/s
};

// Turns how the player tilts a phone into a camera offset for the menu's depth picture, each axis
// from −1 to 1. The device's pose when motion starts counts as neutral: the first steady 0.3 s
// (or, for a hand that never holds still, the first 1.0 s) calibrate the neutral direction of
// gravity and the gyroscope's bias. Between calibrations the gyroscope gives quick response and
// the gravity direction pulls the angles back, so they never drift.
class TiltCamera {
public:
    enum class Source { None, Gravity, Accelerometer };

    // One frame of `delta` seconds: the camera for the readings.
    mv::Vec2 update(double delta, const TiltReadings& readings);
    // Forgets the calibration and the angles; the next frames calibrate again.
    void reset();

    Source source() const { return source_; }
    bool calibrated() const { return calibrated_; }
    mv::Vec2 camera() const { return camera_; }

    // Full deflection at 18° of tilt, nothing within 0.5° of neutral.
    static float axis(float angle_radians);

    struct Direction {
        float x = 0, y = 0, z = 0;
    };

private:
    Source source_ = Source::None;
    bool calibrated_ = false;
    double calibration_wait_ = 0;
    double steady_time_ = 0;
    double without_gravity_ = 0;
    Direction gravity_sum_;
    Direction gyro_sum_;
    Direction smoothed_;
    Direction neutral_;
    Direction bias_;
    float yaw_ = 0;
    float pitch_ = 0;
    mv::Vec2 camera_;
};

}  // namespace mirre

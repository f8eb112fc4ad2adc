#include "ui/menu_background/tilt_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirre {
namespace {

using Direction = TiltCamera::Direction;

constexpr float DEGREE = std::numbers::pi_v<float> / 180.0f;

// A hand holds still when the gyroscope turns slower than this (rad/s) ...
constexpr float STEADY_GYRO = 0.12f;
// ... and gravity moves by no more than this between two frames.
constexpr float STEADY_ANGLE = 2.0f * DEGREE;
constexpr double STEADY_NEEDED = 0.3;
constexpr double CALIBRATION_LIMIT = 1.0;
constexpr float MAX_BIAS = 0.025f;
constexpr float MAX_RATE = 3.0f;
constexpr float RATE_NOISE = 0.012f;
constexpr float MAX_ANGLE = 0.4f;
// Below this share of a unit vector the plane's projection says too little about its angle.
constexpr float MIN_CONFIDENCE = 0.35f;
constexpr float ROLL_SHARE = -0.65f;
// Gravity out for up to this long is a glitch, not a missing sensor.
constexpr double GRAVITY_GAP = 0.5;
// An accelerometer this far from 1 g is being shaken, not tilted.
constexpr float STILL_MIN = 6.5f;
constexpr float STILL_MAX = 13.0f;

Direction operator+(Direction a, Direction b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Direction operator-(Direction a, Direction b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Direction operator*(Direction a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float dot(Direction a, Direction b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Direction cross(Direction a, Direction b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Direction a) {
    return std::sqrt(dot(a, a));
}
Direction normalized(Direction a) {
    const float l = length(a);
    return l > 0 ? a * (1.0f / l) : Direction{};
}
Direction limited(Direction a, float max_length) {
    const float l = length(a);
    return l > max_length ? a * (max_length / l) : a;
}
bool finite(Direction a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
Direction from(const std::optional<mv::SensorVector>& v) {
    return v ? Direction{v->x, v->y, v->z} : Direction{};
}

float angle_between(Direction a, Direction b) {
    const float la = length(a), lb = length(b);
    if (la <= 0 || lb <= 0)
        return 0;
    return std::acos(std::clamp(dot(a, b) / (la * lb), -1.0f, 1.0f));
}

// Positive when n × l points along the axis; n and l lie in the plane across it.
float signed_angle(Direction n, Direction l, Direction axis) {
    return std::atan2(dot(cross(n, l), axis), dot(n, l));
}

// Moves `angle` toward `target` by `fraction` of the way, the shorter way round the circle.
float approach(float angle, float target, float fraction) {
    const float gap = std::remainder(target - angle, 2.0f * std::numbers::pi_v<float>);
    return angle + gap * fraction;
}

}  // namespace

float TiltCamera::axis(float angle) {
    constexpr float dead = 0.5f * DEGREE, full = 18.0f * DEGREE;
    const float amount = std::clamp((std::abs(angle) - dead) / (full - dead), 0.0f, 1.0f);
    return angle < 0 ? -amount : amount;
}

void TiltCamera::reset() {
    *this = TiltCamera{};
}

mv::Vec2 TiltCamera::update(double delta, const TiltReadings& readings) {
    Source source = Source::Gravity;
    Direction reading = from(readings.gravity);
    if (dot(reading, reading) < 1.0f) {
        without_gravity_ += delta;
        if (source_ == Source::Gravity && without_gravity_ < GRAVITY_GAP)
            return camera_;
        reading = from(readings.accelerometer);
        source = Source::Accelerometer;
    }
    if (!finite(reading) || dot(reading, reading) < 1.0f)
        return camera_;
    if (source == Source::Accelerometer) {
        const float pull = length(reading);
        if (pull < STILL_MIN || pull > STILL_MAX)
            return camera_;
    }
    if (source != source_) {
        reset();
        source_ = source;
    }
    // Each gap is timed on its own: gravity that came back ends the gap.
    if (source == Source::Gravity)
        without_gravity_ = 0;

    const float step = static_cast<float>(std::max(delta, 0.0));
    const Direction measured = normalized(reading);
    Direction gyro = from(readings.gyroscope);
    if (!finite(gyro))
        gyro = {};

    if (!calibrated_) {
        calibration_wait_ += step;
        const bool moving =
            length(gyro) > STEADY_GYRO ||
            (dot(smoothed_, smoothed_) > 0.1f && angle_between(smoothed_, measured) > STEADY_ANGLE);
        if (moving) {
            steady_time_ = 0;
            gravity_sum_ = {};
            gyro_sum_ = {};
        } else {
            steady_time_ += step;
            gravity_sum_ = gravity_sum_ + measured * step;
            gyro_sum_ = gyro_sum_ + gyro * step;
        }
        smoothed_ = measured;
        if (steady_time_ >= STEADY_NEEDED) {
            neutral_ = normalized(gravity_sum_);
            bias_ = limited(gyro_sum_ * static_cast<float>(1.0 / steady_time_), MAX_BIAS);
            calibrated_ = true;
        }
        if (!calibrated_ && calibration_wait_ >= CALIBRATION_LIMIT) {
            neutral_ = measured;
            bias_ = {};
            calibrated_ = true;
        }
        camera_ = {};
        return camera_;
    }

    smoothed_ = normalized(smoothed_ + (measured - smoothed_) * (1.0f - std::exp(-8.0f * step)));
    const Direction g = smoothed_;
    Direction rate = limited(gyro - bias_, MAX_RATE);
    if (length(rate) < RATE_NOISE)
        rate = {};
    yaw_ = std::clamp(yaw_ - rate.y * step, -MAX_ANGLE, MAX_ANGLE);
    pitch_ = std::clamp(pitch_ - rate.x * step, -MAX_ANGLE, MAX_ANGLE);

    // Gravity seen in one plane pulls the matching angle back toward the truth.
    const auto settle = [step](float& angle, Direction n, Direction l, Direction about) {
        const float confidence = std::min(length(n), length(l));
        if (confidence <= MIN_CONFIDENCE)
            return;
        angle =
            approach(angle, signed_angle(n, l, about), 1.0f - std::exp(-2.0f * confidence * step));
    };
    settle(yaw_, {neutral_.x, 0, neutral_.z}, {g.x, 0, g.z}, {0, 1, 0});
    settle(pitch_, {0, neutral_.y, neutral_.z}, {0, g.y, g.z}, {1, 0, 0});

    const Direction roll_n{neutral_.x, neutral_.y, 0}, roll_l{g.x, g.y, 0};
    float roll = 0;
    if (std::min(length(roll_n), length(roll_l)) > MIN_CONFIDENCE)
        roll = ROLL_SHARE * signed_angle(roll_n, roll_l, {0, 0, 1});

    camera_ = {axis(yaw_ + roll), axis(pitch_)};
    return camera_;
}

}  // namespace mirre

#pragma once

#include <cmath>

namespace mv {

// At or below this level a volume counts as silence, not merely as very quiet.
inline constexpr float SILENT_DB = -80.0f;

inline float db_to_linear(float db) {
    if (!(db > SILENT_DB)) {  // also catches NaN
        return 0.0f;
    }
    return std::pow(10.0f, db / 20.0f);
}

inline float linear_to_db(float linear) {
    return linear > 0.0f ? 20.0f * std::log10(linear) : SILENT_DB;
}

// A gain that glides to each new target over a few milliseconds instead of jumping, so volume
// changes never click. Lives on the mixing thread.
class GainRamp {
public:
    void reset(float gain) {
        gain_ = gain;
        target_ = gain;
        remaining_ = 0;
    }
    void set_target(float target, int ramp_frames) {
        if (target == target_) {
            return;
        }
        target_ = target;
        remaining_ = ramp_frames;
        step_ = (target_ - gain_) / static_cast<float>(ramp_frames);
    }
    // The gain for the next frame.
    float next() {
        if (remaining_ > 0) {
            gain_ = --remaining_ == 0 ? target_ : gain_ + step_;
        }
        return gain_;
    }
    bool steady() const { return remaining_ == 0; }
    float value() const { return gain_; }

private:
    float gain_ = 1.0f;
    float target_ = 1.0f;
    float step_ = 0.0f;
    int remaining_ = 0;
};

}  // namespace mv

#pragma once

#include <optional>

namespace mv {

struct SensorVector {
    float x = 0, y = 0, z = 0;
};

// Motion sensors where the system has them; desktops answer none.
class Sensors {
public:
    // m/s², including gravity.
    static std::optional<SensorVector> accelerometer();
    // rad/s.
    static std::optional<SensorVector> gyroscope();
    // m/s², gravity alone (estimated from the accelerometer where no gravity sensor exists).
    static std::optional<SensorVector> gravity();
    static void shutdown();
};

}  // namespace mv

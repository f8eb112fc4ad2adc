#pragma once

#include <array>
#include <optional>

namespace mv {

struct SensorVector {
    float x = 0, y = 0, z = 0;
};

enum class SensorKind { Accelerometer, Gyroscope, Gravity };

// Where sensor readings come from. The system's is used unless a test installs another.
class SensorSource {
public:
    virtual ~SensorSource() = default;
    virtual std::optional<SensorVector> read(SensorKind kind) = 0;
};

// Readings set by a test; every sensor answers none until given a value.
class FakeSensors final : public SensorSource {
public:
    void set(SensorKind kind, std::optional<SensorVector> value) {
        values_[static_cast<int>(kind)] = value;
    }
    std::optional<SensorVector> read(SensorKind kind) override {
        return values_[static_cast<int>(kind)];
    }

private:
    std::array<std::optional<SensorVector>, 3> values_{};
};

// Motion sensors where the system has them; desktops answer none.
class Sensors {
public:
    // m/s², including gravity.
    static std::optional<SensorVector> accelerometer() { return read(SensorKind::Accelerometer); }
    // rad/s.
    static std::optional<SensorVector> gyroscope() { return read(SensorKind::Gyroscope); }
    // m/s², gravity alone, from the system's own gravity sensor (Android's fused one); none
    // where there is no such sensor: it is never guessed from the accelerometer.
    static std::optional<SensorVector> gravity() { return read(SensorKind::Gravity); }
    static std::optional<SensorVector> read(SensorKind kind);

    // Null restores the system's sensors. The source must outlive its use.
    static void set_source(SensorSource* source);
    // Closes the system's sensors (they reopen on the next read).
    static void shutdown();
};

}  // namespace mv

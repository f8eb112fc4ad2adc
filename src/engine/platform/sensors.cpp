/*
 * Reads motion sensors through a source that can be replaced. Sensors::read() asks the installed
 * source if there is one, otherwise a single shared SystemSensors, which opens SDL's sensors on
 * its first read and keeps them open until shutdown().
 */
#include "engine/platform/sensors.h"

#include <SDL.h>

namespace mv {
namespace {

#ifdef __ANDROID__
// Android's sensor type number for its gravity sensor (ASENSOR_TYPE_GRAVITY), which SDL lists
// as an unknown sensor with this platform type.
constexpr int ANDROID_GRAVITY_SENSOR = 9;
#endif

class SystemSensors final : public SensorSource {
public:
    std::optional<SensorVector> read(SensorKind kind) override {
        open();
        SDL_Sensor* sensor = sensors_[static_cast<int>(kind)];
        if (!sensor)
            return std::nullopt;
        // Fetches fresh values here, so a reading does not depend on when events were last polled.
        SDL_SensorUpdate();
        float v[3] = {};
        if (SDL_SensorGetData(sensor, v, 3) != 0)
            return std::nullopt;
        return SensorVector{v[0], v[1], v[2]};
    }

    void close() {
        for (SDL_Sensor*& s : sensors_) {
            if (s)
                SDL_SensorClose(s);
            s = nullptr;
        }
        // Quits only what a successful start counted. Clearing both flags lets the next read open
        // everything again.
        if (opened_ && initialised_)
            SDL_QuitSubSystem(SDL_INIT_SENSOR);
        opened_ = initialised_ = false;
    }

private:
    void open() {
        if (opened_)
            return;
        // Set before the attempt, so a failed start is not repeated on every read; only close()
        // allows another try.
        opened_ = true;
        initialised_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
        if (!initialised_)
            return;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            const SDL_SensorType type = SDL_SensorGetDeviceType(i);
            int slot = -1;
            if (type == SDL_SENSOR_ACCEL)
                slot = static_cast<int>(SensorKind::Accelerometer);
            if (type == SDL_SENSOR_GYRO)
                slot = static_cast<int>(SensorKind::Gyroscope);
#ifdef __ANDROID__
            if (type == SDL_SENSOR_UNKNOWN &&
                SDL_SensorGetDeviceNonPortableType(i) == ANDROID_GRAVITY_SENSOR)
                slot = static_cast<int>(SensorKind::Gravity);
#endif
            // The first device of a kind that opens wins.
            if (slot >= 0 && !sensors_[slot])
                sensors_[slot] = SDL_SensorOpen(i);
        }
    }

    // Indexed by SensorKind, so the length must grow with that enum.
    SDL_Sensor* sensors_[3] = {};
    bool opened_ = false;
    bool initialised_ = false;
};

SystemSensors& system_sensors() {
    static SystemSensors s;
    return s;
}

SensorSource* g_source = nullptr;

}  // namespace

std::optional<SensorVector> Sensors::read(SensorKind kind) {
    return g_source ? g_source->read(kind) : system_sensors().read(kind);
}

void Sensors::set_source(SensorSource* source) {
    g_source = source;
}

// An installed source stays in place.
void Sensors::shutdown() {
    system_sensors().close();
}

}  // namespace mv

#include "engine/platform/sensors.h"

#include <SDL.h>

namespace mv {
namespace {

struct SensorState {
    bool opened = false;
    SDL_Sensor* accel = nullptr;
    SDL_Sensor* gyro = nullptr;
    SensorVector gravity{};
    bool has_gravity = false;
};

SensorState& state() {
    static SensorState s;
    if (!s.opened) {
        s.opened = true;
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            for (int i = 0; i < SDL_NumSensors(); ++i) {
                const SDL_SensorType type = SDL_SensorGetDeviceType(i);
                if (type == SDL_SENSOR_ACCEL && !s.accel) s.accel = SDL_SensorOpen(i);
                if (type == SDL_SENSOR_GYRO && !s.gyro) s.gyro = SDL_SensorOpen(i);
            }
        }
    }
    return s;
}

std::optional<SensorVector> read(SDL_Sensor* sensor) {
    if (!sensor) return std::nullopt;
    SDL_SensorUpdate();
    float v[3] = {};
    if (SDL_SensorGetData(sensor, v, 3) != 0) return std::nullopt;
    return SensorVector{v[0], v[1], v[2]};
}

}  // namespace

std::optional<SensorVector> Sensors::accelerometer() { return read(state().accel); }
std::optional<SensorVector> Sensors::gyroscope() { return read(state().gyro); }

std::optional<SensorVector> Sensors::gravity() {
    SensorState& s = state();
    const auto a = read(s.accel);
    if (!a) return std::nullopt;
    // A slow low-pass keeps the steady pull and drops the hand's shaking.
    constexpr float k = 0.1f;
    if (!s.has_gravity) s.gravity = *a;
    s.gravity = {s.gravity.x + (a->x - s.gravity.x) * k, s.gravity.y + (a->y - s.gravity.y) * k,
                 s.gravity.z + (a->z - s.gravity.z) * k};
    s.has_gravity = true;
    return s.gravity;
}

void Sensors::shutdown() {
    SensorState& s = state();
    if (s.accel) SDL_SensorClose(s.accel);
    if (s.gyro) SDL_SensorClose(s.gyro);
    s = {};
    s.opened = true;
}

}  // namespace mv

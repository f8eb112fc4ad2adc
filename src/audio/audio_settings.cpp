/*
 * Turns a loaded settings file into an AudioSettings record and back, and works out where the
 * window goes in windowed mode. Reading takes one entry at a time: an entry of the wrong type
 * falls back to its own default without spoiling the others, and levels pass through clamp_level.
 * The stored defaults version then decides whether levels equal to the old defaults are moved to
 * the current ones. Writing stamps the current version, so a file written here is not migrated
 * again when it is read back. The functions keep no state between calls.
 */
#include "audio/audio_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mirre {

namespace {

constexpr double OLD_MUSIC_DEFAULT = 0.55;
constexpr double OLD_SFX_DEFAULT = 0.7;
// Levels are compared within this distance, not for equality, so a stored 0.550005 still counts as
// the old 0.55 while 0.5501 is kept as the player's own value.
constexpr double MIGRATION_TOLERANCE = 0.00001;

// Accepts whole numbers as well as reals, so an entry of 1 reads as 1.0. The fallback serves
// twice: for an entry that is not a number, and for a NaN caught by clamp_level.
double read_level(const mv::ConfigFile& file, const char* key, double fallback) {
    const mv::Value value = file.get_value("audio", key);
    if (!value.is_number()) {
        return fallback;
    }
    const double number = value.is_int() ? static_cast<double>(value.as_int()) : value.as_real();
    return clamp_level(number, fallback);
}

// Only a true boolean counts. A number such as 1 is not converted and gives the fallback.
bool read_flag(const mv::ConfigFile& file, const char* section, const char* key, bool fallback) {
    const mv::Value value = file.get_value(section, key);
    return value.is_bool() ? value.as_bool() : fallback;
}

// Returns 0 when the entry is neither an integer nor a finite real, which is below every version
// from 1 up and so makes the caller migrate.
std::int64_t read_version(const mv::ConfigFile& file) {
    const mv::Value value = file.get_value("audio", "defaults_version");
    if (value.is_int()) {
        return value.as_int();
    }
    // A real version is rounded down, so 1.9 counts as 1 and is still migrated, while 2.0 counts
    // as 2. NaN and infinity are kept out because converting them to an integer is undefined.
    if (value.is_real() && std::isfinite(value.as_real())) {
        return static_cast<std::int64_t>(std::floor(value.as_real()));
    }
    return 0;
}

}  // namespace

// NaN has to be caught first, since it compares false with both bounds and std::clamp would hand
// it back unchanged. Infinities do reach the clamp and become 0 or 1. The fallback is returned as
// given, without clamping.
double clamp_level(double value, double fallback) {
    if (std::isnan(value)) {
        return fallback;
    }
    return std::clamp(value, 0.0, 1.0);
}

AudioSettings read_audio_settings(const mv::ConfigFile& file) {
    AudioSettings settings;
    settings.music_level = read_level(file, "music_level", AudioSettings::DEFAULT_MUSIC_LEVEL);
    settings.sfx_level = read_level(file, "sfx_level", AudioSettings::DEFAULT_SFX_LEVEL);
    // Must run after both levels are read. A level that fell back is already at the current
    // default, 0.6 or 1.0, and matches neither old value. In an old file a 0.55 the player picked
    // by hand cannot be told from the old default, so it becomes 0.6 too; under version 2 the same
    // 0.55 stays.
    if (read_version(file) < AudioSettings::DEFAULTS_VERSION) {
        if (std::fabs(settings.music_level - OLD_MUSIC_DEFAULT) <= MIGRATION_TOLERANCE) {
            settings.music_level = AudioSettings::DEFAULT_MUSIC_LEVEL;
        }
        if (std::fabs(settings.sfx_level - OLD_SFX_DEFAULT) <= MIGRATION_TOLERANCE) {
            settings.sfx_level = AudioSettings::DEFAULT_SFX_LEVEL;
        }
    }
    settings.music_muted = read_flag(file, "audio", "music_muted", false);
    settings.sfx_muted = read_flag(file, "audio", "sfx_muted", false);
    settings.reduced_motion = read_flag(file, "accessibility", "reduced_motion", false);
    settings.fullscreen = read_flag(file, "display", "fullscreen", true);
    return settings;
}

// Section and key names must match those in read_audio_settings, or the setting silently returns
// to its default on the next read. Levels are written as they stand; the clamping happens on
// reading.
mv::ConfigFile write_audio_settings(const AudioSettings& settings) {
    mv::ConfigFile file;
    file.set_value("audio", "defaults_version", AudioSettings::DEFAULTS_VERSION);
    file.set_value("audio", "music_level", settings.music_level);
    file.set_value("audio", "sfx_level", settings.sfx_level);
    file.set_value("audio", "music_muted", settings.music_muted);
    file.set_value("audio", "sfx_muted", settings.sfx_muted);
    file.set_value("accessibility", "reduced_motion", settings.reduced_motion);
    file.set_value("display", "fullscreen", settings.fullscreen);
    return file;
}

// For a usable area of 1366 x 768 the height limits the scale: the width is min(1280, 1229, 1228)
// = 1228 and the height min(720, 691, 691) = 691. The spare 138 and 77 pixels are halved to
// offsets of 69 and 38. At 1920 x 1080 the full 1280 x 720 fits, offset by 320 and 180.
ScreenArea windowed_area(const ScreenArea& usable) {
    constexpr std::int64_t WIDTH = 1280;
    constexpr std::int64_t HEIGHT = 720;
    constexpr std::int64_t ROOMY_WIDTH = 1422;
    constexpr std::int64_t ROOMY_HEIGHT = 800;
    // A negative size counts as 0, which gives an empty window and keeps the divisions below equal
    // to a floor. The 64-bit type leaves room for the products with 1280 and 720.
    const std::int64_t uw = std::max(usable.width, 0);
    const std::int64_t uh = std::max(usable.height, 0);
    // The scale is min(1, uw / 1422, uh / 800); each side is scaled and cut toward zero. Floor of
    // a minimum is the minimum of the floors, so each candidate can be cut on its own.
    auto side = [&](std::int64_t full) {
        // The plain `full` is the cap at scale 1. Multiplying before dividing matters: uw / 1422
        // alone would be cut to 0 on any area narrower than 1422.
        return std::min({full, full * uw / ROOMY_WIDTH, full * uh / ROOMY_HEIGHT});
    };
    const std::int64_t width = side(WIDTH);
    const std::int64_t height = side(HEIGHT);
    // The usable area's own origin is added because it need not start at 0, for example beside a
    // dock. With an odd remainder the extra pixel falls to the right or the bottom.
    return ScreenArea{usable.x + static_cast<int>((uw - width) / 2),
                      usable.y + static_cast<int>((uh - height) / 2), static_cast<int>(width),
                      static_cast<int>(height)};
}

}  // namespace mirre

#pragma once

#include "engine/io/config_file.h"

namespace mirre {

// A rectangle of the screen in whole pixels (window coordinates).
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// The six player settings as the settings file holds them.
struct AudioSettings {
    static constexpr double DEFAULT_MUSIC_LEVEL = 0.6;
    static constexpr double DEFAULT_SFX_LEVEL = 1.0;
    // Files written before the default levels changed carry no version (or a lower one).
    static constexpr int DEFAULTS_VERSION = 2;

    double music_level = DEFAULT_MUSIC_LEVEL;
    double sfx_level = DEFAULT_SFX_LEVEL;
    bool music_muted = false;
    bool sfx_muted = false;
    bool reduced_motion = false;
    bool fullscreen = true;

    bool operator==(const AudioSettings&) const = default;
};

// A level kept within 0..1; anything that is not a finite number takes `fallback`, so a NaN can
// never reach the mix.
double clamp_level(double value, double fallback);

// The settings a loaded file holds, missing or unusable entries taking their defaults, with the
// old default levels of unversioned files replaced by the current ones.
AudioSettings read_audio_settings(const mv::ConfigFile& file);
// The whole file, keys in their fixed order, always stamped with the current defaults version.
mv::ConfigFile write_audio_settings(const AudioSettings& settings);

// The centred window for windowed mode: 1280 x 720, shrunk in proportion when the usable area is
// smaller than 1422 x 800. Computed in whole numbers so no pixel is lost to rounding.
ScreenArea windowed_area(const ScreenArea& usable);

}  // namespace mirre

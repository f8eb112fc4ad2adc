#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mirre {

inline constexpr std::string_view MUSIC_PATH = "assets/current/audio/menu.wav";
inline constexpr int SFX_PLAYER_COUNT = 12;

// Every sound cue, in table order.
inline constexpr std::array<std::string_view, 20> CUES = {
    "joken_win",    "menu_focus",      "match_start",  "card_focus",   "card_deal",
    "card_spin",    "capture_charge",  "ui_confirm",   "ui_back",      "card_select",
    "card_deselect", "card_inspect",   "card_flip",    "card_place",   "card_capture",
    "capture_miss", "turn_transition", "result_win",   "result_loss",  "result_draw",
};

struct CueGain {
    std::string_view cue;
    float db;
};

// Loudness offsets; cues not listed play at 0 dB.
inline constexpr std::array<CueGain, 8> CUE_GAIN_DB = {{
    {"menu_focus", -10.0f},
    {"card_deal", 5.0f},
    {"card_spin", 4.0f},
    {"ui_confirm", -6.0f},
    {"ui_back", -8.0f},
    {"card_flip", 6.0f},
    {"card_capture", -6.0f},
    {"capture_miss", -6.0f},
}};

struct CueVariantPaths {
    std::string_view cue;
    std::array<std::string_view, 3> paths;  // its own file, then its "_02" and "_03" takes
};

// Cues with alternative takes. The deal and the flip load theirs but always play their own file.
inline constexpr std::array<CueVariantPaths, 4> CUE_VARIANT_PATHS = {{
    {"card_deal",
     {"assets/current/audio/sfx/card_deal.wav", "assets/current/audio/sfx/card_deal_02.wav",
      "assets/current/audio/sfx/card_deal_03.wav"}},
    {"card_place",
     {"assets/current/audio/sfx/card_place.wav", "assets/current/audio/sfx/card_place_02.wav",
      "assets/current/audio/sfx/card_place_03.wav"}},
    {"card_select",
     {"assets/current/audio/sfx/card_select.wav", "assets/current/audio/sfx/card_select_02.wav",
      "assets/current/audio/sfx/card_select_03.wav"}},
    {"card_flip",
     {"assets/current/audio/sfx/card_flip.wav", "assets/current/audio/sfx/card_flip_02.wav",
      "assets/current/audio/sfx/card_flip_03.wav"}},
}};

float cue_gain_db(std::string_view cue);
bool cue_rotates_variants(std::string_view cue);
std::string cue_path(std::string_view cue);
// The cue's own file, then its "_02" and "_03" takes; empty for cues without variants.
std::vector<std::string> cue_variant_paths(std::string_view cue);

}  // namespace mirre

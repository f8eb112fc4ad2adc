#include "audio/audio_cues.h"

#include <algorithm>

namespace mirre {

float cue_gain_db(std::string_view cue) {
    for (const CueGain& gain : CUE_GAIN_DB) {
        if (gain.cue == cue) {
            return gain.db;
        }
    }
    return 0.0f;
}

bool cue_rotates_variants(std::string_view cue) {
    return cue != "card_deal" && cue != "card_flip";
}

std::string cue_path(std::string_view cue) {
    return "assets/current/audio/sfx/" + std::string(cue) + ".wav";
}

std::vector<std::string> cue_variant_paths(std::string_view cue) {
    if (std::find(CUES_WITH_VARIANTS.begin(), CUES_WITH_VARIANTS.end(), cue) ==
        CUES_WITH_VARIANTS.end()) {
        return {};
    }
    const std::string base = "assets/current/audio/sfx/" + std::string(cue);
    return {base + ".wav", base + "_02.wav", base + "_03.wav"};
}

}  // namespace mirre

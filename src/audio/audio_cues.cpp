/*
 * Answers questions about single cues by scanning the header's short tables; a cue they do not
 * list gets a neutral answer instead of an error.
 */
#include "audio/audio_cues.h"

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

// Builds the path by name alone, checking neither cue nor file.
std::string cue_path(std::string_view cue) {
    return "assets/current/audio/sfx/" + std::string(cue) + ".wav";
}

std::vector<std::string> cue_variant_paths(std::string_view cue) {
    for (const CueVariantPaths& entry : CUE_VARIANT_PATHS) {
        if (entry.cue == cue) {
            return {entry.paths.begin(), entry.paths.end()};
        }
    }
    return {};
}

}  // namespace mirre

#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mirre {

// Wins counted per level id; a missing level counts 0.
using WinsMap = std::map<std::string, int, std::less<>>;

// The campaign's rule book: levels, unlocks, reward batches and the fixed rival hands. Static
// tables and stateless operations over a wins map; it stores nothing.
class ProgressionPlan {
public:
    ProgressionPlan() = delete;

    // A reward batch: the cards one win earns (one card or none).
    using RewardBatch = std::vector<std::string_view>;

    static constexpr std::array<std::string_view, 4> LEVELS = {"facil", "medio", "dificil",
                                                               "lenda"};
    static constexpr std::array<std::string_view, 4> NAMES = {"Fácil", "Médio", "Difícil", "Lenda"};
    static constexpr int WINS_TO_UNLOCK_NEXT = 3;
    static constexpr std::array<std::string_view, 5> STARTER = {
        "caipora_passiva", "teiniagua_meia_transformacao", "cuca", "corpo_seco",
        "boto_cor_de_rosa"};

    // Batch n (from 1) of a level is earned by its n-th win. Defined in another translation unit:
    // do not read these two during static initialisation.
    static const std::map<std::string_view, std::vector<RewardBatch>> REWARDS;
    static const std::map<std::string_view, std::array<std::string_view, 5>> FIXED_RIVALS;

    // Position of a level in LEVELS, or -1.
    static int level_index(std::string_view level);
    // The display name of a level id; empty for an unknown id.
    static std::string_view level_name(std::string_view level);
    // Wins at a level; missing or negative counts read as 0.
    static int wins_at(std::string_view level, const WinsMap& wins);

    static bool unlocked(std::string_view level, const WinsMap& wins);
    static int wins_to_next_unlock(std::string_view level, const WinsMap& wins);
    // The starters, then each level's earned rewards in batch order.
    static std::vector<std::string> owned(const WinsMap& wins);
    static std::string unlock_hint(std::string_view id);
    static std::string next_reward_hint(std::string_view level, const WinsMap& wins);
};

}  // namespace mirre

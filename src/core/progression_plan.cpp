/*
 * Derives campaign progress from constant tables and a caller's map of wins. The win count read by
 * wins_at decides two things: how many reward batches of a level are earned, and whether the level
 * after it opens. Earned batches are a prefix of the level's list, so the set of owned cards can
 * be rebuilt from the counts each time. The hint functions search the same tables to build
 * Portuguese text for the player.
 */
#include "core/progression_plan.h"

#include <algorithm>

namespace mirre {

// The position in the vector is the win that pays it, so the empty batches under "lenda" matter:
// they make its second and fourth wins pay nothing. Dropping the first of them would move
// caipora_enfurecida from the third win to the second.
const std::map<std::string_view, std::vector<ProgressionPlan::RewardBatch>>
    ProgressionPlan::REWARDS = {
        {"facil",
         {{"mula_sem_cabeca"}, {"saci_perere"}, {"iara"}, {"boitata"}, {"caipora"}, {"lobisomem"}}},
        {"medio",
         {{"bicho_papao"},
          {"mapinguari"},
          {"curupira"},
          {"anhanga"},
          {"capelobo"},
          {"chupa_cabra"}}},
        {"dificil",
         {{"vitoria_regia"},
          {"teiniagua_transformada"},
          {"cavalo_marinho_macho"},
          {"cavalo_marinho_femea"},
          {"pai_do_mato"}}},
        {"lenda", {{"lobisomem_transformado"}, {}, {"caipora_enfurecida"}, {}}},
};

const std::map<std::string_view, std::array<std::string_view, 5>> ProgressionPlan::FIXED_RIVALS = {
    {"facil",
     {"caipora_passiva", "teiniagua_meia_transformacao", "cuca", "boto_cor_de_rosa",
      "mula_sem_cabeca"}},
    {"medio", {"bicho_papao", "mapinguari", "curupira", "anhanga", "capelobo"}},
    {"dificil",
     {"vitoria_regia", "teiniagua_transformada", "cavalo_marinho_macho", "cavalo_marinho_femea",
      "pai_do_mato"}},
};

namespace {

const std::vector<ProgressionPlan::RewardBatch>& batches_of(std::string_view level) {
    // A static empty list lets the function return a reference for an unknown level without
    // dangling.
    static const std::vector<ProgressionPlan::RewardBatch> none;
    const auto it = ProgressionPlan::REWARDS.find(level);
    return it == ProgressionPlan::REWARDS.end() ? none : it->second;
}

std::string format_unlock_hint(std::string_view level_name, int batch_number) {
    return std::string(level_name) + ": vença " + std::to_string(batch_number) +
           " vezes para liberar.";
}

}  // namespace

int ProgressionPlan::level_index(std::string_view level) {
    const auto it = std::find(LEVELS.begin(), LEVELS.end(), level);
    return it == LEVELS.end() ? -1 : static_cast<int>(it - LEVELS.begin());
}

std::string_view ProgressionPlan::level_name(std::string_view level) {
    const int index = level_index(level);
    return index < 0 ? std::string_view{} : NAMES[static_cast<std::size_t>(index)];
}

int ProgressionPlan::wins_at(std::string_view level, const WinsMap& wins) {
    const auto it = wins.find(level);
    // The floor at 0 protects callers that cast the count to std::size_t, where a negative number
    // would turn into a huge batch index.
    return it == wins.end() ? 0 : std::max(0, it->second);
}

bool ProgressionPlan::unlocked(std::string_view level, const WinsMap& wins) {
    const int index = level_index(level);
    // Index 0 is the first level, open from the start; -1 is an unknown id, which stays locked.
    // Later levels look just at the level directly before them, so three wins at "dificil" open
    // "lenda" whatever the other counts are.
    if (index <= 0) {
        return index == 0;
    }
    return wins_at(LEVELS[static_cast<std::size_t>(index - 1)], wins) >= WINS_TO_UNLOCK_NEXT;
}

int ProgressionPlan::wins_to_next_unlock(std::string_view level, const WinsMap& wins) {
    const int index = level_index(level);
    // The last level has nothing after it, so it yields 0, as do an unknown id and a level whose
    // target is already met.
    if (index < 0 || index + 1 >= static_cast<int>(LEVELS.size())) {
        return 0;
    }
    return std::max(0, WINS_TO_UNLOCK_NEXT - wins_at(level, wins));
}

std::vector<std::string> ProgressionPlan::owned(const WinsMap& wins) {
    std::vector<std::string> cards(STARTER.begin(), STARTER.end());
    for (const std::string_view level : LEVELS) {
        const auto& batches = batches_of(level);
        // Wins beyond the last batch earn nothing more: 8 wins at "facil" still give its 6
        // batches.
        const auto earned =
            std::min(static_cast<std::size_t>(wins_at(level, wins)), batches.size());
        for (std::size_t b = 0; b < earned; ++b) {
            for (const std::string_view card : batches[b]) {
                // A card already in the list, as a starter or from an earlier batch, keeps its
                // first position and is not added twice.
                if (std::find(cards.begin(), cards.end(), card) == cards.end()) {
                    cards.emplace_back(card);
                }
            }
        }
    }
    return cards;
}

std::string ProgressionPlan::unlock_hint(std::string_view id) {
    if (std::find(STARTER.begin(), STARTER.end(), id) != STARTER.end()) {
        return "Carta inicial";
    }
    for (std::size_t l = 0; l < LEVELS.size(); ++l) {
        const auto& batches = batches_of(LEVELS[l]);
        for (std::size_t b = 0; b < batches.size(); ++b) {
            if (std::find(batches[b].begin(), batches[b].end(), id) != batches[b].end()) {
                return format_unlock_hint(NAMES[l], static_cast<int>(b + 1));
            }
        }
    }
    return {};
}

std::string ProgressionPlan::next_reward_hint(std::string_view level, const WinsMap& wins) {
    const int won = wins_at(level, wins);
    const auto& batches = batches_of(level);
    // Starting at the win count skips the batches already earned. A count past the end, or a level
    // without batches, goes straight to the closing message.
    for (std::size_t b = static_cast<std::size_t>(won); b < batches.size(); ++b) {
        if (batches[b].empty()) {
            continue;
        }
        const auto cards = static_cast<int>(batches[b].size());
        // With 1 win at "lenda", batch index 1 is empty and skipped, so index 2 gives 2 + 1 - 1 =
        // 2 more wins.
        const int more = static_cast<int>(b) + 1 - won;
        return "Próxima recompensa: " + std::to_string(cards) +
               (cards == 1 ? " carta" : " cartas") + " em mais " + std::to_string(more) +
               (more == 1 ? " vitória" : " vitórias") + " no " + std::string(level_name(level)) +
               ".";
    }
    return "Todas as cartas deste rival foram conquistadas.";
}

}  // namespace mirre

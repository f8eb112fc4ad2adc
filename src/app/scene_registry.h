#pragma once

#include <cstdint>

namespace mv {
class SceneTree;
}

namespace mirre {

// The three screens, by the paths the game switches with.
inline constexpr const char* LOADING_SCREEN = "src/ui/loading_screen";
inline constexpr const char* MAIN_MENU = "src/ui/main_menu";
inline constexpr const char* DUEL_SCREEN = "src/ui/main";

// Registers every screen the game has; a path whose screen is not built yet shows an empty,
// dark scene so the window still opens and closes properly.
void register_game_scenes(mv::SceneTree& tree);

// For tests and the page's test seam: from now on each duel's matches come from `seed`,
// `seed` + 1, ... and the rival's opening throws from a generator seeded alike, where the game
// itself draws fresh ones.
void register_seeded_duel(mv::SceneTree& tree, std::uint64_t seed);

}  // namespace mirre

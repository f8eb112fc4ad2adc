#pragma once

#include "core/player_progress.h"
#include "engine/scene/scene_tree.h"

namespace mirre {

inline constexpr const char* PLAYER_PROGRESS_SERVICE = "PlayerProgress";

// Creates the progress store as the tree's global service (before the first screen), loading its
// file; the save that loading may schedule runs with the tree's end-of-frame calls.
PlayerProgress* install_player_progress(mv::SceneTree& tree, PlayerProgress::Options options = {});

// The current tree's progress store, or null before it is installed.
PlayerProgress* player_progress();

}  // namespace mirre

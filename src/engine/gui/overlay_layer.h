#pragma once

#include <string_view>

namespace mv {

class CanvasLayer;
class SceneTree;

// Levels above every layer the game uses, below the drag preview.
constexpr int POPUP_LAYER_LEVEL = 1 << 20;
constexpr int TOOLTIP_LAYER_LEVEL = POPUP_LAYER_LEVEL + 1;

// The tree's layer of that name (made on first use under the root, running while paused).
CanvasLayer* overlay_layer(SceneTree& tree, std::string_view name, int level);

}  // namespace mv

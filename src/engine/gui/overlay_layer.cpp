/*
 * Looks the named layer up under the root and creates it there only when that fails, so later
 * callers share one layer and their level is ignored.
 */
#include "engine/gui/overlay_layer.h"

#include <memory>
#include <string>

#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

namespace mv {

CanvasLayer* overlay_layer(SceneTree& tree, std::string_view name, int level) {
    Node* root = tree.root();
    if (!root) return nullptr;
    if (auto* existing = dynamic_cast<CanvasLayer*>(root->find_child(name, false))) return existing;
    auto layer = std::make_unique<CanvasLayer>(level, std::string(name));
    layer->set_process_mode(ProcessMode::Always);
    return root->add_child(std::move(layer));
}

}  // namespace mv

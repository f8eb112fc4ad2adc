/*
 * Keeps one PlayerProgress per scene tree by wrapping it in a holder registered under a service
 * name, so code without a tree at hand reaches it through the current tree.
 */
#include "ui/game_services.h"

#include <memory>
#include <utility>

#include "engine/scene/service_holder.h"

namespace mirre {

namespace {
using ProgressHolder = mv::ServiceHolder<PlayerProgress>;
}

PlayerProgress* install_player_progress(mv::SceneTree& tree, PlayerProgress::Options options) {
    if (auto* existing = tree.service_as<ProgressHolder>(PLAYER_PROGRESS_SERVICE))
        return &existing->value();
    // A caller's own scheduler wins; the fallback holds the tree by reference, so the tree must
    // outlive every deferred call.
    if (!options.defer) {
        options.defer = [&tree](std::function<void()> call) {
            tree.call_deferred(std::move(call));
        };
    }
    auto* holder = static_cast<ProgressHolder*>(tree.add_service(
        PLAYER_PROGRESS_SERVICE, std::make_unique<ProgressHolder>(std::move(options))));
    return holder ? &holder->value() : nullptr;
}

PlayerProgress* player_progress() {
    mv::SceneTree* tree = mv::SceneTree::current();
    auto* holder = tree ? tree->service_as<ProgressHolder>(PLAYER_PROGRESS_SERVICE) : nullptr;
    return holder ? &holder->value() : nullptr;
}

}  // namespace mirre

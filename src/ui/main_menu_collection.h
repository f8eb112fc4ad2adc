#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace mv {
class Control;
}

namespace mirre {

// How the menu opens the collection screens and carries their state over a rebuild. The kept
// records are the screens' own snapshot types; the menu only holds them and hands them back.
struct CollectionScreens {
    // The collection overlay, starting from `restore` (empty: a fresh start).
    std::function<std::unique_ptr<mv::Control>(std::any restore)> collection_overlay;
    // The deck editor opened from the play flow on a deck, starting from `restore`; the callback
    // runs once the player is done with it (saved, discarded or closed unchanged).
    std::function<std::unique_ptr<mv::Control>(const std::string& deck_id, std::any restore,
                                               std::function<void()> close_requested)>
        deck_editor;
    // The overlay's snapshot, or an empty value when it offers none.
    std::function<std::any(mv::Control& overlay)> snapshot;
};

// The game's collection screens; tests put stand-ins in their place.
CollectionScreens& collection_screens();

}  // namespace mirre

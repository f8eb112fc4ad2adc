/*
 * Supplies the callbacks through which the menu opens the collection overlay and the deck editor
 * and takes their snapshots. State travels as std::any: the snapshot callback wraps the record of
 * whichever screen it is given, and the matching factory unwraps it on the next build. One table
 * lives for the whole run and is handed out by reference, so a replaced entry stays replaced.
 */
#include "ui/main_menu_collection.h"

#include "ui/collection_catalog.h"
#include "ui/collection_flow.h"

namespace mirre {

namespace {

CollectionScreens game_collection_screens() {
    CollectionScreens screens;
    screens.collection_overlay = [](std::any restore) -> std::unique_ptr<mv::Control> {
        auto flow = std::make_unique<CollectionFlow>();
        // The pointer form of any_cast gives null for an empty or foreign value instead of
        // throwing, so the screen then starts fresh.
        if (const auto* record = std::any_cast<CollectionSnapshot>(&restore))
            flow->restore_state = *record;
        return flow;
    };
    screens.deck_editor =
        [](const std::string& deck_id, std::any restore,
           std::function<void()> close_requested) -> std::unique_ptr<mv::Control> {
        auto editor = std::make_unique<CollectionCatalog>();
        editor->mode = "editor";
        editor->deck_id = deck_id;
        if (const auto* record = std::any_cast<CatalogSnapshot>(&restore))
            editor->restore_state = *record;
        editor->close_requested.connect(editor.get(), std::move(close_requested));
        return editor;
    };
    screens.snapshot = [](mv::Control& overlay) -> std::any {
        if (const auto* flow = dynamic_cast<const CollectionFlow*>(&overlay))
            return flow->snapshot();
        if (const auto* editor = dynamic_cast<const CollectionCatalog*>(&overlay))
            return editor->snapshot();
        return {};
    };
    return screens;
}

}  // namespace

CollectionScreens& collection_screens() {
    static CollectionScreens screens = game_collection_screens();
    return screens;
}

}  // namespace mirre

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/collection_catalog.h"
#include "ui/main_menu_play_flow.h"

namespace mirre {

// What the collection overlay hands over before the menu rebuilds itself.
struct CollectionSnapshot {
    std::string stage = "mode";
    std::string mode;
    std::string deck;
    std::optional<CatalogSnapshot> catalog;

    friend bool operator==(const CollectionSnapshot&, const CollectionSnapshot&) = default;
};

// The menu's collection overlay: the play flow's frame, where DECKS shows the player's decks
// with NOVO DECK, CARTAS and VERSOS DE CARTAS open the catalogue beside the mode column, and a
// deck's panel offers EXCLUIR and EDITAR DECK. The menu opens and closes it.
class CollectionFlow : public PlayFlow {
public:
    static constexpr const char* DELETE_REFUSED =
        "Mantenha pelo menos um deck completo para jogar.";

    CollectionFlow();
    ~CollectionFlow() override;

    CollectionSnapshot restore_state;
    CollectionSnapshot snapshot() const;

    // ---- state for the menu and tests
    CollectionCatalog* catalog() const { return _catalog.get(); }
    mv::Control* delete_box() const { return _delete_root.get(); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _input(const mv::InputEvent& event) override;
    void _slide_in(mv::Control* control, float distance) override;
    void _build_modes(mv::Control* frame) override;
    void _choose_mode(const std::string& mode) override;
    std::unique_ptr<mv::Control> _build_shelf() override;
    void _select_deck(const std::string& deck_id) override;
    void _build_detail() override;

private:
    void _open_catalog(const std::string& kind, const std::string& deck_id = {},
                       CatalogSnapshot restore = {});
    void _confirm_delete();
    void _close_delete();
    void _block_background_focus();
    void _restore_background_focus();
    // After a rebuild the keyboard lands on the control the player was using.
    void focus_named(const std::string& name);

    mv::WeakRef<CollectionCatalog> _catalog;
    bool _swap_only = false;
    mv::WeakRef<mv::CanvasLayer> _delete_layer;
    mv::WeakRef<mv::Control> _delete_root;
    FocusRecord _background_focus;
    mv::WeakRef<mv::Control> _background_return;
};

}  // namespace mirre

/*
 * Turns the play flow's screens into the collection: the base class builds the mode column, deck
 * shelf and detail panel, and the overrides here then swap their art, captions and button actions.
 * The mode strings are inherited, so "story" stands for decks, "ai" for cards and "challenges" for
 * card backs. Decks lead through shelf and detail to an editor laid over everything, while cards
 * and backs open a catalogue beside the column. _stage, _mode and _selected_deck_id must be set
 * before _build, which draws from them. Weak references track the open catalogue and delete box,
 * and both decide who receives input.
 */
#include "ui/collection_flow.h"

#include <algorithm>

#include "core/player_progress.h"
#include "engine/gui/box_container.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "ui/menu_focus_layer.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"
#include "ui/new_reward_outline.h"

namespace mirre {

namespace {

constexpr const char* COLLECTION_MODES_ART = "assets/ui/collection/collection_modes.png";
constexpr const char* CARDS_MODES_ART = "assets/ui/collection/cards_modes.png";
constexpr const char* BACKS_MODES_ART = "assets/ui/collection/backs_modes.png";
constexpr const char* DETAIL_ART = "assets/ui/collection/collection_detail.png";
constexpr const char* TRASH_ICON = "assets/ui/collection/trash.svg";
constexpr const char* DELETE_BOX_ART = "assets/ui/collection/incomplete_notice.png";
// The play flow draws its mode column at this order.
constexpr int COLUMN_Z = 3;

// Any mode other than "ai" and "challenges", including the empty one before a choice, gets the
// deck art.
const char* column_art(const std::string& mode) {
    if (mode == "ai")
        return CARDS_MODES_ART;
    if (mode == "challenges")
        return BACKS_MODES_ART;
    return COLLECTION_MODES_ART;
}

mv::Label* caption_of(mv::Node& button) {
    return button.find_child_as<mv::Label>(ModeFrameButton::CAPTION_NAME);
}

}  // namespace

CollectionFlow::CollectionFlow() : PlayFlow("CollectionFlowOverlay") {}

CollectionFlow::~CollectionFlow() = default;

// Gathers what _enter_tree needs to bring the same screen back. The catalogue part stays empty
// unless one is open.
CollectionSnapshot CollectionFlow::snapshot() const {
    CollectionSnapshot s;
    s.stage = _stage;
    s.mode = _mode;
    s.deck = _selected_deck_id;
    if (const CollectionCatalog* open = _catalog.get())
        s.catalog = open->snapshot();
    return s;
}

void CollectionFlow::_enter_tree() {
    // The state is set before the base call so that it is already in place when the base class
    // runs. The catalogue comes afterwards, since it is placed against the flow's own layout. An
    // empty stage means a fresh start at "mode".
    _stage = restore_state.stage.empty() ? "mode" : restore_state.stage;
    _mode = restore_state.mode;
    _selected_deck_id = restore_state.deck;
    PlayFlow::_enter_tree();
    if (restore_state.catalog) {
        const CatalogSnapshot& record = *restore_state.catalog;
        _open_catalog(record.mode, record.deck_id, record);
    }
}

void CollectionFlow::_exit_tree() {
    // Undoes a focus block that is still active when the flow is removed with an editor or delete
    // box open; otherwise the controls behind would stay blocked.
    _restore_background_focus();
    PlayFlow::_exit_tree();
}

// The order sets the priority: focus wrapping, then an open catalogue, then the delete box, then
// the play flow. While the box is open the other events stop here too, so the base class cannot
// act on them behind it.
void CollectionFlow::_input(const mv::InputEvent& event) {
    if (!is_visible_in_tree())
        return;
    if (wrap_focus(event))
        return;
    // An open catalogue takes the cancel action itself.
    if (_catalog.get())
        return;
    if (_delete_layer.get()) {
        if (event.is_action_pressed("ui_cancel")) {
            tree()->set_input_as_handled();
            _close_delete();
        }
        return;
    }
    PlayFlow::_input(event);
}

// When _choose_mode only exchanges the catalogue, the column is rebuilt but should look as if it
// stayed in place, so its entrance is skipped. Other controls still slide in.
void CollectionFlow::_slide_in(mv::Control* control, float distance) {
    if (_swap_only && control && control->name() == "PlayModes")
        return;
    PlayFlow::_slide_in(control, distance);
}

void CollectionFlow::_build_modes(mv::Control* frame) {
    PlayFlow::_build_modes(frame);
    auto* column = dynamic_cast<mv::Control*>(frame->find_child("PlayModes", false));
    if (column && column->child_count() > 0) {
        if (auto* backdrop = dynamic_cast<mv::TextureRect*>(column->child(0))) {
            const mv::TextureRef art = mv::load_texture(column_art(_mode));
            backdrop->set_texture(art);
            // Before the first layout the flow's own height can be 0, so the canvas height stands
            // in. The width follows the art's proportions: a picture of 400 by 800 at height 720
            // becomes 360 by 720.
            const float h = size().y > 0 ? size().y : tree()->canvas_size().y;
            if (art && art->size().y > 0)
                backdrop->set_size({art->size().x * h / art->size().y, h});
        }
    }
    const char* captions[] = {"DECKS", "CARTAS", "VERSOS DE CARTAS"};
    // Matches the captions by position; the null entry leaves DECKS without a reward outline.
    const char* outlines[] = {nullptr, "cards", "backs"};
    for (std::size_t i = 0; i < _mode_buttons.size() && i < 3; ++i) {
        ModeFrameButton* button = _mode_buttons[i];
        button->set_text(captions[i]);
        if (mv::Label* caption = caption_of(*button))
            caption->set_text(captions[i]);
        if (outlines[i])
            NewRewardOutline::attach(*button, outlines[i]);
    }
}

void CollectionFlow::_choose_mode(const std::string& mode) {
    if (CollectionCatalog* open = _catalog.get())
        open->queue_free();
    // Deletion is only queued, so the old catalogue still exists at this point. Without the reset,
    // _open_catalog would find it and return without opening the new one.
    _catalog.reset();
    _mode = mode;
    if (mode == "story") {
        _stage = "decks";
        _build();
    } else {
        _stage = "mode";
        // Set for this one _build and cleared straight after, so later rebuilds slide the column
        // in as usual.
        _swap_only = true;
        _build();
        _swap_only = false;
        _open_catalog(mode == "ai" ? "cards" : "backs");
    }
    focus_named("Mode_" + mode);
}

std::unique_ptr<mv::Control> CollectionFlow::_build_shelf() {
    std::unique_ptr<mv::Control> shelf = PlayFlow::_build_shelf();
    mv::Node* heading = shelf->find_child("DeckShelfHeading");
    if (!heading || !heading->parent())
        return shelf;
    mv::Node* stack = heading->parent();
    // Read before the heading is removed, so the new button can be moved from the end of the stack
    // into the heading's old place.
    const std::size_t index = heading->index_in_parent();
    stack->remove_child(heading);
    auto made = _framed_action_button("NOVO DECK", "NewDeck", 21);
    made->set_custom_minimum_size({200, 54});
    made->set_z_index(20);
    made->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
    made->pressed.connect(made.get(), [this] { _open_catalog("editor"); });
    mv::Control* button = stack->add_child(std::move(made));
    stack->move_child(button, index);
    return shelf;
}

void CollectionFlow::_select_deck(const std::string& deck_id) {
    PlayFlow::_select_deck(deck_id);
    // A later rebuild keeps DECKS marked with its art.
    _mode = "story";
}

// Reuses the base panel's two buttons under their old names: "EditDeck" now deletes and
// "PlaySelectedDeck" now edits. The base handlers are disconnected first, or a press would also
// run the play flow's action.
void CollectionFlow::_build_detail() {
    PlayFlow::_build_detail();
    mv::Control* panel = _detail_layer.get();
    if (!panel)
        return;
    if (auto* art = dynamic_cast<mv::TextureRect*>(panel->child(0)))
        art->set_texture(mv::load_texture(DETAIL_ART));
    if (auto* title = panel->find_child_as<mv::Label>("DetailStageTitle"))
        title->set_text("SEU DECK");

    if (auto* remove = panel->find_child_as<ModeFrameButton>("EditDeck")) {
        remove->pressed.disconnect_all();
        if (auto* icon = remove->find_child_as<mv::TextureRect>("Icon"))
            icon->set_texture(mv::load_texture(TRASH_ICON));
        remove->set_tooltip_text("Excluir deck");
        if (mv::Node* group = remove->parent(); group && group->child_count() > 1) {
            if (auto* caption = dynamic_cast<mv::Label*>(group->child(1)))
                caption->set_text("EXCLUIR");
        }
        remove->pressed.connect(remove, [this] { _confirm_delete(); });
    }
    if (auto* edit = panel->find_child_as<ModeFrameButton>("PlaySelectedDeck")) {
        edit->pressed.disconnect_all();
        // Any deck can be edited, also one still short of five cards.
        edit->set_disabled(false);
        edit->set_text("");
        if (mv::Label* caption = caption_of(*edit))
            caption->set_text("EDITAR DECK");
        edit->pressed.connect(edit, [this] { _open_catalog("editor", _selected_deck_id); });
    }
}

// Opens one catalogue at a time; a call while one is open is ignored. The editor covers the flow
// and blocks focus behind it, whereas the cards and backs catalogues are embedded and leave the
// mode column usable.
void CollectionFlow::_open_catalog(const std::string& kind, const std::string& deck_id,
                                   CatalogSnapshot restore) {
    if (_catalog.get())
        return;
    const bool editor = kind == "editor";
    if (editor)
        _block_background_focus();
    auto made = std::make_unique<CollectionCatalog>();
    made->mode = kind;
    made->deck_id = deck_id;
    made->restore_state = std::move(restore);
    made->embedded = !editor;
    made->set_z_index(editor ? 20 : 1);
    made->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    CollectionCatalog* open = made.get();
    // The close handler holds a weak reference, because the catalogue may already be gone when it
    // runs.
    mv::WeakRef<CollectionCatalog> weak(open);
    open->close_requested.connect(this, [this, weak, editor] {
        CollectionCatalog* closing = weak.get();
        // The deck id and the mode are copied first: the catalogue is about to be released and
        // _mode is overwritten below, yet both are needed to choose the focus after the rebuild.
        const std::string edited = closing ? closing->deck_id : std::string();
        const std::string closed_mode = _mode;
        _restore_background_focus();
        if (closing)
            closing->queue_free();
        _catalog.reset();
        _stage = editor ? "decks" : "mode";
        _mode = editor ? "story" : "";
        _selected_deck_id.clear();
        _build();
        // Focus returns to the deck that was edited, or to the new deck button when the editor
        // closed without a stored deck.
        if (editor)
            focus_named(edited.empty() ? "NewDeck" : "DeckChoice_" + edited);
        else
            focus_named("Mode_" + closed_mode);
    });
    _catalog = weak;
    if (!editor) {
        // Beside the mode column, which starts where the menu's sidebar ends.
        const std::optional<mv::Rect2> sidebar = _sidebar_rect();
        const float left = _frame_left();
        const float sidebar_end = sidebar ? sidebar->end().x : 0;
        const float origin = global_position().x;
        // Offsets are relative to this control, so the global start of the flow is subtracted from
        // the global end of the column.
        float at = left + _modes_width() - origin;
        // A small window leaves too little room beside the column: the catalogue then lies
        // over the column, as far as it needs, though never under the sidebar.
        const float room = _overlay_size(0);
        if (room - at < CollectionCatalog::NARROWEST_EMBEDDED) {
            // Supposing a minimum of 800, a room of 1000 and a column ending at 300, only 700
            // would remain, so the catalogue starts at 200 instead. If the sidebar ends further
            // right than that, its end is used and the catalogue gets narrower than the minimum.
            at = std::max(sidebar_end - origin, room - CollectionCatalog::NARROWEST_EMBEDDED);
            open->set_z_index(COLUMN_Z + 1);
        }
        open->set_offset(mv::Side::Left, at);
    }
    add_child(std::move(made));
    if (!editor) {
        // The offsets take effect on the rectangle first, so the slide works from the catalogue's
        // real place.
        open->update_rect();
        _slide_in(open, -90);
    }
}

void CollectionFlow::_block_background_focus() {
    if (!tree())
        return;
    // The focused control is remembered before the block, which may take the focus away. Both
    // callers run this before they add their own controls to the tree.
    _background_return = mv::WeakRef<mv::Control>(mv::GuiSystem::of(*tree()).focus_owner());
    mv::Node* scope = tree()->current_scene() ? tree()->current_scene() : tree()->root();
    _background_focus.block(*scope);
}

void CollectionFlow::_restore_background_focus() {
    // The block is lifted before focus is handed back, since a blocked control could not take it.
    // The reference is cleared afterwards, so a second call, such as the one from _exit_tree,
    // moves no focus.
    _background_focus.restore();
    if (mv::Control* back = _background_return.get())
        back->grab_focus_deferred();
    _background_return.reset();
}

// Does nothing outside keyboard mode, so mouse and touch users see no focus appear. A name that is
// not found is ignored too; callers must run _build first for the new controls to exist.
void CollectionFlow::focus_named(const std::string& name) {
    if (!_keyboard_mode)
        return;
    if (auto* target = dynamic_cast<mv::Control*>(find_child(name)))
        target->grab_focus_deferred();
}

// ---- the delete box
// ------------------------------------------------------------------------------

void CollectionFlow::_confirm_delete() {
    if (_delete_layer.get())
        return;
    _block_background_focus();
    const FocusLayerHandles layer = FocusLayer::create(*this, 150, true);
    _delete_layer = mv::WeakRef<mv::CanvasLayer>(layer.canvas);

    auto centre = std::make_unique<mv::CenterContainer>("DeleteDeckCentre");
    centre->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    auto box = std::make_unique<mv::PanelContainer>("DeleteDeckBox");
    auto frame = std::make_shared<mv::StyleBoxTexture>();
    frame->set_texture(mv::load_texture(DELETE_BOX_ART));
    frame->set_texture_margin_all(12);
    frame->set_content_margin_all(24);
    box->set_style(frame);
    box->set_custom_minimum_size({520, 260});
    auto column = std::make_unique<mv::VBoxContainer>("DeleteDeckColumn");
    column->set_separation(20);
    column->set_alignment(mv::BoxContainer::Alignment::Center);
    auto heading = _play_heading("EXCLUIR DECK", "DeleteDeckTitle", 24);
    heading->set_h_align(mv::HAlign::Center);
    column->add_child(std::move(heading));
    auto text = _play_label("Excluir este deck? Esta ação não pode ser desfeita.", 18);
    text->set_name("DeleteDeckMessage");
    text->set_h_align(mv::HAlign::Center);
    mv::Label* message = column->add_child(std::move(text));
    auto row = std::make_unique<mv::HBoxContainer>("DeleteDeckButtons");
    row->set_separation(18);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    auto cancel = _framed_action_button("CANCELAR", "CancelDelete", 18);
    cancel->set_custom_minimum_size({180, 58});
    auto confirm = _framed_action_button("EXCLUIR", "ConfirmDelete", 18);
    confirm->set_custom_minimum_size({180, 58});
    ModeFrameButton* cancel_raw = row->add_child(std::move(cancel));
    ModeFrameButton* confirm_raw = row->add_child(std::move(confirm));
    column->add_child(std::move(row));
    box->add_child(std::move(column));
    centre->add_child(std::move(box));
    _delete_root = mv::WeakRef<mv::Control>(layer.root->add_child(std::move(centre)));

    MirreVantleUI::set_focus_order({cancel_raw, confirm_raw});
    // The harmless button starts with the focus, so a confirm key pressed again by reflex cancels
    // instead of deleting.
    cancel_raw->grab_focus_deferred();
    cancel_raw->pressed.connect(cancel_raw, [this] { _close_delete(); });
    confirm_raw->pressed.connect(confirm_raw, [this, message, confirm_raw] {
        // On refusal the box stays open with the reason in place of the question. The delete
        // button is disabled, which leaves cancelling as the way out.
        if (!_progress || !_progress->delete_deck(_selected_deck_id)) {
            message->set_text(DELETE_REFUSED);
            confirm_raw->set_disabled(true);
            return;
        }
        _close_delete();
        _stage = "decks";
        _mode = "story";
        // The deck no longer exists, so its id must be gone before _build draws the shelf again.
        _selected_deck_id.clear();
        _build();
        // Read again after the deletion, so the focus goes to the first deck that remains, or to
        // the new deck button when the list is empty.
        const std::vector<Deck> decks = _progress->get_decks();
        focus_named(decks.empty() ? "NewDeck" : "DeckChoice_" + decks.front().id);
    });
}

void CollectionFlow::_close_delete() {
    if (mv::CanvasLayer* layer = _delete_layer.get())
        layer->queue_free();
    // Cleared at once although the layer is only queued for deletion, so _input and
    // _confirm_delete treat the box as closed from now on.
    _delete_layer.reset();
    _delete_root.reset();
    _restore_background_focus();
}

}  // namespace mirre

// The deck editor: the "editor" mode of the collection catalogue (sidebar, strip, draft rules,
// the fly-in and saving).

#include <algorithm>
#include <memory>

#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/anim/tween.h"
#include "engine/base/utf8.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/scene_tree.h"
#include "ui/catalog_scroll_style.h"
#include "ui/collection_catalog.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"

namespace mirre {

namespace {

namespace UI = MirreVantleUI;

constexpr const char* SIDEBAR_ART = "assets/ui/collection/editor_sidebar.png";
constexpr const char* SIDEBAR_TOOLBAR_ART = "assets/ui/collection/editor_toolbar.png";
constexpr const char* SELECTION_MODEL = "assets/ui/collection/selected_card_model.png";
// Multiplied into a cell's art by _sync_editor_state, so about half the brightness remains; it
// marks cards that are already in the draft as well as cards the player does not own.
constexpr mv::Color USED_TINT{0.52f, 0.52f, 0.52f, 1};

bool carries_prismatic_layer(std::string_view card_id) {
    return card_id == "caipora_enfurecida" || card_id == "lobisomem_transformado";
}

// The draft stores a second copy as a repeated id, so counting equal entries gives the number of
// copies.
int copies(const std::vector<std::string>& draft, std::string_view card_id) {
    return static_cast<int>(std::count(draft.begin(), draft.end(), card_id));
}

// Puts each number in place of the first "%d" still left, in order: "%d / %d cópias no deck" with
// {1, 2} becomes "1 / 2 cópias no deck". Surplus numbers are dropped, and surplus placeholders
// stay in the text as they are.
std::string fill_numbers(std::string text, std::initializer_list<int> numbers) {
    for (int n : numbers) {
        const auto at = text.find("%d");
        if (at == std::string::npos)
            break;
        text.replace(at, 2, std::to_string(n));
    }
    return text;
}

}  // namespace

// Ids known to the catalogue rules get a picture file named after the id; any other id falls back
// to the shared model picture, so a path comes back in either case.
std::string CollectionCatalog::selection_art_path(std::string_view figure_id) {
    if (PrennaZaroRules::catalog_card(figure_id))
        return "assets/ui/collection/selection/" + std::string(figure_id) + ".png";
    return SELECTION_MODEL;
}

// The lookup by name makes a second call on the same picture do nothing, so the overlay is not
// stacked. The overlay is given the picture's own texture, or null when the control is not a
// TextureRect.
void CollectionCatalog::_decorate_selection(mv::Control& picture, const std::string& card_id) {
    if (!carries_prismatic_layer(card_id) || picture.find_child("PrismaticSelectionOverlay", false))
        return;
    auto* image = dynamic_cast<mv::TextureRect*>(&picture);
    picture.add_child(
        std::make_unique<PrismaticSelectionOverlay>(image ? image->texture() : nullptr));
}

std::unique_ptr<mv::Control> CollectionCatalog::_selection_picture(const std::string& card_id,
                                                                   mv::Vec2 box) const {
    auto picture = std::make_unique<mv::TextureRect>(
        MirreCard::framed_portrait(mv::load_texture(selection_art_path(card_id))), "StripPicture");
    picture->set_expand(true);
    picture->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
    // The picture lets the mouse through, so that presses and drags reach the row that holds it.
    picture->set_mouse_filter(mv::MouseFilter::Ignore);
    picture->set_size(box);
    _decorate_selection(*picture, card_id);
    return picture;
}

// ---- the sidebar ----------------------------------------------------------------------------

void CollectionCatalog::_build_sidebar(mv::Control& root) {
    const bool take = restore_applies();
    auto sidebar = std::make_unique<mv::Control>("EditorSidebar");
    sidebar->set_anchors_and_offsets_preset(mv::LayoutPreset::LeftWide);
    sidebar->set_offset(mv::Side::Right, built_sidebar_width_);
    sidebar->set_z_index(10);
    sidebar->set_mouse_filter(mv::MouseFilter::Stop);
    auto* art = static_cast<mv::TextureRect*>(_art(*sidebar, mv::load_texture(SIDEBAR_ART)));
    art->set_region({0, 0, 440, 1074});

    auto top = std::make_unique<mv::Control>("EditorTopBar");
    top->set_anchors_and_offsets_preset(mv::LayoutPreset::TopWide);
    // The vertical layout is fixed by hand and the pieces depend on one another: the top bar takes
    // 0 to 72, the count 76 to 96, and the scroll starts at 100 and stops 100 above the bottom,
    // where the finish button has its space. Changing one height means moving its neighbours.
    top->set_offset(mv::Side::Bottom, 72);
    top->set_z_index(5);
    top->set_mouse_filter(mv::MouseFilter::Ignore);
    _art(*top, mv::load_texture(SIDEBAR_TOOLBAR_ART));
    auto name = std::make_unique<mv::LineEdit>("DeckNameField");
    name->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    name->set_offset(mv::Side::Left, 26);
    name->set_offset(mv::Side::Right, -26);
    name->set_offset(mv::Side::Top, 18);
    name->set_offset(mv::Side::Bottom, -18);
    name->set_placeholder("NOME DO DECK...");
    name->set_max_length(PlayerProgress::MAX_DECK_NAME_LENGTH);
    name->set_font_path(CATALOG_FONT);
    _style_field(*name);
    name->set_focus_mode(mv::FocusMode::All);
    // A restored name wins over the stored one, because it may hold typing that was not saved yet.
    // A new deck without a restored name has an empty id and keeps the placeholder.
    if (take && restore_state.name) {
        name->set_text(*restore_state.name);
    } else if (const PlayerProgress* p = store(); p && !deck_id.empty()) {
        name->set_text(p->get_deck(deck_id).name);
    }
    // Connected after the text is filled in, so loading a name does not mark the draft as changed
    // through this handler.
    name->text_changed.connect(this, [this](const std::string&) { _dirty = true; });
    // The tree owns the field from here on; name_ is a plain pointer that _save_draft reads later.
    name_ = top->add_child(std::move(name));
    sidebar->add_child(std::move(top));

    auto count = _label("", 14);
    count->set_name("DeckCount");
    count->set_anchors_and_offsets_preset(mv::LayoutPreset::TopWide);
    count->set_offset(mv::Side::Top, 76);
    count->set_offset(mv::Side::Bottom, 96);
    count_ = sidebar->add_child(std::move(count));

    auto scroll = std::make_unique<mv::ScrollContainer>("SelectedDeckScroll");
    scroll->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    scroll->set_offset(mv::Side::Left, 20);
    scroll->set_offset(mv::Side::Right, -20);
    scroll->set_offset(mv::Side::Top, 100);
    scroll->set_offset(mv::Side::Bottom, -100);
    scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
    scroll->touch_scroll = false;
    scroll->set_follow_focus(true);
    CatalogScrollStyle::apply(*scroll);
    auto list = std::make_unique<DropList>();
    // The drop point is passed on as the origin, from which _add_card starts the fly-in.
    list->accept_card = [this](const std::string& id, mv::Vec2 at) { _add_card(id, at); };
    strip_ = scroll->add_child(std::move(list));
    // The empty part below the last row takes a drop too, as a touch release there does.
    scroll->can_drop_provider = [](mv::Control&, mv::Vec2, const mv::Value& data) {
        return DropList::carries_card(data);
    };
    // The position arrives in the scroll's coordinates, but the list expects its own, and the two
    // differ once the list is scrolled. Going through global coordinates covers that shift.
    scroll->drop_receiver = [this](mv::Control& view, mv::Vec2 local, const mv::Value& data) {
        if (strip_)
            strip_->_drop_data(strip_->to_local(view.to_global(local)), data);
    };
    strip_scroll_ = sidebar->add_child(std::move(scroll));

    auto finish = _action("CONCLUIR", [this] { _finish(); });
    finish->set_name("FinishDeck");
    finish->set_anchors_and_offsets_preset(mv::LayoutPreset::BottomWide);
    finish->set_offset(mv::Side::Left, 26);
    finish->set_offset(mv::Side::Right, -26);
    finish->set_offset(mv::Side::Top, -76);
    finish->set_offset(mv::Side::Bottom, -24);
    // With no minimum size of its own, the button takes its height from the offsets above: 76 - 24
    // = 52.
    finish->set_custom_minimum_size({0, 0});
    finish_ = sidebar->add_child(std::move(finish));
    root.add_child(std::move(sidebar));
}

// Collects the live rows in draft order, leaving out other children and rows already waiting for
// deletion. _animate_selection relies on the last entry being the newest card.
std::vector<CatalogChoice*> CollectionCatalog::strip_rows() const {
    std::vector<CatalogChoice*> out;
    if (!strip_)
        return out;
    for (const auto& child : strip_->children())
        if (auto* row = dynamic_cast<CatalogChoice*>(child.get());
            row && !row->is_queued_for_deletion())
            out.push_back(row);
    return out;
}

// ---- the strip and the cells' states
// -------------------------------------------------------------

void CollectionCatalog::_refresh_slots() {
    // Rebuilds the strip from _draft, which is the source of truth; rows hold no state that must
    // survive. The cells and the finish button are updated first, so both sides show the same
    // draft.
    if (!strip_)
        return;
    _sync_editor_state();
    while (strip_->child_count() > 0)
        strip_->child(strip_->child_count() - 1)->queue_free();
    count_->set_text(fill_numbers("%d / 5 CARTAS", {static_cast<int>(_draft.size())}));
    // Rows keep their width unless a narrow sidebar leaves less room.
    const float room = built_sidebar_width_ - 40 - 8;
    const float width = std::min(UI::touch_layout() ? 210.0f : 232.0f, room);
    for (const std::string& id : _draft) {
        const mv::TextureRef texture =
            MirreCard::framed_portrait(mv::load_texture(selection_art_path(id)));
        // Fallback proportions of 232 by 88 for a missing texture: a width of 210 gives a height
        // of about 79.7. A loaded texture replaces this with its own proportions, which also
        // avoids dividing by a zero width.
        mv::Vec2 size{width, width * 88.0f / 232.0f};
        if (texture && texture->width() > 0)
            size = {width, width * texture->size().y / texture->size().x};
        auto made = _choice(_selection_picture(id, size), size, texture, "", true);
        CatalogChoice* row = made.get();
        row->set_name("StripRow_" + id);
        const CardDefinition* def = PrennaZaroRules::catalog_card(id);
        row->set_tooltip_text("Remover " + (def ? def->name : id));
        row->card_id = id;
        row->can_drag = true;
        row->removable = true;
        row->removal_bounds = mv::WeakRef<mv::Control>(strip_scroll_);
        row->selection_texture = texture;
        // The drag preview gets the same overlay as the row. The id is captured by value, since
        // the loop variable is gone by the time this runs.
        row->decorate_preview = [id](mv::Control& picture) { _decorate_selection(picture, id); };
        // Both already arrive at the end of the frame.
        row->tapped.connect(row, [this, id] { _remove_card(id); });
        row->removal_requested.connect(row, [this, id] { _remove_card(id); });
        row->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        strip_->add_child(std::move(made));
    }
}

// Brings the finish button and the catalogue cells in line with _draft. It changes neither the
// draft nor the strip, so it can be called again at no cost to the edit.
void CollectionCatalog::_sync_editor_state() {
    if (!editing())
        return;
    const PlayerProgress* p = store();
    if (finish_) {
        // Exactly DECK_SIZE cards are needed, the same test that _finish repeats before saving.
        const bool complete = _draft.size() == PlayerProgress::DECK_SIZE;
        finish_->set_disabled(!complete);
        if (auto* framed = dynamic_cast<ModeFrameButton*>(finish_))
            framed->set_selected_state(complete);
    }
    if (!grid_)
        return;
    for (CatalogChoice* c : cells()) {
        if (c->card_id.empty() || c->is_queued_for_deletion())
            continue;
        const int count = copies(_draft, c->card_id);
        const int limit = PrennaZaroRules::copy_limit(c->card_id);
        const bool owned = p && p->owns_card(c->card_id);
        const bool full = count >= limit;
        // With a limit of 2, one copy leaves the cell enabled, tinted and draggable if owned; the
        // second copy disables it. A card the player does not own is tinted and cannot be dragged,
        // but that alone does not disable its cell.
        c->set_disabled(full);
        if (full)
            c->forget_touch();
        c->can_drag = !full && owned;
        if (c->art)
            c->art->set_modulate(count > 0 || !owned ? USED_TINT : mv::Color{1, 1, 1, 1});
        c->set_tooltip_text(count > 0 ? fill_numbers("%d / %d cópias no deck", {count, limit})
                                      : std::string());
    }
}

// ---- adding and removing
// -------------------------------------------------------------------------

void CollectionCatalog::_add_card(const std::string& card_id, std::optional<mv::Vec2> origin) {
    // The checks run in order and the first that fails supplies the message: ownership, then the
    // copy limit, then the deck size. A full deck that already holds both allowed copies therefore
    // reports the copy limit. A refused card leaves the draft untouched.
    const PlayerProgress* p = store();
    const int limit = PrennaZaroRules::copy_limit(card_id);
    std::string refusal;
    if (!p || !p->owns_card(card_id))
        refusal = "Vença os rivais para liberar esta carta.";
    else if (copies(_draft, card_id) >= limit)
        refusal =
            limit == 1 ? "Limite: uma cópia desta prismática." : "Limite: duas cópias desta carta.";
    else if (_draft.size() >= PlayerProgress::DECK_SIZE)
        refusal = "Deck completo. Remova uma carta para trocar.";
    if (!refusal.empty()) {
        if (status_)
            status_->set_text(refusal);
        return;
    }
    _draft.push_back(card_id);
    _dirty = true;
    if (status_)
        status_->set_text("");
    // Must come before the animation, which hides and aims at the last row, and that row is
    // created here.
    _refresh_slots();
    if (origin && !collection_motion_reduced())
        _animate_selection(card_id, *origin);
}

// Takes out one copy, the first match: removing "a" from {a, b, a} leaves {b, a}. An id that is no
// longer in the draft is ignored, so a repeated request does no harm.
void CollectionCatalog::_remove_card(const std::string& card_id) {
    if (!is_inside_tree())
        return;
    const auto at = std::find(_draft.begin(), _draft.end(), card_id);
    if (at == _draft.end())
        return;
    _draft.erase(at);
    _dirty = true;
    // The request comes from a signal of one of the rows, so the rebuild is put off until that row
    // has finished its call.
    call_deferred([this] { _refresh_slots(); });
}

void CollectionCatalog::_animate_selection(std::string card_id, mv::Vec2 origin) {
    const std::vector<CatalogChoice*> rows = strip_rows();
    if (rows.empty())
        return;
    CatalogChoice* row = rows.back();
    // The new row stays in the layout but is invisible until the flying picture lands on it; the
    // last callback makes it visible again.
    row->set_modulate({1, 1, 1, 0});
    mv::WeakRef<CatalogChoice> weak(row);
    // Each new flight raises the number, so a callback still waiting from an earlier one finds a
    // different value and stops. Its row needs no repair, since _refresh_slots has built new ones
    // since.
    const std::uint64_t generation = ++fly_generation_;
    auto wait = mv::create_tween(*this);
    wait->tween_callback([this, weak, card_id, origin, generation] {
        CatalogChoice* target = weak.get();
        mv::Control* r = root_.get();
        if (!target || target->is_free_pending() || !r || generation != fly_generation_)
            return;
        // Placed under root_ and not in the strip, so the picture can cross the whole catalogue
        // without being clipped by the scroll or moved by the list.
        auto made = _selection_picture(card_id, {232, 88});
        made->set_z_index(100);
        mv::Control* flying = r->add_child(std::move(made));
        flying->set_name("SelectionFlyIn");
        // A control's position is its top left corner, while origin and aim are centres. Half the
        // size is taken off wherever the picture is placed.
        const mv::Vec2 half = flying->size() * 0.5f;
        flying->set_global_position(origin - half);
        // The new row may not stand in its place yet (the strip lays out later in the frame),
        // so each step aims at where the row stands now; a row rebuilt away keeps its last place.
        auto aim = std::make_shared<mv::Vec2>(target->global_rect().center());
        auto move = mv::create_tween(*this);
        move->tween_method<float>(
                [flying, weak, aim, origin, half](float t) {
                    if (const CatalogChoice* row = weak.get(); row && !row->is_free_pending())
                        *aim = row->global_rect().center();
                    // Moves the centre in a straight line between origin and aim. From x 100 to
                    // 500 at t = 0.5 the centre is at 300, and a picture 232 wide has its left
                    // edge at 184.
                    flying->set_global_position(origin + (*aim - origin) * t - half);
                },
                0.0f, 1.0f, 0.3, flying)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::InOut);
        mv::WeakRef<mv::Control> picture(flying);
        // Runs after the movement. Row and picture are checked separately, because a rebuilt strip
        // can remove the row while the picture still has to be cleaned up.
        move->tween_callback([weak, picture] {
            if (CatalogChoice* t = weak.get())
                t->set_modulate({1, 1, 1, 1});
            if (mv::Control* f = picture.get())
                f->queue_free();
        });
    });
}

// ---- finishing, saving and closing -----------------------------------------------------------

void CollectionCatalog::_finish() {
    if (_draft.size() == PlayerProgress::DECK_SIZE)
        _save_draft();
}

// Takes complete decks from _finish and also partial drafts from the notice, so it does not test
// the size itself; the store decides in set_deck_cards. On refusal the editor stays open with the
// draft intact.
void CollectionCatalog::_save_draft() {
    PlayerProgress* p = store();
    if (!p)
        return;
    const std::string name = mv::trim(name_ ? name_->text() : std::string());
    // A stored deck may hold a card that is not the player's (an older or edited file); the store
    // would refuse it, so say so before anything is created or written.
    const bool locked = std::any_of(_draft.begin(), _draft.end(),
                                    [p](const std::string& id) { return !p->owns_card(id); });
    if (locked) {
        _dismiss_notice();
        _modal("CARTA BLOQUEADA",
               "Este deck tem uma carta que você ainda não liberou. Remova-a antes de salvar.",
               false, true);
        return;
    }
    bool created = false;
    // The store needs an id before it can take cards, so a new deck is created first, and created
    // remembers that it must be undone if the cards are refused.
    if (deck_id.empty()) {
        deck_id = p->create_deck();
        created = true;
    }
    if (!p->set_deck_cards(deck_id, _draft)) {
        if (created) {
            // Nothing half-made stays behind.
            p->delete_deck(deck_id);
            // Without this the next attempt would write to the deck just deleted instead of
            // creating another.
            deck_id.clear();
        }
        _dismiss_notice();
        _modal("PRESERVE UM DECK COMPLETO",
               "Complete as cinco cartas antes de salvar este deck. É necessário manter ao menos "
               "um deck completo para jogar.",
               false, true);
        return;
    }
    // Renamed after the cards are accepted, so a refused save leaves the stored name alone. A name
    // of blanks was trimmed to nothing and gets the default.
    p->rename_deck(deck_id, name.empty() ? std::string(NEW_DECK_NAME) : name);
    _dirty = false;
    // Comes last, because the receiver in CollectionFlow queues this catalogue for deletion. It
    // also reads deck_id, which by now holds the id of a newly created deck, to focus that deck.
    close_requested.emit();
}

// Asks what to do with the draft. Both variants offer the same two buttons; only the wording and
// the options given to _modal depend on whether the deck is complete.
void CollectionCatalog::_show_incomplete() {
    const bool complete = _draft.size() == PlayerProgress::DECK_SIZE;
    mv::VBoxContainer* content =
        complete
            ? _modal("SALVAR ALTERAÇÕES?", "Salve seu deck ou descarte as alterações desta edição.")
            : _modal("DECK INCOMPLETO",
                     "Um deck precisa de 5 cartas para jogar. Você pode guardar este "
                     "rascunho e completar depois.",
                     false, true);
    auto row = std::make_unique<mv::HBoxContainer>("NoticeButtons");
    row->set_separation(18);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    // Closes without writing to the store, so the stored deck keeps its last saved cards and name.
    auto discard = _action("DESCARTAR", [this] { close_requested.emit(); });
    discard->set_name("DiscardDraft");
    row->add_child(std::move(discard));
    auto save = _action(complete ? "SALVAR" : "SALVAR RASCUNHO", [this] { _save_draft(); });
    save->set_name("SaveDraft");
    row->add_child(std::move(save));
    content->add_child(std::move(row));
}

}  // namespace mirre

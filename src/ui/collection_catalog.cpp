/*
 * Builds the card and card-back catalogue screen, with its touch handling, notices and toolbar.
 * CollectionCatalog makes a shell when it enters the tree, then fills one grid with CatalogChoice
 * cells chosen by mode, filter and search text. A cell turns mouse or finger input into deferred
 * tap, drop or removal signals, and the catalogue answers by adding a card, opening a notice or
 * equipping a back. Notices and the deck editor borrow keyboard focus through FocusRecord and must
 * give it back. Resizing either refills the grid or rebuilds the whole shell, carrying the
 * player's state across in a snapshot.
 */
#include "ui/collection_catalog.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/anim/tween.h"
#include "engine/base/clock.h"
#include "engine/base/utf8.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/card_art_table.h"
#include "ui/card_inspection_content.h"
#include "ui/catalog_scroll_style.h"
#include "ui/game_services.h"
#include "ui/menu_focus_layer.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"
#include "ui/new_reward_outline.h"

namespace mirre {

bool collection_motion_reduced() {
    const AudioManager* audio = AudioManager::get();
    return audio && audio->reduced_motion;
}

namespace {

namespace UI = MirreVantleUI;

constexpr const char* BACKGROUND = "assets/ui/collection/catalog_background.png";
constexpr const char* TOOLBAR_ART = "assets/ui/collection/catalog_toolbar.png";
constexpr const char* SEARCH_ICON = "assets/ui/collection/search_icon.svg";
constexpr const char* NOTICE_ART = "assets/ui/collection/incomplete_notice.png";
constexpr const char* INCOMPLETE_NOTICE_ART = "assets/ui/collection/incomplete_deck_notice.png";
constexpr const char* GLOW_PROGRAM = "src/ui/deck_hover_glow.glsl";

// The order is a contract with _build_card_cells, which tests the filter by number: 0 keeps owned
// cards, 1 prismatic ones, 2 the rest. The index runs from 0 to 2 in both modes, so the two tables
// must keep the same length.
constexpr std::array<const char*, 3> CARD_FILTERS = {"OBTIDAS", "PRISMÁTICAS", "TRADICIONAIS"};
// _build_backs reads these by number too: 0 drops the backs not owned, 1 drops nothing, 2 drops
// the owned ones.
constexpr std::array<const char*, 3> BACK_FILTERS = {"OBTIDOS", "TODOS", "BLOQUEADOS"};
// By index in the store's list of backs.
constexpr std::array<const char*, 5> BACK_TITLES = {"Fogo", "Folha", "Modal Art", "Verso Modal",
                                                    "Premium"};

constexpr mv::Color FIELD_FILL = mv::Color::hex_rgb(0x062322);
constexpr mv::Color FIELD_BORDER = mv::Color::hex_rgb(0x9e824c);
constexpr mv::Color FIELD_FOCUS_BORDER = mv::Color::hex_rgb(0xf0ca76);
constexpr mv::Color CLOSE_CAPTION{1, 1, 1, 0.78f};
// Multiplied into the picture of a card the player does not own, so each colour channel falls to
// 55% while the alpha stays whole.
constexpr mv::Color LOCKED_TINT{0.55f, 0.55f, 0.55f, 1};
constexpr mv::Color LOCKED_BACK_TINT{0.45f, 0.45f, 0.45f, 1};

// The titles are matched by position, so a back added to CARD_BACK_OPTIONS needs its title at the
// same index in BACK_TITLES. A path that is not in the list comes back unchanged as its own title.
std::string back_title(std::string_view path) {
    const auto& options = PlayerProgress::CARD_BACK_OPTIONS;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].path == path)
            return BACK_TITLES[i];
    return std::string(path);
}

// Equipped wins over locked: a back that is both reads as active. The cell builder and _mark_backs
// both use this, so a caption changed in place reads the same as a freshly built one.
std::string back_caption(const std::string& title, bool equipped, bool owned) {
    if (equipped)
        return title + " · ATIVO";
    if (!owned)
        return title + " · BLOQUEADO";
    return title;
}

// Takes null, and gives null for a button that has no caption child, so callers need one check for
// both cases.
mv::Label* caption_of(mv::Button* button) {
    return button ? button->find_child_as<mv::Label>(ModeFrameButton::CAPTION_NAME) : nullptr;
}

// One caption size for the toolbar's buttons: the largest, down to 12, at which every caption
// fits its button; below that the captions are cut short.
void fit_captions(std::initializer_list<mv::Button*> buttons) {
    // Tries 20, 19 and so on down to 13, measuring at each size. Size 12 is the floor and is
    // applied after the loop without measuring, which is why callers also let the text end in an
    // ellipsis.
    int size = 20;
    for (; size > 12; --size) {
        bool fits = true;
        for (mv::Button* b : buttons) {
            mv::Label* caption = caption_of(b);
            if (!caption)
                continue;
            // Every caption gets the trial size, even after one has failed to fit, so that they
            // share one size when the loop stops.
            caption->set_font_size(size);
            const mv::FontRef font = caption->font();
            // Twelve pixels of the button's width are kept free: a button 140 wide takes text up
            // to 128. A caption without a font counts as fitting, since there is nothing to
            // measure.
            fits = fits && (!font || font->string_width(caption->text()) <= b->size().x - 12);
        }
        if (fits)
            return;
    }
    for (mv::Button* b : buttons)
        if (mv::Label* caption = caption_of(b))
            caption->set_font_size(size);
}

// Gives null when the shader program cannot be had, and _choice then hides the halo. The glow
// starts with no projection; the silhouette is left unset when there is no picture for it.
mv::MaterialRef glow_material(mv::TextureRef silhouette, mv::Vec2 size) {
    auto material = mv::ShaderMaterial::with_program(GLOW_PROGRAM);
    if (!material || !material->program())
        return nullptr;
    if (silhouette)
        material->set_parameter("silhouette", silhouette);
    material->set_parameter("card_size", size);
    material->set_parameter("projection_strength", 0.0f);
    return material;
}

}  // namespace

// ---- CatalogChoice ---------------------------------------------------------------------------

CatalogChoice::CatalogChoice() : DeckChoice("CatalogChoice") {
    // Cells are buttons that also take part in keyboard focus. The button's own press is passed on
    // as tapped, the same signal a finger tap sends, so listeners need not know which input was
    // used.
    set_mouse_filter(mv::MouseFilter::Pass);
    set_focus_mode(mv::FocusMode::All);
    set_cursor_shape(mv::CursorShape::PointingHand);
    pressed.connect(this, [this] { emit_deferred(tapped); });
}

// Puts the signal off until the current input handling is over, because a listener may open a
// notice or change the cells while this cell is still working on the event. The lambda holds a
// reference, so the signal passed in must be a member that lives as long as the cell.
void CatalogChoice::emit_deferred(mv::Signal<>& signal) {
    call_deferred([&signal] { signal.emit(); });
}

void CatalogChoice::_enter_tree() {
    DeckChoice::_enter_tree();
    // _input follows the finger and _process times the hold, so both have to be switched on for
    // touch to work.
    set_process_input(true);
    set_process(true);
}

// Everything that runs over time is stopped before the base class leaves the tree: the hover
// tween, the held picture with its reveal, and the finger being followed. A cell that enters the
// tree again therefore starts with no touch under way.
void CatalogChoice::_exit_tree() {
    if (motion) {
        motion->kill();
        motion.reset();
    }
    free_preview();
    finger_ = -1;
    DeckChoice::_exit_tree();
}

// Tells whether touches may reach the cell now. An unset interaction_allowed counts as permission;
// the catalogue sets it to refuse while a notice is open.
bool CatalogChoice::listening() const {
    return UI::touch_layout() && !is_disabled() && is_visible_in_tree() &&
           (!interaction_allowed || interaction_allowed());
}

// Drops the touch without sending any signal, so lifting the finger afterwards neither taps nor
// drops a card.
void CatalogChoice::forget_touch() {
    finger_ = -1;
    moved_ = false;
    free_preview();
}

// A cell disabled in the middle of a touch lets go at once; otherwise the later release could
// still act on it.
void CatalogChoice::_disabled_changed() {
    DeckChoice::_disabled_changed();
    if (is_disabled())
        forget_touch();
}

// The reveal tween writes to the picture through a raw pointer, so it is killed before the picture
// is queued for freeing. Calling this with no preview does nothing.
void CatalogChoice::free_preview() {
    if (reveal_) {
        reveal_->kill();
        reveal_.reset();
    }
    if (mv::Control* p = preview_.get())
        p->queue_free();
    preview_.reset();
}

// Without removal bounds this is false, so a removable card then counts as outside wherever it is
// let go.
bool CatalogChoice::over_bounds(mv::Vec2 canvas_point) const {
    const mv::Control* bounds = removal_bounds.get();
    return bounds && bounds->global_rect().has_point(canvas_point);
}

// Follows one finger at a time. A press is offered to touch_pressed while no finger is held, and
// later events count only if they carry the finger number stored there.
void CatalogChoice::_input(const mv::InputEvent& event) {
    if (event.type != mv::InputEvent::Type::Touch && event.type != mv::InputEvent::Type::TouchDrag)
        return;
    if (finger_ >= 0 && !listening()) {
        // Disabled, hidden or covered by a notice: the finger is no longer ours.
        if (!is_disabled() || event.finger != finger_)
            return;
        forget_touch();
        return;
    }
    if (!listening())
        return;
    if (event.type == mv::InputEvent::Type::Touch && event.pressed) {
        // A second finger put down while the first is held is ignored, so it cannot restart the
        // hold or move the starting point.
        if (finger_ < 0)
            touch_pressed(event);
        return;
    }
    if (event.finger != finger_)
        return;
    if (event.type == mv::InputEvent::Type::TouchDrag)
        touch_moved_to(event);
    else
        touch_released(event);
}

// Every touch event comes to every listening cell, so the cell first checks that the point is its
// own. Returning early leaves finger_ at -1, and the rest of that touch is then ignored here.
void CatalogChoice::touch_pressed(const mv::InputEvent& event) {
    const mv::Vec2 at = event.global_position;
    if (!global_rect().has_point(at))
        return;
    // Looked up again for each touch, from the parent upwards, and the nearest scroll view wins.
    // It is held weakly because the view may be freed while the finger is down.
    scroll_.reset();
    for (mv::Node* n = parent(); n; n = n->parent()) {
        if (auto* view = dynamic_cast<mv::ScrollContainer*>(n)) {
            scroll_ = mv::WeakRef<mv::ScrollContainer>(view);
            break;
        }
    }
    // A part of the cell scrolled out of sight is not there to touch.
    if (const mv::ScrollContainer* view = scroll_.get(); view && !view->global_rect().has_point(at))
        return;
    finger_ = event.finger;
    // start_ stays put to measure the slop, while last_ moves with each event to give the scroll
    // step and the place where the preview appears.
    start_ = last_ = at;
    moved_ = false;
    start_ms_ = mv::ticks_msec();
    tree()->set_input_as_handled();
}

// While a picture is held the finger carries it, and the list stays still. Before that, the finger
// scrolls the list once it has left the slop radius.
void CatalogChoice::touch_moved_to(const mv::InputEvent& event) {
    const mv::Vec2 at = event.global_position;
    if (mv::Control* p = preview_.get()) {
        p->set_position(at - p->size() * 0.5f);
    } else {
        // moved_ stays true until release even if the finger returns to where it began, so a
        // scroll can turn into neither a tap nor a held card.
        if (!moved_ && at.distance_to(start_) > TOUCH_SLOP)
            moved_ = true;
        if (moved_) {
            // Moving the finger up raises the scroll offset: from y 300 to y 288 adds 12, and the
            // content follows the finger.
            if (mv::ScrollContainer* view = scroll_.get())
                view->set_v_scroll(view->v_scroll() + std::round(last_.y - at.y));
        }
    }
    // Updated below the slop as well, so the first scroll step covers just the latest movement. If
    // the slop is passed between y 290 and y 288, the view moves by 2 and not by the whole
    // distance from the start.
    last_ = at;
    tree()->set_input_as_handled();
}

// Ends the touch in one of four ways: nothing after a scroll, a tap after a short press, a removal
// request for a removable card let go outside its bounds, or a drop on a list.
void CatalogChoice::touch_released(const mv::InputEvent& event) {
    const mv::Vec2 at = event.global_position;
    // Both facts are read before the touch state is cleared below, because they decide what the
    // release means.
    const bool previewing = preview_.get() != nullptr;
    const bool was_moved = moved_;
    finger_ = -1;
    moved_ = false;
    tree()->set_input_as_handled();
    if (!previewing) {
        if (!was_moved)
            emit_deferred(tapped);
        return;
    }
    free_preview();
    // Removable cards leave here whatever happened, so a card already in the deck is not offered
    // to the drop lists and added again.
    if (removable) {
        if (!over_bounds(at))
            emit_deferred(removal_requested);
        return;
    }
    const std::string id = card_id;
    // The mouse path finds its target through the engine's drag and drop; a touch has to search
    // the group of drop lists itself.
    for (mv::Node* node : tree()->nodes_in_group(DropList::GROUP)) {
        auto* list = dynamic_cast<DropList*>(node);
        if (!list || !list->is_visible_in_tree())
            continue;
        // The area tested is the nearest scroll view around the list, or the list itself if it has
        // none. A short or empty list can thus take a card dropped on the blank space below its
        // rows.
        const mv::Control* area = list;
        for (mv::Node* n = list->parent(); n; n = n->parent()) {
            if (auto* view = dynamic_cast<mv::ScrollContainer*>(n)) {
                area = view;
                break;
            }
        }
        if (!area->global_rect().has_point(at))
            continue;
        // The call runs later, when this cell or the list may be gone. The list is therefore held
        // weakly, and the card id is a copy that does not depend on the cell.
        mv::WeakRef<DropList> target(list);
        call_deferred([target, id, at] {
            if (DropList* l = target.get(); l && l->accept_card)
                l->accept_card(id, at);
        });
        // The first list under the finger takes the card, so one release cannot add it twice.
        break;
    }
}

// A finger at rest sends no events, so the hold has to be timed here, frame by frame.
void CatalogChoice::_process(double /*delta*/) {
    if (finger_ < 0)
        return;
    if (is_disabled()) {
        forget_touch();
        return;
    }
    // The picture appears once the finger has stayed within the slop for HOLD_MS. The check for an
    // existing preview keeps the next frames from making another.
    if (can_drag && !moved_ && !preview_.get() && mv::ticks_msec() - start_ms_ >= HOLD_MS)
        show_touch_preview();
}

// Shared by the touch preview and the mouse drag, so a held card looks the same in both. It is 180
// wide with the height taken from the texture: a 400 by 600 picture gives 180 by 270.
// CARD_HEIGHT_RATIO stands in when there is no usable texture.
std::unique_ptr<mv::Control> CatalogChoice::make_selection_preview() const {
    auto picture = std::make_unique<mv::TextureRect>(selection_texture, "SelectionPreview");
    picture->set_expand(true);
    picture->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
    picture->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Vec2 size{180, 180 * CARD_HEIGHT_RATIO};
    if (selection_texture && selection_texture->width() > 0)
        size = {180, 180.0f * selection_texture->size().y / selection_texture->size().x};
    picture->set_size(size);
    if (decorate_preview)
        decorate_preview(*picture);
    return picture;
}

void CatalogChoice::show_touch_preview() {
    auto made = make_selection_preview();
    // The finger's position is in canvas coordinates, so the picture is placed on its own and not
    // relative to the cell. Its absolute z index lifts it above the grid it came from.
    made->set_as_top_level(true);
    made->set_z_as_relative(false);
    made->set_z_index(HELD_CARD_Z);
    mv::Control* picture = add_child(std::move(made));
    // With the pivot in the middle, the picture grows around the finger and not out of its top
    // left corner.
    picture->set_pivot_offset(picture->size() * 0.5f);
    picture->set_position(last_ - picture->size() * 0.5f);
    // Set by hand to the tween's starting values, so the picture does not show at full size before
    // the first step of the reveal.
    picture->set_scale({0.65f, 0.65f});
    picture->set_modulate({1, 1, 1, 0});
    preview_ = mv::WeakRef<mv::Control>(picture);
    // The reveal plays whatever the motion setting: it is the only sign that the hold took.
    reveal_ = mv::create_tween(*this);
    // Scale and fade run together; one after the other the picture would grow while still
    // invisible.
    reveal_->set_parallel(true);
    reveal_
        ->tween_method<mv::Vec2>([picture](mv::Vec2 s) { picture->set_scale(s); }, {0.65f, 0.65f},
                                 {1, 1}, 0.22, picture)
        .set_trans(mv::Trans::Back)
        .set_ease(mv::Ease::Out);
    reveal_->tween_method<float>(
        [picture](float a) {
            picture->set_modulate({1, 1, 1, a});
        },
        0.0f, 1.0f, 0.16, picture);
}

void CatalogChoice::_gui_input(const mv::InputEvent& event) {
    // Touches arrive through _input; the mouse events copied from them must not press the button.
    if (event.is_mouse() && event.emulated_from_touch && UI::touch_layout()) {
        accept_event();
        return;
    }
    DeckChoice::_gui_input(event);
}

// Starts a mouse drag. Touch layouts are refused because _input runs their own hold and drop, and
// a card without an id would give the receiver nothing to add.
std::optional<mv::Value> CatalogChoice::_get_drag_data(mv::Vec2 /*local*/) {
    if (!can_drag || card_id.empty() || UI::touch_layout() || is_disabled())
        return std::nullopt;
    auto picture = make_selection_preview();
    // Shifted by half its size so that the pointer holds the picture by its middle.
    picture->set_position(picture->size() * -0.5f);
    set_drag_preview(std::move(picture));
    mv::ValueMap data;
    // The key says what the drag is for. DropList accepts collection_card alone, so a card dragged
    // out of the deck is refused there and ends in _drag_end as not taken.
    data.set(removable ? "collection_remove" : "collection_card", card_id);
    return mv::Value(std::move(data));
}

// A removable card that nobody took is removed if it was let go outside its bounds; inside them it
// stays in the deck. The tree is checked first because the pointer position comes from it.
void CatalogChoice::_drag_end(bool success) {
    if (!removable || success || !tree())
        return;
    if (!over_bounds(tree()->pointer_position()))
        emit_deferred(removal_requested);
}

// ---- DropList ---------------------------------------------------------------------------------

DropList::DropList() {
    set_name("SelectedDeckCards");
    set_separation(5);
    // touch_released finds its targets through this group, so a list outside it would take mouse
    // drops but no touch drops.
    add_to_group(GROUP);
}

bool DropList::carries_card(const mv::Value& data) {
    return data.is_map() && data.as_map().get("collection_card").is_text();
}

// Accepting here is what allows _drop_data to read the id without checking it again.
bool DropList::_can_drop_data(mv::Vec2 /*local*/, const mv::Value& data) {
    return carries_card(data);
}

void DropList::_drop_data(mv::Vec2 local, const mv::Value& data) {
    const std::string id = data.as_map().get("collection_card").as_text();
    // accept_card is given a global position on both paths: the touch path passes the finger's, so
    // the local point of a mouse drop is converted first.
    const mv::Vec2 at = to_global(local);
    call_deferred([this, id, at] {
        if (accept_card)
            accept_card(id, at);
    });
}

// ---- PrismaticSelectionOverlay ---------------------------------------------------------------

PrismaticSelectionOverlay::PrismaticSelectionOverlay(mv::TextureRef texture)
    : mv::Control("PrismaticSelectionOverlay"), texture_(std::move(texture)) {
    // The sheen lies over the card's picture and must let the pointer through to what is below.
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_texture_filter(mv::TextureFilter::Nearest);
    material_ = mv::ShaderMaterial::with_program("src/ui/prismatic_card.glsl");
    if (material_)
        material_->set_parameter("strength", 0.68f);
    set_material(material_);
    set_process(true);
}

void PrismaticSelectionOverlay::_process(double delta) {
    // Wrapped at 1000 so the float keeps enough precision for small steps however long the screen
    // stays open. A phase of 999.99 plus 0.016 becomes about 0.006.
    phase_ = std::fmod(phase_ + static_cast<float>(delta), 1000.0f);
    if (material_)
        material_->set_parameter("phase", phase_);
    queue_redraw();
}

void PrismaticSelectionOverlay::_draw(mv::Canvas& canvas) {
    // Without its program the sheen would only be the picture again.
    if (!material_ || !material_->program() || !texture_ || texture_->width() <= 0 ||
        texture_->height() <= 0)
        return;
    // The same aspect fit as the picture below, so the sheen lies exactly on it.
    const mv::Vec2 image = texture_->size();
    // The smaller ratio keeps the whole picture in view. An image of 200 by 300 in a 180 by 180
    // control scales by 0.6 to 120 by 180, and the rest is split into 30 on either side.
    const float scale = std::min(size().x / image.x, size().y / image.y);
    const mv::Vec2 drawn = image * scale;
    canvas.draw_texture_rect_region(texture_, {(size() - drawn) * 0.5f, drawn}, {{}, image});
}

// ---- CollectionCatalog: entering and leaving ------------------------------------------------

CollectionCatalog::CollectionCatalog() : mv::Control("CollectionCatalog") {
    set_mouse_filter(mv::MouseFilter::Ignore);
}

CollectionCatalog::~CollectionCatalog() = default;

// A store set on the catalogue itself takes precedence over the shared one. The result may be
// null, and callers have to allow for that.
PlayerProgress* CollectionCatalog::store() const {
    return progress ? progress : player_progress();
}

// The part of the tree whose focus is blocked: the current scene, or the root when no scene is
// set. It needs the catalogue to be inside the tree.
mv::Node& CollectionCatalog::screen() const {
    if (mv::Node* scene = tree()->current_scene())
        return *scene;
    return *tree()->root();
}

bool CollectionCatalog::restore_applies() const {
    // The menu may hand over a record made for another deck or mode: it is not ours to take.
    return restore_state.mode == mode && restore_state.deck_id == deck_id;
}

// Takes keyboard focus away from every control under scope except keep and its descendants.
// Controls made afterwards are not touched, so a notice blocks first and then builds its own
// buttons.
void FocusRecord::block(mv::Node& scope, const mv::Node* keep) {
    scope.walk([&](mv::Node& node) {
        if (keep && (&node == keep || keep->is_ancestor_of(&node)))
            return true;
        auto* control = dynamic_cast<mv::Control*>(&node);
        // Controls that are already unfocusable are not recorded. Two records can therefore be
        // stacked, the editor's and then a notice's, without the second saving None as a control's
        // real mode.
        if (control && control->focus_mode() != mv::FocusMode::None) {
            modes.emplace_back(mv::WeakRef<mv::Control>(control), control->focus_mode());
            control->set_focus_mode(mv::FocusMode::None);
        }
        return true;
    });
}

// Controls freed in the meantime are skipped through their weak references. The list is emptied at
// the end, so a second call changes nothing.
void FocusRecord::restore() {
    for (auto& [control, focus] : modes)
        if (mv::Control* c = control.get())
            c->set_focus_mode(focus);
    modes.clear();
}

// The state is settled before _build runs, because the shell reads the draft and the filter while
// it is made. A draft in a matching restore record replaces the saved deck, and brings its dirty
// flag with it.
void CollectionCatalog::_enter_tree() {
    mv::Control::_enter_tree();
    set_process_input(true);
    if (!embedded)
        set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // The editor keeps the keyboard inside itself, so everything around it loses focus until
    // _exit_tree restores it.
    if (editing())
        outside_focus_.block(screen(), this);

    const bool take = restore_applies();
    _draft.clear();
    _dirty = false;
    if (editing() && !deck_id.empty()) {
        if (const PlayerProgress* p = store())
            _draft = p->get_deck(deck_id).cards;
    }
    if (take && restore_state.draft) {
        _draft = *restore_state.draft;
        _dirty = restore_state.dirty;
    }
    // The value is used as an index into the filter captions, so one from a record is held to 0, 1
    // or 2. Without a matching record the filter starts at the first choice.
    _filter_index = take && restore_state.filter ? std::clamp(*restore_state.filter, 0, 2) : 0;
    _build();

    if (!embedded && !collection_motion_reduced()) {
        mv::Control* r = root_.get();
        const float height = tree()->canvas_size().y;
        // Put one canvas height above its place at once, so that the catalogue does not show in
        // its final position before the tween's first step.
        r->set_position({0, -height});
        drop_in_ = mv::create_tween(*this);
        drop_in_
            ->tween_method<float>(
                [r](float y) {
                    r->set_position({0, y});
                },
                -height, 0.0f, 0.22, r)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::Out);
    }
}

// The records are undone in the reverse of the order they were made. Without this the controls
// outside the catalogue would stay unreachable by keyboard after it is gone.
void CollectionCatalog::_exit_tree() {
    notice_focus_.restore();
    outside_focus_.restore();
    mv::Control::_exit_tree();
}

void CollectionCatalog::_input(const mv::InputEvent& event) {
    if (!event.is_action_pressed("ui_cancel") || !is_visible_in_tree())
        return;
    // Marked as handled before acting, so one press of cancel closes one thing: the open notice if
    // there is one, otherwise the catalogue.
    tree()->set_input_as_handled();
    if (notice_open())
        _dismiss_notice();
    else
        _request_close();
}

// The cancel key and the toolbar's close button both come through here, so a changed draft cannot
// be left by either without the notice. The catalogue does not remove itself; the listener to
// close_requested decides what follows.
void CollectionCatalog::_request_close() {
    if (editing() && _dirty) {
        _show_incomplete();
        return;
    }
    close_requested.emit();
}

// Records what the player would lose if the shell were built again. It carries the mode and deck
// id so that restore_applies can tell whether the record still fits.
CatalogSnapshot CollectionCatalog::snapshot() const {
    CatalogSnapshot s;
    s.mode = mode;
    s.deck_id = deck_id;
    s.draft = _draft;
    s.dirty = _dirty;
    s.name = name_ ? name_->text() : std::string();
    s.search = search_ ? search_->text() : std::string();
    s.filter = _filter_index;
    return s;
}

// ---- factories -------------------------------------------------------------------------------

std::unique_ptr<mv::Label> CollectionCatalog::_label(const std::string& text, int size) const {
    // Labels ignore the pointer, because many of them lie on buttons and would otherwise catch the
    // press.
    auto made = std::make_unique<mv::Label>(text);
    made->set_font_path(CATALOG_FONT);
    made->set_font_size(size);
    made->set_font_color(UI::IVORY);
    made->set_h_align(mv::HAlign::Center);
    made->set_v_align(mv::VAlign::Center);
    made->set_mouse_filter(mv::MouseFilter::Ignore);
    return made;
}

// The title × also chooses the look: a 44 by 44 button with a larger, paler caption, where other
// titles get 190 by 48. Touch layouts raise the height to 50 in both cases.
std::unique_ptr<mv::Button> CollectionCatalog::_action(const std::string& title,
                                                       std::function<void()> callback) {
    auto made = std::make_unique<ModeFrameButton>();
    const bool close = title == "×";
    auto caption = _label(title, close ? 32 : 20);
    // fit_captions and the toolbar find the label by this name, so a button made without it would
    // keep its caption at full size.
    caption->set_name(ModeFrameButton::CAPTION_NAME);
    caption->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    if (close) {
        caption->set_font_color(CLOSE_CAPTION);
        made->text_color = CLOSE_CAPTION;
        made->hover_text_color = CLOSE_CAPTION;
    }
    made->add_child(std::move(caption));
    mv::Vec2 min = close ? mv::Vec2{44, 44} : mv::Vec2{190, 48};
    if (UI::touch_layout())
        min.y = 50;
    made->set_custom_minimum_size(min);
    made->set_focus_mode(mv::FocusMode::All);
    made->set_cursor_shape(mv::CursorShape::PointingHand);
    // The button is both the source and the owner of the connection, so the callback is tied to
    // the button that calls it.
    made->pressed.connect(made.get(), std::move(callback));
    return made;
}

void CollectionCatalog::_style_field(mv::LineEdit& field) const {
    field.set_font_size(18);
    field.font_color = UI::IVORY;
    field.set_style(UI::surface(FIELD_FILL, FIELD_BORDER, 4, 1),
                    UI::surface({0, 0, 0, 0}, FIELD_FOCUS_BORDER, 4, 2));
}

// Stretches the image over the whole parent and puts it first among the children, ahead of
// anything the parent already holds.
mv::Control* CollectionCatalog::_art(mv::Control& parent, mv::TextureRef image) {
    auto art = std::make_unique<mv::TextureRect>(std::move(image), "Art");
    art->set_expand(true);
    art->set_stretch(mv::TextureRect::Stretch::Scale);
    art->set_mouse_filter(mv::MouseFilter::Ignore);
    art->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    mv::Control* made = parent.add_child(std::move(art));
    parent.move_child(made, 0);
    return made;
}

// Builds the cell that cards and backs share: a column with a spacer, the centred picture and an
// optional caption. The picture sits in a visual inside a fixed holder, so the visual can be
// lifted or scaled without moving the layout around it.
std::unique_ptr<CatalogChoice> CollectionCatalog::_choice(std::unique_ptr<mv::Control> art,
                                                          mv::Vec2 target,
                                                          mv::TextureRef silhouette,
                                                          const std::string& title, bool compact) {
    auto choice = std::make_unique<CatalogChoice>();
    CatalogChoice* raw = choice.get();
    // The cell asks this on each touch and may do so while the catalogue is being torn down. A
    // weak reference then gives no, where a raw pointer would dangle.
    mv::WeakRef<CollectionCatalog> self(this);
    choice->interaction_allowed = [self] {
        const CollectionCatalog* c = self.get();
        return c && !c->notice_open();
    };
    // Height added around the picture: 4 for a compact cell, which is just its spacer; 28 without
    // a caption; 54 with one, being the spacer of 10 and 44 for the text. A card of 148 by 214
    // gets a cell of 148 by 242.
    const float extra = compact ? 4.0f : (title.empty() ? 28.0f : 54.0f);
    choice->set_custom_minimum_size({target.x, target.y + extra});

    auto column = std::make_unique<mv::VBoxContainer>("ChoiceColumn");
    column->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    column->set_mouse_filter(mv::MouseFilter::Ignore);
    column->set_separation(0);
    auto spacer = std::make_unique<mv::Control>("Spacer");
    spacer->set_custom_minimum_size({0, compact ? 4.0f : 10.0f});
    spacer->set_mouse_filter(mv::MouseFilter::Ignore);
    column->add_child(std::move(spacer));
    auto centre = std::make_unique<mv::CenterContainer>("ChoiceCentre");
    centre->set_custom_minimum_size({0, target.y});
    centre->set_mouse_filter(mv::MouseFilter::Ignore);
    auto holder = std::make_unique<mv::Control>("ChoiceHolder");
    holder->set_custom_minimum_size(target);
    holder->set_mouse_filter(mv::MouseFilter::Ignore);
    auto visual = std::make_unique<mv::Control>("ChoiceVisual");
    visual->set_size(target);
    visual->set_pivot_offset(target * 0.5f);
    visual->set_mouse_filter(mv::MouseFilter::Ignore);

    auto halo = std::make_unique<mv::ColorRect>(mv::Color{1, 1, 1, 1});
    halo->set_name("ChoiceGlow");
    // The halo reaches 12% past the picture on every side, hence a size of 1 + 2 × 0.12 = 1.24.
    // For a picture of 180 by 260 it starts at -21.6, -31.2 and measures 223.2 by 322.4.
    halo->set_position(target * -0.12f);
    halo->set_size(target * 1.24f);
    halo->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::MaterialRef glow = glow_material(std::move(silhouette), target);
    if (glow) {
        if (compact)
            glow->set_parameter("glow_bottom", 0.78f);
        glow->set_parameter("amount", 0.0f);
        halo->set_material(glow);
    } else {
        halo->hide();  // without its program the halo would be a plain white box
    }
    // Added before the picture, so that the picture lies over the halo and just the overhanging
    // rim shows.
    visual->add_child(std::move(halo));
    art->set_position({});
    art->set_size(target);
    art->set_mouse_filter(mv::MouseFilter::Ignore);
    // The raw pointers kept on the cell are owned by its child tree. The builders use them to tint
    // the art and attach the outline, and the lift works through visual, glow and caption.
    raw->art = visual->add_child(std::move(art));
    raw->visual = holder->add_child(std::move(visual));
    centre->add_child(std::move(holder));
    column->add_child(std::move(centre));
    if (!title.empty()) {
        auto caption = _label(title, 18);
        caption->set_name("ChoiceCaption");
        raw->caption = column->add_child(std::move(caption));
    }
    choice->add_child(std::move(column));
    raw->glow = glow;
    // All button styles are cleared, so hover and focus are shown by the lift and the glow and not
    // by a box around the cell.
    for (auto which : {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed,
                       mv::ButtonStyle::Focus})
        choice->set_style(which, nullptr);
    return choice;
}

// ---- notices ---------------------------------------------------------------------------------

bool CollectionCatalog::notice_open() const {
    return notice_layer_.get() != nullptr;
}

mv::Control* CollectionCatalog::notice_root() const {
    return notice_root_.get();
}

// Opens a notice and returns its content column, to which the caller adds buttons or a reader. At
// most one notice is open, because any earlier one is dismissed first. An inspection notice has a
// plain panel and skips the header and message.
mv::VBoxContainer* CollectionCatalog::_modal(const std::string& title, const std::string& message,
                                             bool inspection, bool incomplete) {
    _dismiss_notice();
    // Read after the old notice has handed focus back and before the block below, so it names the
    // control the player came from and not a button of the notice just closed.
    notice_return_ = mv::WeakRef<mv::Control>(mv::GuiSystem::of(*tree()).focus_owner());
    notice_focus_.restore();
    // This has to come before the layer is made: the walk covers the whole screen, and would take
    // the focus from the notice's own buttons too.
    notice_focus_.block(screen());

    // Layer 150 lies above the 80 used for the catalogue's own layer, so the notice covers it.
    const FocusLayerHandles handles = FocusLayer::create(*this, 150, true);
    notice_layer_ = mv::WeakRef<mv::CanvasLayer>(handles.canvas);
    notice_root_ = mv::WeakRef<mv::Control>(handles.root);

    auto centre = std::make_unique<mv::CenterContainer>("NoticeCentre");
    centre->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    auto panel = std::make_unique<mv::PanelContainer>("NoticePanel");
    if (inspection) {
        panel->set_custom_minimum_size({780, 0});
        panel->set_style(UI::surface(FIELD_FILL, FIELD_BORDER, 8, 1));
    } else {
        panel->set_custom_minimum_size({720, 340});
        _art(*panel, mv::load_texture(incomplete ? INCOMPLETE_NOTICE_ART : NOTICE_ART));
    }
    auto margin = std::make_unique<mv::MarginContainer>("NoticeMargin");
    margin->set_margin_all(32);
    auto column = std::make_unique<mv::VBoxContainer>("NoticeContent");
    column->set_alignment(mv::BoxContainer::Alignment::Center);
    column->set_separation(inspection ? 0 : 24);
    if (!inspection) {
        auto header = std::make_unique<mv::MarginContainer>("NoticeHeader");
        // The header keeps its height even without a title, so the message sits at the same place
        // on the artwork.
        header->set_custom_minimum_size({0, 54});
        header->set_margin(mv::Side::Left, 50);
        header->set_margin(mv::Side::Right, 50);
        if (!title.empty()) {
            auto heading = _label(title, 34);
            heading->set_name("NoticeTitle");
            header->add_child(std::move(heading));
        }
        column->add_child(std::move(header));
        if (!message.empty()) {
            auto text = _label(message, 19);
            text->set_name("NoticeMessage");
            text->set_autowrap(true);
            text->set_custom_minimum_size({490, 0});
            column->add_child(std::move(text));
        }
    }
    mv::VBoxContainer* content = margin->add_child(std::move(column));
    panel->add_child(std::move(margin));

    auto corner = std::make_unique<mv::MarginContainer>("NoticeCloseCorner");
    corner->set_margin(mv::Side::Top, 12);
    corner->set_margin(mv::Side::Right, 12);
    corner->set_h_size_flags(mv::SIZE_SHRINK_END);
    corner->set_v_size_flags(mv::SIZE_SHRINK_BEGIN);
    auto close = _action("×", [this] { _dismiss_notice(); });
    close->set_name("NoticeClose");
    close->set_custom_minimum_size({42, 42});
    close->set_focus_mode(mv::FocusMode::All);
    mv::Button* close_raw = corner->add_child(std::move(close));
    panel->add_child(std::move(corner));
    centre->add_child(std::move(panel));
    handles.root->add_child(std::move(centre));
    // Gives the keyboard a place inside the notice, since everything outside has just become
    // unfocusable.
    close_raw->grab_focus_deferred();
    return content;
}

// Can be called with no notice open, as _modal does. The layer is queued and not deleted outright,
// because the call often comes from a button inside it whose callback is still running.
void CollectionCatalog::_dismiss_notice() {
    if (mv::CanvasLayer* layer = notice_layer_.get())
        layer->queue_free();
    notice_layer_.reset();
    notice_root_.reset();
    // Focus modes come back before the focus itself: until then the control to return to is still
    // set to None and would fail the check below.
    notice_focus_.restore();
    mv::Control* back = notice_return_.get();
    notice_return_.reset();
    // The control may have been freed, taken out of the tree or made unfocusable while the notice
    // was open; the focus is then left alone.
    if (back && back->is_inside_tree() && back->is_keyboard_focusable())
        back->grab_focus();
}

// Shows one card in an inspection notice, with a new card face made for the reader. It serves
// owned and locked cards alike.
void CollectionCatalog::_show_details(const CardDefinition& data) {
    mv::VBoxContainer* content = _modal({}, {}, true);
    const mv::Vec2 view = tree()->canvas_size();
    auto face = std::make_unique<MirreCard>();
    face->configure(data.id, data, card_art(data.id), "");
    face->readable_zoom = true;
    auto reader = std::make_unique<InspectionReader>();
    reader->set_name("CardDetails");
    reader->progress = store();
    InspectionReader* raw = content->add_child(std::move(reader));
    // The reader gets its size for the current window, and a function that works it out again for
    // another. A window of 1280 by 720 gives 1160 by 620, the width held at its limit and the
    // height being 720 - 100. The two formulas must stay the same.
    raw->configure(
        std::move(face), data, {std::min(view.x - 96, 1160.0f), std::min(view.y - 100, 660.0f)},
        [](mv::Vec2 window) {
            return mv::Vec2{std::min(window.x - 96, 1160.0f), std::min(window.y - 100, 660.0f)};
        });
}

// ---- the shell -------------------------------------------------------------------------------

void CollectionCatalog::_build() {
    // Runs on entering the tree and again after each queued rebuild. An embedded catalogue puts
    // its root straight under itself; otherwise the root lives on a layer of its own, and
    // own_layer_ remembers what to free.
    mv::Control* root = nullptr;
    if (embedded) {
        auto plain = std::make_unique<mv::Control>("CatalogRoot");
        plain->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        plain->set_mouse_filter(mv::MouseFilter::Stop);
        root = add_child(std::move(plain));
    } else {
        const FocusLayerHandles handles = FocusLayer::create(*this, 80, false);
        own_layer_ = handles.canvas;
        root = handles.root;
        root->set_name("CatalogRoot");
    }
    // Set before anything is measured, because sidebar_width and body_width read the root's size
    // through it.
    root_ = mv::WeakRef<mv::Control>(root);
    _art(*root, mv::load_texture(BACKGROUND));
    const bool touch = UI::touch_layout();

    auto body = std::make_unique<mv::Control>("CatalogBody");
    body->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // This width and the two toolbar flags below record what the shell was built for. The resize
    // handler compares them with fresh values to see whether the shell still fits.
    built_sidebar_width_ = sidebar_width();
    body->set_offset(mv::Side::Left, built_sidebar_width_);
    body->set_mouse_filter(mv::MouseFilter::Ignore);
    body_ = root->add_child(std::move(body));

    auto scroll = std::make_unique<mv::ScrollContainer>("CollectionCardsScroll");
    scroll->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    scroll->set_offset(mv::Side::Left, 24);
    scroll->set_offset(mv::Side::Right, -18);
    scroll->set_offset(mv::Side::Bottom, -24);
    stacked_toolbar_ = toolbar_stacked();
    compact_toolbar_ = toolbar_compact();
    // Leaves room for the toolbar above the cards: the bar is 72 high in one row and 124 in two,
    // so the gap is 16 or 12.
    scroll->set_offset(mv::Side::Top, stacked_toolbar_ ? 136 : 88);
    scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
    scroll->set_vertical_scroll_mode(mv::ScrollContainer::ScrollMode::AlwaysShow);
    // The cells follow the finger themselves; the view's own drag would swallow their touches.
    scroll->touch_scroll = false;
    scroll->set_follow_focus(true);
    CatalogScrollStyle::apply(*scroll);
    auto margin = std::make_unique<mv::MarginContainer>("CollectionCardsMargin");
    margin->set_margin(mv::Side::Left, 12);
    margin->set_margin(mv::Side::Top, 12);
    margin->set_margin(mv::Side::Right, 20);
    auto grid = std::make_unique<mv::GridContainer>("CollectionCardsGrid");
    grid->set_h_separation(GRID_H_SEPARATION);
    grid->set_v_separation(touch ? 12 : 30);
    grid->set_h_size_flags(touch ? mv::SIZE_SHRINK_CENTER : mv::SIZE_EXPAND_FILL);
    grid_ = margin->add_child(std::move(grid));
    scroll->add_child(std::move(margin));
    grid_scroll_ = body_->add_child(std::move(scroll));

    _build_toolbar(*body_);

    auto status = _label("", 15);
    status->set_name("CatalogStatus");
    status->set_anchors_and_offsets_preset(mv::LayoutPreset::BottomWide);
    status->set_offset(mv::Side::Top, -24);
    status->set_offset(mv::Side::Bottom, 0);
    status_ = body_->add_child(std::move(status));

    if (editing())
        _build_sidebar(*root);

    // The grid is filled after the toolbar is made, because the search text is read from its
    // field; the editor's slots follow.
    _refresh_catalog();
    if (editing())
        _refresh_slots();
    // A resize that changes the toolbar's form or the sidebar's width needs a new shell. Any other
    // resize can just change the number or size of the cells, so refilling the grid is enough.
    root->resized.connect(this, [this] {
        if (toolbar_stacked() != stacked_toolbar_ || toolbar_compact() != compact_toolbar_ ||
            sidebar_width() != built_sidebar_width_)
            _queue_rebuild();
        else
            _queue_refresh();
    });
}

// The width left beside the sidebar. Until there is a root it is worked out from the catalogue's
// own size.
float CollectionCatalog::body_width() const {
    const mv::Control* r = root_.get();
    return (r ? r->size().x : size().x) - sidebar_width();
}

bool CollectionCatalog::toolbar_stacked() const {
    // Search and close move to a second row where one row would run past the body's edge.
    return UI::touch_layout() || body_width() < ONE_ROW_TOOLBAR_WIDTH;
}

bool CollectionCatalog::toolbar_compact() const {
    return body_width() < FULL_SIZE_TOOLBAR_WIDTH;
}

float CollectionCatalog::sidebar_width() const {
    if (!editing())
        return 0;
    if (UI::touch_layout())
        return SIDEBAR_WIDTH;
    const mv::Control* r = root_.get();
    const float width = r ? r->size().x : size().x;
    // Room for one column of cards beside it: the card, the grid's insets and its bar.
    const float body = 180 + 24 + 18 + 12 + 20 + 16;
    // On the narrowest windows the sidebar gives way further, so the toolbar keeps its close
    // button and a search field beside it.
    const float least =
        std::clamp(std::floor(width - NARROWEST_BODY), 0.0f, static_cast<float>(NARROWEST_SIDEBAR));
    // The sidebar takes what is left after one column of cards, which needs 270. A window 600 wide
    // leaves 330, which is then held between least and SIDEBAR_WIDTH. NARROWEST_SIDEBAR must not
    // exceed SIDEBAR_WIDTH, or the clamp would have crossed limits.
    return std::clamp(std::floor(width - body), least, static_cast<float>(SIDEBAR_WIDTH));
}

// A window being dragged reports many sizes in a row; the flag folds those that come before the
// deferred call into one rebuild. Deferring also keeps the shell from being replaced while its
// root is still reporting the resize.
void CollectionCatalog::_queue_rebuild() {
    if (rebuild_queued_)
        return;
    rebuild_queued_ = true;
    call_deferred([this] {
        rebuild_queued_ = false;
        // Taken out of the tree in the same frame (a menu rebuild, a close): nothing to rebuild.
        if (!is_inside_tree())
            return;
        // The shell is built again from what the player has now, as after a menu rebuild,
        // and the keyboard goes back to the control of the same name.
        restore_state = snapshot();
        // The control is remembered by name because the object is about to be freed. Focus outside
        // the shell, such as in a notice, leaves the name empty and is not moved.
        std::string focused;
        if (const mv::Control* owner = mv::GuiSystem::of(*tree()).focus_owner();
            owner && root_.get() && root_.get()->is_ancestor_of(owner))
            focused = owner->name();
        // Freeing the layer takes the root with it; an embedded catalogue has no layer, so its
        // root goes instead.
        if (mv::Node* old = own_layer_ ? static_cast<mv::Node*>(own_layer_) : root_.get())
            old->queue_free();
        own_layer_ = nullptr;
        // These point into the shell just queued for freeing. Code that runs before they are set
        // again tests them for null, for example _refresh_catalog with grid_ and snapshot with the
        // two fields.
        grid_ = nullptr;
        strip_ = nullptr;
        name_ = search_ = nullptr;
        filter_ = regions_ = nullptr;
        // The draft, dirty flag and filter still live in the members; the search text comes back
        // through restore_state, read in _build_toolbar.
        _build();
        if (auto* again = focused.empty()
                              ? nullptr
                              : dynamic_cast<mv::Control*>(root_.get()->find_child(focused));
            again && again->is_keyboard_focusable())
            again->grab_focus();
    });
}

// Lays out filter, regions, search and close in one row, or puts the last two in a second row when
// the bar is stacked. It relies on stacked_toolbar_ and compact_toolbar_ having been set by
// _build.
void CollectionCatalog::_build_toolbar(mv::Control& body) {
    const bool touch = UI::touch_layout();
    const bool take = restore_applies();
    const auto& captions = mode == "backs" ? BACK_FILTERS : CARD_FILTERS;

    auto bar = std::make_unique<mv::Control>("CollectionTopToolbar");
    bar->set_anchors_and_offsets_preset(mv::LayoutPreset::TopWide);
    // One row leaves 72 - 14 - 14 = 44 for the buttons. Stacked, the first row keeps 124 - 14 - 68
    // = 42 and the second 124 - 70 - 8 = 46, so the two do not overlap.
    bar->set_offset(mv::Side::Bottom, stacked_toolbar_ ? 124 : 72);
    bar->set_z_index(20);
    bar->set_mouse_filter(mv::MouseFilter::Stop);
    _art(*bar, mv::load_texture(TOOLBAR_ART));

    // Too narrow for the buttons at their full size (a small window, beside the editor's
    // sidebar or the menu's mode column): tighter insets, and the two buttons share the row
    // with smaller captions, cut short only when even those do not fit.
    const bool compact = compact_toolbar_;
    const float left_inset = compact ? 4 : 24;
    const float right_inset = compact ? 4 : 20;
    const int gap = compact ? 6 : 12;
    auto inset = std::make_unique<mv::MarginContainer>("ToolbarRowInset");
    inset->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    inset->set_margin(mv::Side::Left, left_inset);
    inset->set_margin(mv::Side::Right, right_inset);
    inset->set_margin(mv::Side::Top, 14);
    inset->set_margin(mv::Side::Bottom, stacked_toolbar_ ? 68 : 14);
    // The rows span the whole bar and lie over each other: only their buttons and the field
    // take the pointer, or the first row would catch every press meant for the second.
    inset->set_mouse_filter(mv::MouseFilter::Ignore);
    auto row = std::make_unique<mv::HBoxContainer>("ToolbarRow");
    row->set_separation(gap);
    row->set_mouse_filter(mv::MouseFilter::Ignore);

    // Sets a button's minimum size. In a compact bar the width may shrink to nothing and the given
    // width becomes a share: 140 and 180 split 160 pixels into 70 and 90.
    const auto sized = [touch, compact](mv::Button& b, mv::Vec2 min) {
        b.set_custom_minimum_size({compact ? 0.0f : min.x, touch ? 50.0f : min.y});
        b.set_v_size_flags(mv::SIZE_SHRINK_CENTER);
        if (!compact)
            return;
        b.set_h_size_flags(mv::SIZE_EXPAND_FILL);
        b.set_stretch_ratio(min.x);
        if (mv::Label* caption = caption_of(&b))
            caption->set_overrun(mv::TextOverrun::Ellipsis);
    };
    auto filter =
        _action(captions[static_cast<std::size_t>(_filter_index)], [this] { _cycle_filter(); });
    filter->set_name("CatalogFilter");
    sized(*filter, {140, 44});
    filter_ = row->add_child(std::move(filter));
    // This button changes no filter; it writes a line in the status label, which is made after the
    // toolbar and so is tested for null.
    auto regions = _action("TODAS AS REGIÕES", [this] {
        if (status_)
            status_->set_text("Exibindo todas as regiões do catálogo.");
    });
    regions->set_name("CatalogRegions");
    sized(*regions, {180, 44});
    regions_ = row->add_child(std::move(regions));
    if (compact) {
        // Connected once both buttons exist, because fitting one caption size needs the two
        // widths. A change in either one measures both again.
        for (mv::Button* b : {filter_, regions_})
            b->resized.connect(b, [this] { fit_captions({filter_, regions_}); });
    }
    if (!compact)
        row->add_spacer();

    auto search = std::make_unique<mv::LineEdit>("CatalogSearch");
    search->set_placeholder("Pesquisar...");
    search->set_right_icon(mv::load_texture(SEARCH_ICON));
    search->set_custom_minimum_size({compact ? 0.0f : 155.0f, 40});
    search->set_font_path(CATALOG_FONT);
    _style_field(*search);
    search->set_focus_mode(mv::FocusMode::All);
    // The text goes in before the handler is connected, so restoring it does not refill the grid;
    // _build does that once the shell is complete.
    if (take && restore_state.search)
        search->set_text(*restore_state.search);
    search->text_changed.connect(this, [this](const std::string&) { _refresh_catalog(); });
    search->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
    auto close = _action("×", [this] { _request_close(); });
    close->set_name("CatalogClose");
    close->set_tooltip_text("Fechar");
    close->set_v_size_flags(mv::SIZE_SHRINK_CENTER);

    // The two rows are full-size insets over the same bar, kept apart by their margins. Here the
    // search field takes all the width that the close button leaves.
    if (stacked_toolbar_) {
        auto second = std::make_unique<mv::MarginContainer>("ToolbarSecondRow");
        second->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        second->set_margin(mv::Side::Left, left_inset);
        second->set_margin(mv::Side::Right, right_inset);
        second->set_margin(mv::Side::Top, 70);
        second->set_margin(mv::Side::Bottom, 8);
        second->set_mouse_filter(mv::MouseFilter::Ignore);
        auto line = std::make_unique<mv::HBoxContainer>("ToolbarSearchRow");
        line->set_separation(gap);
        line->set_mouse_filter(mv::MouseFilter::Ignore);
        search->set_h_size_flags(mv::SIZE_EXPAND_FILL);
        search_ = line->add_child(std::move(search));
        line->add_child(std::move(close));
        second->add_child(std::move(line));
        bar->add_child(std::move(second));
    } else {
        search_ = row->add_child(std::move(search));
        row->add_child(std::move(close));
    }
    inset->add_child(std::move(row));
    bar->add_child(std::move(inset));
    body.add_child(std::move(bar));
}

void CollectionCatalog::_cycle_filter() {
    // Goes 0, 1, 2 and back to 0, one step for each press.
    _filter_index = (_filter_index + 1) % 3;
    const auto& captions = mode == "backs" ? BACK_FILTERS : CARD_FILTERS;
    if (filter_) {
        if (auto* caption = filter_->find_child_as<mv::Label>("ModeCaption"))
            caption->set_text(captions[static_cast<std::size_t>(_filter_index)]);
        // The new caption may be longer or shorter than the last, so the shared size has to be
        // found again even though no button was resized.
        if (compact_toolbar_)
            fit_captions({filter_, regions_});
    }
    _refresh_catalog();
}

std::string CollectionCatalog::status_text() const {
    return status_ ? status_->text() : std::string();
}

// Folds the resizes that come before the deferred call into one refill. The flag is cleared before
// the refill, so a change reported during it can queue another.
void CollectionCatalog::_queue_refresh() {
    if (refresh_queued_)
        return;
    refresh_queued_ = true;
    call_deferred([this] {
        refresh_queued_ = false;
        _refresh_catalog();
    });
}

// The picture size of a card cell. Mouse layouts use fixed sizes and vary the number of columns;
// touch layouts fix the wished number of columns and fit the width to it.
mv::Vec2 CollectionCatalog::card_size() const {
    if (UI::touch_layout()) {
        const int columns = editing() ? 4 : 3;
        const mv::Control* r = root_.get();
        const float width = r ? r->size().x : tree() ? tree()->canvas_size().x : 960.0f;
        float available = width - (editing() ? SIDEBAR_WIDTH : 0) - 64;
        // The grid's own room, once known: its insets and bar would otherwise cost a column.
        if (grid_scroll_ && grid_scroll_->size().x > 0)
            available = std::min(available, grid_available_width());
        // The gaps are taken off before dividing. With 480 available, three columns and a gap of
        // 12, a card is (480 - 24) / 3 = 152 wide and about 219 high. Widths stay between 70 and
        // 170, so on a very narrow view fewer columns fit than were asked for.
        float w = std::floor((available - (columns - 1) * GRID_H_SEPARATION) / columns);
        w = std::max(70.0f, std::min(170.0f, w));
        return {w, w * 245.0f / 170.0f};
    }
    return editing() ? mv::Vec2{180, 260} : mv::Vec2{148, 214};
}

// The 12 and 20 are the left and right margins that _build gives the grid, and must change with
// them. A view 700 wide with a bar of 15 leaves 653. Before the view has a size the result is
// negative.
float CollectionCatalog::grid_available_width() const {
    const float view = grid_scroll_ ? grid_scroll_->size().x : 0.0f;
    const float bar = grid_scroll_ ? grid_scroll_->bar_thickness(mv::ScrollContainer::Vertical) : 0;
    return view - bar - 12 - 20;
}

int CollectionCatalog::_fit_columns(float cell_width, int most) const {
    // As many whole cells as the view shows; cells never shrink, and one column always stays.
    const float available = grid_available_width();
    // n cells need n widths and n - 1 gaps, so one gap is added to the room before dividing by a
    // cell and its gap. With 653 available, cells of 148 and a gap of 12, that is 665 / 160, or 4
    // columns.
    const int fit = static_cast<int>(
        std::floor((available + GRID_H_SEPARATION) / (cell_width + GRID_H_SEPARATION)));
    // A most of 0 means no upper limit. The lower limit of 1 also covers a view that has no size
    // yet, where the division gives zero or less.
    const int columns = std::max(1, most > 0 ? std::min(fit, most) : fit);
    // Only when even one cell is wider than the view may the grid scroll sideways.
    grid_scroll_->set_horizontal_scroll_mode(available < cell_width
                                                 ? mv::ScrollContainer::ScrollMode::Auto
                                                 : mv::ScrollContainer::ScrollMode::Disabled);
    return columns;
}

int CollectionCatalog::columns() const {
    return grid_ ? grid_->columns() : 0;
}

std::vector<CatalogChoice*> CollectionCatalog::cells() const {
    std::vector<CatalogChoice*> out;
    if (!grid_)
        return out;
    // The cells of the card grid sit inside holders while the backs are direct children, so the
    // whole subtree is walked.
    grid_->walk([&](mv::Node& n) {
        if (auto* c = dynamic_cast<CatalogChoice*>(&n))
            out.push_back(c);
        return true;
    });
    return out;
}

// Finds a cell by card id or, for a back, by the path in its meta data. Backs have no card_id set
// here, so the key must not be empty; _refresh_catalog checks that before it calls.
CatalogChoice* CollectionCatalog::cell(std::string_view key) const {
    for (CatalogChoice* c : cells()) {
        if (c->card_id == key)
            return c;
        const mv::Value& path = c->get_meta("path");
        if (path.is_text() && path.as_text() == key)
            return c;
    }
    return nullptr;
}

// Throws the cells away and makes them again for the current mode, filter, search text and width.
// It does nothing while there is no grid, as in the middle of a rebuild.
void CollectionCatalog::_refresh_catalog() {
    if (!grid_)
        return;
    // A rebuild must not drop the keyboard where the player left it.
    std::string focused_key;
    if (tree()) {
        if (auto* focused = dynamic_cast<CatalogChoice*>(mv::GuiSystem::of(*tree()).focus_owner());
            focused && grid_->is_ancestor_of(focused)) {
            // The cell is about to be freed, so its key is kept and not a pointer. A back is known
            // by its path, a card by its id.
            const mv::Value& path = focused->get_meta("path");
            focused_key = path.is_text() ? path.as_text() : focused->card_id;
        }
    }
    while (grid_->child_count() > 0) {
        mv::Node* child = grid_->child(grid_->child_count() - 1);
        child->queue_free();
    }
    const bool touch = UI::touch_layout();
    if (mode == "backs") {
        const float width = touch ? std::min(140.0f, card_size().x) : 140.0f;
        grid_->set_columns(_fit_columns(width, touch ? 3 : 0));
        _build_backs();
    } else {
        const mv::Vec2 size = card_size();
        // The limits of 4 and 3 match the column counts that card_size works with on touch
        // layouts.
        grid_->set_columns(_fit_columns(size.x, touch ? (editing() ? 4 : 3) : 0));
        _build_card_cells(size);
        _sync_editor_state();
    }
    if (!focused_key.empty()) {
        // The card may have been filtered out by the very change that caused the refill, so there
        // may be no cell to give the focus to.
        if (CatalogChoice* again = cell(focused_key); again && again->is_keyboard_focusable())
            again->grab_focus();
    }
}

// Makes a cell for each catalogue card that passes the search and the filter, in catalogue order.
// The search ignores case and matches any part of the name; empty text matches every card.
void CollectionCatalog::_build_card_cells(mv::Vec2 size) {
    PlayerProgress* p = store();
    const std::string search = search_ ? mv::utf8_lower(search_->text()) : std::string();
    // Cards seen in the editor and in the plain collection are marked under separate names, so a
    // new-card outline is tracked for each of them on its own.
    const char* category = editing() ? "editor" : "cards";
    for (const CardDefinition& data : PrennaZaroRules::CATALOG_DATA) {
        if (!search.empty() && mv::utf8_lower(data.name).find(search) == std::string::npos)
            continue;
        // Without a store no card counts as owned, so the first filter then shows an empty grid.
        const bool owned = p && p->owns_card(data.id);
        const bool prismatic = data.finish == "prismatic";
        if ((_filter_index == 0 && !owned) || (_filter_index == 1 && !prismatic) ||
            (_filter_index == 2 && prismatic))
            continue;

        // The grid may stretch its columns, so the holder takes the extra width and the cell keeps
        // its own size at the top centre.
        auto holder = std::make_unique<mv::Control>("CardColumn_" + data.id);
        holder->set_h_size_flags(mv::SIZE_EXPAND_FILL);
        holder->set_mouse_filter(mv::MouseFilter::Ignore);

        auto face = std::make_unique<MirreCard>();
        face->set_name("CatalogCard_" + data.id);
        face->configure(data.id, data, card_art(data.id), "");
        // The face is there to be looked at; the pointer and the keyboard belong to the cell
        // around it.
        face->set_mouse_filter(mv::MouseFilter::Ignore);
        face->set_focus_mode(mv::FocusMode::None);
        face->set_size(size);
        const mv::TextureRef silhouette =
            data.complete_card_art ? card_art(data.id) : mv::load_texture(FRAME_SOURCE);
        auto made = _choice(std::move(face), size, silhouette, "");
        CatalogChoice* choice = made.get();
        choice->set_name("CatalogChoice_" + data.id);
        choice->card_id = data.id;
        if (!owned)
            choice->art->set_modulate(LOCKED_TINT);
        NewRewardOutline::attach(*choice->visual, category, data.id, silhouette,
                                 data.complete_card_art);
        // Just cards the player owns can be dragged into a deck, whether by mouse or by holding a
        // finger on them.
        choice->can_drag = editing() && owned;
        if (editing()) {
            const std::string id = data.id;
            choice->selection_texture =
                MirreCard::framed_portrait(mv::load_texture(selection_art_path(id)));
            choice->decorate_preview = [id](mv::Control& picture) {
                _decorate_selection(picture, id);
            };
        }
        // The handlers below run long after the loop, so they capture a copy of the id and a weak
        // reference to the cell.
        const std::string id = data.id;
        mv::WeakRef<CatalogChoice> weak(choice);
        choice->mouse_entered.connect(choice, [this, category, id] {
            if (PlayerProgress* s = store())
                s->mark_seen(category, id);
        });
        // In the editor a tap on an owned card adds it to the deck; a locked card, or any card
        // outside the editor, opens its details. The card is marked as seen in either case.
        choice->tapped.connect(choice, [this, weak, category, id] {
            PlayerProgress* s = store();
            if (s)
                s->mark_seen(category, id);
            const CardDefinition* def = PrennaZaroRules::catalog_card(id);
            if (!def)
                return;
            if (editing() && s && s->owns_card(id)) {
                std::optional<mv::Vec2> origin;
                // The centre of the cell is passed along as the place the card comes from. It
                // stays unset if the cell is gone by the time the deferred tap arrives.
                if (const CatalogChoice* c = weak.get())
                    origin = c->global_rect().center();
                _add_card(id, origin);
                return;
            }
            _show_details(*def);
        });
        // A right click opens the details even where a tap would add the card. It is ignored while
        // a notice is open, so that it does not replace that notice.
        choice->gui_input.connect(choice, [this, weak, category, id](const mv::InputEvent& e) {
            if (e.type != mv::InputEvent::Type::MouseButton || e.button != mv::MouseButton::Right ||
                !e.pressed || notice_open())
                return;
            if (PlayerProgress* s = store())
                s->mark_seen(category, id);
            if (CatalogChoice* c = weak.get())
                c->accept_event();
            if (const CardDefinition* def = PrennaZaroRules::catalog_card(id))
                _show_details(*def);
        });
        choice->set_position({});
        holder->set_custom_minimum_size(choice->custom_minimum_size());
        made->set_anchors_preset(mv::LayoutPreset::CenterTop);
        mv::Control* placed = holder->add_child(std::move(made));
        placed->set_anchors_and_offsets_preset(mv::LayoutPreset::CenterTop);
        grid_->add_child(std::move(holder));
    }
}

// ---- the card-back chooser ---------------------------------------------------------------------

void CollectionCatalog::_build_backs() {
    PlayerProgress* p = store();
    const std::string search = search_ ? mv::utf8_lower(search_->text()) : std::string();
    // The basic back goes first wherever it stands in the store's list, and is skipped in the loop
    // so that it does not show twice. The others keep their order.
    std::vector<std::string_view> order{PlayerProgress::BASIC_CARD_BACK};
    for (const CardBackOption& option : PlayerProgress::CARD_BACK_OPTIONS)
        if (option.path != PlayerProgress::BASIC_CARD_BACK)
            order.push_back(option.path);
    const bool touch = UI::touch_layout();
    const float width = touch ? std::min(140.0f, card_size().x) : 140.0f;
    // Touch cells keep the proportions of 140 by 210: a width of 100 gives a height of 150.
    const mv::Vec2 box{width, touch ? width * 1.5f : 210.0f};
    const std::string equipped = p ? p->selected_card_back : std::string();

    for (std::string_view view : order) {
        const std::string path(view);
        const std::string title = back_title(path);
        const bool owned = p && p->owns_card_back(path);
        if ((_filter_index == 0 && !owned) || (_filter_index == 2 && owned))
            continue;
        if (!search.empty() && mv::utf8_lower(title).find(search) == std::string::npos)
            continue;
        const mv::TextureRef cropped = MirreCard::framed_portrait(mv::load_texture(path));
        auto picture = std::make_unique<mv::TextureRect>(cropped, "BackPicture");
        picture->set_expand(true);
        picture->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
        auto made = _choice(std::move(picture), box, cropped, title);
        CatalogChoice* choice = made.get();
        choice->set_name("BackChoice_" + title);
        // cell, _refresh_catalog and _mark_backs recognise a back by these two values, so a cell
        // without them would be passed over.
        choice->set_meta("path", path);
        choice->set_meta("title", title);
        NewRewardOutline::attach(*choice->visual, "backs", path, cropped, true);
        choice->mouse_entered.connect(choice, [this, path] {
            if (PlayerProgress* s = store())
                s->mark_seen("backs", path);
        });
        // The picture is fitted inside the box, so the glow has to be told which part it really
        // covers. A 200 by 400 back has ratio 0.5 against the box's 140 / 210, or 0.667, giving
        // 0.75 across and 1 down.
        if (choice->glow && cropped && cropped->height() > 0) {
            const float r = cropped->size().x / cropped->size().y;
            const float v = box.x / box.y;
            choice->glow->set_parameter("fit_scale",
                                        mv::Vec2{std::min(1.0f, r / v), std::min(1.0f, v / r)});
        }
        if (!owned)
            choice->art->set_modulate(LOCKED_BACK_TINT);
        choice->set_tooltip_text(PlayerProgress::card_back_hint(path));
        // Set before the deferred _refresh further down, which then shows the equipped back in its
        // raised state from the start.
        choice->equipped = path == equipped;
        if (choice->caption)
            choice->caption->set_text(back_caption(title, choice->equipped, owned));
        choice->tapped.connect(choice, [this, path, title] { _confirm_back(path, title); });
        choice->set_h_size_flags(touch ? mv::SIZE_FILL : mv::SIZE_EXPAND_FILL);
        CatalogChoice* placed = grid_->add_child(std::move(made));
        // Put off until the current layout work is over, since the cell has only just joined the
        // grid.
        placed->call_deferred([placed] { placed->_refresh(); });
    }
}

// Answers a tap on a back. A locked one puts its unlock hint in the status line and goes no
// further; an owned one asks before it is equipped. Both are marked as seen first.
void CollectionCatalog::_confirm_back(const std::string& path, const std::string& title) {
    PlayerProgress* p = store();
    if (!p)
        return;
    p->mark_seen("backs", path);
    if (!p->owns_card_back(path)) {
        status_->set_text(PlayerProgress::card_back_hint(path));
        return;
    }
    std::string message = "Deseja equipar o verso %s nas suas cartas?";
    // Puts the title where the %s stands: for Fogo the text reads "o verso Fogo". The sentence
    // must keep its %s, as the position found is used without a check.
    message.replace(message.find("%s"), 2, title);
    mv::VBoxContainer* content = _modal("EQUIPAR VERSO?", message);
    auto row = std::make_unique<mv::HBoxContainer>("NoticeButtons");
    row->set_separation(18);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    auto cancel = _action("CANCELAR", [this] { _dismiss_notice(); });
    cancel->set_name("CancelEquip");
    row->add_child(std::move(cancel));
    // The store is fetched again on the press and not captured, since time passes while the notice
    // is open. The path is a copy for the same reason.
    auto equip = _action("EQUIPAR", [this, path] {
        if (PlayerProgress* s = store())
            s->set_card_back(path);
        _dismiss_notice();
        // Changes the captions and the lift on the existing cells, which leaves the scroll
        // position and the focus just given back by _dismiss_notice as they are.
        _mark_backs(path);
    });
    equip->set_name("ConfirmEquip");
    row->add_child(std::move(equip));
    content->add_child(std::move(row));
}

// Brings every back cell in line with the path passed in, so the back equipped before loses its
// mark in the same pass. Cells without a path and title are left alone.
void CollectionCatalog::_mark_backs(const std::string& equipped_path) {
    const PlayerProgress* p = store();
    for (CatalogChoice* c : cells()) {
        const mv::Value& path = c->get_meta("path");
        const mv::Value& title = c->get_meta("title");
        if (!path.is_text() || !title.is_text())
            continue;
        c->equipped = path.as_text() == equipped_path;
        if (c->caption)
            c->caption->set_text(
                back_caption(title.as_text(), c->equipped, p && p->owns_card_back(path.as_text())));
        // Called after the flag has changed, so that the cell's look is worked out from the new
        // value.
        c->_refresh();
    }
}

}  // namespace mirre

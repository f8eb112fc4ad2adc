/*
 * Runs the overlay in which the player picks a mode, then a deck, then plays or edits it. `_stage`
 * says what is on screen and `_mode` which button is marked; choosing a mode sets both and calls
 * _build(), which throws the old children away and makes new ones from those two values. Picking a
 * deck adds a side panel on a canvas layer of its own and takes the keyboard focus from the
 * controls outside it, so each way of closing the panel has to give that focus back. Results leave
 * as the signals play_requested and edit_requested.
 */
#include "ui/main_menu_play_flow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/box_container.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/render/material.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/card_art_table.h"
#include "ui/game_services.h"
#include "ui/main_menu_style.h"
#include "ui/menu_focus_layer.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"

namespace mirre {

namespace UI = MirreVantleUI;

namespace {

constexpr mv::Color LIFT_CAPTION{0xc1 / 255.0f, 0xf4 / 255.0f, 0xff / 255.0f, 1.0f};

// Pins a control into its parent's rect by anchors, so slide-ins can move it and return.
void place(mv::Control* c, float left_anchor, float left, float right_anchor, float right,
           float top = 0, float bottom = 0) {
    // The control keeps the full height of its parent; left and right are each an anchor plus an
    // offset. Anchors 1 and 1 with offsets -350 and 0, for example, give a strip 350 px wide along
    // the right edge that follows it when the window is resized.
    c->set_anchor(mv::Side::Left, left_anchor);
    c->set_anchor(mv::Side::Right, right_anchor);
    c->set_anchor(mv::Side::Top, 0);
    c->set_anchor(mv::Side::Bottom, 1);
    c->set_offset(mv::Side::Left, left);
    c->set_offset(mv::Side::Right, right);
    c->set_offset(mv::Side::Top, top);
    c->set_offset(mv::Side::Bottom, bottom);
}

// Mixes each channel on a straight line, alpha included: t = 0 gives a, t = 1 gives b. t is not
// clamped, so callers keep it between 0 and 1.
mv::Color blend(mv::Color a, mv::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A lucky side counts as 0 in the strength sum, and number() is not asked of it.
int side_score(const SideValue& side) {
    return side.is_lucky() ? 0 : side.number();
}

}  // namespace

// ---- DeckChoice -------------------------------------------------------------------------------

DeckChoice::DeckChoice(std::string name) : mv::Button({}, std::move(name)) {}

// _set_amount() does nothing outside the tree, so the stored amount is applied here, once the card
// is in it.
void DeckChoice::_enter_tree() {
    mv::Button::_enter_tree();
    _set_amount(amount);
}

void DeckChoice::_mouse_enter() {
    mv::Button::_mouse_enter();
    // The pointer state is kept by hand, while the focus is asked for in _refresh(). Both are
    // needed there, because either one alone holds the card up.
    pointer_over = true;
    _refresh();
}

void DeckChoice::_mouse_exit() {
    mv::Button::_mouse_exit();
    pointer_over = false;
    _refresh();
}

void DeckChoice::_focus_enter() {
    mv::Button::_focus_enter();
    _refresh();
}

void DeckChoice::_focus_exit() {
    mv::Button::_focus_exit();
    _refresh();
}

// Works out afresh whether the card should be lifted instead of reacting to the single event: a
// card that loses the pointer but still has the focus stays up, and an equipped one does not come
// down at all.
void DeckChoice::_refresh() {
    if (!is_inside_tree())
        return;
    // The running animation has to stop first, or two of them would write the amount in the same
    // frames. The new one starts at the current amount, so a card turned back halfway sinks from
    // 0.5 without a jump.
    if (motion)
        motion->kill();
    motion.reset();
    const float target = (equipped || pointer_over || has_focus()) ? 1.0f : 0.0f;
    // With reduced motion the end state is set at once, and no animation is started.
    if (menu_motion_reduced()) {
        _set_amount(target);
        return;
    }
    motion = mv::create_tween(*this);
    motion->tween_method<float>([this](float v) { _set_amount(v); }, amount, target, 0.16, this)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::Out);
}

// Turns one number, 0 at rest and 1 lifted, into position, scale, glow and caption colour, so the
// animation has a single value to drive and the four cannot drift apart.
void DeckChoice::_set_amount(float value) {
    if (!is_inside_tree())
        return;
    amount = value;
    if (visual) {
        // Set again on each call from the current size, so the card grows around its centre even
        // after its size has changed.
        visual->set_pivot_offset(visual->size() * 0.5f);
        if (menu_motion_reduced()) {
            visual->set_position(visual_rest);
            visual->set_scale({1, 1});
        } else {
            // Counted from the resting place and not from the present position, so repeated calls
            // do not add up. At 1 the card stands 3 px to the left and 8 px higher, at 1.045 times
            // its size.
            visual->set_position(visual_rest + mv::Vec2{-3.0f * value, -8.0f * value});
            const float s = 1.0f + 0.045f * value;
            visual->set_scale({s, s});
        }
    }
    // Glow and caption follow the amount with reduced motion too, so the chosen card is still
    // marked when it does not move.
    if (glow)
        glow->set_parameter("amount", value);
    if (caption) {
        caption->set_font_color(blend(UI::IVORY, LIFT_CAPTION, value));
        caption->set_shadow({0.1f, 0.65f, 1.0f, 0.35f * value}, {1, 1}, 1);
    }
}

// ---- PlayFlow: factories ----------------------------------------------------------------------

PlayFlow::PlayFlow(std::string name) : mv::Control(std::move(name)) {}

PlayFlow::~PlayFlow() = default;

std::unique_ptr<mv::Label> PlayFlow::_play_label(const std::string& text, int font_size) {
    return _play_label(text, font_size, UI::IVORY);
}

std::unique_ptr<mv::Label> PlayFlow::_play_label(const std::string& text, int font_size,
                                                 mv::Color color) {
    auto made = UI::label(text, font_size, color);
    made->set_font_path(PLAY_TEXT_FONT);
    // The height comes from the loaded font: at size 16 with a line of 21 px it is the larger of
    // 22 and 24, so 24. If the font cannot be loaded, the font size stands in for the line height.
    const mv::FontRef font = mv::Font::load(PLAY_TEXT_FONT, font_size);
    const float line = font && font->valid() ? std::ceil(font->line_height()) : font_size;
    made->set_custom_minimum_size({0, std::max(static_cast<float>(font_size + 6), line + 3)});
    return made;
}

std::unique_ptr<mv::Label> PlayFlow::_play_heading(const std::string& text,
                                                   const std::string& node_name, int font_size) {
    return _play_heading(text, node_name, font_size, UI::IVORY);
}

std::unique_ptr<mv::Label> PlayFlow::_play_heading(const std::string& text,
                                                   const std::string& node_name, int font_size,
                                                   mv::Color color) {
    // Starts from a play label and then changes the font, so the minimum height found there no
    // longer fits and is measured again. A line of 31 px gives 39.
    auto made = _play_label(text, font_size, color);
    made->set_name(node_name);
    made->set_font_path(PLAY_HEADING_FONT);
    const mv::FontRef font = mv::Font::load(PLAY_HEADING_FONT, font_size);
    const float line = font && font->valid() ? std::ceil(font->line_height()) : font_size;
    made->set_custom_minimum_size({0, line + 8});
    return made;
}

// The caption is a child label and not the button's own text. Its name "ModeCaption" matters: the
// side panel finds the label by it to recolour the closing button.
std::unique_ptr<ModeFrameButton> PlayFlow::_framed_action_button(const std::string& caption,
                                                                 const std::string& node_name,
                                                                 int font_size) {
    auto made = std::make_unique<ModeFrameButton>();
    made->set_name(node_name);
    made->set_custom_minimum_size({0, 58});
    made->set_focus_mode(mv::FocusMode::All);
    made->set_cursor_shape(mv::CursorShape::PointingHand);
    clear_button_look(*made);
    auto label = _play_label(caption, font_size);
    label->set_name("ModeCaption");
    label->set_font_path(BUTTON_FONT);
    label->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    label->set_h_align(mv::HAlign::Center);
    label->set_v_align(mv::VAlign::Center);
    // The label covers the whole button, so it must let the pointer through or no press would
    // reach the button.
    label->set_mouse_filter(mv::MouseFilter::Ignore);
    made->add_child(std::move(label));
    // Taken before the unique_ptr is returned; the button itself does not move when its ownership
    // does, so the pointer stays good.
    ModeFrameButton* raw = made.get();
    made->mouse_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
    made->focus_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
    made->button_down.connect(raw, [] { play_menu_cue("menu_focus"); });
    return made;
}

// A frame button with a picture in place of a caption. It sets no size of its own, so the caller
// has to give one. The child's name "Icon" is how the favourite button's picture is found when its
// colour changes.
std::unique_ptr<ModeFrameButton> PlayFlow::_icon_action(const std::string& node_name,
                                                        const std::string& image,
                                                        const std::string& tooltip) {
    auto made = std::make_unique<ModeFrameButton>();
    made->set_name(node_name);
    made->set_tooltip_text(tooltip);
    made->set_focus_mode(mv::FocusMode::All);
    made->set_cursor_shape(mv::CursorShape::PointingHand);
    clear_button_look(*made);
    auto* icon =
        made->make_child<mv::TextureRect>(mv::load_texture(image, mv::Vec2{64, 64}), "Icon");
    icon->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
    icon->set_expand(true);
    // The 13 px inset keeps the picture clear of the frame on all sides.
    icon->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect, 13);
    icon->set_mouse_filter(mv::MouseFilter::Ignore);
    ModeFrameButton* raw = made.get();
    made->mouse_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
    made->focus_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
    return made;
}

// Makes a card that is just looked at: it takes neither pointer nor focus, so the button it lies
// on gets both. An id the catalogue does not know is drawn from an empty definition instead of
// following a null pointer.
std::unique_ptr<MirreCard> PlayFlow::_card_preview(std::string_view figure_id, mv::Vec2 size,
                                                   const std::string& node_name) {
    auto card = std::make_unique<MirreCard>();
    card->set_name(node_name);
    const CardDefinition* definition = PrennaZaroRules::catalog_card(figure_id);
    card->configure(std::string(figure_id), definition ? *definition : CardDefinition{},
                    card_art(figure_id), "");
    card->set_custom_minimum_size(size);
    card->set_size(size);
    card->set_mouse_filter(mv::MouseFilter::Ignore);
    card->set_focus_mode(mv::FocusMode::None);
    return card;
}

// ---- PlayFlow: pure helpers ---------------------------------------------------------------------

std::string PlayFlow::_strongest_card(const Deck& deck) {
    // Picks the card that stands for the deck, by the sum of its four sides. An empty deck is
    // shown with the first card of the starter deck, so there is an id to return in every case.
    std::string best =
        deck.cards.empty() ? std::string(PrennaZaroRules::STARTER_DECK[0]) : deck.cards.front();
    // Starts below the lowest possible result, since a card missing from the catalogue scores 0.
    int best_score = -1;
    for (const std::string& id : deck.cards) {
        int score = 0;
        if (const CardDefinition* d = PrennaZaroRules::catalog_card(id))
            score = side_score(d->top) + side_score(d->right) + side_score(d->bottom) +
                    side_score(d->left);
        // Strictly greater, so the earlier card wins a tie: totals of 18, 22 and 22 give the
        // second card. The picture therefore depends on the order of the deck.
        if (score > best_score) {
            best_score = score;
            best = id;
        }
    }
    return best;
}

// Checks the number of cards and nothing about which cards they are.
bool PlayFlow::deck_is_playable(const Deck& deck) {
    return deck.cards.size() == PlayerProgress::DECK_SIZE;
}

bool PlayFlow::narrow() const {
    return size().x < 780;
}

// Also true for a low window, unlike narrow(): 800 × 600 is compact without being narrow.
bool PlayFlow::compact_cards() const {
    return size().x < 780 || size().y < 620;
}

// ---- PlayFlow: lifetime and input ---------------------------------------------------------------

void PlayFlow::_enter_tree() {
    mv::Control::_enter_tree();
    set_z_index(1);
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // The overlay stops the pointer, so a press on an empty spot does not reach the menu beneath
    // it.
    set_mouse_filter(mv::MouseFilter::Stop);
    set_process_input(true);
    // Hidden behind the deck editor, the side panel's own layer must not catch the pointer.
    visibility_changed.connect(this, [this] {
        if (mv::CanvasLayer* layer = _detail_canvas.get())
            layer->set_visible(is_visible_in_tree());
    });
    // Fetched before _build(), which reads the deck list from it. It may be null; the shelf then
    // shows the message for having no decks.
    _progress = player_progress();
    // The stage decides the build; the overlay's own size must be known for it.
    update_rect();
    // Built here and not in the constructor, because the layout needs the overlay's size and the
    // sidebar, which is looked up through the tree.
    _build();
}

// Needed besides _release_detail(), because the flow can be removed while the panel is open. The
// weak references skip widgets that have gone in the meantime.
void PlayFlow::_exit_tree() {
    // Widgets outside the overlay get back the focus the side panel took from them.
    for (auto& [widget, mode] : _detail_focus)
        if (mv::Control* c = widget.get())
            c->set_focus_mode(mode);
    _detail_focus.clear();
    mv::Control::_exit_tree();
}

// Focus wrapping comes first. After that just the cancel key with the side panel open is used
// here; in every other stage the key passes on untouched.
void PlayFlow::_input(const mv::InputEvent& event) {
    // Hidden behind the deck editor, the flow leaves the keys to what is visible.
    if (!is_visible_in_tree() || wrap_focus(event))
        return;
    if (!detail_open() || !event.is_action_pressed("ui_cancel"))
        return;
    // Marked as handled so the same key press does not go on to close something else as well.
    if (tree())
        tree()->set_input_as_handled();
    _close_detail();
}

// Makes Tab go round inside the overlay and returns true if it has moved the focus. With stops A,
// B and C, Tab on C goes to A and the reverse on A goes to C; on B it returns false and the normal
// step follows.
bool PlayFlow::wrap_focus(const mv::InputEvent& event) {
    const bool next = event.is_action_pressed("ui_focus_next");
    if ((!next && !event.is_action_pressed("ui_focus_prev")) || !tree())
        return false;
    mv::Control* owner = mv::GuiSystem::of(*tree()).focus_owner();
    // A focus held outside the overlay is left alone. With no focus at all the code goes on, and
    // Tab lands on the first control or, backwards, on the last.
    if (owner && !is_ancestor_of(owner))
        return false;
    // Only the overlay's own plane: the editor, the side panel and the delete box are layers of
    // their own, which keep the keyboard inside them already.
    std::vector<mv::Control*> mine;
    mv::Control::collect_keyboard_focusables(*this, mine);
    if (mine.empty())
        return false;
    if (owner) {
        if ((next ? mine.back() : mine.front()) != owner)
            return false;
        // Even the last control in the list may have a next neighbour inside the overlay, for
        // instance by a focus order set by hand. That step is then left to the normal handling.
        const mv::Control* onward =
            next ? owner->find_next_valid_focus() : owner->find_prev_valid_focus();
        if (onward && is_ancestor_of(onward))
            return false;
    }
    (next ? mine.front() : mine.back())->grab_focus();
    tree()->set_input_as_handled();
    return true;
}

// Once true, the mode stays true: a later call with false does not clear it. The focus is moved
// just at the mode stage; later stages read the flag when they are built.
void PlayFlow::set_keyboard_mode(bool active) {
    _keyboard_mode = _keyboard_mode || active;
    if (active && _stage == "mode" && !_mode_buttons.empty()) {
        _mode_buttons.front()->grab_focus_deferred();
    }
}

// ---- PlayFlow: build ---------------------------------------------------------------------------

void PlayFlow::_slide_in(mv::Control* control, float distance) {
    // Nothing has to be done with reduced motion, since the control already stands in its final
    // place.
    if (!control || menu_motion_reduced())
        return;
    // A control just added may not have been laid out yet. Without this step position() could be
    // stale, and the slide would end in the wrong place.
    control->update_rect();
    const mv::Vec2 target = control->position();
    // The sign gives the side it comes from: with a target of 300, a distance of -70 starts at 230
    // and moves right, while a positive one starts to the right of the target.
    control->set_position({target.x + distance, target.y});
    mv::Color faded = control->modulate();
    faded.a = 0;
    control->set_modulate(faded);
    auto tween = mv::create_tween(*control);
    // Move and fade run side by side. The fade is the shorter one, 0.14 s against 0.22 s, so the
    // control is fully visible before it stops.
    tween->set_parallel(true);
    tween
        ->tween_method<float>(
            [control, target](float x) {
                control->set_position({x, target.y});
            },
            target.x + distance, target.x, 0.22, control)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::Out);
    tween->tween_method<float>(
        [control](float a) {
            // Reads the colour again at each step and changes just its alpha, so the tint of the
            // control is kept.
            mv::Color c = control->modulate();
            c.a = a;
            control->set_modulate(c);
        },
        0.0f, 1.0f, 0.14, control);
}

// Rebuilds everything from `_stage` and `_mode`, so set both before calling. An open side panel is
// released first, which gives the focus back before anything is removed.
void PlayFlow::_build() {
    if (detail_open())
        _release_detail();
    // These are plain pointers to buttons about to be freed, so the list must be emptied before
    // they go.
    _mode_buttons.clear();
    // Freeing is queued because this can run from the press of one of these very buttons. The loop
    // ends when no child is left, so it relies on queue_free() taking the node out of the child
    // list at once.
    while (child_count() > 0)
        child(child_count() - 1)->queue_free();

    auto* frame = make_child<mv::Control>("PlayFlowFrame");
    place(frame, 0, _frame_left(), 1, 0);
    frame->set_mouse_filter(mv::MouseFilter::Ignore);
    frame->update_rect();

    _build_modes(frame);

    std::unique_ptr<mv::Control> shelf = _build_shelf();
    shelf->set_name("DeckShelfLayer");
    // Lower than the mode column's 3, so the shelf comes out from behind that column when it
    // slides in from the left.
    shelf->set_z_index(1);
    place(shelf.get(), 0, _modes_width(), 1, 0);
    // The shelf is built at every stage and just hidden at the first, so `_shelf_layer` is set
    // whichever stage is shown.
    shelf->set_visible(_stage != "mode");
    _shelf_layer = mv::WeakRef<mv::Control>(frame->add_child(std::move(shelf)));

    // Applies when the flow enters the tree already at this stage; a click on a deck calls
    // _build_detail() directly.
    if (_stage == "detail")
        _build_detail();
    _refresh_modes();

    if (_stage == "mode") {
        _slide_in(dynamic_cast<mv::Control*>(frame->find_child("PlayModes", false)), -70);
    } else if (_stage == "decks" || _stage == "challenge" || _stage == "history") {
        _slide_in(_shelf_layer.get(), -90);
    }
}

// Finds the sidebar by its node name in the current scene. The result is empty without a tree, a
// scene or such a node, and each caller has its own fallback for that.
std::optional<mv::Rect2> PlayFlow::_sidebar_rect() const {
    if (tree() && tree()->current_scene())
        if (auto* sidebar =
                dynamic_cast<mv::Control*>(tree()->current_scene()->find_child("MenuSidebar")))
            return sidebar->global_rect();
    return std::nullopt;
}

// Starts the frame a little before the sidebar ends, so the two overlap: a sidebar at 0 and 300 px
// wide gives 243 - 3 = 240. Without a sidebar the frame starts at 270.
float PlayFlow::_frame_left() const {
    if (const std::optional<mv::Rect2> r = _sidebar_rect())
        return r->position.x + 0.81f * r->size.x - 3;
    return 270;
}

// Size along one axis, 0 for x and any other value for y. Before the first layout the overlay's
// own size is 0, so the canvas size stands in, and without a tree a flat 720.
float PlayFlow::_overlay_size(int axis) const {
    const float own = axis == 0 ? size().x : size().y;
    if (own > 0)
        return own;
    return tree() ? (axis == 0 ? tree()->canvas_size().x : tree()->canvas_size().y) : 720.0f;
}

float PlayFlow::_modes_width() const {
    // In a tall window the height would give a column wider than the frame: the shelf beside
    // it keeps at least the rest.
    const float frame_width = std::max(0.0f, _overlay_size(0) - _frame_left());
    // The width follows the height until it would pass 45% of the frame. At 1920 × 1074 with the
    // frame starting at 240 it is 472, below the limit of 756; at 720 × 1280 the height asks for
    // about 563 and the limit gives 216.
    return std::min(472.0f * _overlay_size(1) / 1074.0f, 0.45f * frame_width);
}

void PlayFlow::_build_modes(mv::Control* frame) {
    const float h = _overlay_size(1);
    const float width = _modes_width();
    // The width without the 45% limit. Its ratio to the real width narrows the backdrop as well: a
    // column held to half its width gets art drawn at half width, at full height.
    const float full_width = 472.0f * h / 1074.0f;
    auto* column = frame->make_child<mv::Control>("PlayModes");
    place(column, 0, 0, 0, width);
    // Keeps the column above the shelf, whose edge would otherwise cover the part of the backdrop
    // that reaches past the column.
    column->set_z_index(3);
    column->set_mouse_filter(mv::MouseFilter::Ignore);

    const mv::TextureRef art = mv::load_texture(MODE_PANEL);
    auto* backdrop = column->make_child<mv::TextureRect>(art, "ModeBackdrop");
    backdrop->set_stretch(mv::TextureRect::Stretch::Scale);
    backdrop->set_expand(true);
    // The art reaches past the column by its own share, also where the column is narrowed.
    const float art_width = art && art->size().y > 0 ? art->size().x * h / art->size().y *
                                                           (width / std::max(1.0f, full_width))
                                                     : width;
    backdrop->set_position({0, 0});
    backdrop->set_size({art_width, h});
    backdrop->set_mouse_filter(mv::MouseFilter::Ignore);

    auto* buttons = column->make_child<mv::VBoxContainer>("ModeButtons");
    buttons->set_separation(12);
    // A window too low for the column below its usual top lifts it.
    // A column too slim for the captions (the smallest windows) narrows its paddings and type,
    // and starts its buttons where the sidebar, drawn above it, ends.
    const bool slim = width < 150;
    float pad_left = 20, pad_right = 20;
    if (slim) {
        pad_right = 8;
        pad_left = 8;
        // For a sidebar from 0 to 200 the frame starts at 159, so the padding becomes 200 - 159 +
        // 4 = 45 and the buttons begin 4 px after the sidebar's edge.
        if (const std::optional<mv::Rect2> rail = _sidebar_rect())
            pad_left = std::max(8.0f, rail->end().x - _frame_left() + 4);
    }
    // The top is 136 as long as the window has room: a height of 720 gives 136, 300 gives 72, and
    // 200 stops at 8. The block of 220 holds three buttons of 64 with two gaps of 12, which is
    // 216.
    buttons->set_position({pad_left, std::min(136.0f, std::max(8.0f, h - 220 - 8))});
    buttons->set_size({std::max(0.0f, width - pad_left - pad_right), 220});
    buttons->set_mouse_filter(mv::MouseFilter::Ignore);

    const int caption_size = slim ? 13 : narrow() ? 16 : 19;
    const float caption_inset = slim ? 4 : 10;
    const std::pair<const char*, const char*> modes[] = {
        {"story", "HISTÓRIA"}, {"ai", "JOGAR VS. IA"}, {"challenges", "DESAFIOS"}};
    for (const auto& [mode, caption] : modes) {
        auto button = std::make_unique<ModeFrameButton>();
        // _refresh_modes() cuts the "Mode_" prefix off again to compare the rest with `_mode`, so
        // the name carries the mode's id and both places must use the same prefix.
        button->set_name(std::string("Mode_") + mode);
        button->set_text(caption);
        button->set_custom_minimum_size({0, 64});
        button->set_focus_mode(mv::FocusMode::All);
        button->set_cursor_shape(mv::CursorShape::PointingHand);
        clear_button_look(*button);
        auto label = _play_label(caption, caption_size);
        label->set_name("ModeCaption");
        label->set_font_path(BUTTON_FONT);
        label->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        label->set_offset(mv::Side::Left, caption_inset);
        label->set_offset(mv::Side::Right, -caption_inset);
        label->set_h_align(mv::HAlign::Center);
        label->set_v_align(mv::VAlign::Center);
        label->set_mouse_filter(mv::MouseFilter::Ignore);
        button->add_child(std::move(label));
        ModeFrameButton* raw = buttons->add_child(std::move(button));
        raw->mouse_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
        raw->focus_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
        const std::string id = mode;
        raw->pressed.connect(raw, [this, id] { _choose_mode(id); });
        // Kept in the order shown; set_keyboard_mode() gives the focus to the first entry.
        _mode_buttons.push_back(raw);
    }
}

void PlayFlow::_refresh_modes() {
    for (ModeFrameButton* button : _mode_buttons) {
        const std::string& name = button->name();
        // Searching backwards from position 0 tests for the prefix alone: "Mode_ai" becomes "ai",
        // and a name without the prefix is compared whole.
        const std::string id = name.rfind("Mode_", 0) == 0 ? name.substr(5) : name;
        button->set_selected_state(id == _mode);
    }
}

// The mode's id and the stage are separate words: "ai" leads to the stage "decks", "challenges" to
// "challenge", and anything else, "story" included, to "history". The stage has to be set before
// _build() reads it.
void PlayFlow::_choose_mode(const std::string& mode) {
    play_menu_cue("ui_confirm");
    _mode = mode;
    if (mode == "ai") {
        _stage = "decks";
        _build();
        if (_keyboard_mode && _shelf_layer.get()) {
            mv::Control* first = nullptr;
            // The walk goes on while the callback returns true, so it ends at the first deck card.
            // If there are no decks, `first` stays null and the focus is not moved.
            _shelf_layer.get()->walk([&first](mv::Node& n) {
                if (n.name().rfind("DeckChoice_", 0) == 0) {
                    first = dynamic_cast<mv::Control*>(&n);
                    return first == nullptr;
                }
                return true;
            });
            if (first)
                first->grab_focus_deferred();
        }
    } else if (mode == "challenges") {
        _stage = "challenge";
        _build();
    } else {
        _stage = "history";
        _build();
    }
}

// Returns the shelf without a parent; _build() names, places and adds it. It has no size of its
// own while it is being filled, so the measurements below are worked out from the overlay.
std::unique_ptr<mv::Control> PlayFlow::_build_shelf() {
    auto shelf = std::make_unique<mv::Control>("DeckShelfLayer");
    shelf->set_mouse_filter(mv::MouseFilter::Stop);

    auto* art = shelf->make_child<mv::TextureRect>(mv::load_texture(WIDE_PANEL), "DeckShelfArt");
    art->set_stretch(mv::TextureRect::Stretch::Scale);
    art->set_expand(true);
    art->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    art->set_mouse_filter(mv::MouseFilter::Ignore);

    auto* panel = shelf->make_child<mv::PanelContainer>("DeckShelf");
    panel->set_style(std::make_shared<mv::StyleBoxEmpty>());
    panel->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    panel->set_mouse_filter(mv::MouseFilter::Ignore);

    auto* seam = shelf->make_child<mv::ColorRect>(UI::GOLD, "DeckLayerGoldSeam");
    seam->set_anchor(mv::Side::Bottom, 1);
    seam->set_offset(mv::Side::Right, 1.5f);
    seam->set_mouse_filter(mv::MouseFilter::Ignore);

    auto* inset = panel->make_child<mv::MarginContainer>("ShelfInset");
    inset->set_margin_all(narrow() ? 20 : 30);
    inset->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* stack = inset->make_child<mv::VBoxContainer>("ShelfStack");
    stack->set_separation(10);
    stack->set_mouse_filter(mv::MouseFilter::Ignore);

    const char* heading = _stage == "history"     ? "HISTÓRIA"
                          : _stage == "challenge" ? "DESAFIOS"
                                                  : "CLIQUE NO SEU DECK";
    auto title = _play_heading(heading, "DeckShelfHeading", 24);
    title->set_h_align(mv::HAlign::Center);
    title->set_custom_minimum_size({0, std::max(46.0f, title->custom_minimum_size().y)});
    stack->add_child(std::move(title));
    auto* divider = stack->make_child<mv::ColorRect>(UI::GOLD, "ShelfDivider");
    divider->set_custom_minimum_size({0, 1});
    divider->set_mouse_filter(mv::MouseFilter::Ignore);

    // These two stages show a message in place of decks. It takes all the height left under the
    // heading, so its text stands in the middle of it.
    if (_stage == "challenge" || _stage == "history") {
        auto message =
            _play_label(_stage == "challenge" ? "Ainda não há desafios disponíveis."
                                              : "O modo História está em desenvolvimento.",
                        narrow() ? 16 : 18);
        message->set_name("ShelfMessage");
        message->set_h_align(mv::HAlign::Center);
        message->set_v_align(mv::VAlign::Center);
        message->set_overrun(mv::TextOverrun::NeverCut);
        message->set_v_size_flags(mv::SIZE_EXPAND_FILL);
        stack->add_child(std::move(message));
        return shelf;
    }

    // A shelf too narrow for two deck cards shows one per row; one too narrow for a single
    // card scrolls sideways as well, so every card stays reachable.
    const float card_width = CARD_WIDTH + 28;
    // The width inside the shelf's margins. An overlay of 1280 × 720 with the frame starting at
    // 240 leaves 1280 - 240 - 316 - 60 = 664. It has to match the margins set on ShelfInset above.
    const float room = _overlay_size(0) - _frame_left() - _modes_width() - 2 * (narrow() ? 20 : 30);
    auto* scroll = stack->make_child<mv::ScrollContainer>("DeckChoicesScroll");
    scroll->set_horizontal_scroll_mode(room < card_width
                                           ? mv::ScrollContainer::ScrollMode::Auto
                                           : mv::ScrollContainer::ScrollMode::Disabled);
    // Brings a deck into view when the keyboard focus reaches it below the visible rows.
    scroll->set_follow_focus(true);
    scroll->set_v_size_flags(mv::SIZE_EXPAND_FILL);
    auto* center = scroll->make_child<mv::CenterContainer>("DeckChoicesCenter");
    center->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    center->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* grid = center->make_child<mv::GridContainer>("DeckChoices");
    // Two columns need both cards, the 24 px gap between them and 12 px to spare.
    grid->set_columns(room < 2 * card_width + 24 + 12 ? 1 : 2);
    grid->set_h_separation(24);
    grid->set_v_separation(24);
    grid->set_mouse_filter(mv::MouseFilter::Ignore);
    const std::vector<Deck> decks = _progress ? _progress->get_decks() : std::vector<Deck>{};
    for (const Deck& deck : decks)
        grid->add_child(_make_deck_choice(deck));
    if (decks.empty()) {
        auto none = _play_label("Nenhum deck disponível. Abra Coleção para criar um.", 16);
        none->set_name("NoDecks");
        none->set_h_align(mv::HAlign::Center);
        stack->add_child(std::move(none));
    }
    return shelf;
}

// Nests a deck's picture, name and state in one button. Every child lets the pointer through, so
// hover and press belong to the button as a whole.
std::unique_ptr<DeckChoice> PlayFlow::_make_deck_choice(const Deck& deck) {
    const bool compact = compact_cards();
    const mv::Vec2 card_size{CARD_WIDTH, CARD_HEIGHT};
    auto choice = std::make_unique<DeckChoice>("DeckChoice_" + deck.id);
    choice->set_focus_mode(mv::FocusMode::All);
    // Clicks stay with the card; the wheel goes on to the shelf's scroll view.
    choice->set_mouse_filter(mv::MouseFilter::Pass);
    choice->set_cursor_shape(mv::CursorShape::PointingHand);
    clear_button_look(*choice);
    // The extra 28 px of width are the same as in the shelf's `card_width`; change them together,
    // or the column count no longer fits the cards.
    const mv::Vec2 least{card_size.x + 28, card_size.y + 68};
    choice->set_custom_minimum_size(least);

    auto* content = choice->make_child<mv::VBoxContainer>("DeckChoiceContent");
    content->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    content->set_separation(8);
    content->set_alignment(mv::BoxContainer::Alignment::Center);
    content->set_mouse_filter(mv::MouseFilter::Ignore);
    // Empty space above the card for its lift: it rises 8 px, and half of its 4.5% growth goes
    // upwards as well.
    auto* lift_room = content->make_child<mv::Control>("LiftRoom");
    lift_room->set_custom_minimum_size({0, 20});
    lift_room->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* area = content->make_child<mv::CenterContainer>("CardArea");
    area->set_custom_minimum_size({0, card_size.y + 12});
    area->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* holder = area->make_child<mv::Control>("CardHolder");
    holder->set_custom_minimum_size(card_size);
    holder->set_mouse_filter(mv::MouseFilter::Ignore);
    // The container lays out the holder, while this inner control is free of any layout.
    // DeckChoice can therefore move and scale it without the container setting it back.
    auto* visual = holder->make_child<mv::Control>("DeckVisual");
    visual->set_size(card_size);
    visual->set_pivot_offset(card_size * 0.5f);
    visual->set_mouse_filter(mv::MouseFilter::Ignore);

    const std::string figure = _strongest_card(deck);
    const CardDefinition* definition = PrennaZaroRules::catalog_card(figure);
    auto* halo = visual->make_child<mv::ColorRect>(mv::Color{1, 1, 1, 1}, "DeckHalo");
    // Reaches 12% of the card's size past each edge, as -0.12 + 1.24 = 1.12. It is added before
    // the card, so it is drawn behind it.
    halo->set_position(card_size * -0.12f);
    halo->set_size(card_size * 1.24f);
    halo->set_mouse_filter(mv::MouseFilter::Ignore);
    auto glow = mv::ShaderMaterial::with_program("src/ui/deck_hover_glow");
    // The glow follows the outline of what is really drawn: the art itself for a card whose art is
    // complete, the common frame for all others, and also for an unknown card.
    glow->set_parameter("silhouette", definition && definition->complete_card_art
                                          ? card_art(figure)
                                          : mv::load_texture(FRAME_SOURCE));
    glow->set_parameter("card_size", card_size);
    glow->set_parameter("projection_strength", 0.0f);
    glow->set_parameter("amount", 0.0f);
    halo->set_material(glow);
    visual->add_child(_card_preview(figure, card_size, "DeckChoiceCard_" + deck.id));

    auto name = _play_label(deck.name.empty() ? "Meu deck" : deck.name, compact ? 17 : 20);
    name->set_name("DeckName");
    name->set_h_align(mv::HAlign::Center);
    name->set_custom_minimum_size({160, name->custom_minimum_size().y});
    name->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Label* caption = content->add_child(std::move(name));

    const bool valid = deck_is_playable(deck);
    // The active deck is named as such even when it is incomplete; otherwise a deck of three cards
    // reads "3/5 CARTAS". The colour goes by completeness alone, so an active but incomplete deck
    // has the muted one. The 5 is written out and has to follow DECK_SIZE.
    const std::string marker = _progress && deck.id == _progress->active_deck_id ? "DECK ATIVO"
                               : valid                                           ? "PRONTO"
                                       : std::to_string(deck.cards.size()) + "/5 CARTAS";
    auto mark = _play_label(marker, compact ? 12 : 14, valid ? UI::TEAL : UI::MUTED);
    mark->set_name("DeckMarker");
    mark->set_h_align(mv::HAlign::Center);
    mark->set_mouse_filter(mv::MouseFilter::Ignore);
    content->add_child(std::move(mark));

    // The button holds its whole content, the marker of the last row included.
    DeckChoice* raw = choice.get();
    // Grows the button with its content but not below `least`: a least width of 200 and a content
    // width of 215 give 215. It runs once now and again whenever the content's minimum changes.
    auto fit = [raw, content, least] {
        const mv::Vec2 need = content->combined_minimum_size();
        raw->set_custom_minimum_size({std::max(least.x, need.x), std::max(least.y, need.y)});
    };
    fit();
    content->minimum_size_changed.connect(raw, fit);

    // These point to the button's own children, so they last as long as it does. They are set
    // before the card enters the tree, where _enter_tree() first applies the amount to them.
    choice->visual = visual;
    choice->caption = caption;
    choice->glow = std::move(glow);
    // Copied because the handler outlives `deck`, which refers to an entry of a list local to
    // _build_shelf().
    const std::string id = deck.id;
    choice->pressed.connect(raw, [this, id] { _select_deck(id); });
    choice->mouse_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
    choice->focus_entered.connect(raw, [] { play_menu_cue("menu_focus"); });
    return choice;
}

// Does not call _build(): the shelf stays as it is, with its scroll position, and just the side
// panel is replaced. A panel still open is released first, so the focus modes it saved are not
// lost.
void PlayFlow::_select_deck(const std::string& deck_id) {
    play_menu_cue("ui_confirm");
    _selected_deck_id = deck_id;
    _mode = "ai";
    _stage = "detail";
    if (detail_open())
        _release_detail();
    _build_detail();
}

// ---- PlayFlow: side panel -----------------------------------------------------------------------

void PlayFlow::_build_detail() {
    // Only the panel's own controls may take the keyboard focus while it is open.
    if (tree() && tree()->current_scene()) {
        // Has to run before the new layer is created, or the panel's own buttons would be switched
        // off too. Controls that already refuse the focus are not recorded, so they are not
        // changed later either.
        tree()->current_scene()->walk([this](mv::Node& n) {
            if (auto* c = dynamic_cast<mv::Control*>(&n)) {
                if (c->focus_mode() != mv::FocusMode::None) {
                    // Held weakly, since a widget may be freed while the panel is open.
                    _detail_focus.emplace_back(mv::WeakRef<mv::Control>(c), c->focus_mode());
                    if (c->has_focus())
                        c->release_focus();
                    c->set_focus_mode(mv::FocusMode::None);
                }
            }
            return true;
        });
    }
    const bool touch = UI::touch_layout();
    FocusLayerHandles layer = FocusLayer::create(*this, DETAIL_LEVEL, true);
    _detail_canvas = mv::WeakRef<mv::CanvasLayer>(layer.canvas);
    mv::Control* root = layer.root;

    // A window narrower than the panel gets a panel as wide as itself.
    const float screen_width = tree() ? tree()->canvas_size().x : size().x;
    // Normally 350 px, or 390 on touch; a window 320 px wide gets a panel of 320.
    const float width = std::min(touch ? 390.0f : 350.0f, std::max(1.0f, screen_width));
    auto* panel = root->make_child<mv::Control>("DeckDetailLayer");
    panel->set_z_index(2);
    place(panel, 1, -width, 1, 0);
    // Stops presses on the panel itself from reaching the root, where they would count as a press
    // outside and close it.
    panel->set_mouse_filter(mv::MouseFilter::Stop);
    _detail_layer = mv::WeakRef<mv::Control>(panel);

    // A press outside the panel (it reaches the layer's root) closes it once the frame ends.
    root->gui_input.connect(root, [this](const mv::InputEvent& e) {
        const bool press = (e.type == mv::InputEvent::Type::MouseButton &&
                            e.button == mv::MouseButton::Left && e.pressed) ||
                           (e.type == mv::InputEvent::Type::Touch && e.pressed);
        // Closing frees the layer whose input is being handled, so it waits for the end of the
        // frame. By then the panel may have been closed another way, hence the second check.
        if (press)
            call_deferred([this] {
                if (detail_open())
                    _close_detail();
            });
    });

    auto* art = panel->make_child<mv::TextureRect>(mv::load_texture(DETAIL_PANEL), "DetailArt");
    art->set_stretch(mv::TextureRect::Stretch::KeepAspectCovered);
    art->set_expand(true);
    art->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    art->set_mouse_filter(mv::MouseFilter::Ignore);

    auto* inset = panel->make_child<mv::MarginContainer>("DetailInset");
    inset->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    inset->set_margin(mv::Side::Left, 22);
    inset->set_margin(mv::Side::Right, 22);
    inset->set_margin(mv::Side::Top, touch ? 24 : 38);
    inset->set_margin(mv::Side::Bottom, touch ? 20 : 70);
    inset->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* stack = inset->make_child<mv::VBoxContainer>("DetailStack");
    stack->set_separation(touch ? 8 : 12);
    stack->set_mouse_filter(mv::MouseFilter::Ignore);

    // Without progress data this is an empty deck: the cover falls back to a starter card, the
    // name to "Meu deck", and JOGAR is disabled.
    const Deck deck = _progress ? _progress->get_deck(_selected_deck_id) : Deck{};
    auto title = _play_heading("VS. IA", "DetailStageTitle", 27);
    title->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(title));
    auto* divider = stack->make_child<mv::ColorRect>(UI::GOLD, "DetailDivider");
    divider->set_custom_minimum_size({0, 1});
    divider->set_mouse_filter(mv::MouseFilter::Ignore);
    auto spacer = [stack](float h) {
        auto* s = stack->make_child<mv::Control>("DetailSpacer");
        s->set_custom_minimum_size({0, h});
        s->set_mouse_filter(mv::MouseFilter::Ignore);
        return s;
    };
    // The one spacer whose pointer is kept, because fit_detail() shrinks it when the window is
    // low.
    mv::Control* gap = spacer(touch ? 8 : 85);

    const mv::Vec2 cover_size = touch ? mv::Vec2{116, 174} : mv::Vec2{142, 210};
    auto* row = stack->make_child<mv::Control>("SelectedDeckActions");
    // Wide enough for both icon groups beside the cover.
    row->set_custom_minimum_size({cover_size.x + 2 * (42 + 32), touch ? 208.0f : 230.0f});
    row->set_mouse_filter(mv::MouseFilter::Ignore);
    // Builds one icon with its caption below. The row is a plain control that does not arrange its
    // children, so place_deck_actions() positions them, finding each box by the node name plus
    // "Group".
    auto group = [this, row](const std::string& node, const char* image, const char* tooltip,
                             const char* caption) {
        auto* box = row->make_child<mv::VBoxContainer>(node + "Group");
        box->set_separation(6);
        box->set_alignment(mv::BoxContainer::Alignment::Center);
        box->set_size({64, 66});
        box->set_mouse_filter(mv::MouseFilter::Ignore);
        ModeFrameButton* button = box->add_child(_icon_action(node, image, tooltip));
        button->set_custom_minimum_size({52, 44});
        button->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        auto label = _play_label(caption, 11);
        label->set_h_align(mv::HAlign::Center);
        label->set_autowrap(false);
        label->set_overrun(mv::TextOverrun::Ellipsis);
        label->set_mouse_filter(mv::MouseFilter::Ignore);
        box->add_child(std::move(label));
        return button;
    };
    ModeFrameButton* favorite = group("FavoriteDeck", ICON_FAVORITE, "Favoritar deck", "FAVORITO");
    ModeFrameButton* edit = group("EditDeck", ICON_EDIT, "Editar deck", "EDITAR");
    auto* cover = row->make_child<mv::Control>("StaticSelectedDeckCover");
    cover->set_size(cover_size);
    cover->set_mouse_filter(mv::MouseFilter::Ignore);
    cover->add_child(_card_preview(_strongest_card(deck), cover_size, "SelectedDeckCover"));
    // The row has no final size yet. The deferred call places the parts for the first time, and
    // the signal does it again after each later change.
    row->resized.connect(row, [this, row] { place_deck_actions(row); });
    row->call_deferred([this, row] { place_deck_actions(row); });

    if (auto* icon = dynamic_cast<mv::TextureRect*>(favorite->find_child("Icon")))
        icon->set_modulate(deck.favorite ? UI::GOLD : UI::IVORY);
    favorite->pressed.connect(favorite, [this] { _toggle_favorite(); });
    // The deck id is read when the button is pressed, not when it is connected; the panel is
    // rebuilt for each deck, so both name the same one.
    edit->pressed.connect(edit, [this] { edit_requested.emit(_selected_deck_id); });

    spacer(touch ? 10 : 6);
    auto name = _play_label(deck.name.empty() ? "Meu deck" : deck.name, touch ? 21 : 17);
    name->set_name("SelectedDeckName");
    name->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(name));
    spacer(8);

    ModeFrameButton* play =
        stack->add_child(_framed_action_button("JOGAR", "PlaySelectedDeck", 22));
    play->set_custom_minimum_size({230, 60});
    play->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
    // Idle and hover use the same picture, so JOGAR looks highlighted all the time as the panel's
    // main action.
    play->idle_art = mv::load_texture(MODE_HOVER);
    play->hover_art = mv::load_texture(MODE_HOVER);
    play->gold_idle = true;
    play->gold_hover = true;
    play->set_disabled(!deck_is_playable(deck));
    play->pressed.connect(play, [this] { play_requested.emit("ai", _selected_deck_id); });

    UI::set_focus_order({favorite, edit, play});

    ModeFrameButton* close = panel->add_child(_framed_action_button("×", "CloseDeckDetail", 30));
    close->set_anchor(mv::Side::Left, 1);
    close->set_anchor(mv::Side::Right, 1);
    // Both sides hang on the right edge, so the button spans from 50 to 8 px left of it, 42 px
    // wide, and moves with the panel.
    close->set_offset(mv::Side::Left, -8 - 42);
    close->set_offset(mv::Side::Right, -8);
    close->set_offset(mv::Side::Top, 6);
    close->set_offset(mv::Side::Bottom, 6 + 42);
    close->set_custom_minimum_size({42, 42});
    const mv::Color soft{1, 1, 1, 0.78f};
    close->text_color = soft;
    close->hover_text_color = soft;
    if (auto* label = dynamic_cast<mv::Label*>(close->find_child("ModeCaption")))
        label->set_font_color(soft);
    // The × is for the pointer and stays out of the Tab order set above. The keyboard closes the
    // panel with the cancel key, which _input() handles.
    close->set_focus_mode(mv::FocusMode::None);
    close->pressed.connect(close, [this] { _close_detail(); });

    auto fit = [panel, inset, gap, touch] { fit_detail(panel, inset, gap, touch); };
    panel->resized.connect(panel, fit);
    inset->minimum_size_changed.connect(inset, fit);
    // fit_detail() gives up on a panel without a size, so the rectangle has to be worked out
    // before the first call.
    panel->update_rect();
    fit();

    if (_keyboard_mode)
        play->grab_focus_deferred();
    // Comes last, because the slide reads the panel's position as its target.
    _slide_in(panel, 350);
}

// Fits the content to the panel's height in two steps, empty space first and scale second. It runs
// after each change of size or content, so it must reach the same result however often it is
// called.
void PlayFlow::fit_detail(mv::Control* panel, mv::MarginContainer* inset, mv::Control* gap,
                          bool touch) {
    const mv::Vec2 room = panel->size();
    if (room.x <= 0 || room.y <= 0)
        return;
    // On a low window the empty room above the deck and below JOGAR gives way first...
    const float full_gap = touch ? 8 : 85;
    const float full_bottom = touch ? 20 : 70;
    // The height the content would have with both spaces at full size, whatever an earlier call
    // has taken away. With the gap now at 25 instead of 85 and a measured 640, it is 700.
    const float natural = inset->combined_minimum_size().y +
                          (full_gap - gap->custom_minimum_size().y) +
                          (full_bottom - inset->margin(mv::Side::Bottom));
    float over = natural - room.y;
    // With a natural height of 700 and room for 600, 100 px are too many: the gap goes from 85 to
    // 8 and saves 77, and the bottom margin gives the other 23, from 70 to 47. On touch the gap is
    // already 8 and cannot give any.
    const float gap_h = std::max(8.0f, full_gap - std::max(0.0f, over));
    over -= full_gap - gap_h;
    const float bottom = std::max(20.0f, full_bottom - std::max(0.0f, over));
    // Both setters announce a new minimum size, which brings this back here: set only changes.
    gap->set_custom_minimum_size({0, gap_h});
    if (inset->margin(mv::Side::Bottom) != bottom)
        inset->set_margin(mv::Side::Bottom, bottom);
    // ...then the whole content is drawn smaller, so JOGAR stays inside the window.
    const mv::Vec2 need = inset->combined_minimum_size();
    const float s = fit_scale(need, room);
    // Position and size are set by hand from here on, so the anchors that stretched the content
    // over the panel have to go.
    inset->set_anchors_and_offsets_preset(mv::LayoutPreset::TopLeft);
    inset->set_position({0, 0});
    inset->set_scale({s, s});
    // Scaling does not change the layout size, so the content is laid out larger and then drawn
    // smaller: at a scale of 0.8, a room of 350 × 480 is laid out as 437.5 × 600 and fills the
    // panel exactly.
    inset->set_size(room / s);
}

// Centres the cover in the row and sets the two icon groups beside it. The parts are looked up
// among the row's direct children; if one is missing, nothing is moved.
void PlayFlow::place_deck_actions(mv::Control* row) {
    auto* cover = dynamic_cast<mv::Control*>(row->find_child("StaticSelectedDeckCover", false));
    auto* favorite = dynamic_cast<mv::Control*>(row->find_child("FavoriteDeckGroup", false));
    auto* edit = dynamic_cast<mv::Control*>(row->find_child("EditDeckGroup", false));
    if (!cover || !favorite || !edit)
        return;
    const mv::Vec2 c = row->size() * 0.5f;
    const float w = cover->size().x;
    cover->set_position(c - cover->size() * 0.5f);
    const mv::Vec2 group{64, 66};
    favorite->set_size(group);
    edit->set_size(group);
    // In a row 306 px wide with a cover of 142, the centre is 153 and this group's middle 153 -
    // 113 = 40, so it spans 8 to 72 and leaves 10 px to the cover. The other side mirrors this.
    favorite->set_position(mv::Vec2{c.x - (w / 2 + 42), c.y} - group * 0.5f);
    edit->set_position(mv::Vec2{c.x + w / 2 + 42, c.y} - group * 0.5f);
}

// Gives the focus modes back and lets the layer go. A second call finds an empty list and no
// layer, so it does no harm.
void PlayFlow::_release_detail() {
    for (auto& [widget, mode] : _detail_focus)
        if (mv::Control* c = widget.get())
            c->set_focus_mode(mode);
    _detail_focus.clear();
    if (mv::CanvasLayer* layer = _detail_canvas.get())
        layer->queue_free();
    // The layer is just queued for deletion above, so the references are dropped by hand; the
    // panel then counts as closed at once and not when the layer is really gone.
    _detail_canvas = {};
    _detail_layer = {};
}

// The shelf is still there behind the panel, so going back a stage needs no rebuild.
void PlayFlow::_close_detail() {
    _release_detail();
    _stage = "decks";
}

void PlayFlow::_toggle_favorite() {
    // The new state is the opposite of the stored one, not of what the icon shows. The icon is
    // then recoloured in place, which spares rebuilding the panel and sliding it in again.
    const Deck deck = _progress ? _progress->get_deck(_selected_deck_id) : Deck{};
    const bool next = !deck.favorite;
    if (_progress)
        _progress->set_deck_favorite(_selected_deck_id, next);
    play_menu_cue("ui_confirm");
    if (mv::Control* panel = _detail_layer.get()) {
        if (auto* favorite = dynamic_cast<mv::Control*>(panel->find_child("FavoriteDeck"))) {
            if (auto* icon = dynamic_cast<mv::Control*>(favorite->find_child("Icon")))
                icon->set_modulate(next ? UI::GOLD : UI::IVORY);
            if (_keyboard_mode)
                favorite->grab_focus_deferred();
        }
    }
}

}  // namespace mirre

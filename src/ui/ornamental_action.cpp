/*
 * A plate button that picks its artwork and caption colour from hover, focus and press state.
 * Pointer, focus, press and toggle events lead to refresh(), which asks the screen whether it
 * follows the pointer or the keys, stores the answer in _active and queues a redraw; _draw() then
 * paints the plate from that stored state. The caption is a child label made on first entry into
 * the tree.
 */
#include "ui/ornamental_action.h"

#include "audio/audio_manager.h"
#include "engine/gui/label.h"
#include "ui/plate_slice.h"
#include "ui/screen_queries.h"

namespace mirre {

OrnamentalAction::OrnamentalAction(std::string text, std::string name)
    : mv::Button(std::move(text), std::move(name)) {
    clear_engine_look(*this);
    set_cursor_shape(mv::CursorShape::PointingHand);
    // Holding changes the plate and caption colour, so both edges of a press need a refresh.
    button_down.connect(this, [this] { refresh(); });
    button_up.connect(this, [this] { refresh(); });
}

OrnamentalAction::~OrnamentalAction() = default;

void OrnamentalAction::set_caption(std::string value) {
    // The label gets its copy first, because the move below gives the string away. Before the
    // label exists, the stored text is enough: _enter_tree() reads it.
    if (_caption)
        _caption->set_text(value);
    set_text(std::move(value));
}

bool OrnamentalAction::is_pressed_down() const {
    return is_held() || (is_toggle_mode() && is_pressed());
}

mv::TextureRef OrnamentalAction::current_plate() const {
    if (!normal_art || !selected_art)
        return nullptr;
    return _active || is_pressed_down() ? selected_art : normal_art;
}

mv::Color OrnamentalAction::caption_color() const {
    // Pressed outranks active, so a hovered button changes colour while held.
    if (is_pressed_down())
        return PRESSED_TEXT;
    return _active ? ACTIVE_TEXT : REST_TEXT;
}

void OrnamentalAction::_draw(mv::Canvas& canvas) {
    // A toggle state changed in code shows in the caption with the redraw its creator asks for.
    if (_caption)
        _caption->set_font_color(caption_color());
    const mv::TextureRef plate = current_plate();
    const mv::Vec2 target = size();
    if (plate && target.x > 0 && target.y > 0)
        canvas.draw_nine_slice(plate, {{}, target},
                               ORNAMENTAL_PLATE_CUT.slice(plate->size(), target));
}

void OrnamentalAction::_enter_tree() {
    mv::Button::_enter_tree();
    // Made once; entering again keeps the same label and only refreshes it.
    if (!_caption) {
        auto label = std::make_unique<mv::Label>(text(), CAPTION_NAME);
        label->set_mouse_filter(mv::MouseFilter::Ignore);
        label->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        label->set_h_align(mv::HAlign::Center);
        label->set_v_align(mv::VAlign::Center);
        if (const mv::FontRef f = font()) {
            label->set_font_path(f->path());
            label->set_font_weight(f->weight());
        }
        label->set_font_size(caption_size);
        label->set_shadow(CAPTION_SHADOW, {2, 2});
        label->set_font_color(REST_TEXT);
        _caption = add_child(std::move(label));
    }
    refresh();
}

void OrnamentalAction::_mouse_enter() {
    mv::Button::_mouse_enter();
    _pointer_over = true;
    // When the query gives no answer, may_ask_screen() decides whether the cue plays.
    if (menu_focus_sounds_armed(*this).value_or(may_ask_screen(*this)))
        play_focus_cue();
    refresh();
}

void OrnamentalAction::_mouse_exit() {
    mv::Button::_mouse_exit();
    _pointer_over = false;
    refresh();
}

void OrnamentalAction::_focus_enter() {
    mv::Button::_focus_enter();
    // A click that focuses a hovered button has played its cue on the way in.
    if (!_pointer_over && menu_focus_sounds_armed(*this).value_or(may_ask_screen(*this)))
        play_focus_cue();
    refresh();
}

void OrnamentalAction::_focus_exit() {
    mv::Button::_focus_exit();
    refresh();
}

void OrnamentalAction::refresh() {
    // A button off the screen (or about to leave it) counts both highlights as off.
    const bool asks = may_ask_screen(*this);
    // No answer from the screen counts as yes, so hover or focus alone then activates the button.
    const bool pointer =
        _pointer_over && asks && menu_pointer_interaction_active(*this).value_or(true);
    const bool keys = has_focus() && asks && menu_keyboard_navigation_active(*this).value_or(true);
    _active = pointer || keys;
    if (_caption)
        _caption->set_font_color(caption_color());
    queue_redraw();
}

void OrnamentalAction::play_focus_cue() {
    ++_focus_cues;
    if (AudioManager* audio = AudioManager::get())
        audio->play_ui(FOCUS_CUE);
}

}  // namespace mirre

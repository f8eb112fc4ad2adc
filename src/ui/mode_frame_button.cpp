/*
 * Paints a button as plates on a child layer and fades a hover amount between 0 and 1. Pointer and
 * focus events lead to refresh_hover, which starts a tween; its steps go through set_hover_amount,
 * which updates the glow, the caption colour and the plates. The plate, tint and colour queries
 * work from the current flags whenever they are asked, with disabled ranking above selected and
 * selected above hover. Code that changes one of those flags therefore has to recolour the caption
 * and ask for a redraw.
 */
#include "ui/mode_frame_button.h"

#include "engine/anim/anim_system.h"
#include "engine/anim/tween.h"
#include "engine/gui/label.h"
#include "ui/effect_rect.h"
#include "ui/plate_layer.h"
#include "ui/plate_slice.h"
#include "ui/screen_queries.h"

namespace mirre {
namespace {

// At or below this amount the hover plate is not drawn and the caption keeps its resting colour,
// so the two switch together.
constexpr float VISIBLE_HOVER = 0.001f;
constexpr mv::Vec3 GLOW_COLOUR{1.0f, 0.72f, 0.16f};
constexpr float GLOW_REACH = 0.12f;

}  // namespace

ModeFrameButton::ModeFrameButton(std::string name) : mv::Button({}, std::move(name)) {
    idle_art = mv::load_texture(MODE_IDLE);
    // Kept apart from hover_art, which the creator may replace: the glow's silhouette and the
    // gold_idle plate use this picture either way.
    _mode_hover = mv::load_texture(MODE_HOVER);
    hover_art = _mode_hover;
    selected_art = mv::load_texture(MODE_SELECTED);
    disabled_art = mv::load_texture(MODE_IDLE);
    clear_engine_look(*this);
    // Made here, before the creator can add the caption, so that the plate is painted beneath it.
    _plate = make_child<PlateLayer>([this](mv::Canvas& canvas) { draw_plate(canvas); });
    button_down.connect(this, [this] { redraw(); });
    button_up.connect(this, [this] { redraw(); });
}

ModeFrameButton::~ModeFrameButton() = default;

mv::Label* ModeFrameButton::caption() const {
    return find_child_as<mv::Label>(CAPTION_NAME, false);
}

void ModeFrameButton::set_selected_state(bool value) {
    _selected = value;
    apply_caption_color();
    redraw();
}

mv::TextureRef ModeFrameButton::current_plate() const {
    if (is_disabled())
        return disabled_art;
    if (_selected || is_held())
        return selected_art;
    return gold_idle ? _mode_hover : idle_art;
}

mv::Color ModeFrameButton::current_plate_tint() const {
    return is_disabled() ? DISABLED_TINT : mv::Color{1, 1, 1, 1};
}

float ModeFrameButton::hover_plate_opacity() const {
    if (is_disabled() || _selected || is_held())
        return 0.0f;
    return _hover_amount > VISIBLE_HOVER ? _hover_amount : 0.0f;
}

// Being held is not tested here, so a press changes the plate but not the caption's colour.
mv::Color ModeFrameButton::caption_color() const {
    if (is_disabled())
        return DISABLED_TEXT;
    if (_selected)
        return SELECTED_TEXT;
    return _hover_amount > VISIBLE_HOVER ? hover_text_color : text_color;
}

void ModeFrameButton::draw_plate(mv::Canvas& canvas) const {
    const mv::Vec2 target = size();
    auto draw = [&](const mv::TextureRef& plate, mv::Color tint) {
        if (plate && target.x > 0 && target.y > 0)
            canvas.draw_nine_slice(plate, {{}, target}, MODE_PLATE_CUT.slice(plate->size(), target),
                                   tint);
    };
    draw(current_plate(), current_plate_tint());
    if (const float opacity = hover_plate_opacity(); opacity > 0.0f)
        draw(hover_art, {1, 1, 1, opacity});
}

void ModeFrameButton::_draw(mv::Canvas&) {
    if (_plate)
        _plate->queue_redraw();
}

void ModeFrameButton::redraw() {
    queue_redraw();
    if (_plate)
        _plate->queue_redraw();
}

void ModeFrameButton::_enter_tree() {
    mv::Button::_enter_tree();
    // The colour fields are plain members that notify nobody, so values set before the button
    // enters the tree are applied here.
    apply_caption_color();
}

void ModeFrameButton::_mouse_enter() {
    mv::Button::_mouse_enter();
    _pointer_over = true;
    refresh_hover();
}

void ModeFrameButton::_mouse_exit() {
    mv::Button::_mouse_exit();
    _pointer_over = false;
    refresh_hover();
}

void ModeFrameButton::_focus_enter() {
    mv::Button::_focus_enter();
    refresh_hover();
}

void ModeFrameButton::_focus_exit() {
    mv::Button::_focus_exit();
    refresh_hover();
}

void ModeFrameButton::_size_changed() {
    mv::Button::_size_changed();
    if (_glow && gold_hover)
        update_glow();
}

void ModeFrameButton::_child_order_changed() {
    mv::Button::_child_order_changed();
    apply_caption_color();
}

void ModeFrameButton::_disabled_changed() {
    // A disabled button shows its dimmed plate and nothing else.
    if (_glow)
        _glow->set_visible(!is_disabled());
    apply_caption_color();
    redraw();
}

void ModeFrameButton::refresh_hover() {
    // A button leaving the screen, or about to, keeps its look.
    if (!may_ask_screen(*this))
        return;
    if (_selected || is_disabled()) {
        redraw();
        return;
    }
    // Focus alone does not light the button: keyboard navigation must be active too, and getting
    // no answer about it counts as inactive. The pointer needs neither.
    const bool keyboard = has_focus() && menu_keyboard_navigation_active(*this).value_or(false);
    const float goal = _pointer_over || keyboard ? 1.0f : 0.0f;
    // The old tween has to stop, or both would write the amount. The new one starts from the
    // current amount, so leaving at 0.6 fades from 0.6 to 0 without a jump, over the full 0.16 s.
    if (_hover_tween)
        _hover_tween->kill();
    _hover_tween = mv::create_tween(*this);
    _hover_tween
        ->tween_method<float>([this](float v) { set_hover_amount(v); }, _hover_amount, goal,
                              HOVER_FADE_SECONDS, this)
        .set_trans(mv::Trans::Sine)
        .set_ease(mv::Ease::Out);
}

void ModeFrameButton::set_hover_amount(float amount) {
    _hover_amount = amount;
    if (gold_hover)
        update_glow();
    apply_caption_color();
    redraw();
}

void ModeFrameButton::update_glow() {
    if (!_glow) {
        _glow_material = mv::ShaderMaterial::with_program(GLOW_PROGRAM);
        _glow_material->set_parameter("silhouette", _mode_hover);
        _glow_material->set_parameter("glow_colour", GLOW_COLOUR);
        _glow_material->set_parameter("projection_strength", 0.0f);
        _glow = make_child<EffectRect>("GoldGlow", _glow_material);
        // Behind the plate, which is drawn by the first child.
        move_child(_glow, 0);
        _glow->set_visible(!is_disabled());
    }
    const mv::Vec2 s = size();
    // The glow reaches past the button by 12% of its size on each side: a 200 × 50 button puts it
    // at (-24, -6) with size 248 × 62. The card_size parameter below stays the button's own size.
    _glow->set_position(s * -GLOW_REACH);
    _glow->set_size(s * (1.0f + 2.0f * GLOW_REACH));
    _glow_amount = _hover_amount;
    _glow_material->set_parameter("card_size", s);
    _glow_material->set_parameter("amount", _glow_amount);
    _glow->queue_redraw();
}

void ModeFrameButton::apply_caption_color() {
    if (mv::Label* label = caption())
        label->set_font_color(caption_color());
}

}  // namespace mirre

/*
 * Drives a button's highlight through one amount, from 0 at rest to 1 when lifted. Pointer, focus
 * and tree events call _refresh, which chooses the end value and either tweens to it or jumps
 * there. Both ways go through _set_amount, which applies the value to the visual, glow and caption
 * that are present.
 */
#include "ui/catalog_choice_base.h"

#include "audio/audio_manager.h"
#include "engine/anim/anim_system.h"
#include "engine/anim/tween.h"
#include "engine/gui/label.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

bool collection_motion_reduced() {
    const AudioManager* audio = AudioManager::get();
    // Without an audio manager, motion counts as not reduced.
    return audio && audio->reduced_motion;
}

namespace {
constexpr mv::Color LIFTED_CAPTION = mv::Color::hex_rgb(0xc1f4ff);
}  // namespace

CatalogChoiceBase::CatalogChoiceBase() : mv::Button({}, "CatalogChoice") {}

void CatalogChoiceBase::_enter_tree() {
    mv::Button::_enter_tree();
    _refresh();
}
void CatalogChoiceBase::_mouse_enter() {
    mv::Button::_mouse_enter();
    pointer_over = true;
    _refresh();
}
void CatalogChoiceBase::_mouse_exit() {
    mv::Button::_mouse_exit();
    pointer_over = false;
    _refresh();
}
void CatalogChoiceBase::_focus_enter() {
    mv::Button::_focus_enter();
    _refresh();
}
void CatalogChoiceBase::_focus_exit() {
    mv::Button::_focus_exit();
    _refresh();
}

void CatalogChoiceBase::_refresh() {
    if (!is_inside_tree())
        return;
    // The running tween is stopped first, or two would write amount at once. The new one starts
    // from the current amount, so a reversal at 0.4 goes on from 0.4 without a jump.
    if (motion) {
        motion->kill();
        motion.reset();
    }
    // Any one reason is enough: an equipped choice stays lifted after the pointer leaves.
    const float target = equipped || pointer_over || has_focus() ? 1.0f : 0.0f;
    if (collection_motion_reduced()) {
        _set_amount(target);
        return;
    }
    motion = mv::create_tween(*this);
    motion->tween_method<float>([this](float v) { _set_amount(v); }, amount, target, 0.16, this)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::Out);
}

void CatalogChoiceBase::_set_amount(float value) {
    if (!is_inside_tree())
        return;
    amount = value;
    if (visual) {
        const bool still = collection_motion_reduced();
        const mv::Vec2 size = visual->size();
        visual->set_pivot_offset(size * 0.5f);
        // At 1 the visual sits 3 left and 8 up at scale 1.045; at 0.5 it is 1.5, 4 and 1.0225.
        // Reduced motion holds place and scale, while glow and caption still change.
        visual->set_position(still ? mv::Vec2{} : mv::Vec2{-3 * value, -8 * value});
        const float scale = still ? 1.0f : 1.0f + 0.045f * value;
        visual->set_scale({scale, scale});
    }
    if (glow)
        glow->set_parameter("amount", value);
    if (caption) {
        const mv::Color a = MirreVantleUI::IVORY;
        auto mix = [value](float x, float y) { return x + (y - x) * value; };
        caption->set_font_color({mix(a.r, LIFTED_CAPTION.r), mix(a.g, LIFTED_CAPTION.g),
                                 mix(a.b, LIFTED_CAPTION.b), a.a});
        caption->set_shadow({0.1f, 0.65f, 1.0f, 0.35f * value}, {1, 1}, 1);
    }
}

}  // namespace mirre

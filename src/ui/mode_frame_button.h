#pragma once

#include <memory>

#include "engine/gui/button.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "ui/outline_silhouette.h"

namespace mv {
class Label;
class Tween;
}  // namespace mv

namespace mirre {

class EffectRect;
class PlateLayer;

// The shared plate button: a nine-slice plate per state, a hover plate that fades in and out,
// an optional gold glow, and a caption label that its creator adds as a child named
// "ModeCaption" and that the button recolours with its state. Nothing of the engine button's
// own look shows; its text may hold the caption as data. The creator sets the minimum size and
// connects whatever cue it wants: the button plays no sound.
class ModeFrameButton : public mv::Button, public OutlineSilhouette {
public:
    static constexpr const char* MODE_IDLE = "assets/ui/play_flow/play_option_idle.png";
    static constexpr const char* MODE_HOVER = "assets/ui/play_flow/play_option_hover.png";
    static constexpr const char* MODE_SELECTED = "assets/ui/play_flow/play_option_active.png";
    static constexpr const char* CAPTION_NAME = "ModeCaption";
    static constexpr const char* GLOW_PROGRAM = "src/ui/deck_hover_glow";

    static constexpr mv::Color SELECTED_TEXT = mv::Color::hex_rgb(0xd6fbff);
    static constexpr mv::Color DISABLED_TEXT = mv::Color::hex_rgb(0x85857d);
    static constexpr mv::Color DISABLED_TINT{0.62f, 0.62f, 0.6f, 0.9f};
    static constexpr double HOVER_FADE_SECONDS = 0.16;

    explicit ModeFrameButton(std::string name = "ModeFrameButton");
    ~ModeFrameButton() override;

    // ---- set by the creator, before the button is shown or later (then ask for a redraw)
    mv::Color text_color = mv::Color::hex_rgb(0xf0ede0);
    mv::Color hover_text_color = mv::Color::hex_rgb(0xffe2a0);
    mv::TextureRef idle_art;
    mv::TextureRef hover_art;
    mv::TextureRef selected_art;
    mv::TextureRef disabled_art;
    bool gold_hover = false;
    bool gold_idle = false;

    bool is_selected() const { return _selected; }
    void set_selected_state(bool value);

    // ---- state for the screens and tests
    float hover_amount() const { return _hover_amount; }
    bool is_pointer_over() const { return _pointer_over; }
    // The plate drawn now (null when its picture is missing) and its tint.
    mv::TextureRef current_plate() const;
    mv::Color current_plate_tint() const;
    // The hover plate's opacity over the resting plate (0 when it is not drawn).
    float hover_plate_opacity() const;
    mv::Color caption_color() const;
    mv::Label* caption() const;
    // Null until the glow is first needed.
    EffectRect* glow() const { return _glow; }
    float glow_amount() const { return _glow_amount; }

    // Its resting plate, cut as a nine-slice.
    mv::TextureRef outline_silhouette() const override { return idle_art; }
    bool outline_silhouette_is_nine_slice() const override { return true; }

    // ---- engine hooks
    mv::Vec2 _get_minimum_size() const override { return {}; }
    // The plate is drawn by a child layer (drawn after the button), so a redraw asked of the
    // button (a plate changed in code, a press) reaches the plate; the button draws nothing.
    void _draw(mv::Canvas& canvas) override;
    void _enter_tree() override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;
    void _size_changed() override;

protected:
    void _disabled_changed() override;
    // A caption added after the button entered the screen takes its colour at once.
    void _child_order_changed() override;

private:
    void refresh_hover();
    void set_hover_amount(float amount);
    void update_glow();
    void apply_caption_color();
    void draw_plate(mv::Canvas& canvas) const;
    void redraw();

    bool _selected = false;
    bool _pointer_over = false;
    float _hover_amount = 0.0f;
    float _glow_amount = 0.0f;
    std::shared_ptr<mv::Tween> _hover_tween;
    EffectRect* _glow = nullptr;
    PlateLayer* _plate = nullptr;
    mv::MaterialRef _glow_material;
    mv::TextureRef _mode_hover;
};

}  // namespace mirre

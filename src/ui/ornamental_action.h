#pragma once

#include <string>

#include "engine/gui/button.h"
#include "engine/render/texture.h"
#include "ui/outline_silhouette.h"

namespace mv {
class Label;
}

namespace mirre {

// The ornamental plate button of the menu's overlays and the duel's tutorial and inspection
// buttons: a plate at rest and one while active, a caption of its own (the button's text), and
// the "menu_focus" cue when the pointer or the keyboard reaches it. The creator sets the plates,
// `caption_size`, the minimum size and the font before the button enters the screen.
class OrnamentalAction : public mv::Button, public OutlineSilhouette {
public:
    static constexpr const char* CAPTION_NAME = "Caption";
    static constexpr const char* FOCUS_CUE = "menu_focus";
    static constexpr mv::Color PRESSED_TEXT = mv::Color::hex_rgb(0xfff4bf);
    static constexpr mv::Color ACTIVE_TEXT = mv::Color::hex_rgb(0xffffff);
    static constexpr mv::Color REST_TEXT = mv::Color::hex_rgb(0xfff2d0);
    static constexpr mv::Color CAPTION_SHADOW = mv::Color::hex_rgb(0x020b0e);

    explicit OrnamentalAction(std::string text = {}, std::string name = "OrnamentalAction");
    ~OrnamentalAction() override;

    mv::TextureRef normal_art;
    mv::TextureRef selected_art;
    // Read once, when the caption is made.
    int caption_size = 24;

    void set_caption(std::string value);

    // ---- state for the screens and tests
    // Hovered while the screen follows the pointer, or focused while it follows the keys, as
    // the screen answered at the last refresh.
    bool is_active() const { return _active; }
    // Held down, or toggled on in toggle mode.
    bool is_pressed_down() const;
    // The plate drawn now; null when either plate is missing (then no plate at all).
    mv::TextureRef current_plate() const;
    mv::Color caption_color() const;
    // Null until the button first enters the screen.
    mv::Label* caption() const { return _caption; }
    // Focus cues this button played (through the audio service when there is one).
    int focus_cues_played() const { return _focus_cues; }

    // Its resting plate.
    mv::TextureRef outline_silhouette() const override { return normal_art; }

    // ---- engine hooks
    mv::Vec2 _get_minimum_size() const override { return {}; }
    void _draw(mv::Canvas& canvas) override;
    void _enter_tree() override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;

protected:
    void _toggled(bool) override { refresh(); }

private:
    void refresh();
    void play_focus_cue();

    mv::Label* _caption = nullptr;
    bool _pointer_over = false;
    bool _active = false;
    int _focus_cues = 0;
};

}  // namespace mirre

#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/task.h"
#include "engine/base/signal.h"
#include "engine/gui/base_button.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace mv {
class Label;
class TextureRect;
class Tween;
}  // namespace mv

namespace mirre {

// One gesture of the opening throw: its picture over a soft glow that rises with hover or focus.
class GestureButton : public mv::BaseButton {
public:
    explicit GestureButton(std::string gesture);

    const std::string& gesture() const { return _gesture; }
    float hover_amount() const { return _hover_amount; }
    mv::TextureRect* picture() const { return _picture; }
    // Whether reduced motion keeps the picture still; read when the hover changes.
    std::function<bool()> reduced_motion;
    std::function<void(std::string_view)> play_cue;

    void set_hover(bool on);
    void _enter_tree() override;
    void _size_changed() override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;

private:
    void apply_amount(float amount);
    void place_children();

    std::string _gesture;
    float _hover_amount = 0.0f;
    std::shared_ptr<mv::Tween> _hover_tween;
    mv::TextureRect* _halo = nullptr;
    mv::TextureRect* _picture = nullptr;
    mv::MaterialRef _glow;
};

// The full-screen panel of the opening throw. It knows nothing of the rules: it reports the
// player's gesture, and the duel awaits `reveal` with the outcome it worked out.
class OpeningJokenpoPanel : public mv::Control {
public:
    static constexpr std::array<const char*, 3> GESTURES = {"pedra", "papel", "tesoura"};
    static constexpr const char* TITLE_TEXT = "Faça sua escolha";
    static constexpr const char* HELP_TEXT = "E vença seu adversário! Quem perde começa.";
    static constexpr double SPIN_SECONDS = 3.0;
    static constexpr double RESULT_SECONDS = 2.0;

    OpeningJokenpoPanel();

    static std::string picture_path(std::string_view gesture);

    mv::Signal<const std::string&> gesture_chosen;
    // Sound requests; the duel routes them through its own. Default: the audio service.
    std::function<void(std::string_view)> play_cue;

    // winner: "human", "ai" or empty for a tie; first: the side that now moves first.
    mv::Task reveal(std::string player_gesture, std::string rival_gesture, std::string winner,
                    std::string first);
    // After a refused throw: the buttons take a gesture again.
    void rearm();
    void focus_first_gesture();

    bool locked() const { return _locked; }
    double spin_time() const { return _spin_time; }
    int beat() const { return _last_beat; }
    mv::Label* title() const { return _title; }
    mv::Label* help() const { return _help; }
    mv::Control* stage() const { return _stage; }
    GestureButton* gesture_button(std::string_view gesture) const;
    float title_rest_size() const { return _rest_size; }

    void _enter_tree() override;
    void _process(double delta) override;
    void _gui_input(const mv::InputEvent& event) override;

private:
    void build();
    void press(const std::string& gesture);
    void cue(std::string_view id);
    bool reduced_motion() const;
    void place_spinning_pictures();
    void set_title_scale(float s);
    void restore_choice();

    bool _built = false;
    bool _locked = false;
    double _spin_time = -1.0;
    int _last_beat = -1;
    int _last_tick = -1;
    float _rest_size = 48.0f;
    float _count_size = 54.0f;
    float _screen_height = 720.0f;
    mv::Label* _title = nullptr;
    mv::Label* _help = nullptr;
    mv::Control* _stage = nullptr;
    mv::Control* _row = nullptr;
    mv::Control* _result_row = nullptr;
    std::vector<GestureButton*> _buttons;
    std::vector<mv::TextureRect*> _spinning;
    std::shared_ptr<mv::Tween> _word_tween;
};

}  // namespace mirre

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/player_progress.h"
#include "engine/base/object.h"
#include "engine/base/signal.h"
#include "engine/gui/button.h"
#include "engine/gui/control.h"

namespace mv {
class CanvasLayer;
class Label;
class MarginContainer;
class ShaderMaterial;
class Tween;
}  // namespace mv

namespace mirre {

class MirreCard;
class ModeFrameButton;

// One deck on the play flow's shelf: a card face that lifts and glows under the pointer or the
// keyboard focus. The catalogue's cells build on it and keep `equipped` cards raised.
class DeckChoice : public mv::Button {
public:
    explicit DeckChoice(std::string name = "DeckChoice");

    bool equipped = false;
    // Set by the creator before the card enters the screen; children of this button.
    mv::Control* visual = nullptr;
    mv::Label* caption = nullptr;
    std::shared_ptr<mv::ShaderMaterial> glow;
    float amount = 0.0f;
    std::shared_ptr<mv::Tween> motion;
    bool pointer_over = false;
    // Where `visual` rests inside its holder.
    mv::Vec2 visual_rest;

    // Re-aims the lift at 1 (equipped, hovered or focused) or 0.
    virtual void _refresh();
    // Applies one lift amount to the face, the glow and the caption.
    virtual void _set_amount(float value);

protected:
    void _enter_tree() override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;
};

// The overlay that leads from a mode to a deck: the mode column, the deck shelf and the side
// panel with the chosen deck. It only changes a deck's favourite flag; the menu decides what a
// play or edit request leads to. The collection overlay extends it and replaces the steps that
// build and handle the column, the shelf and the side panel.
class PlayFlow : public mv::Control {
public:
    static constexpr const char* MODE_PANEL = "assets/ui/play_flow/mode_layer.png";
    static constexpr const char* WIDE_PANEL = "assets/ui/play_flow/deck_layer.png";
    static constexpr const char* DETAIL_PANEL = "assets/ui/play_flow/selected_deck_layer.png";
    static constexpr const char* ICON_FAVORITE = "assets/ui/play_flow/favorite_simple.svg";
    static constexpr const char* ICON_EDIT = "assets/ui/play_flow/edit_simple.svg";
    static constexpr const char* MODE_IDLE = "assets/ui/play_flow/play_option_idle.png";
    static constexpr const char* MODE_HOVER = "assets/ui/play_flow/play_option_hover.png";
    static constexpr const char* MODE_SELECTED = "assets/ui/play_flow/play_option_active.png";
    static constexpr const char* BUTTON_FONT = "assets/fonts/BarlowSemiCondensed-Medium.ttf";
    static constexpr const char* PLAY_TEXT_FONT = BUTTON_FONT;
    static constexpr const char* PLAY_HEADING_FONT = BUTTON_FONT;

    static constexpr float CARD_WIDTH = 140;
    static constexpr float CARD_HEIGHT = 205;
    static constexpr int DETAIL_LEVEL = 40;

    explicit PlayFlow(std::string name = "PlayFlow");
    ~PlayFlow() override;

    mv::Signal<std::string, std::string> play_requested;  // mode, deck id
    mv::Signal<std::string> edit_requested;               // deck id

    // Set before the overlay enters the screen; read back by the menu before it rebuilds.
    std::string _mode;
    std::string _stage = "mode";
    std::string _selected_deck_id;

    void set_keyboard_mode(bool active);
    bool keyboard_mode() const { return _keyboard_mode; }
    bool detail_open() const { return _detail_layer.get() != nullptr; }

    // The deck's card with the highest side sum (a lucky side counts 0); ties keep the earlier.
    static std::string _strongest_card(const Deck& deck);
    // Exactly five card ids; ownership is the menu's check when the deck is played.
    static bool deck_is_playable(const Deck& deck);

    // Factories shared with the collection overlay.
    static std::unique_ptr<mv::Label> _play_label(const std::string& text, int font_size,
                                                  mv::Color color);
    static std::unique_ptr<mv::Label> _play_label(const std::string& text, int font_size);
    static std::unique_ptr<mv::Label> _play_heading(const std::string& text,
                                                    const std::string& node_name, int font_size);
    static std::unique_ptr<mv::Label> _play_heading(const std::string& text,
                                                    const std::string& node_name, int font_size,
                                                    mv::Color color);
    static std::unique_ptr<ModeFrameButton> _framed_action_button(const std::string& caption,
                                                                  const std::string& node_name,
                                                                  int font_size);
    static std::unique_ptr<MirreCard> _card_preview(std::string_view figure_id, mv::Vec2 size,
                                                    const std::string& node_name);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _input(const mv::InputEvent& event) override;

    virtual void _slide_in(mv::Control* control, float distance);
    virtual void _build();
    virtual void _build_modes(mv::Control* frame);
    virtual float _modes_width() const;
    virtual void _choose_mode(const std::string& mode);
    virtual std::unique_ptr<mv::Control> _build_shelf();
    virtual void _select_deck(const std::string& deck_id);
    virtual void _build_detail();

    // Tab past the overlay's last control (Shift+Tab before its first) goes round to the other
    // end: in tree order it would run on into the menu's sidebar, whose chain never lets go.
    // With nothing focused, Tab starts at the overlay's first control and Shift+Tab at its last.
    bool wrap_focus(const mv::InputEvent& event);
    void _refresh_modes();
    void _close_detail();
    void _release_detail();
    void _toggle_favorite();
    std::unique_ptr<DeckChoice> _make_deck_choice(const Deck& deck);
    std::unique_ptr<ModeFrameButton> _icon_action(const std::string& node_name,
                                                  const std::string& image,
                                                  const std::string& tooltip);
    // The menu's sidebar on screen, and where the frame starts beside it.
    std::optional<mv::Rect2> _sidebar_rect() const;
    float _frame_left() const;
    // The overlay's width (axis 0) or height (1), the screen's before its first layout.
    float _overlay_size(int axis) const;
    // The overlay is narrower than 780: smaller captions and insets.
    bool narrow() const;
    // Narrower than 780 or lower than 620: smaller deck names and markers.
    bool compact_cards() const;

    std::vector<ModeFrameButton*> _mode_buttons;
    mv::WeakRef<mv::Control> _shelf_layer;
    mv::WeakRef<mv::Control> _detail_layer;
    bool _keyboard_mode = false;
    mv::WeakRef<mv::CanvasLayer> _detail_canvas;
    std::vector<std::pair<mv::WeakRef<mv::Control>, mv::FocusMode>> _detail_focus;
    PlayerProgress* _progress = nullptr;

private:
    void place_deck_actions(mv::Control* row);
    static void fit_detail(mv::Control* panel, mv::MarginContainer* inset, mv::Control* gap,
                           bool touch);
};

}  // namespace mirre

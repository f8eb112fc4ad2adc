#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/base/math2d.h"
#include "engine/gui/button.h"
#include "engine/gui/panel_container.h"
#include "engine/scene/canvas_layer.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"

namespace mv {
struct InputEvent;
class Label;
class StyleBoxTexture;
}  // namespace mv

namespace mirre {

// The plates, headings and panels that the duel's result, rewards view and dialogs share.
namespace DuelPlates {

inline constexpr const char* NOTICE_PLATE = "assets/ui/collection/incomplete_notice.png";
inline constexpr const char* LOSS_NOTICE_PLATE = "assets/ui/collection/incomplete_deck_notice.png";
inline constexpr const char* HEADING_FONT = "assets/fonts/Cinzel[wght].ttf";
inline constexpr int HEADING_WEIGHT = 800;
inline constexpr const char* BODY_FONT = "assets/fonts/SourceSans3-Regular.ttf";
inline constexpr const char* BLUR_PROGRAM = "src/ui/soft_board_blur";

// Sound for the plate buttons: whether the focus cue may play now, and how a cue plays. Empty
// members fall back to "armed" and to the audio service.
struct Cues {
    std::function<bool()> focus_armed;
    std::function<void(std::string_view)> play;

    void cue(std::string_view id) const;
    bool armed() const { return !focus_armed || focus_armed(); }
};

// A plate button with its caption label "ModeCaption"; "menu_focus" plays on pointer enter and on
// focus gained while the cues are armed. The names "RematchButton", "ContinueGameButton" and
// "CancelRestart" rest on the gold plate.
std::unique_ptr<ModeFrameButton> make_result_button(const std::string& caption,
                                                    const std::string& name, mv::Vec2 minimum_size,
                                                    int caption_size, const Cues& cues);
// The caption size lives on the "ModeCaption" label and on the button itself. The button keeps
// at least its caption's width (with the plate's edges), so no caption runs over its plate.
void size_button(mv::Button& button, mv::Vec2 minimum_size, int caption_size);
mv::Label* caption_of(const mv::Button& button);

// The regular or loss notice plate stretched over the whole panel, content margins 30/36/30/30.
std::shared_ptr<mv::StyleBoxTexture> notice_style(bool loss = false);
// A display heading in the heavy serif face, centred, gold headings with a warm shadow.
std::unique_ptr<mv::Label> notice_heading(const std::string& text,
                                          mv::Color colour = MirreVantleUI::GOLD);

// Stacking levels of the duel's overlays and dialogs: the result and the inspection above the
// particles and flying cards, the pause dialog above every other duel layer but the rewards view.
inline constexpr int RESULT_LAYER = 10;
inline constexpr int INSPECTION_LAYER = 12;
inline constexpr int RESTART_LAYER = 60;
inline constexpr int MENU_CONFIRMATION_LAYER = 65;
inline constexpr int REWARDS_LAYER = 70;

// The opacity (modulate alpha) of `item` animated to `to`.
mv::PropertyTweener<float>& tween_opacity(mv::Tween& tween, mv::CanvasItem* item, float to,
                                          double seconds);

// A control that covers its parent (its anchors at the parent's edges).
template <class T>
T* fill_parent(T* control) {
    control->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    return control;
}

}  // namespace DuelPlates

// A full-screen blur of what was drawn before it (a screen copy); draws nothing when its program
// is missing or failed, so the board then shows plainly under the shade. Ignores the pointer.
class ScreenBlur : public mv::Control {
public:
    explicit ScreenBlur(std::string name, float blur_radius = -1);  // < 0: the program's default
    bool active() const;
    void _draw(mv::Canvas& canvas) override;
};

// Centres `panel` on its full-screen parent at its minimum size; a panel too large for the screen
// is scaled down about its centre, so all of it stays in reach.
void fit_into_viewport(mv::Control& panel, mv::Vec2 viewport, float margin = 8);

// A stacking layer with a full-screen root: modal for keys (a key with the focus outside it
// brings the focus to `home` and goes no further; the cancel action runs `cancel`) and laid out
// again on every window size change.
class DuelModalLayer : public mv::CanvasLayer {
public:
    DuelModalLayer(int level, std::string name);

    void _enter_tree() override;
    void _exit_tree() override;
    void _input(const mv::InputEvent& event) override;

    virtual void layout() {}

protected:
    virtual void build() = 0;
    virtual void cancel() = 0;
    virtual mv::Control* home() const = 0;
    // Once, right after the first build and layout.
    virtual void opened() {}
    // The game is paused while this layer is open; leaving lets it go on.
    virtual bool pauses() const { return false; }
    mv::Vec2 viewport() const;
    void resume();
    // Closes the layer once (later calls do nothing) and then runs `then`, which may free the
    // layer's owner. False when it was closing already.
    bool dismiss(const std::function<void()>& then);
    // Keeps `panel` scaled into the screen whatever its content and the window's size.
    void keep_in_view(mv::Control* panel);

    bool built_ = false;
    bool closing_ = false;

private:
    void refit();

    std::uint64_t resize_connection_ = 0;
    bool paused_game_ = false;
    mv::WeakRef<mv::Control> fitted_;
};

// A panel that paints its own soft-edged rounded fill in bands that build up from the edge; its
// children sit over the whole panel.
class MenuConfirmationSurface : public mv::PanelContainer {
public:
    explicit MenuConfirmationSurface(std::string name = "MenuConfirmationSurface");

    mv::Color fill_color = mv::Color::hex_rgb(0x061319);
    float edge_fade = 32.0f;
    int corner_radius = 20;
    bool translucent_fade = false;
    float translucent_center_opacity = 0.84f;

    struct Band {
        mv::Rect2 rect;
        float opacity = 0;
        float radius = 0;
    };
    // The bands for a panel of `size`, outermost first.
    std::vector<Band> bands(mv::Vec2 size) const;

    void _draw(mv::Canvas& canvas) override;
    void _size_changed() override { queue_redraw(); }
};

}  // namespace mirre

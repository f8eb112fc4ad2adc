#pragma once

// The guided first match: its script, its steps' texts, the dialog's size and place, and the
// spotlight that darkens all but what a step is about.

#include <optional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/rules_results.h"
#include "engine/base/object.h"
#include "engine/gui/control.h"
#include "engine/render/texture.h"

namespace mv {
class RenderTarget;
class TextureRect;
}  // namespace mv

namespace mirre {

class DuelScreen;
struct ResolvedPlacement;

namespace DuelTutorial {

inline constexpr int LAST_STEP = 13;
inline constexpr int CANVAS_LEVEL = 30;
inline constexpr std::uint64_t MATCH_SEED = 4107;
inline constexpr const char* SKIP_PLATE = "assets/ui/play_flow/play_option_idle.png";

struct Step {
    const char* title;
    std::string text;
    // "continue", "rival" or "" (the step is left by a move).
    const char* action;
};

// The step's title, text and button; step 9 names the scripted card and cell.
Step step(int index, const GameState& game);
// The scripted move of whoever moves at the match's `placements`, or none.
std::optional<AiMove> scripted_player_move(const GameState& game);
std::optional<AiMove> scripted_rival_move(const GameState& game);
// The tutorial's own match, made from `base` (a fresh "facil" match from the tutorial seed).
GameState make_match(GameState base);
// "Você colocou Iara: 4 contra 4: os valores ficaram iguais. Nenhuma carta mudou de lado."
std::string action_summary(const std::string& actor, const ResolvedPlacement& placement,
                           const GameState& game);

// Dialog body width and whole size for `text` and `title` on a screen of `view`.
mv::Vec2 dialog_size(const Step& step, mv::Vec2 view);
// Where the dialog goes: the candidate that covers the least of what the step shows.
mv::Vec2 dialog_position(mv::Vec2 view, mv::Vec2 dialog, const std::vector<mv::Rect2>& targets,
                         int step);
// How far (0 to 1) a badge beside a card turning at `yaw` is lifted: up through the first half
// turn, back down through the second.
float capture_lift(float yaw);
inline mv::Rect2 skip_rect(mv::Vec2 view) {
    return {std::max(18.0f, view.x - 190 - 18), 18, 190, 48};
}

}  // namespace DuelTutorial

// One hole of the spotlight.
struct SpotlightTarget {
    mv::Rect2 rect;
    std::string kind;  // "card", "board", "badge" or "button"
    bool circle = false;
    std::string direction;
    mv::TextureRef texture;
    std::vector<mv::TextureRef> textures;
    bool aspect_fit = false;
    std::optional<float> yaw;
    float pitch = 0.0f;
};

// Paints the holes in opaque white into the spotlight's off-screen mask. A turning card's hole
// is its own picture projected as the card itself is drawn, by one pooled image per such card.
class TutorialMaskCanvas : public mv::Control {
public:
    TutorialMaskCanvas() : mv::Control("TutorialSpotlightMask") {
        set_mouse_filter(mv::MouseFilter::Ignore);
    }
    void set_targets(std::vector<SpotlightTarget> targets);
    const std::vector<SpotlightTarget>& targets() const { return targets_; }
    // The projected images in use, in the order of their targets.
    const std::vector<mv::TextureRect*>& projected_masks() const { return projected_; }
    void _draw(mv::Canvas& canvas) override;

private:
    std::vector<SpotlightTarget> targets_;
    std::vector<mv::TextureRect*> projected_;
};

// Darkens the screen but for the holes its host names every frame. On desktop layouts through
// a mask image and a shader pass, redrawn only when the holes move; on touch layouts with plain
// tiles around the holes.
class TutorialSpotlightLayer : public mv::Control {
public:
    TutorialSpotlightLayer(DuelScreen& host, int step);

    int step = -1;
    // The rectangles of the last change; emptied to force a new mask.
    std::vector<mv::Rect2> previous_rects;
    // How often the mask was rendered again (for tests and benchmarks).
    int mask_renders() const { return mask_renders_; }
    // Forgets what the last mask showed, so that the next frame renders it anew.
    void invalidate();
    // The one off-screen mask of this layer (none on touch layouts), kept for its whole life.
    mv::RenderTarget* mask_target() const { return viewport_; }
    TutorialMaskCanvas* mask_canvas() const { return mask_; }

    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(mv::Canvas& canvas) override;

private:
    bool changed(const std::vector<SpotlightTarget>& targets, mv::Vec2 view) const;

    mv::WeakRef<DuelScreen> host_;
    std::vector<SpotlightTarget> previous_targets_;
    mv::Vec2 previous_size_{-1, -1};
    bool touch_ = false;
    mv::RenderTarget* viewport_ = nullptr;
    TutorialMaskCanvas* mask_ = nullptr;
    mv::Control* effect_ = nullptr;
    int mask_renders_ = 0;
};

}  // namespace mirre

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "engine/base/math2d.h"
#include "engine/base/object.h"
#include "engine/scene/canvas_layer.h"
#include "ui/duel_plates.h"
#include "ui/duel_rewards_view.h"

namespace mv {
class Control;
class Label;
class PanelContainer;
class VBoxContainer;
class HBoxContainer;
struct InputEvent;
}  // namespace mv

namespace mirre {

class PlayerProgress;

enum class DuelOutcome { Win, Loss, Draw };

// How a finished match reads: the outcome's title, its colours, its plate and the rematch caption.
struct OutcomeLook {
    std::string title;
    mv::Color title_colour;
    mv::Color outline_colour;
    bool loss_plate = false;
    std::string rematch_caption;
};

DuelOutcome outcome_for(int human_score, int ai_score);
OutcomeLook outcome_look(DuelOutcome outcome, bool tutorial);

// What the result of one finished match shows, taken when the match's final state was adopted
// (the victory already recorded), so every later showing of it is the same.
struct DuelResultRecord {
    int human_score = 0;
    int ai_score = 0;
    std::string level;  // the match's difficulty
    bool tutorial = false;
    std::vector<std::string> earned_cards;  // figure ids the recorded victory granted
    std::vector<std::string> earned_backs;  // card-back paths owned since that victory
    std::string unlocked_level;             // the level that victory unlocked, or empty

    bool has_rewards() const { return !earned_cards.empty() || !earned_backs.empty(); }
};

// Takes the record of a finished match: outside the tutorial a won, complete match is recorded as
// a victory (its match id is the decimal text of its luck seed), and what it earned is kept. A
// refused record (a match counted before, a locked level) earns nothing.
DuelResultRecord take_result_record(const GameState& state, bool tutorial,
                                    PlayerProgress* progress);

// The card-back paths owned now that were not among `owned_before`, in the order of the options.
std::vector<std::string> backs_earned_since(const std::vector<std::string>& owned_before,
                                            const PlayerProgress& progress);

// The campaign lines under the score; `progress` (null: no wins, every level locked but the
// first) gives the wins and unlocks as they stand now.
std::vector<std::string> campaign_lines(const DuelResultRecord& record,
                                        const PlayerProgress* progress);
// "DESAFIAR " and the level's name in capitals, accents kept ("DESAFIAR MÉDIO").
std::string challenge_caption(std::string_view level);
// Upper case of Portuguese text: ASCII and the accented Latin-1 letters.
std::string upper_pt(std::string_view text);

// The sizes of the result for a screen size: compact, medium and large.
struct ResultSizes {
    int panel_spacing, title_size, title_min_height, score_size, message_size, action_spacing;
    mv::Vec2 rematch_min, second_min;
    int rematch_caption, second_caption;
};
ResultSizes result_sizes(mv::Vec2 viewport);

// The end of a match: over a blurred copy of the board, the outcome, the score, the campaign lines,
// the rewards button and the way on (rematch, then the challenge of an unlocked level or the
// way back to the menu). A stacking layer that catches every pointer event.
class DuelResultOverlay : public mv::CanvasLayer {
public:
    struct Actions {
        std::function<void()> rematch;
        std::function<void()> return_to_menu;  // the result's VOLTAR AO MENU
        std::function<void(std::string level)> challenge;
        std::function<void()> leave_for_menu;  // the rewards view's VOLTAR AO MENU
    };

    DuelResultOverlay(DuelResultRecord record, Actions actions, DuelPlates::Cues cues,
                      const PlayerProgress* progress);

    // How the rewards view makes its card faces (empty: a plain face of the catalogue card).
    DuelRewardsView::FaceMaker face_maker;

    const DuelResultRecord& record() const { return record_; }

    // Sizes the parts for the current screen; runs on every window size change.
    void layout();
    // The first fresh key while the action buttons are still out of the keyboard's reach makes
    // them reachable, focuses the rematch and is used up. True when it took the key.
    bool take_first_key(const mv::InputEvent& event);
    // Opens the rewards view of this result (once at a time).
    DuelRewardsView* show_rewards();

    mv::Control* root() const { return root_; }
    mv::PanelContainer* frame() const { return frame_; }
    mv::VBoxContainer* panel() const { return panel_; }
    mv::Label* title() const { return title_; }
    mv::Label* score() const { return score_; }
    mv::Label* message() const { return message_; }
    ModeFrameButton* rewards_button() const { return rewards_button_; }
    ModeFrameButton* rematch_button() const { return rematch_; }
    ModeFrameButton* second_button() const { return second_; }
    DuelRewardsView* rewards_view() const { return rewards_view_.get(); }

    void _enter_tree() override;
    void _exit_tree() override;
    void _input(const mv::InputEvent& event) override;

private:
    void build();
    void reveal();
    // A press acts at the end of the frame, once whatever the number of presses.
    void act_deferred(std::function<void()> action);
    mv::Vec2 viewport() const;

    DuelResultRecord record_;
    Actions actions_;
    DuelPlates::Cues cues_;
    const PlayerProgress* progress_ = nullptr;
    bool built_ = false;
    bool acting_ = false;
    std::uint64_t resize_connection_ = 0;

    mv::Control* root_ = nullptr;
    mv::PanelContainer* frame_ = nullptr;
    mv::VBoxContainer* panel_ = nullptr;
    mv::Label* title_ = nullptr;
    mv::Label* score_ = nullptr;
    mv::Label* message_ = nullptr;
    ModeFrameButton* rewards_button_ = nullptr;
    mv::HBoxContainer* actions_row_ = nullptr;
    ModeFrameButton* rematch_ = nullptr;
    ModeFrameButton* second_ = nullptr;
    mv::WeakRef<DuelRewardsView> rewards_view_;
};

}  // namespace mirre

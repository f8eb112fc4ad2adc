#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/scene/canvas_layer.h"
#include "ui/duel_plates.h"

namespace mv {
class Control;
class HBoxContainer;
class PanelContainer;
struct InputEvent;
}  // namespace mv

namespace mirre {

class MirreCard;

// The sizes of the rewards view for a screen size and a number of rewards.
struct RewardsSizes {
    mv::Vec2 panel_min;
    mv::Vec2 reward;  // each reward's box
    float gap = 16;   // between the two buttons
    float close_width = 170;
    float menu_width = 210;
    int close_caption = 18;
    int menu_caption = 17;
};
RewardsSizes rewards_sizes(mv::Vec2 viewport, int reward_count);

// The cards and card backs a victory earned, shown over a veil above the result. Modal: it takes
// the keyboard focus (VOLTAR), Escape closes it, and no key reaches what lies behind it.
class DuelRewardsView : public DuelModalLayer {
public:
    struct Actions {
        std::function<void()> closed;          // after VOLTAR or Escape closed the view
        std::function<void()> leave_for_menu;  // VOLTAR AO MENU
    };
    // Makes a card face for a figure id, as every face of the duel is made.
    using FaceMaker = std::function<std::unique_ptr<MirreCard>(const std::string& figure_id)>;

    DuelRewardsView(std::vector<std::string> cards, std::vector<std::string> backs, Actions actions,
                    DuelPlates::Cues cues, FaceMaker make_face = {});

    void layout() override;
    void close();

    mv::PanelContainer* panel() const { return panel_; }
    mv::HBoxContainer* rewards_row() const { return rewards_row_; }
    ModeFrameButton* close_button() const { return close_; }
    ModeFrameButton* menu_button() const { return menu_; }
    const std::vector<mv::Control*>& rewards() const { return rewards_; }

protected:
    void build() override;
    void cancel() override { close(); }
    mv::Control* home() const override { return close_; }
    void opened() override;

private:
    void animate_rewards();
    bool reduced_motion() const;

    std::vector<std::string> cards_;
    std::vector<std::string> backs_;
    Actions actions_;
    DuelPlates::Cues cues_;
    FaceMaker make_face_;

    mv::Control* root_ = nullptr;
    mv::PanelContainer* panel_ = nullptr;
    mv::HBoxContainer* rewards_row_ = nullptr;
    mv::HBoxContainer* buttons_row_ = nullptr;
    ModeFrameButton* close_ = nullptr;
    ModeFrameButton* menu_ = nullptr;
    std::vector<mv::Control*> rewards_;
};

}  // namespace mirre

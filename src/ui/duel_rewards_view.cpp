/*
 * Builds the modal view of the cards and card backs a victory earned: a veil, a centred panel, a
 * row of rewards and two buttons. The constructor only stores the lists and callbacks; build()
 * makes the nodes and fills rewards_, which layout() sizes through rewards_sizes() and
 * animate_rewards() brings in. Unless motion is reduced, build() leaves the rewards small and
 * transparent, so they depend on the animation that opened() queues for the next frame. Both ways
 * out, back to the result and on to the menu, end in callbacks given by the owner.
 */
#include "ui/duel_rewards_view.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/texture_rect.h"
#include "engine/render/texture.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "ui/mirre_card.h"

namespace mirre {

namespace {
// Width for a given height: a face 220 high is about 167 wide.
constexpr float CARD_WIDTH_OVER_HEIGHT = 1126.0f / 1480.0f;
const mv::Color REWARD_REFLECTION{1.0f, 0.78f, 0.25f, 0.4f};

// An id the catalogue doesn't hold still gives a card, only without its data, so build() gets a
// non-null face from here either way.
std::unique_ptr<MirreCard> plain_face(const std::string& figure_id) {
    auto face = std::make_unique<MirreCard>();
    if (const CardDefinition* data = PrennaZaroRules::catalog_card(figure_id))
        face->configure(figure_id, *data, card_art(figure_id), "human");
    return face;
}

}  // namespace

// On a 1280x720 screen with three rewards the panel is 720x460 and each reward 220 high; its share
// of the width, 620 / 3 - 28 = 178, exceeds the 167 the picture's ratio asks for, so the ratio
// decides. With five rewards the share drops to 96 and decides instead.
RewardsSizes rewards_sizes(mv::Vec2 viewport, int reward_count) {
    RewardsSizes s;
    const float panel_width = std::max(0.0f, std::min(720.0f, viewport.x - 32));
    s.panel_min = {panel_width, std::max(0.0f, std::min(460.0f, viewport.y - 24))};
    const float h = std::max(0.0f, std::min(220.0f, 0.37f * viewport.y));
    // The 28 is the separation build() gives the rewards row. Counting at least one reward avoids
    // a division by zero, and a negative share ends as width 0 below.
    const float share = (panel_width - 100) / static_cast<float>(std::max(1, reward_count)) - 28;
    s.reward = {std::max(0.0f, std::min(h * CARD_WIDTH_OVER_HEIGHT, share)), h};
    const float available = std::max(0.0f, panel_width - 60);
    const bool narrow = viewport.x < 520;
    s.gap = narrow ? 8.0f : 16.0f;
    // On a 360 wide screen 268 is available: the gap takes 8, this button 46% of the rest (119.6)
    // and the menu button what remains (140.4). The lower bounds 92 and 96 hold even when the
    // panel is too narrow for both.
    s.close_width = std::min(170.0f, std::max(92.0f, (available - s.gap) * 0.46f));
    s.menu_width = std::min(210.0f, std::max(96.0f, available - s.gap - s.close_width));
    s.close_caption = narrow ? 12 : 18;
    s.menu_caption = narrow ? 11 : 17;
    return s;
}

// An empty make_face is replaced by plain_face here, so build() can call make_face_ without
// testing it.
DuelRewardsView::DuelRewardsView(std::vector<std::string> cards, std::vector<std::string> backs,
                                 Actions actions, DuelPlates::Cues cues, FaceMaker make_face)
    : DuelModalLayer(DuelPlates::REWARDS_LAYER, "RewardsLayer"),
      cards_(std::move(cards)),
      backs_(std::move(backs)),
      actions_(std::move(actions)),
      cues_(std::move(cues)),
      make_face_(make_face ? std::move(make_face) : FaceMaker(plain_face)) {}

// Without an audio manager the setting can't be read, and motion counts as allowed.
bool DuelRewardsView::reduced_motion() const {
    const AudioManager* audio = AudioManager::get();
    return audio && audio->reduced_motion;
}

void DuelRewardsView::opened() {
    close_->grab_focus();
    // The view may start closing or leave the tree before that frame comes, so animate_rewards()
    // checks both again.
    mv::AnimSystem::of(*tree()).on_next_frame(this, [this] { animate_rewards(); });
}

void DuelRewardsView::build() {
    root_ =
        DuelPlates::fill_parent(make_child<mv::ColorRect>(mv::Color{0, 0, 0, 0.6f}, "RewardsVeil"));
    // The veil covers the whole layer and stops the pointer, so clicks beside the panel don't
    // reach the result behind it.
    root_->set_mouse_filter(mv::MouseFilter::Stop);
    panel_ = root_->make_child<mv::PanelContainer>("RewardsPanel");
    panel_->set_style(DuelPlates::notice_style(false));
    panel_->set_texture_filter(mv::TextureFilter::Nearest);

    auto* stack = panel_->make_child<mv::VBoxContainer>("RewardsStack");
    stack->set_separation(24);
    stack->set_alignment(mv::BoxContainer::Alignment::Center);
    auto heading = DuelPlates::notice_heading("SUAS RECOMPENSAS");
    heading->set_name("RewardsHeading");
    stack->add_child(std::move(heading));

    rewards_row_ = stack->make_child<mv::HBoxContainer>("RewardsRow");
    rewards_row_->set_separation(28);
    rewards_row_->set_alignment(mv::BoxContainer::Alignment::Center);
    for (const std::string& id : cards_) {
        std::unique_ptr<MirreCard> face = make_face_(id);
        // A maker may return null; that reward is left out of rewards_ too, so layout() divides
        // the width among the rewards really shown.
        if (!face)
            continue;
        face->set_name("RewardCard_" + id);
        // The faces are for looking at: without pointer, focus or dragging, the keyboard moves
        // between the two buttons alone.
        face->set_mouse_filter(mv::MouseFilter::Ignore);
        face->set_focus_mode(mv::FocusMode::None);
        face->draggable = false;
        face->ownership_emphasis = true;  // the landing sheen shows on emphasised faces
        face->set_environment_reflection(REWARD_REFLECTION);
        face->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        face->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
        rewards_.push_back(rewards_row_->add_child(std::move(face)));
    }
    for (const std::string& path : backs_) {
        auto back = std::make_unique<mv::TextureRect>(mv::load_texture(path), "RewardBack");
        back->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
        back->set_expand(true);
        back->set_mouse_filter(mv::MouseFilter::Ignore);
        back->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        back->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
        rewards_.push_back(rewards_row_->add_child(std::move(back)));
    }

    buttons_row_ = stack->make_child<mv::HBoxContainer>("RewardActions");
    buttons_row_->set_alignment(mv::BoxContainer::Alignment::Center);
    close_ = buttons_row_->add_child(
        DuelPlates::make_result_button("VOLTAR", "CloseRewards", {170, 48}, 18, cues_));
    close_->pressed.connect(this, [this] { close(); });
    menu_ = buttons_row_->add_child(DuelPlates::make_result_button(
        "VOLTAR AO MENU", "RewardsMenuButton", {210, 48}, 17, cues_));
    menu_->pressed.connect(this, [this] {
        // closing_ makes a second press do nothing. The callback is copied into the deferred call,
        // so leaving happens after the press has been handled and without reading actions_ again.
        if (closing_ || !tree())
            return;
        closing_ = true;
        tree()->call_deferred(this, [leave = actions_.leave_for_menu] {
            if (leave)
                leave();
        });
    });
    MirreVantleUI::set_focus_order({close_, menu_});
    keep_in_view(panel_);
    // Scale and rotation turn about the pivot, so it follows the size: a reward of 100x200 pivots
    // at (50, 100).
    for (mv::Control* reward : rewards_)
        reward->resized.connect(reward,
                                [reward] { reward->set_pivot_offset(reward->size() * 0.5f); });

    // These are the values the arrival tweens start from, so the rewards don't flash at full size
    // before the first animated frame. With reduced motion no tween would bring them back, so they
    // are left alone.
    if (!reduced_motion())
        for (mv::Control* reward : rewards_) {
            reward->set_scale({0.75f, 0.75f});
            reward->set_modulate({1, 1, 1, 0});
        }
}

void DuelRewardsView::layout() {
    if (!built_ || !tree())
        return;
    const RewardsSizes s = rewards_sizes(viewport(), static_cast<int>(rewards_.size()));
    panel_->set_custom_minimum_size(s.panel_min);
    for (mv::Control* reward : rewards_) {
        reward->set_custom_minimum_size(s.reward);
    }
    buttons_row_->set_separation(static_cast<int>(s.gap));
    DuelPlates::size_button(*close_, {s.close_width, 48}, s.close_caption);
    DuelPlates::size_button(*menu_, {s.menu_width, 48}, s.menu_caption);
}

void DuelRewardsView::animate_rewards() {
    if (!is_inside_tree() || closing_)
        return;
    const bool still = reduced_motion();
    for (std::size_t i = 0; i < rewards_.size(); ++i) {
        mv::Control* reward = rewards_[i];
        // The sheen plays with reduced motion too; only the tweens below are skipped. Card backs
        // are plain pictures, so the cast gives null for them.
        if (auto* face = dynamic_cast<MirreCard*>(reward))
            face->play_ownership_sheen();
        if (still)
            continue;
        // Each reward starts 0.13 s after the one before it: the third waits 0.26 s and reaches
        // full size at 0.71 s.
        const double delay = 0.13 * static_cast<double>(i);
        auto arrive = mv::create_tween(*reward);
        arrive->set_parallel(true);
        arrive->tween_property(reward, &mv::Control::scale, &mv::Control::set_scale, {1, 1}, 0.45)
            .from({0.75f, 0.75f})
            .set_delay(delay)
            .set_trans(mv::Trans::Back)
            .set_ease(mv::Ease::Out);
        DuelPlates::tween_opacity(*arrive, reward, 1.0f, 0.25)
            .from(0.0f)
            .set_delay(delay)
            .set_trans(mv::Trans::Linear);
        // A tween of its own, because the arrival runs its steps in parallel while these two must
        // follow each other: 1.2 s to one side, 1.2 s to the other.
        auto sway = mv::create_tween(*reward);
        sway->set_loops(0);
        sway->tween_property(reward, &mv::Control::rotation, &mv::Control::set_rotation, 0.025f,
                             1.2)
            .set_trans(mv::Trans::Sine)
            .set_ease(mv::Ease::InOut);
        sway->tween_property(reward, &mv::Control::rotation, &mv::Control::set_rotation, -0.025f,
                             1.2)
            .set_trans(mv::Trans::Sine)
            .set_ease(mv::Ease::InOut);
    }
}

void DuelRewardsView::close() {
    dismiss(actions_.closed);
}

}  // namespace mirre

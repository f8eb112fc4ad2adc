/*
 * Turns a finished duel into a result record and shows that record as an overlay over the blurred
 * board. take_result_record books a win in the player's progress and notes what it earned; the
 * text helpers then turn the record into captions and campaign lines. The overlay builds its
 * widgets on first entering the tree, lays them out for the window, and reveals them one frame
 * later. Button presses go through act_deferred, because the action may free the overlay. The
 * buttons take no keyboard focus until the first key press.
 */
#include "ui/duel_result_overlay.h"

#include <algorithm>
#include <cstdio>

#include "audio/audio_manager.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "core/progression_plan.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "engine/render/render_target.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/duel_rewards_view.h"

namespace mirre {

namespace {
using MirreVantleUI::IVORY;

// The pattern has to hold exactly one integer conversion. Text beyond 159 bytes is cut off.
std::string format_count(const char* pattern, int count) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, count);
    return buffer;
}

// Without a progress object the level is judged as for a player with no wins.
bool level_unlocked(std::string_view level, const PlayerProgress* progress) {
    return progress ? progress->difficulty_unlocked(level)
                    : ProgressionPlan::unlocked(level, WinsMap{});
}

// Puts line breaks between the lines and none at the end; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty())
            out += '\n';
        out += line;
    }
    return out;
}

// True for the first press of a key or action, but not for its repeats while held. Mouse events do
// not count, so clicking never switches keyboard focus on.
bool fresh_press(const mv::InputEvent& event) {
    if (!event.pressed || event.echo)
        return false;
    return (event.type == mv::InputEvent::Type::Key && event.key != mv::Key::None) ||
           event.type == mv::InputEvent::Type::Action;
}
}  // namespace

DuelOutcome outcome_for(int human_score, int ai_score) {
    if (human_score > ai_score)
        return DuelOutcome::Win;
    return human_score < ai_score ? DuelOutcome::Loss : DuelOutcome::Draw;
}

OutcomeLook outcome_look(DuelOutcome outcome, bool tutorial) {
    OutcomeLook look;
    switch (outcome) {
        case DuelOutcome::Win:
            look = {"VOCÊ VENCEU!", mv::Color::hex_rgb(0xffe5a0), mv::Color::hex_rgb(0x2c1a0a),
                    false, "JOGAR NOVAMENTE"};
            break;
        case DuelOutcome::Loss:
            look = {"VOCÊ PERDEU!", mv::Color::hex_rgb(0xf06a61), mv::Color::hex_rgb(0x381513),
                    true, "TENTAR NOVAMENTE"};
            break;
        case DuelOutcome::Draw:
            look = {"EMPATE", mv::Color::hex_rgb(0x62c6ff), mv::Color::hex_rgb(0x102c2c), false,
                    "JOGAR NOVAMENTE"};
            break;
    }
    // A tutorial changes the caption alone; the title, colours and plate still follow the outcome,
    // so a lost tutorial shows the loss plate.
    if (tutorial)
        look.rematch_caption = "JOGAR PRIMEIRA PARTIDA";
    return look;
}

// Finds the new backs by difference: those owned now that are missing from the earlier list, in
// the order of CARD_BACK_OPTIONS.
std::vector<std::string> backs_earned_since(const std::vector<std::string>& owned_before,
                                            const PlayerProgress& progress) {
    std::vector<std::string> earned;
    for (const CardBackOption& option : PlayerProgress::CARD_BACK_OPTIONS)
        if (progress.owns_card_back(option.path) &&
            std::find(owned_before.begin(), owned_before.end(), option.path) == owned_before.end())
            earned.emplace_back(option.path);
    return earned;
}

// Not a plain read: a completed win outside the tutorial is written into the player's progress. In
// other cases the record carries just scores, level and tutorial flag, with its reward fields left
// at their defaults.
DuelResultRecord take_result_record(const GameState& state, bool tutorial,
                                    PlayerProgress* progress) {
    DuelResultRecord record;
    const SideScores scores = PrennaZaroRules::scores(state);
    record.human_score = scores.human;
    record.ai_score = scores.ai;
    record.level = state.difficulty;
    record.tutorial = tutorial;
    if (tutorial || !progress || state.phase != "complete" ||
        outcome_for(scores.human, scores.ai) != DuelOutcome::Win)
        return record;
    // This list has to be taken before record_victory, which may add backs; taken afterwards, it
    // would already hold them and none would look new.
    std::vector<std::string> owned_before;
    for (const CardBackOption& option : PlayerProgress::CARD_BACK_OPTIONS)
        if (progress->owns_card_back(option.path))
            owned_before.emplace_back(option.path);
    record.earned_cards =
        progress->record_victory(state.difficulty, std::to_string(state.luck_seed));
    // Read after record_victory, so that it reflects the victory just booked.
    record.unlocked_level = progress->last_unlocked_difficulty;
    record.earned_backs = backs_earned_since(owned_before, *progress);
    return record;
}

// Builds the message in a fixed order: unlock or wins still missing, cards, back, next reward
// hint. Lines that do not apply are left out, and a tutorial gets its single line.
std::vector<std::string> campaign_lines(const DuelResultRecord& record,
                                        const PlayerProgress* progress) {
    if (record.tutorial)
        return {"Tutorial concluído. Você já pode jogar sua primeira partida."};
    const WinsMap none;
    // Refers to the stored wins or to the empty map above without copying; both outlive this
    // reference.
    const WinsMap& wins = progress ? progress->wins : none;
    std::vector<std::string> lines;
    if (!record.unlocked_level.empty()) {
        lines.push_back("Você desbloqueou a dificuldade " +
                        std::string(ProgressionPlan::level_name(record.unlocked_level)) + ".");
    } else {
        const int index = ProgressionPlan::level_index(record.level);
        const int last = static_cast<int>(ProgressionPlan::LEVELS.size()) - 1;
        // An unknown level gives a negative index and the last level has no successor, so neither
        // gets the line about missing wins. It is also dropped when the next level is already
        // open.
        if (index >= 0 && index < last) {
            const std::string_view next = ProgressionPlan::LEVELS[index + 1];
            if (!level_unlocked(next, progress)) {
                char buffer[160];
                const std::string name(ProgressionPlan::NAMES[index + 1]);
                std::snprintf(buffer, sizeof buffer, "Faltam %d vitórias para desbloquear %s.",
                              ProgressionPlan::wins_to_next_unlock(record.level, wins),
                              name.c_str());
                lines.emplace_back(buffer);
            }
        }
    }
    if (!record.earned_cards.empty())
        lines.push_back(format_count("Você recebeu %d nova(s) carta(s).",
                                     static_cast<int>(record.earned_cards.size())));
    if (!record.earned_backs.empty())
        lines.emplace_back("Você recebeu um novo verso de carta.");
    std::string hint = ProgressionPlan::next_reward_hint(record.level, wins);
    if (!hint.empty())
        lines.push_back(std::move(hint));
    return lines;
}

// Raises ASCII letters and the accented Latin-1 letters in UTF-8 text without changing its length.
// "ã" is the bytes C3 A3 and becomes C3 83, "Ã"; other multi-byte characters pass through
// unchanged.
std::string upper_pt(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // Latin-1 small letters à..þ (but ÷) are their capitals plus 0x20.
            const auto next = static_cast<unsigned char>(out[i + 1]);
            // The range stops at BE because BF is ÿ, whose capital lies outside this block. B7 is
            // the division sign, which has no capital.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                out[i + 1] = static_cast<char>(next - 0x20);
            // Steps over the second byte of the pair, which has been dealt with already.
            ++i;
        }
    }
    return out;
}

std::string challenge_caption(std::string_view level) {
    return "DESAFIAR " + upper_pt(ProgressionPlan::level_name(level));
}

// Chooses one of three size sets, and the tighter dimension decides: 1280 by 720 gets the large
// set, 800 by 600 the medium one, 844 by 390 the compact one because of its height. The limits are
// exclusive, so 520 by 420 is still medium. The values are positional and must keep the order of
// the fields in ResultSizes.
ResultSizes result_sizes(mv::Vec2 viewport) {
    const bool compact = viewport.y < 420 || viewport.x < 520;
    const bool medium = !compact && (viewport.y < 620 || viewport.x < 900);
    if (compact)
        return {6, 34, 50, 20, 15, 24, {210, 54}, {176, 48}, 14, 14};
    if (medium)
        return {9, 42, 60, 24, 18, 34, {210, 46}, {200, 46}, 18, 18};
    return {14, 50, 70, 28, 20, 44, {220, 48}, {210, 48}, 18, 17};
}

// ---- overlay -----------------------------------------------------------------------------------

DuelResultOverlay::DuelResultOverlay(DuelResultRecord record, Actions actions,
                                     DuelPlates::Cues cues, const PlayerProgress* progress)
    : mv::CanvasLayer(DuelPlates::RESULT_LAYER, "ResultOverlay"),
      record_(std::move(record)),
      actions_(std::move(actions)),
      cues_(std::move(cues)),
      progress_(progress) {
    set_process_input(true);
}

// Outside the tree there is no canvas to measure, so a fixed 1280 by 720 stands in.
mv::Vec2 DuelResultOverlay::viewport() const {
    return tree() ? tree()->canvas_size() : mv::Vec2{1280, 720};
}

// Builds and reveals on the first entry alone; a later entry just connects to the window size
// again. layout() has to follow build(), since it works on the widgets made there.
void DuelResultOverlay::_enter_tree() {
    if (!built_) {
        build();
        layout();
        // The reveal waits for the next frame, when the panel has its size.
        mv::AnimSystem::of(*tree()).on_next_frame(this, [this] { reveal(); });
    }
    resize_connection_ = tree()->size_changed.connect(this, [this] { layout(); });
}

// Pairs with the connection made on entering, so leaving and entering again does not stack up
// layout calls.
void DuelResultOverlay::_exit_tree() {
    if (tree())
        tree()->size_changed.disconnect(resize_connection_);
}

void DuelResultOverlay::build() {
    built_ = true;
    const OutcomeLook look =
        outcome_look(outcome_for(record_.human_score, record_.ai_score), record_.tutorial);

    // The root stops the pointer, so clicks beside the panel do not reach the board below. The
    // children are added in drawing order: the screen copy first, then the blur that works from
    // it, then the shade, then the panel.
    root_ = DuelPlates::fill_parent(make_child<mv::Control>("ResultRoot"));
    root_->set_mouse_filter(mv::MouseFilter::Stop);
    root_->make_child<mv::ScreenCopy>("ResultScreenCopy");
    DuelPlates::fill_parent(root_->make_child<ScreenBlur>("ResultBoardBlur"));
    auto* shade = DuelPlates::fill_parent(
        root_->make_child<mv::ColorRect>(mv::Color{0.015f, 0.025f, 0.03f, 0.46f}, "ResultShade"));
    shade->set_mouse_filter(mv::MouseFilter::Ignore);

    frame_ = root_->make_child<mv::PanelContainer>("ResultInfoFrame");
    frame_->set_style(DuelPlates::notice_style(look.loss_plate));
    frame_->set_texture_filter(mv::TextureFilter::Nearest);
    frame_->set_mouse_filter(mv::MouseFilter::Ignore);

    panel_ = frame_->make_child<mv::VBoxContainer>("ResultPanel");
    panel_->set_alignment(mv::BoxContainer::Alignment::Center);

    auto title = DuelPlates::notice_heading(look.title, look.title_colour);
    title->set_name("ResultTitle");
    title->set_outline(6, look.outline_colour);
    title->set_shadow(mv::Color::hex_rgb(0x02090b), {4, 6});
    title->set_v_align(mv::VAlign::Center);
    // The tree owns the widget from here on; the member is a plain pointer for layout() and
    // reveal().
    title_ = panel_->add_child(std::move(title));

    char score[96];
    std::snprintf(score, sizeof score, "VOCÊ   %d  —  %d   RIVAL", record_.human_score,
                  record_.ai_score);
    auto score_label = MirreVantleUI::label(score, 28, IVORY);
    score_label->set_name("ResultScore");
    score_label->set_font_path(DuelPlates::BODY_FONT);
    score_label->set_h_align(mv::HAlign::Center);
    score_label->set_autowrap(false);
    score_label->set_overrun(mv::TextOverrun::NeverCut);
    score_ = panel_->add_child(std::move(score_label));

    auto message = MirreVantleUI::label(joined(campaign_lines(record_, progress_)), 20, IVORY);
    message->set_name("ResultMessage");
    message->set_font_path(DuelPlates::BODY_FONT);
    message->set_h_align(mv::HAlign::Center);
    message->set_autowrap(true);
    message->set_overrun(mv::TextOverrun::NeverCut);
    message_ = panel_->add_child(std::move(message));

    // The button exists only when there is something to show, so rewards_button_ may stay null and
    // is tested wherever it is used.
    if (record_.has_rewards()) {
        auto rewards =
            DuelPlates::make_result_button("VER RECOMPENSAS", "ViewRewards", {190, 42}, 16, cues_);
        rewards->gold_idle = true;
        rewards->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        rewards_button_ = panel_->add_child(std::move(rewards));
        rewards_button_->pressed.connect(this, [this] { show_rewards(); });
    }
    panel_->make_child<mv::Control>("ResultSpacer")->set_custom_minimum_size({0, 24});

    actions_row_ = panel_->make_child<mv::HBoxContainer>("ResultActions");
    actions_row_->set_alignment(mv::BoxContainer::Alignment::Center);
    rematch_ = actions_row_->add_child(DuelPlates::make_result_button(
        look.rematch_caption, "RematchButton", {220, 48}, 18, cues_));
    rematch_->pressed.connect(this, [this] { act_deferred(actions_.rematch); });
    // The second button leads back to the menu, or to the newly unlocked level when there is one;
    // both share the pointer and the layout.
    if (record_.unlocked_level.empty()) {
        second_ = actions_row_->add_child(DuelPlates::make_result_button(
            "VOLTAR AO MENU", "ResultMenuButton", {210, 48}, 17, cues_));
        second_->pressed.connect(this, [this] { act_deferred(actions_.return_to_menu); });
    } else {
        second_ = actions_row_->add_child(DuelPlates::make_result_button(
            challenge_caption(record_.unlocked_level), "ChallengeUnlocked", {210, 48}, 17, cues_));
        second_->pressed.connect(this, [this] {
            // The callback and the level are copied into the closure because the challenge may
            // free this overlay, and record_ with it, while it runs. With no callback set, the
            // press does nothing.
            if (actions_.challenge)
                act_deferred([challenge = actions_.challenge, level = record_.unlocked_level] {
                    challenge(level);
                });
        });
    }
    // Chained for the keyboard (VER RECOMPENSAS above the two, one Shift+Tab from the rematch),
    // then out of its reach until the first key (take_first_key).
    std::vector<mv::Control*> chain = {rematch_, second_};
    if (rewards_button_)
        chain.insert(chain.begin(), rewards_button_);
    MirreVantleUI::set_focus_order(chain);
    for (mv::Control* c : chain)
        c->set_focus_mode(mv::FocusMode::None);

    // The frame can change size after layout() as its content settles, so it is fitted again each
    // time.
    frame_->resized.connect(this, [this] { fit_into_viewport(*frame_, viewport()); });
    // Both scale about their centres, whatever size the layout gives them.
    for (mv::Control* c : {static_cast<mv::Control*>(panel_), static_cast<mv::Control*>(title_)})
        c->resized.connect(c, [c] { c->set_pivot_offset(c->size() * 0.5f); });

    if (AudioManager* audio = AudioManager::get(); !audio || !audio->reduced_motion) {
        // The reveal's first values, so the panel does not show whole for a frame before it.
        panel_->set_modulate({1, 1, 1, 0});
    }
}

// Applies the size set for the current window. It runs after build() and again on each window size
// change, and does nothing before the widgets exist.
void DuelResultOverlay::layout() {
    if (!built_)
        return;
    const mv::Vec2 vp = viewport();
    const ResultSizes s = result_sizes(vp);
    // Leaves 16 pixels on each side and stops at 760: a 1280 window gives 760, a 390 window gives
    // 358. A tiny window gives 0 and not a negative width.
    const float width = std::max(0.0f, std::min(vp.x - 32, 760.0f));
    frame_->set_custom_minimum_size({width, 0});
    panel_->set_separation(s.panel_spacing);

    title_->set_font(
        mv::Font::load(DuelPlates::HEADING_FONT, s.title_size, DuelPlates::HEADING_WEIGHT));
    title_->set_custom_minimum_size({0, static_cast<float>(s.title_min_height)});

    score_->set_font_size(s.score_size);
    const mv::FontRef score_font = mv::Font::load(DuelPlates::BODY_FONT, s.score_size);
    const float score_line = score_font && score_font->valid() ? score_font->line_height()
                                                               : static_cast<float>(s.score_size);
    score_->set_custom_minimum_size({0, score_line + 8});

    message_->set_font_size(s.message_size);
    const mv::FontRef message_font = mv::Font::load(DuelPlates::BODY_FONT, s.message_size);
    // The wrapped height is measured at the width left inside the plate, 700 for a frame of 760,
    // so the label reserves room for all its lines. The lower limit of 1 keeps narrow windows from
    // asking for a negative width. Without a usable font, the font size serves as a rough height.
    const float text_height =
        message_font && message_font->valid()
            ? message_font->wrapped_height(message_->text(), std::max(1.0f, width - 60))
            : static_cast<float>(s.message_size);
    message_->set_custom_minimum_size({0, text_height + 8});

    actions_row_->set_separation(s.action_spacing);
    DuelPlates::size_button(*rematch_, s.rematch_min, s.rematch_caption);
    DuelPlates::size_button(*second_, s.second_min, s.second_caption);
    // Comes last, because the fit depends on the minimum sizes set above.
    fit_into_viewport(*frame_, vp);
}

// Grows and fades in the panel, with the title following more slowly. It runs a frame after the
// build, so it first checks that the overlay is still in the tree.
void DuelResultOverlay::reveal() {
    if (!is_inside_tree() || !panel_)
        return;
    AudioManager* audio = AudioManager::get();
    // Sets full opacity outright, which also covers reduced motion being switched on after build()
    // had already hidden the panel.
    if (audio && audio->reduced_motion) {
        panel_->set_modulate({1, 1, 1, 1});
        return;
    }
    auto tween = mv::create_tween(*this);
    // Runs the four tweens side by side. The panel is fully opaque after 0.2 s and at full size
    // after 0.28 s; the title ends at 0.5 s.
    tween->set_parallel(true);
    panel_->set_scale({0.94f, 0.94f});
    tween->tween_property(panel_, &mv::Control::scale, &mv::Control::set_scale, {1, 1}, 0.28)
        .set_trans(mv::Trans::Back)
        .set_ease(mv::Ease::Out);
    DuelPlates::tween_opacity(*tween, panel_, 1.0f, 0.2)
        .from(0.0f)
        .set_trans(mv::Trans::Sine)
        .set_ease(mv::Ease::Out);
    title_->set_scale({0.82f, 0.82f});
    title_->set_modulate({1, 1, 1, 0});
    tween->tween_property(title_, &mv::Control::scale, &mv::Control::set_scale, {1, 1}, 0.5)
        .set_trans(mv::Trans::Back)
        .set_ease(mv::Ease::Out);
    DuelPlates::tween_opacity(*tween, title_, 1.0f, 0.35).set_trans(mv::Trans::Linear);
}

// Postpones the action until the button's own signal has been handled, since the action may
// destroy that button. acting_ drops further presses in the meantime, so a double click runs one
// action.
void DuelResultOverlay::act_deferred(std::function<void()> action) {
    if (acting_ || !tree())
        return;
    acting_ = true;
    tree()->call_deferred(this, [this, action = std::move(action)] {
        // Cleared before the call, because the overlay may no longer exist after it. The action
        // itself lives in the queued closure, not in the overlay.
        acting_ = false;
        if (action)
            action();  // may free this overlay: nothing after it
    });
}

// Brings the buttons into keyboard reach on the first fresh key and focuses the rematch button. It
// returns true for that one key, which _input then marks as handled, so the same press does not
// also activate the button. Later keys find focus enabled and pass on as usual.
bool DuelResultOverlay::take_first_key(const mv::InputEvent& event) {
    if (!built_ || !rematch_ || rewards_view_ || !fresh_press(event))
        return false;
    if (rematch_->focus_mode() != mv::FocusMode::None)
        return false;
    rematch_->set_focus_mode(mv::FocusMode::All);
    second_->set_focus_mode(mv::FocusMode::All);
    if (rewards_button_)
        rewards_button_->set_focus_mode(mv::FocusMode::All);
    rematch_->grab_focus();
    return true;
}

void DuelResultOverlay::_input(const mv::InputEvent& event) {
    if (take_first_key(event))
        tree()->set_input_as_handled();
}

// Returns the open view if there is one, so repeated presses do not stack views. Null means the
// overlay is outside the tree.
DuelRewardsView* DuelResultOverlay::show_rewards() {
    if (DuelRewardsView* open = rewards_view_.get())
        return open;
    if (!is_inside_tree())
        return nullptr;
    DuelRewardsView::Actions view_actions;
    // A weak reference, because the view is normally a sibling and not a child, and may still be
    // there when the overlay is gone. Closing the view gives the focus back to the button that
    // opened it.
    view_actions.closed = [self = mv::WeakRef<DuelResultOverlay>(this)] {
        if (DuelResultOverlay* overlay = self.get(); overlay && overlay->rewards_button_)
            overlay->rewards_button_->grab_focus();
    };
    view_actions.leave_for_menu = actions_.leave_for_menu;
    auto view = std::make_unique<DuelRewardsView>(record_.earned_cards, record_.earned_backs,
                                                  std::move(view_actions), cues_, face_maker);
    // The view goes beside the overlay, under the same parent; the overlay itself hosts it only
    // when it has none.
    Node* host = parent() ? parent() : this;
    DuelRewardsView* shown = host->add_child(std::move(view));
    rewards_view_ = mv::WeakRef<DuelRewardsView>(shown);
    return shown;
}

}  // namespace mirre

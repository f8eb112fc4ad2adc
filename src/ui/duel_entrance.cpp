// The match entrance (cells fade in, both hands are dealt face down, the player's cards turn
// up), the once-per-match dispatch after it, and the opening rock-paper-scissors throw.

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "ui/drop_slot.h"
#include "ui/duel_screen.h"
#include "ui/mirre_card.h"
#include "ui/opening_jokenpo.h"

namespace mirre {

namespace {

// Times are in seconds. Cell i starts i * 0.018 late, so the cell at index 8 starts at 0.144 and
// reaches full size at 0.384.
constexpr double CELL_STAGGER = 0.018;
constexpr double CELL_SCALE_TIME = 0.24;
constexpr double CELL_FADE_TIME = 0.18;
constexpr double CARD_MOVE_TIME = 0.34;
// Each hand deals a card every 0.24 and the rival's starts 0.12 later, so the two alternate:
// player at 0, 0.24, 0.48 and rival at 0.12, 0.36, 0.60.
constexpr double DEAL_STAGGER = 0.12;
constexpr double DEAL_SPACING = 0.24;
constexpr double CARD_FADE_TIME = 0.22;
constexpr double SQUEEZE_TIME = 0.13;
constexpr double WIDEN_TIME = 0.16;

// Changes the alpha alone and keeps the tint the item already has.
void set_alpha(mv::CanvasItem& item, float alpha) {
    mv::Color m = item.modulate();
    m.a = alpha;
    item.set_modulate(m);
}

// Moves a dealt card from `from` to where the layout put it and fades it in; the player's cards
// also grow from 0.94.
std::shared_ptr<mv::Tween> deal_in(mv::Control& card, mv::Vec2 from, double delay, bool grow) {
    mv::Control* c = &card;
    // The current position is taken as the goal, so the layout must be settled before this call;
    // after set_position() below the goal can no longer be read from the card.
    const mv::Vec2 goal = c->position();
    c->set_position(from);
    set_alpha(*c, 0.0f);
    auto tw = mv::create_tween(*c);
    // Move, growth and fade run side by side. Each carries the same delay, so a waiting card stays
    // invisible at its starting point until its turn.
    tw->set_parallel(true);
    tw->tween_property<mv::Vec2>(
          c, [c] { return c->position(); }, [c](mv::Vec2 p) { c->set_position(p); }, goal,
          CARD_MOVE_TIME)
        .set_delay(delay)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::Out);
    if (grow) {
        // Scaling works around the card's centre. The reveal later narrows the player's cards
        // around the same pivot, which is why they turn in place.
        c->set_pivot_offset(c->size() * 0.5f);
        c->set_scale({0.94f, 0.94f});
        tw->tween_property<mv::Vec2>(
              c, [c] { return c->scale(); }, [c](mv::Vec2 s) { c->set_scale(s); }, mv::Vec2{1, 1},
              CARD_MOVE_TIME)
            .set_delay(delay)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::Out);
    }
    tw->tween_method<float>([c](float v) { set_alpha(*c, v); }, 0.0f, 1.0f, CARD_FADE_TIME, c)
        .set_delay(delay)
        .set_trans(mv::Trans::Sine)
        .set_ease(mv::Ease::Out);
    return tw;
}

}  // namespace

void DuelScreen::_animate_match_entrance() {
    // These two values are captured by the callbacks below, which compare them with the current
    // ones through _presentation_current(), so a late callback from an earlier presentation does
    // nothing.
    const std::int64_t generation = _presentation_generation;
    const std::int64_t session = _session_token;
    // The reveal outlasts this call and the hand may be rebuilt meanwhile, so it follows the cards
    // through weak references.
    std::vector<mv::WeakRef<MirreCard>> cards;
    for (MirreCard* face : hand_buttons)
        cards.emplace_back(face);
    _cue("match_start");
    // The duck is lifted in _finish_match_entrance(), as is the pending flag set below, so an
    // entrance that started has to reach that method.
    if (AudioManager* a = audio())
        a->set_card_sequence_duck(true);
    _presentation_pending = true;
    // Card positions and sizes are read below as tween goals and pivots; with an unsettled layout
    // the cards would glide to stale places.
    if (tree())
        mv::GuiSystem::of(*tree()).settle_layout();
    _entrance_tweens.clear();

    for (std::size_t i = 0; i < board_buttons.size(); ++i) {
        DropSlot* cell = board_buttons[i];
        cell->set_pivot_offset(cell->size() * 0.5f);
        cell->set_scale({0.96f, 0.96f});
        set_alpha(*cell, 0.0f);
        auto tw = mv::create_tween(*cell);
        tw->set_parallel(true);
        tw->tween_property<mv::Vec2>(
              cell, [cell] { return cell->scale(); }, [cell](mv::Vec2 s) { cell->set_scale(s); },
              mv::Vec2{1, 1}, CELL_SCALE_TIME)
            .set_delay(static_cast<double>(i) * CELL_STAGGER)
            .set_trans(mv::Trans::Back)
            .set_ease(mv::Ease::Out);
        tw->tween_method<float>([cell](float v) { set_alpha(*cell, v); }, 0.0f, 1.0f,
                                CELL_FADE_TIME, cell)
            .set_delay(static_cast<double>(i) * CELL_STAGGER)
            .set_trans(mv::Trans::Sine)
            .set_ease(mv::Ease::Out);
        _entrance_tweens.push_back(tw);
    }

    float hand_height = hand_buttons.empty() ? 0.0f : hand_buttons.front()->size().y;
    if (hand_buttons.empty() && !board_buttons.empty())
        hand_height = board_buttons.front()->size().x * CARD_HEIGHT_RATIO;
    const float step = 0.52f * hand_height;
    const std::size_t n = hand_buttons.size();
    // The player's cards share one starting point, offset downwards by the steps between the first
    // and last card. With five cards 200 high, a step is 104 and the offset 416. A single card
    // starts at the origin.
    const mv::Vec2 deal = n <= 1 ? mv::Vec2{0, 0} : mv::Vec2{0, step * static_cast<float>(n - 1)};
    const mv::TextureRef back = _player_card_back();

    // The sound runs on its own tween, which is not kept in _entrance_tweens, so
    // _finish_entrance_tweens() does not hurry it. The check at the end silences it if the
    // presentation has changed.
    auto queue_deal_sound = [this, generation, session](double delay) {
        auto tw = mv::create_tween(*this);
        tw->tween_interval(delay);
        tw->tween_callback([this, generation, session] {
            if (_presentation_current(generation, session))
                _cue("card_deal");
        });
    };

    for (std::size_t i = 0; i < n; ++i) {
        MirreCard* face = hand_buttons[i];
        const double delay = static_cast<double>(i) * DEAL_SPACING;
        // The card is turned face down before it is dealt. The flag is also what
        // _finish_match_entrance() looks for when it has to turn over cards the reveal did not
        // reach.
        face->concealed = true;
        face->portrait = back;
        face->refresh();
        _entrance_tweens.push_back(deal_in(*face, deal, delay, true));
        queue_deal_sound(delay);
    }
    for (std::size_t i = 0; i < _opponent_back_controls.size(); ++i) {
        const double delay = static_cast<double>(i) * DEAL_SPACING + DEAL_STAGGER;
        _entrance_tweens.push_back(deal_in(*_opponent_back_controls[i], {0, 0}, delay, false));
        queue_deal_sound(delay);
    }

    const double player_last = n > 0 ? static_cast<double>(n - 1) * DEAL_SPACING : 0.0;
    const std::size_t backs = _opponent_back_controls.size();
    const double rival_last =
        backs > 0 ? static_cast<double>(backs - 1) * DEAL_SPACING + DEAL_STAGGER : 0.0;
    // The time at which the last card of either hand has landed. With five cards each, the
    // player's last starts at 0.96 and the rival's at 1.08, so the reveal begins at 1.42.
    const double spread = CARD_MOVE_TIME + std::max(player_last, rival_last);

    _reveal_sequence = mv::create_tween(*this);
    _reveal_sequence->tween_interval(spread);
    for (const mv::WeakRef<MirreCard>& card : cards) {
        // Only the width changes; the height scale is read back and kept. A card that is gone is
        // skipped, though its share of the sequence still passes.
        auto width = [card](float w) {
            if (MirreCard* f = card.get())
                f->set_scale({w, f->scale().y});
        };
        // This tween is sequential, so the cards turn one after another. The face is swapped while
        // the card is 0.08 wide, where the change of picture hardly shows.
        _reveal_sequence->tween_method<float>(width, 1.0f, 0.08f, SQUEEZE_TIME)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::In);
        _reveal_sequence->tween_callback([this, card, generation, session] {
            MirreCard* f = card.get();
            if (!f || !_presentation_current(generation, session))
                return;
            f->portrait = card_art(f->card_id);
            f->concealed = false;
            f->refresh();
            f->queue_redraw();
            _cue("card_flip");
        });
        _reveal_sequence->tween_method<float>(width, 0.08f, 1.0f, WIDEN_TIME)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::Out);
    }
    _reveal_sequence->tween_callback(
        [this, generation, session] { _finish_match_entrance(generation, session); });

    // The allowance of 0.3 per card is just above the 0.29 a flip takes. With five cards the
    // reveal ends at 1.42 + 1.45 = 2.87 and the timer fires at 3.17, so it finishes the entrance
    // only if the sequence did not.
    const double safety = spread + 0.3 * static_cast<double>(cards.size()) + 0.25;
    if (tree()) {
        auto timer = mv::AnimSystem::of(*tree()).create_timer(safety, true);
        timer->timeout.connect(this, [this, session] { _force_finish_match_entrance(session); });
    }
}

void DuelScreen::_force_finish_match_entrance(std::int64_t session) {
    // The current generation is passed on, not the one from the start, so an entrance whose own
    // callbacks are refused after a generation change still finishes. A different session is left
    // alone.
    if (session == _session_token)
        _finish_match_entrance(_presentation_generation, _session_token);
}

void DuelScreen::_finish_entrance_tweens() {
    // Every entrance tween jumps to its end, so the cards stand where the current layout put
    // them; the reveal and the dispatch still follow.
    for (const std::shared_ptr<mv::Tween>& tw : _entrance_tweens)
        if (tw && tw->is_valid())
            tw->custom_step(10.0);
    _entrance_tweens.clear();
}

void DuelScreen::_finish_match_entrance(std::int64_t generation, std::int64_t session) {
    // The reveal sequence and the safety timer both end here. The first valid call sets the flag
    // and the other returns, so the dispatch below is not repeated.
    if (!_presentation_current(generation, session) || _intro_sequence_completed)
        return;
    _intro_sequence_completed = true;
    if (AudioManager* a = audio())
        a->set_card_sequence_duck(false);
    _presentation_pending = false;
    _reveal_sequence.reset();
    // A forced finish can come while the cards are still face down.
    for (MirreCard* face : hand_buttons) {
        // Cards already revealed are left untouched. A concealed one may have been caught
        // mid-squeeze, so its scale is reset along with its picture.
        if (face->concealed) {
            face->concealed = false;
            face->portrait = card_art(face->card_id);
            face->set_scale({1, 1});
            face->refresh();
        }
    }
    // The order matters: a pending tutorial intro goes first and returns, so neither the opening
    // throw nor a rival turn starts beneath it.
    if (_tutorial_intro_pending) {
        _tutorial_intro_pending = false;
        _tutorial_show_step_zero();
        return;
    }
    if (game.turn == "pending") {
        _show_opening_challenge();
        return;
    }
    if (game.turn == "ai" && game.phase == "active") {
        last_message = "O rival começa esta partida. Observe a primeira jogada.";
        // The screen is marked busy before the rival's turn is scheduled. The session token and
        // state revision go along to identify the state this turn was scheduled for.
        _busy = true;
        _show_status_now(last_message);
        _schedule_rival_turn(_session_token, game.state_revision);
    }
}

// ---------------------------------------------------------------- the opening throw

OpeningJokenpoPanel* DuelScreen::opening_panel() const {
    mv::CanvasLayer* layer = _opening_layer.get();
    return layer ? layer->find_child_as<OpeningJokenpoPanel>("OpeningJokenpoPanel", false)
                 : nullptr;
}

bool DuelScreen::opening_panel_open() const {
    return opening_panel() != nullptr;
}

void DuelScreen::_show_opening_challenge() {
    // Calling this again while the panel is open, or once the turn is decided, has no effect.
    if (game.turn != "pending" || opening_panel_open())
        return;
    auto layer = std::make_unique<mv::CanvasLayer>(OPENING_LAYER_LEVEL, "OpeningJokenpoLayer");
    layer->set_process_mode(mv::ProcessMode::Always);
    auto panel = std::make_unique<OpeningJokenpoPanel>();
    // opening_panel() looks the panel up by this exact name, so the two strings must stay the
    // same.
    panel->set_name("OpeningJokenpoPanel");
    OpeningJokenpoPanel* made = layer->add_child(std::move(panel));
    made->gesture_chosen.connect(this, [this](const std::string& gesture) {
        mv::start(*this, _choose_opening_gesture(gesture));
    });
    _opening_layer = mv::WeakRef<mv::CanvasLayer>(add_child(std::move(layer)));
    _opening_rng.reseed_randomly();
    // Focus is taken from the view first and then given to the panel. The new layer is a sibling
    // of "Content", so its gesture buttons keep their focus modes.
    _suspend_view_focus();
    if (_keyboard_mode)
        made->focus_first_gesture();
}

void DuelScreen::_close_opening_layer() {
    if (mv::CanvasLayer* layer = _opening_layer.get())
        layer->queue_free();
    // Clearing the reference at once makes opening_panel() report no panel without waiting for the
    // queued release.
    _opening_layer = {};
    _restore_view_focus();
}

void DuelScreen::_suspend_view_focus() {
    Node* content = find_child("Content", false);
    if (!content)
        return;
    if (tree()) {
        mv::GuiSystem& gui = mv::GuiSystem::of(*tree());
        if (mv::Control* owner = gui.focus_owner(); owner && content->is_ancestor_of(owner))
            gui.remove_focus();
    }
    content->walk([this](Node& node) {
        auto* control = dynamic_cast<mv::Control*>(&node);
        // Controls that cannot take focus are not recorded. A second call before a restore
        // therefore skips the ones already switched off and keeps their original modes intact.
        if (control && control->focus_mode() != mv::FocusMode::None) {
            _suspended_focus.emplace_back(mv::WeakRef<mv::Control>(control), control->focus_mode());
            control->set_focus_mode(mv::FocusMode::None);
        }
        return true;
    });
}

void DuelScreen::_restore_view_focus() {
    // Controls destroyed since the suspension are skipped. The list is emptied so that a later
    // restore cannot bring back old modes.
    for (auto& [control, mode] : _suspended_focus)
        if (mv::Control* c = control.get())
            c->set_focus_mode(mode);
    _suspended_focus.clear();
}

mv::Task DuelScreen::_choose_opening_gesture(std::string player_gesture) {
    // The gesture is taken by value because the coroutine outlives the signal call that supplied
    // it. The flag turns away a second gesture while one is being resolved.
    if (_opening_resolution_busy || game.turn != "pending")
        co_return;
    _opening_resolution_busy = true;
    const std::int64_t session = _session_token;
    const auto& gestures = PrennaZaroRules::JOKENPO_GESTURES;
    const std::string rival_gesture(
        gestures[static_cast<std::size_t>(_opening_rng.randi_range(0, gestures.size() - 1))]);
    // The throw is decided before the animation, but the new state waits in result until the
    // reveal has ended; until then game.turn is still "pending".
    JokenpoResult result = rules.resolve_jokenpo(game, player_gesture, rival_gesture);
    OpeningJokenpoPanel* panel = opening_panel();
    if (!result.ok || !result.state || !panel) {
        // A refused throw changes nothing: the panel takes a gesture again.
        _opening_resolution_busy = false;
        if (panel) {
            panel->rearm();
            if (_keyboard_mode)
                panel->focus_first_gesture();
        }
        co_return;
    }
    const mv::TaskEnd end = co_await mv::start(
        *panel, panel->reveal(player_gesture, rival_gesture, result.winner, result.state->turn));
    // Checked first after the wait: if another session has begun, nothing of this throw may touch
    // it, not even the busy flag.
    if (session != _session_token)
        co_return;
    // A cancelled reveal or a closed panel drops the result without adopting it, and frees the
    // flag for another throw.
    if (end == mv::TaskEnd::Cancelled || !opening_panel_open()) {
        _opening_resolution_busy = false;
        co_return;
    }
    _adopt_state(std::move(*result.state));
    _opening_resolution_busy = false;
    // A tie keeps the layer open for another throw; closing it and giving the focus back to the
    // view happen only once there is a winner.
    if (result.tie) {
        // The gesture that had the focus was disabled for the spin: a keyboard player gets the
        // choice back at the first gesture.
        if (_keyboard_mode)
            if (OpeningJokenpoPanel* again = opening_panel())
                again->focus_first_gesture();
        co_return;
    }
    // The winner of the throw plays second, so a human turn here means the rival won it.
    last_message = game.turn == "human" ? "Você começa! O rival venceu e joga em segundo."
                                        : "Você venceu! O rival começa e você joga em segundo.";
    _show_status_now(last_message);
    _close_opening_layer();
    if (game.turn == "ai")
        _schedule_rival_turn(_session_token, game.state_revision);
}

}  // namespace mirre

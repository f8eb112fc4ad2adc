// The staged presentation of a placement: flight, landing, luck rolls, comparison pulses and
// capture turns, the presented scores, and the wait that opens the result after it.

#include <cmath>
#include <cstdio>
#include <numbers>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/base/hash.h"
#include "engine/base/rng.h"
#include "engine/gui/label.h"
#include "engine/scene/scene_tree.h"
#include "ui/card_motion.h"
#include "ui/drop_slot.h"
#include "ui/duel_screen.h"
#include "ui/mirre_card.h"

namespace mirre {

namespace {

// Radians in float, so the yaw and pitch sums below stay in float arithmetic.
constexpr float PI = std::numbers::pi_v<float>;
// Seconds waited before the luck rolls and comparisons begin, and again between a comparison's
// pulses and its capture turn.
constexpr double PAUSE_BETWEEN_STEPS = 0.18;
// Steps of one luck roll. The angle advances by a full turn divided by this count, so the spin
// ends upright for any count; with 8, each step is 45 degrees.
constexpr int ROULETTE_TICKS = 8;

mv::Rect2 global_rect_of(const mv::Control& c) {
    return c.global_rect();
}

// Scales a face about its centre.
void scale_about_centre(mirre::MirreCard& face, float s) {
    face.set_pivot_offset(face.size() * 0.5f);
    face.set_scale({s, s});
}

// Writes one side value of a face's (copied) card data.
void set_side(MirreCard& face, Direction d, SideValue v) {
    CardDefinition& data = face.card_data;
    // The array is indexed by the direction's integer value, so Direction has to number the sides
    // top, right, bottom, left from 0. Another order would write the value to the wrong side
    // without any error.
    SideValue* sides[4] = {&data.top, &data.right, &data.bottom, &data.left};
    *sides[static_cast<int>(d)] = v;
    face.queue_redraw();
}

}  // namespace

// Looks the face up afresh from the cell's button on each call. The result is null for a cell
// outside the board and for a button without a "Portrait" child, so callers test it.
MirreCard* DuelScreen::_board_face(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(board_buttons.size()))
        return nullptr;
    return board_buttons[static_cast<std::size_t>(cell)]->find_child_as<MirreCard>("Portrait",
                                                                                   false);
}

// Dresses a face as it stood before the latest placement, so the board does not give the outcome
// away ahead of its animation. Once _animate_presentation has recorded the revision, faces pass
// through here unchanged.
void DuelScreen::_mask_unpresented(MirreCard& face, int cell) const {
    if (game.state_revision <= _last_animated_revision)
        return;
    // A rolled side shows the lucky mark until _animate_luck_roll writes the rolled value over it.
    for (const LuckRoll& roll : last_resolution.luck_rolls)
        if (roll.cell_index == cell)
            set_side(face, roll.direction, SideValue::lucky());
    if (!last_resolution.filled())
        return;
    const bool captured =
        std::find(last_resolution.captures.begin(), last_resolution.captures.end(), face.card_id) !=
        last_resolution.captures.end();
    // The game state already holds the new owner, so the face gets the other one: when "human" has
    // just captured the card, it still shows as "ai" until its capture turn.
    if (captured)
        face.card_owner = last_resolution.actor == "human" ? "ai" : "human";
    // The placed card stays hidden while its copy flies in; _run_presentation shows it again on
    // landing.
    if (cell == last_resolution.cell_index && last_resolution.card_flight_from.size.x > 0)
        face.hide();
}

// Starts the entrance, the placement's presentation, or both: the intro branch does not return, so
// a fresh placement is still presented in the same call.
void DuelScreen::_animate_presentation(bool intro) {
    if (!is_inside_tree())
        return;
    AudioManager* a = audio();
    const bool reduced = a && a->reduced_motion;
    if (intro) {
        if (reduced)
            _finish_match_entrance(_presentation_generation, _session_token);
        else
            _animate_match_entrance();
    }
    const bool fresh = last_resolution.filled() && game.state_revision > _last_animated_revision;
    if (!fresh)
        return;
    // Recorded before anything is played, so a second call for the same revision finds nothing
    // fresh and cannot start the sequence twice.
    _last_animated_revision = game.state_revision;
    // Reduced motion plays the landing, capture and closing cues at once and starts no task. The
    // pending flag is not raised here, so nothing new holds the result back.
    if (reduced) {
        _audio_landed();
        for (const SideComparison& c : last_resolution.comparisons)
            if (c.relation == Relation::greater)
                _audio_capture(c.cell_index);
        _finish_resolution_audio();
        return;
    }
    // The flag and the clock are set before the task starts because _result_after_presentation
    // reads both; an old time left in the clock could count as a stall straight away.
    _presentation_pending = true;
    _last_presentation_step = game_time();
    mv::start(*this, _run_presentation(_presentation_generation, _session_token));
}

// Runs the steps strictly in turn: flight, landing, luck rolls, then one pulse and turn for each
// winning comparison. After each wait it checks that its generation and session still hold and
// that the faces it needs still exist.
mv::Task DuelScreen::_run_presentation(std::int64_t generation, std::int64_t session) {
    // A copy, because last_resolution may be replaced while this coroutine is suspended.
    const ResolvedPlacement placement = last_resolution;
    // Besides the check, this stamps the clock that the stall test reads. The longest stretch
    // between two stamps, such as a whole card flight, therefore has to stay below
    // PRESENTATION_STALL_SECONDS.
    auto current = [this, generation, session] {
        if (!_presentation_current(generation, session))
            return false;
        _last_presentation_step = game_time();
        return true;
    };
    mv::Rect2 source = placement.card_flight_from;
    MirreCard* landed = _board_face(placement.cell_index);
    // A dragged card with no source area starts from its own cell, so the flight becomes a spin on
    // the spot.
    if (!source.has_area() && placement.drag_landing && landed) {
        source = landed->global_rect();
        landed->hide();
    }
    if (source.size.x > 0) {
        co_await _animate_card_flight(placement.card_id, placement.cell_index, source,
                                      placement.card_flight_hidden, generation, session);
        if (!current())
            co_return;
    }
    // Looked up after the flight, not before it, and held weakly because the settling tween is not
    // awaited and goes on during the next steps.
    mv::WeakRef<MirreCard> played(_board_face(placement.cell_index));
    if (MirreCard* face = played.get()) {
        face->show();
        face->play_ownership_sheen();
        _audio_landed();
        // 1.09 is also the size at which the flight ends, so the change from the flying copy to
        // the real face shows no jump before it settles to 1.
        scale_about_centre(*face, 1.09f);
        auto settle = mv::create_tween(*this);
        settle
            ->tween_method<float>(
                [played](float s) {
                    if (MirreCard* f = played.get())
                        scale_about_centre(*f, s);
                },
                1.09f, 1.0f, CARD_LANDING_DURATION, face)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::Out);
    } else {
        _audio_landed();
    }
    if (!placement.comparisons.empty()) {
        co_await mv::wait_seconds(PAUSE_BETWEEN_STEPS, true);
        if (!current())
            co_return;
    }
    for (const LuckRoll& roll : placement.luck_rolls) {
        co_await _animate_luck_roll(roll, generation, session);
        if (!current())
            co_return;
    }
    const mv::Color accent =
        placement.actor == "human" ? mv::Color::hex_rgb(0x86cfff) : mv::Color::hex_rgb(0xff8585);
    // Equal and lower sides get no animation. A missing defender skips its comparison, while a
    // missing attacker just leaves the defender to glow alone.
    for (const SideComparison& comparison : placement.comparisons) {
        if (comparison.relation != Relation::greater)
            continue;
        mv::WeakRef<MirreCard> attacker(_board_face(placement.cell_index));
        mv::WeakRef<MirreCard> defender(_board_face(comparison.cell_index));
        if (!defender.get())
            continue;
        _cue("capture_charge");
        if (MirreCard* f = attacker.get())
            f->begin_comparison(comparison.direction, accent);
        // The two cards touch with facing sides: an attack to the right lights the defender's left
        // side.
        defender.get()->begin_comparison(opposite(comparison.direction), accent);
        auto pulses = mv::create_tween(*this);
        auto glow = [attacker, defender](float v) {
            for (MirreCard* f : {attacker.get(), defender.get()})
                if (f) {
                    f->comparison_glow = v;
                    f->queue_redraw();
                }
        };
        // Each pulse is a rise and a fall, so the glow is back at 0 when the tween ends.
        for (int i = 0; i < COMPARISON_PULSES; ++i) {
            pulses->tween_method<float>(glow, 0.0f, 1.0f, COMPARISON_PULSE_HALF_DURATION);
            pulses->tween_method<float>(glow, 1.0f, 0.0f, COMPARISON_PULSE_HALF_DURATION);
        }
        co_await mv::wait_tween(pulses);
        if (!current())
            co_return;
        for (MirreCard* f : {attacker.get(), defender.get()})
            if (f)
                f->end_comparison();
        co_await mv::wait_seconds(PAUSE_BETWEEN_STEPS, true);
        if (!current() || !defender.get())
            co_return;

        MirreCard* target = defender.get();
        const std::string old_owner = target->card_owner;
        // A CardMotion copy does the turning in place of the real face. It takes the old owner and
        // that owner's card back, since the capture has not been shown yet.
        auto turn_owned = std::make_unique<CardMotion>("CaptureTurn");
        turn_owned->configure(target->card_id, target->card_data, target->portrait,
                              old_owner == "ai" ? _enemy_back : _player_card_back(), old_owner);
        turn_owned->follow_target = mv::WeakRef<mv::Control>(target);
        turn_owned->set_z_as_relative(false);
        turn_owned->set_z_index(HELD_CARD_Z - 1);
        const mv::Rect2 r = global_rect_of(*target);
        turn_owned->set_size(r.size);
        turn_owned->set_global_position(r.position);
        mv::WeakRef<CardMotion> turning(add_child(std::move(turn_owned)));
        // The real face stays visible during these two frames and is hidden only afterwards, so
        // the cell does not look empty while the copy comes up.
        co_await mv::next_frame();
        co_await mv::next_frame();
        if (!current() || !defender.get() || !turning.get())
            co_return;
        defender.get()->hide();
        auto yaw_to = [this, turning](float from, float to) {
            auto tw = mv::create_tween(*this);
            tw->tween_method<float>(
                  [turning](float y) {
                      if (CardMotion* m = turning.get()) {
                          m->yaw = y;
                          m->_update_projection();
                      }
                  },
                  from, to, CAPTURE_HALF_TURN_DURATION)
                .set_trans(mv::Trans::Sine)
                .set_ease(mv::Ease::InOut);
            return tw;
        };
        co_await mv::wait_tween(yaw_to(0.0f, PI));
        if (!current() || !defender.get() || !turning.get())
            co_return;
        // The owner changes at yaw PI, when the copy is half way round. Face and copy change
        // together, and the score follows at once: 5 to 5 becomes 6 to 4.
        const std::string new_owner = placement.actor;
        defender.get()->card_owner = new_owner;
        turning.get()->card_owner = new_owner;
        turning.get()->play_prismatic_capture(new_owner);
        defender.get()->illuminate_capture();
        _audio_capture(comparison.cell_index);
        _update_presented_scores();
        co_await mv::wait_seconds(CAPTURE_BACK_HOLD_DURATION, true);
        if (!current() || !turning.get())
            co_return;
        // Going on from PI to 2 PI keeps the turn in one direction and ends with the front
        // showing; a return to 0 would swing it back.
        co_await mv::wait_tween(yaw_to(PI, 2.0f * PI));
        if (!current())
            co_return;
        if (MirreCard* f = defender.get()) {
            f->show();
            f->play_prismatic_capture();
        }
        if (CardMotion* m = turning.get()) {
            m->hide();
            m->queue_free();
        }
        _update_presented_scores();
    }
    _presentation_pending = false;
    _finish_resolution_audio();
}

// Flies a copy of the card from `source` to the cell and leaves the real face shown at 1.09 scale
// for the caller to settle. The arguments are taken by value, so they live in the coroutine's
// frame across its waits.
mv::Task DuelScreen::_animate_card_flight(std::string card_id, int cell, mv::Rect2 source,
                                          bool hidden, std::int64_t generation,
                                          std::int64_t session) {
    if (!_presentation_current(generation, session))
        co_return;
    mv::WeakRef<MirreCard> target(_board_face(cell));
    if (!target.get())
        co_return;
    CardDefinition data;
    if (auto it = game.catalog.find(card_id); it != game.catalog.end())
        data = it->second;
    const std::string actor = last_resolution.actor.empty() ? "human" : last_resolution.actor;
    auto flight_owned = std::make_unique<CardMotion>("CardFlight");
    flight_owned->configure(card_id, data, card_art(card_id),
                            actor == "ai" ? _enemy_back : _player_card_back(), actor, hidden);
    flight_owned->set_focus_mode(mv::FocusMode::None);
    flight_owned->set_z_as_relative(false);
    flight_owned->set_z_index(HELD_CARD_Z - 1);
    flight_owned->set_size(source.size);
    flight_owned->set_global_position(source.position);
    mv::WeakRef<CardMotion> flight(add_child(std::move(flight_owned)));
    _cue("card_spin");
    co_await mv::next_frame();
    co_await mv::next_frame();
    if (!_presentation_current(generation, session) || !target.get() || !flight.get())
        co_return;
    auto travel = mv::create_tween(*this);
    travel->tween_method<float>(
        [flight, target, source](float p) {
            CardMotion* m = flight.get();
            MirreCard* t = target.get();
            if (!m || !t)
                return;
            // The goal is read again on each step, so the flight still ends on the cell if the
            // layout moves meanwhile.
            const mv::Rect2 goal = t->global_rect();
            // Smoothstep easing, slow at both ends: p = 0.25 gives about 0.16, and p = 0.5 gives
            // 0.5.
            const float s = p * p * (3.0f - 2.0f * p);
            const mv::Vec2 size = source.size + (goal.size * 1.09f - source.size) * s;
            const mv::Vec2 from_centre = source.position + source.size * 0.5f;
            const mv::Vec2 to_centre = goal.position + goal.size * 0.5f;
            mv::Vec2 centre = from_centre + (to_centre - from_centre) * s;
            // Lifts the path into an arc that peaks half way at a tenth of the card's height: 20
            // pixels for a card 200 high, and 0 at both ends.
            centre.y -= std::sin(PI * p) * 0.1f * goal.size.y;
            m->set_size(size);
            m->set_global_position(centre - size * 0.5f);
            m->yaw = 2.0f * PI * p;
            m->pitch = 0.12f * std::sin(PI * p);
            m->_update_projection();
        },
        0.0f, 1.0f, CARD_TRAVEL_DURATION);
    co_await mv::wait_tween(travel);
    if (!_presentation_current(generation, session))
        co_return;
    // The face is shown before the copy is hidden, so no frame has an empty cell.
    if (MirreCard* t = target.get()) {
        scale_about_centre(*t, 1.09f);
        t->show();
    }
    if (CardMotion* m = flight.get()) {
        m->hide();
        m->queue_free();
    }
}

mv::Task DuelScreen::_animate_luck_roll(LuckRoll roll, std::int64_t generation,
                                        std::int64_t session) {
    mv::WeakRef<MirreCard> face(_board_face(roll.cell_index));
    if (!face.get())
        co_return;
    face.get()->roulette_direction = roll.direction;
    face.get()->begin_comparison(roll.direction, mv::Color::hex_rgb(0xffe58d));
    // The seed mixes the match, the revision, the cell and the side, so a given roll always
    // flickers through the same numbers, while two sides rolled in one placement get different
    // seeds.
    const std::uint32_t seed = (game.luck_seed == 0 ? 1u : game.luck_seed) ^
                               static_cast<std::uint32_t>(game.state_revision * 131) ^
                               static_cast<std::uint32_t>(roll.cell_index * 17) ^
                               mv::fnv1a_32(direction_name(roll.direction));
    mv::Rng rng(seed);
    for (int t = 0; t < ROULETTE_TICKS; ++t) {
        MirreCard* f = face.get();
        if (!f)
            co_return;
        // These values are for show and go into the face's data alone; the real result is written
        // after the loop.
        set_side(*f, roll.direction,
                 static_cast<int>(rng.randi_range(PrennaZaroRules::MIN_LUCKY_SIDE_VALUE,
                                                  PrennaZaroRules::MAX_LUCKY_SIDE_VALUE)));
        f->roulette_angle = static_cast<float>(t + 1) * 2.0f * PI / ROULETTE_TICKS;
        f->comparison_glow = t % 2 == 0 ? 0.95f : 0.28f;
        // Each wait is 0.01 s longer than the last, so the roulette slows down: from 0.065 s to
        // 0.135 s, 0.8 s in all.
        co_await mv::wait_seconds(0.065 + 0.01 * t, true);
        if (!_presentation_current(generation, session))
            co_return;
        _last_presentation_step = game_time();
    }
    if (MirreCard* f = face.get()) {
        set_side(*f, roll.direction, roll.value);
        f->roulette_direction.reset();
        f->roulette_angle = 0.0f;
        f->end_comparison();
    }
}

// Counts the owners shown on the faces, not those in the game state, so the score changes as each
// capture is presented. A player's score is the cards in hand plus the faces owned: 3 in hand and
// 2 on the board make 5.
void DuelScreen::_update_presented_scores() {
    int human = static_cast<int>(game.hands.human.size());
    int rival = static_cast<int>(game.hands.ai.size());
    for (int cell = 0; cell < static_cast<int>(board_buttons.size()); ++cell) {
        if (MirreCard* face = _board_face(cell)) {
            if (face->card_owner == "human")
                ++human;
            else if (face->card_owner == "ai")
                ++rival;
        }
    }
    if (auto* l = find_child_as<mv::Label>("HumanHandCount"))
        l->set_text(std::to_string(human));
    if (auto* l = find_child_as<mv::Label>("OpponentHandCount"))
        l->set_text(std::to_string(rival));
    if (auto* l = find_child_as<mv::Label>("ScoreStrip")) {
        char text[128];
        std::snprintf(text, sizeof text, "VOCÊ  %d     ·     %d  RIVAL     /     %d / 9", human,
                      rival, game.placements);
        l->set_text(text);
    }
}

// Closes both the animated and the reduced path: final scores first, then the outcome cue if the
// match is complete, or the rival's turn cue. An empty outcome counts as a draw.
void DuelScreen::_finish_resolution_audio() {
    _update_presented_scores();
    if (game.phase == "complete") {
        const std::string outcome =
            last_resolution.audio_outcome.empty() ? "draw" : last_resolution.audio_outcome;
        _audio_resolved(outcome, static_cast<int>(last_resolution.captures.size()));
    } else if (game.turn == "ai") {
        _audio_turn_ai();
    }
}

void DuelScreen::_free_turning_cards() {
    for (const char* name : {"CardFlight", "CaptureTurn"})
        while (Node* node = find_child(name, false))
            node->queue_free();
}

bool DuelScreen::_try_open_result() {
    if (_result_opened || game.phase != "complete" || find_child("ResultOverlay", false))
        return false;
    if (_menu_confirmation_open() || (tree() && tree()->is_paused()))
        return false;
    // Set before the overlay is built, so a call made during its construction is refused.
    _result_opened = true;
    _show_result_overlay();
    return true;
}

mv::Task DuelScreen::_result_after_presentation(std::int64_t generation, std::int64_t session) {
    co_await mv::next_frame();
    // The result waits for the presentation's end; it gives up on one that stops moving.
    while (_presentation_pending && _presentation_current(generation, session)) {
        if (game_time() - _last_presentation_step > PRESENTATION_STALL_SECONDS) {
            _free_turning_cards();
            _presentation_pending = false;
            _busy = false;
            break;
        }
        co_await mv::next_frame();
    }
    // Never under the menu-exit dialog: the result waits until the player is back.
    while (_presentation_current(generation, session) &&
           (_menu_confirmation_open() || (tree() && tree()->is_paused())))
        co_await mv::next_frame();
    // Checked again because either loop may also have ended through a change of generation or
    // session, and then the result belongs to another match.
    if (_presentation_current(generation, session) && game.phase == "complete")
        _try_open_result();
}

}  // namespace mirre

#pragma once

// The duel scene's root: it owns the running match, rebuilds the whole match view from it after
// every visible change, takes the player's presses, plays the rival's turns, presents each
// placement, runs the match entrance and the opening throw, and leaves for the menu.
//
// The screen's own modules (the backdrop, the layouts, drag and keyboard input, the result, the
// inspection and the dialogs, the tutorial) hang on the members marked HOOK below. Their default
// bodies live in duel_screen_hooks.cpp and are the simplest thing that keeps a match playable;
// a module replaces the body of its own hook there and reads the screen's state from the public
// fields.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/rules_results.h"
#include "engine/anim/task.h"
#include "engine/base/object.h"
#include "engine/base/rng.h"
#include "engine/gui/control.h"
#include "engine/render/texture.h"
#include "ui/duel_tutorial.h"
#include "ui/duel_view_layout.h"
#include "ui/screen_queries.h"

namespace mv {
class Label;
class CanvasLayer;
class Tween;
class TextureRect;
class Button;
}  // namespace mv

namespace mirre {

namespace DuelPlates {
struct Cues;
}
class AudioManager;
class CardMotion;
class DropSlot;
class MirreCard;
class OpeningJokenpoPanel;
class PlayerProgress;

// The latest placement of either side. Empty (cell_index -1) until the first placement of a match.
struct ResolvedPlacement {
    int cell_index = -1;
    std::string card_id;
    std::string actor;  // "human" or "ai"
    std::vector<SideComparison> comparisons;
    std::vector<std::string> captures;
    std::vector<LuckRoll> luck_rolls;
    mv::Rect2 card_flight_from;  // screen rectangle; no area: no flight
    bool card_flight_hidden = false;
    bool drag_landing = false;
    std::string audio_outcome;  // "win", "loss", "draw", "capture" or "no_capture"

    bool filled() const { return cell_index >= 0; }
};

// What the result needs of a finished match, taken when the completed state is adopted, so that
// restarting, leaving or closing during the final presentation loses nothing. The result overlay
// is built from this record, never by asking the progress store again.
struct MatchRecord {
    bool complete = false;
    std::string outcome;  // "win", "loss" or "draw"
    std::string difficulty;
    std::string match_id;  // decimal luck seed of the match
    SideScores scores;
    bool victory_counted = false;                 // the store counted this win now
    std::vector<std::string> earned_cards;        // cards the win granted
    std::vector<std::string> backs_owned_before;  // card backs owned before the win was counted
    std::string unlocked_level;                   // level the win unlocked, or empty
};

// The rules calls the screen makes; tests replace them to refuse or to count.
struct DuelRules {
    std::function<GameState(std::string_view difficulty, const std::vector<std::string>& deck)>
        new_game;
    std::function<ActionResult(const GameState&, std::string_view actor, std::string_view card_id,
                               int cell)>
        resolve_action;
    std::function<std::optional<AiMove>(const GameState&)> choose_ai_action;
    std::function<JokenpoResult(const GameState&, std::string_view player, std::string_view rival)>
        resolve_jokenpo;

    static DuelRules standard();
};

class DuelScreen : public mv::Control, public MenuScreenQueries {
public:
    // Timings of the placement presentation.
    static constexpr double CARD_TRAVEL_DURATION = 0.78;
    static constexpr double CARD_LANDING_DURATION = 0.34;
    static constexpr int COMPARISON_PULSES = 3;
    static constexpr double COMPARISON_PULSE_HALF_DURATION = 0.24;
    static constexpr double CAPTURE_HALF_TURN_DURATION = 0.44;
    static constexpr double CAPTURE_BACK_HOLD_DURATION = 0.12;
    static constexpr double RIVAL_THINK_SECONDS = 0.42;
    // Watchdogs, on game time that stands still while the game is paused: the result wait gives
    // up after this long without a presentation step, and the per-frame fallback counts only
    // while no presentation is pending.
    static constexpr double PRESENTATION_STALL_SECONDS = 2.0;
    static constexpr double RESULT_FALLBACK_SECONDS = 5.5;
    static constexpr int OPENING_LAYER_LEVEL = 28;

    static constexpr const char* CARD_BACK_ENEMY =
        "assets/card_game_new/Mockup Card Frente e verso/Neutro_Inimigo_fundo.png";
    static constexpr const char* AUDIO_SESSION = "prenna_zaro";

    DuelScreen();
    ~DuelScreen() override;

    // ---- seams (set before the screen enters the tree)
    DuelRules rules = DuelRules::standard();
    // Switches to a scene path; answers the engine's error code (0 on success).
    std::function<int(std::string_view path)> switch_scene;
    // Sees every sound request of the screen ("cue:card_spin", "land", "capture:4", "turn:ai",
    // "action:win:2"), before it goes to AudioManager; for tests.
    std::function<void(const std::string& request)> audio_observer;

    // ---- state (read by the duel's own modules; changed through the operations below)
    GameState game;
    std::string selected_card_id;
    std::string focused_card_id;
    int focused_cell_index = -1;
    std::string _focused_target = "card";
    std::string last_message;
    ResolvedPlacement last_resolution;
    MatchRecord match_record;
    std::int64_t _session_token = 0;
    std::int64_t _presentation_generation = 0;
    bool _presentation_pending = false;
    bool _busy = false;
    std::int64_t _last_animated_revision = -1;
    bool _match_intro_pending = true;
    bool _intro_sequence_completed = false;
    bool _tutorial_active = false;
    bool _tutorial_intro_pending = false;
    bool _opening_resolution_busy = false;
    // Set while the rival's last move failed; its text then outranks "the rival is choosing".
    bool _ai_failed = false;
    int _map_id = 1;
    std::map<std::string, int> _ai_hand_slots;
    bool _placement_from_drag = false;
    bool _board_zoom = false;
    // The last layout found the screen at least as wide as tall.
    bool _wide = true;
    DuelViewLayoutState _view_layout;
    double _complete_wait = 0.0;
    bool _keyboard_mode = false;
    // The card VER CARTA would show: a hand card (cell -1) or a board card.
    std::string _armed_card_id;
    int _armed_cell = -1;
    // Game time of the last step of the running presentation.
    double _last_presentation_step = 0.0;

    std::vector<DropSlot*> board_buttons;
    std::vector<MirreCard*> hand_buttons;
    std::vector<mv::TextureRect*> _opponent_back_controls;
    std::vector<mv::Control*> _focus_controls;

    // Image-use rectangles (fractions of the picture) of the card frame and the rival's back.
    mv::Rect2 frame_used_fraction{{0, 0}, {1, 1}};
    mv::Rect2 back_used_fraction{{0, 0}, {1, 1}};

    // ---- operations
    void _render_game(const std::string& focus_key = "card_first");
    std::unique_ptr<mv::Control> _make_header();
    std::unique_ptr<MirreCard> _make_face(const std::string& card_id,
                                          const std::string& owner = "human",
                                          const std::optional<SideValues>& values = std::nullopt);
    std::unique_ptr<mv::TextureRect> _make_card_back(mv::Vec2 minimum_size);
    mv::TextureRef _player_card_back() const;
    std::string _status_text() const;
    std::string _turn_heading() const;
    std::string _opening_status_message() const;
    void _on_card_pressed(const std::string& card_id);
    void _on_cell_pressed(int cell_index);
    mv::Task _take_ai_turn(std::int64_t session, std::int64_t expected_revision);
    static std::string _action_message(const std::string& actor_word, const ActionResult& result);
    static std::string _rejection_message(const std::string& reason);
    static std::string _resolved_audio_outcome(const ActionResult& result);
    void _new_round();
    void _transition_to_menu();
    int _choose_map_id();
    void _reset_hand_slots();
    bool _presentation_current(std::int64_t generation, std::int64_t session) const;
    // Sets the status line and the heading in place, without a rebuild.
    void _refresh_status();
    // Shows `text` in the status line as it stands, whatever the rules of _status_text say.
    void _show_status_now(const std::string& text);

    // ---- presentation (duel_presentation.cpp)
    void _animate_presentation(bool intro);
    mv::Task _run_presentation(std::int64_t generation, std::int64_t session);
    mv::Task _animate_card_flight(std::string card_id, int cell, mv::Rect2 source, bool hidden,
                                  std::int64_t generation, std::int64_t session);
    mv::Task _animate_luck_roll(LuckRoll roll, std::int64_t generation, std::int64_t session);
    void _finish_resolution_audio();
    void _update_presented_scores();
    mv::Task _result_after_presentation(std::int64_t generation, std::int64_t session);
    void _mask_unpresented(MirreCard& face, int cell) const;
    MirreCard* _board_face(int cell) const;
    // Ends the turning widgets when a watchdog gives up on a presentation.
    void _free_turning_cards();
    // Opens the result once per match, never under the menu-exit dialog.
    bool _try_open_result();
    void _adopt_state(GameState next);

    // ---- entrance and opening (duel_entrance.cpp)
    void _animate_match_entrance();
    void _finish_match_entrance(std::int64_t generation, std::int64_t session);
    void _force_finish_match_entrance(std::int64_t session);
    void _finish_entrance_tweens();
    void _show_opening_challenge();
    mv::Task _choose_opening_gesture(std::string player_gesture);
    void _close_opening_layer();
    // While the opening panel is up the match view takes no focus; the modes come back after.
    void _suspend_view_focus();
    void _restore_view_focus();
    bool opening_panel_open() const;
    OpeningJokenpoPanel* opening_panel() const;

    // ---- drag, touch and keys (duel_input.cpp)
    std::optional<mv::Value> _make_drag_payload(const std::string& card_id, mv::Vec2 grab = {});
    void _clear_drag();
    bool _handle_touch(const mv::InputEvent& event);
    bool _touch_down(const mv::InputEvent& event, std::uint64_t now);
    void _touch_moved(mv::Vec2 at, std::uint64_t now);
    void _touch_up(mv::Vec2 at, std::uint64_t now);
    bool _handle_pointer_key(const mv::InputEvent& event);
    void _enter_pointer_mode();
    std::vector<mv::Control*> _key_candidates() const;
    static mv::Control* _arrow_target(mv::Control* from, mv::Vec2 direction,
                                      const std::vector<mv::Control*>& candidates);
    bool _wide_layout() const;
    void _focus_target(mv::Control* target);
    void _warp_pointer_to(mv::Control* control);
    void _refresh_hand_highlight(const std::string& card_id);
    void _sync_mouse_highlight();
    bool _restart_confirmation_open() const;
    bool _result_open() const;
    // Milliseconds of game time, the touch gesture's clock.
    std::uint64_t _input_clock_msec() const;

    // Drag and touch state.
    std::string _drag_card_id;
    mv::Rect2 _drag_rect;
    mv::Vec2 _drag_preview_offset, _drag_preview_size;
    int _touch_index = -1;
    std::string _touch_card;
    mv::Vec2 _touch_start;
    std::uint64_t _touch_start_msec = 0;
    std::string _touch_mode;
    float _touch_scroll_start = 0.0f;
    mv::WeakRef<MirreCard> _touch_proxy;
    mv::Vec2 _touch_grab;
    mv::Value _touch_payload;
    std::uint64_t _suppress_until_msec = 0;
    bool _touch_release_message = false;
    // Added to the input clock; lets tests start it where they like.
    std::uint64_t _input_clock_offset_msec = 0;
    // Keyboard and pointer state.
    std::string _pointer_card;
    mv::Vec2 _last_pointer;
    std::vector<mv::Vec2> _warp_targets;
    std::uint64_t _warp_deadline_frame = 0;
    bool _last_input_key = false;

    // ---- HOOKS (duel_screen_hooks.cpp): filled by the screen's other modules
    // Backdrop behind everything, made when no "LivingForest" exists.
    std::unique_ptr<mv::Node> _make_backdrop(int map_id);
    // Places every widget of the match view for the current size.
    void _layout_pass();
    // Resize notice: relayout without a rebuild.
    void _on_viewport_resized();
    void _toggle_board_zoom();
    void _apply_focus_graph(const std::string& focus_key);
    void _remember_hand_positions();
    void _animate_hand_reflow(std::int64_t generation);
    // While a card is dragged near the zoomed board's edges, scrolls it (every frame).
    void _scroll_zoomed_board_while_dragging(double delta);
    std::optional<mv::Value> _drag_payload(const std::string& card_id, mv::Vec2 grab);
    bool _can_drop_card(const mv::Value& payload, int cell_index);
    void _drop_card(const mv::Value& payload, int cell_index);
    void _cancel_gesture();
    void _on_cell_focused(int cell_index);
    void _on_hand_focused(const std::string& card_id);
    void _on_hand_hovered(const std::string& card_id, bool entered);
    void _open_inspection();
    void _sync_inspect_button();
    void _show_card_actions(const std::string& card_id, int cell, std::int64_t generation);
    void _dismiss_card_actions();
    bool _inspection_open() const;
    // MENU: the menu-exit confirmation; REINICIAR: the restart confirmation.
    void _return_to_menu();
    void _request_restart();
    bool _menu_confirmation_open() const;
    void _update_restart_hint();
    std::unique_ptr<mv::Button> _make_result_button(const std::string& caption,
                                                    const std::string& node_name,
                                                    mv::Vec2 minimum_size, int caption_size);
    // Opens "ResultOverlay" from match_record.
    void _show_result_overlay();

    // ---- result, inspection and dialogs (duel_screen_result.cpp)
    // Plate buttons play their focus cue only after a pointer motion or a fresh key since the
    // result opened.
    bool _result_focus_sounds_armed = false;
    mv::WeakRef<mv::Control> _focus_before_inspection;
    DuelPlates::Cues _plate_cues();
    void _observe_focus_arming(const mv::InputEvent& event);
    void _start_first_match();
    void _return_after_finished_match();
    void _close_inspection();
    // The tutorial's gating: true when it takes the press itself.
    bool _tutorial_gates_card(const std::string& card_id);
    bool _tutorial_gates_cell(int cell_index);
    // While the tutorial runs, whether its current step takes this card on this cell.
    void _tutorial_after_placement();
    void _tutorial_show_step_zero();
    void _tutorial_end();
    // The tutorial's own match when it can run one (the request is consumed either way).
    std::optional<GameState> _make_tutorial_game();
    // The tutorial's scripted rival move.
    std::optional<AiMove> _tutorial_rival_move();

    // ---- the guided tutorial (duel_tutorial.cpp)
    int _tutorial_step = 0;
    mv::WeakRef<mv::CanvasLayer> _tutorial_canvas;
    mv::WeakRef<TutorialSpotlightLayer> _tutorial_spotlight_layer;
    // One per rectangle of the last _tutorial_target_rects, in its order.
    std::vector<SpotlightTarget> _tutorial_target_mask_specs;
    // `keep_focus`: a re-show for the highlight leaves the keyboard focus where the player put it.
    void _show_tutorial_step(int step, bool keep_focus = false);
    void _refresh_tutorial_overlay();
    // At step 9 a hand card took the focus or the pointer entered or left one: the step is shown
    // again at the end of the frame, once however many moved.
    void _tutorial_highlight_moved();
    // Where the card being carried is drawn: the finger's proxy, or the pointer's preview.
    mv::Rect2 _tutorial_drag_preview_rect() const;
    mv::Task _show_tutorial_after_presentation(int step, std::int64_t generation,
                                               std::int64_t session);
    void _advance_tutorial();
    void _run_tutorial_rival_move();
    void _skip_tutorial();
    void _remove_tutorial_canvas();
    // Writes straight into the status line; the next rebuild shows the stored status again.
    void _set_tutorial_feedback(const std::string& text);
    // The holes of a step, in order; refills _tutorial_target_mask_specs.
    std::vector<mv::Rect2> _tutorial_target_rects(int step);
    std::optional<SpotlightTarget> _tutorial_skip_mask_spec() const;
    // While the tutorial runs, the one card and cell a drop may use at this step; for the drag's
    // drop validator.
    bool _tutorial_allows_drop(const std::string& card_id, int cell) const;
    // Marks the empty cells the selected card may go to (the tutorial selects without a rebuild).
    void _refresh_cell_marks();
    // Puts the step's keyboard order back after a rebuild replaced the match view's controls.
    void _reapply_tutorial_focus();
    std::vector<mv::Control*> _tutorial_step_objects(int step) const;
    bool _tutorial_reshow_queued = false;
    // Set while the tutorial itself moves the focus, which is no highlight of the player's.
    bool _tutorial_focusing = false;

    // ---- engine hooks
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _input(const mv::InputEvent& event) override;
    void _unhandled_input(const mv::InputEvent& event) override;

    // The tree's game time: stands still while the game is paused or in the background.
    double game_time() const;
    // Screen questions of the shared buttons. Focus cues wait for the player to move or press a
    // key; keyboard focus shows while the last input was a key, so it is never invisible.
    std::optional<bool> menu_focus_sounds_armed() const override {
        return _result_focus_sounds_armed || _inspection_open();
    }
    std::optional<bool> menu_keyboard_navigation_active() const override { return _last_input_key; }
    // For tests and tools.
    AudioManager* audio() const;
    PlayerProgress* progress() const;
    int rival_turns_started() const { return _rival_turns_started; }
    // The result has been opened for the running match.
    bool result_opened() const { return _result_opened; }

    // Sound requests, all through here so that each is seen once.
    void _cue(std::string_view cue);
    void _audio_landed();
    void _audio_capture(int cell);
    void _audio_turn_ai();
    void _audio_resolved(const std::string& outcome, int captures);

private:
    void _setup();
    void _record_completed_match();
    void _schedule_rival_turn(std::int64_t session, std::int64_t revision);
    mv::Rect2 _hand_face_rect(const std::string& card_id) const;
    mv::Rect2 _rival_back_rect(const std::string& card_id) const;

    bool _set_up = false;
    // The intro flag of a rebuild whose end-of-frame steps have not run yet.
    bool _intro_queued = false;
    std::vector<std::pair<mv::WeakRef<mv::Control>, mv::FocusMode>> _suspended_focus;
    bool _result_opened = false;
    int _rival_turns_started = 0;
    mv::Rng _opening_rng;
    mv::WeakRef<mv::CanvasLayer> _opening_layer;
    std::shared_ptr<mv::Tween> _reveal_sequence;
    std::vector<std::shared_ptr<mv::Tween>> _entrance_tweens;
    std::map<std::string, std::pair<bool, float>> _remembered_highlights;
    mv::TextureRef _enemy_back;
    bool _tutorial_resize_connected = false;
    bool _tutorial_completion_recorded = false;
};

// A fresh session number for the duel's sound events: one counter for the whole run, so that a
// second duel screen never repeats the first one's keys.
std::int64_t next_duel_session();

}  // namespace mirre

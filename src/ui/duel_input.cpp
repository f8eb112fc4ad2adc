// The duel's input: a card dragged by mouse or finger onto a cell (one payload, one validator,
// one receiver), the touch gesture recogniser, and the keyboard: the focus chain, arrows that
// pick the nearest card or cell, Space and Enter, the cancel action, and the pointer warp that
// keeps hover effects on the keyboard's focus.

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/scroll_container.h"
#include "engine/platform/display_server.h"
#include "engine/scene/scene_tree.h"
#include "ui/drop_slot.h"
#include "ui/duel_screen.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/opening_jokenpo.h"

namespace mirre {

namespace {

constexpr const char* PAYLOAD_TYPE = "mirre_card";
constexpr float TOUCH_SLOP = 12.0f;
// Scrolling the hand needs a quick sideways move: a finger that crosses the slop later than this
// after landing picks the card up, even when it moves sideways.
constexpr std::uint64_t SCROLL_WINDOW_MSEC = 180;
constexpr std::uint64_t TOUCH_DOWN_SUPPRESS_MSEC = 400;
constexpr std::uint64_t TOUCH_UP_SUPPRESS_MSEC = 300;
// Tolerance between the point asked of the display and the motion reported back. After a warp to
// (400, 300), a motion at (401, 302) is about 2.2 away and counts as the echo; one at (404, 300)
// is 4 away and counts as the player's hand.
constexpr float WARP_ECHO_DISTANCE = 3.0f;
// The echo of a warp comes within 200 ms at 60 frames a second; counted in frames so that one
// slow frame does not turn the echo into a pointer move.
constexpr std::uint64_t WARP_ECHO_FRAMES = 12;
// Several warps can be awaiting their echoes when arrows are pressed quickly, so more than the
// latest target is remembered.
constexpr std::size_t WARP_MEMORY = 8;
// Where the keyboard lands after a card is chosen: the centre cell 4 first, then the rest in
// reading order. With 4 and 0 taken, focus goes to 1.
constexpr std::array<int, 9> CELL_ORDER = {4, 0, 1, 2, 3, 5, 6, 7, 8};

mv::Vec2 centre_of(const mv::Control& c) {
    const mv::Rect2 r = c.global_rect();
    return r.position + r.size * 0.5f;
}

float length(mv::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// Time base for the touch thresholds and the suppression deadline. The offset moves this clock
// without touching the tree's own game time; outside a tree it reads 0.
std::uint64_t DuelScreen::_input_clock_msec() const {
    return tree() ? tree()->game_time_msec() + _input_clock_offset_msec : 0;
}

bool DuelScreen::_restart_confirmation_open() const {
    return find_child("RestartConfirmation", false) != nullptr;
}

bool DuelScreen::_result_open() const {
    return find_child("ResultOverlay", true) != nullptr;
}

// ---------------------------------------------------------------- drag payloads

std::optional<mv::Value> DuelScreen::_drag_payload(const std::string& card_id, mv::Vec2 grab) {
    return _make_drag_payload(card_id, grab);
}

// Starts a drag for both mouse and touch: it checks that the human may move, records the card's
// geometry, hides the face in hand, lights the legal cells and returns the payload. A nullopt
// leaves the screen as it was. Once it succeeds, _drop_card or _clear_drag must follow, because
// the hidden face and _drag_card_id stay set until then.
std::optional<mv::Value> DuelScreen::_make_drag_payload(const std::string& card_id, mv::Vec2 grab) {
    const auto& hand = game.hands.human;
    if (_busy || _presentation_pending || game.turn != "human" || game.phase != "active" ||
        std::find(hand.begin(), hand.end(), card_id) == hand.end() || _inspection_open())
        return std::nullopt;
    // While this is non-empty a card counts as being carried: hover and highlight updates hold
    // still, and _clear_drag treats it as a move that did not land.
    _drag_card_id = card_id;
    if (MirreCard* face = find_child_as<MirreCard>("Hand_" + card_id)) {
        // The extent is where the card is drawn, relative to its own position, so the carried copy
        // can start exactly over the visible card rather than over its layout box.
        const mv::Rect2 extent = face->visual_extent();
        _drag_rect = {face->global_position() + extent.position, extent.size};
        _drag_preview_offset = face->visual_offset() - grab;
        _drag_preview_size = face->size() * face->visual_scale();
        face->hide();
    }
    // In the tutorial only the cell its step asks for is lit.
    for (DropSlot* slot : board_buttons) {
        slot->available = !game.board[static_cast<std::size_t>(slot->cell_index)].has_value() &&
                          _tutorial_allows_drop(card_id, slot->cell_index);
        slot->queue_redraw();
    }
    // Besides the card, the payload pins down who made it and when: the screen's object id, the
    // session and the state revision. _can_drop_card compares them with the present values, so a
    // payload that outlived a change of state is refused.
    return mv::Value(mv::ValueMap{
        {"type", mv::Value(PAYLOAD_TYPE)},
        {"card_id", mv::Value(card_id)},
        {"session", mv::Value(_session_token)},
        {"revision", mv::Value(game.state_revision)},
        {"source", mv::Value(static_cast<std::int64_t>(object_id()))},
    });
}

// The one test for a legal drop, run again inside _drop_card. It repeats the turn and hand checks
// made when the drag began, since the match can change while the card is in the air. Value kinds
// are tested before the values are read, so a foreign payload is turned down instead of misread.
bool DuelScreen::_can_drop_card(const mv::Value& payload, int cell_index) {
    if (!payload.is_map())
        return false;
    const mv::ValueMap& record = payload.as_map();
    const mv::Value& type = record.get("type");
    const mv::Value& source = record.get("source");
    const mv::Value& session = record.get("session");
    const mv::Value& revision = record.get("revision");
    const mv::Value& card = record.get("card_id");
    if (!type.is_text() || type.as_text() != PAYLOAD_TYPE || !source.is_int() ||
        source.as_int() != static_cast<std::int64_t>(object_id()) || !card.is_text())
        return false;
    if (_busy || _presentation_pending || game.phase != "active" || game.turn != "human" ||
        _inspection_open())
        return false;
    // A drag begun at revision 14 cannot land once the game is at revision 15, even if the card is
    // still in hand and the cell still empty.
    if (!session.is_int() || session.as_int() != _session_token || !revision.is_int() ||
        revision.as_int() != game.state_revision)
        return false;
    // The range test has to come first: the board is indexed with the same number in the second
    // half of the condition.
    if (cell_index < 0 || cell_index > 8 || game.board[static_cast<std::size_t>(cell_index)])
        return false;
    const auto& hand = game.hands.human;
    if (std::find(hand.begin(), hand.end(), card.as_text()) == hand.end())
        return false;
    return _tutorial_allows_drop(card.as_text(), cell_index);
}

// Turns a drop into the same action as choosing a card and pressing a cell: it sets the selection
// and hands over to _on_cell_pressed. A payload that fails validation ends as a cancelled drag.
void DuelScreen::_drop_card(const mv::Value& payload, int cell_index) {
    if (!_can_drop_card(payload, cell_index)) {
        _clear_drag();
        return;
    }
    selected_card_id = payload.as_map().get("card_id").as_text();
    // Cleared before the placement so that a later _clear_drag, such as the one at the end of
    // _touch_up, does not take this card for a failed drop and announce a cancellation.
    _drag_card_id.clear();
    // Raised just for the duration of the _on_cell_pressed call, which lets the placement be told
    // apart from one made by tap or key.
    _placement_from_drag = true;
    if (MirreCard* proxy = _touch_proxy.get())
        proxy->hide();
    _on_cell_pressed(cell_index);
    _placement_from_drag = false;
}

// Puts the hand and board back after a drag, whether or not the card landed. A non-empty
// _drag_card_id means it did not, and that is what brings up the cancellation message and the
// tutorial step again; it must therefore be read before it is cleared below.
void DuelScreen::_clear_drag() {
    // At the tutorial's card steps a card that did not land leaves the step's words stale.
    const bool reshow_step =
        _tutorial_active && (_tutorial_step == 1 || _tutorial_step == 7) && !_drag_card_id.empty();
    for (MirreCard* face : hand_buttons)
        face->show();
    // _touch_up sets _touch_release_message when it has already shown a more exact message, which
    // this general one would otherwise overwrite. The flag serves one call and is then reset.
    if (!_drag_card_id.empty() && !_touch_release_message) {
        last_message = "Deslocamento cancelado. Solte em uma casa vazia.";
        _show_status_now(last_message);
    }
    _touch_release_message = false;
    _drag_card_id.clear();
    _drag_preview_offset = {};
    _drag_preview_size = {};
    // The lit cells go back to what the selection calls for: with a card still selected, the empty
    // cells it may go to; with none selected, no cell.
    for (DropSlot* slot : board_buttons) {
        slot->available = !selected_card_id.empty() &&
                          !game.board[static_cast<std::size_t>(slot->cell_index)] && !_busy &&
                          _tutorial_allows_drop(selected_card_id, slot->cell_index);
        slot->queue_redraw();
    }
    call_deferred([this] { _sync_mouse_highlight(); });
    if (reshow_step)
        call_deferred([this] {
            // Tested again because the tutorial may have ended or moved on between the request and
            // the deferred call.
            if (_tutorial_active && (_tutorial_step == 1 || _tutorial_step == 7))
                _show_tutorial_step(_tutorial_step);
        });
}

// Ends whatever gesture is under way, by mouse or finger, and returns the touch state to idle.
// _touch_up finishes here too, after a tap, a scroll or a drop, so it has to be harmless when
// nothing is being dragged.
void DuelScreen::_cancel_gesture() {
    if (mv::SceneTree* t = tree(); t && mv::GuiSystem::of(*t).is_dragging())
        mv::GuiSystem::of(*t).cancel_drag();
    if (MirreCard* proxy = _touch_proxy.get())
        proxy->queue_free();
    _touch_proxy = {};
    // -1 means that no finger is followed; _touch_down accepts a new one only in this state.
    _touch_index = -1;
    _touch_mode.clear();
    _touch_card.clear();
    _touch_payload = {};
    _clear_drag();
}

// ---------------------------------------------------------------- touch

bool DuelScreen::_handle_touch(const mv::InputEvent& event) {
    const std::uint64_t now = _input_clock_msec();
    // The platform may repeat a touch as mouse events. Those are swallowed while a finger is
    // followed and until the deadline afterwards, or a single tap could act twice: once here and
    // once as a click.
    if (event.is_mouse() && event.emulated_from_touch)
        return _touch_index >= 0 || now < _suppress_until_msec;
    if (event.type == mv::InputEvent::Type::Touch && event.pressed)
        return _touch_down(event, now);
    if (event.finger != _touch_index || _touch_index < 0)
        return false;
    if (event.type == mv::InputEvent::Type::TouchDrag) {
        _touch_moved(event.global_position, now);
        return true;
    }
    if (event.type == mv::InputEvent::Type::Touch && !event.pressed) {
        _touch_up(event.global_position, now);
        return true;
    }
    return false;
}

// Begins following a finger that lands on a hand card. Nothing is picked up or pressed yet:
// _touch_moved or _touch_up decides later what the touch was.
bool DuelScreen::_touch_down(const mv::InputEvent& event, std::uint64_t now) {
    if (_touch_index >= 0 || _inspection_open() || game.phase != "active")
        return false;
    const mv::Vec2 at = event.global_position;
    auto* strip = find_child_as<mv::ScrollContainer>("HandScroll");
    if (strip && !strip->global_rect().has_point(at))
        return false;
    mv::Control* under = tree() ? mv::GuiSystem::of(*tree()).control_at(at) : nullptr;
    for (MirreCard* face : hand_buttons) {
        if (!face->is_visible_in_tree() || !face->global_rect().has_point(at))
            continue;
        // Only a finger that really lands on the card: a dialog over it takes its own touches.
        if (!under || (under != face && !face->is_ancestor_of(under)))
            return false;
        _touch_index = event.finger;
        _touch_card = face->card_id;
        _touch_start = at;
        _touch_start_msec = now;
        _touch_mode = "pending";
        // The strip's offset at landing is kept so that scrolling is computed from the start of
        // the gesture rather than added up move by move.
        _touch_scroll_start = strip ? strip->h_scroll() : 0.0f;
        // Down at 1000 ms blocks emulated clicks until 1400; lifting the finger replaces that
        // deadline, so a release at 1200 moves it to 1500.
        _suppress_until_msec = now + TOUCH_DOWN_SUPPRESS_MSEC;
        return true;
    }
    return false;
}

// Moves a touch from "pending" to "scroll" or "drag" and then follows the finger in that mode. The
// choice is final for the gesture: a scroll does not become a drag later, nor the reverse.
void DuelScreen::_touch_moved(mv::Vec2 at, std::uint64_t now) {
    const mv::Vec2 d = at - _touch_start;
    auto* strip = find_child_as<mv::ScrollContainer>("HandScroll");
    if (_touch_mode == "pending") {
        if (length(d) < TOUCH_SLOP)
            return;
        // A move of (15, 4) after 90 ms scrolls the strip. The same move after 250 ms lifts the
        // card, and so does (4, 15) at either time. Without a strip there is nothing to scroll, so
        // the card is lifted.
        if (strip && std::fabs(d.x) > std::fabs(d.y) &&
            now - _touch_start_msec < SCROLL_WINDOW_MSEC) {
            // There is no return here, so the strip already moves on the event that decided the
            // mode.
            _touch_mode = "scroll";
        } else if (std::optional<mv::Value> payload = _make_drag_payload(_touch_card, {})) {
            _touch_payload = *payload;
            _touch_mode = "drag";
            auto proxy = _make_face(_touch_card, "");
            proxy->set_name("TouchCardProxy");
            // The copy under the finger must not catch pointer events or focus, or it would come
            // between the finger and the controls beneath it.
            proxy->set_mouse_filter(mv::MouseFilter::Ignore);
            proxy->set_focus_mode(mv::FocusMode::None);
            proxy->set_size(_drag_rect.size);
            proxy->set_z_as_relative(false);
            proxy->set_z_index(HELD_CARD_Z);
            // Measured from where the finger landed, not from where it is now, so the card stays
            // held by the spot first touched. Landing at (210, 640) on a card drawn at (180, 600)
            // gives a grab of (30, 40); with the finger at (300, 500) the copy sits at (270, 460).
            _touch_grab = _touch_start - _drag_rect.position;
            proxy->set_global_position(at - _touch_grab);
            _touch_proxy = mv::WeakRef<MirreCard>(add_child(std::move(proxy)));
            return;
        }
    }
    if (_touch_mode == "scroll" && strip) {
        // The content follows the finger, hence the minus sign: from an offset of 120, a finger
        // 30.6 to the left gives 120 + 30 = 150. Truncating keeps the shift in whole pixels.
        strip->set_h_scroll(_touch_scroll_start - std::trunc(d.x));
    } else if (_touch_mode == "drag") {
        if (MirreCard* proxy = _touch_proxy.get())
            proxy->set_global_position(at - _touch_grab);
    }
}

// Settles the gesture by its mode: a drag tries to drop, a touch that stayed pending counts as
// pressing the card, and a scroll needs nothing more. In each case _cancel_gesture then resets the
// state.
void DuelScreen::_touch_up(mv::Vec2 at, std::uint64_t now) {
    _suppress_until_msec = now + TOUCH_UP_SUPPRESS_MSEC;
    // Mode and card are copied, so the steps below do not depend on members that _cancel_gesture
    // clears.
    const std::string mode = _touch_mode;
    const std::string card = _touch_card;
    if (mode == "drag") {
        auto* zoom_view = find_child_as<mv::Control>("BoardZoomScroll");
        bool placed = false;
        for (DropSlot* slot : board_buttons) {
            // With the board zoomed, a cell's rectangle can reach beyond the visible window, so
            // the finger must also be inside the scroll view to hit it.
            if (!slot->global_rect().has_point(at) ||
                (zoom_view && !zoom_view->global_rect().has_point(at)) ||
                !_can_drop_card(_touch_payload, slot->cell_index))
                continue;
            // _drop_card takes the payload by reference; the copy keeps it whole even if
            // _touch_payload is reset while the placement runs.
            const mv::Value payload = _touch_payload;
            const int cell_index = slot->cell_index;
            _drop_card(payload, cell_index);
            placed = true;
            break;
        }
        if (!placed) {
            last_message = "Essa posição não é uma casa vazia. Deslocamento cancelado.";
            _show_status_now(last_message);
            _touch_release_message = true;
        }
    } else if (mode == "pending") {
        _on_card_pressed(card);
    }
    _cancel_gesture();
}

// ---------------------------------------------------------------- keyboard and pointer modes

void DuelScreen::_input(const mv::InputEvent& event) {
    mv::SceneTree* t = tree();
    if (!t)
        return;
    const bool key_press =
        event.type == mv::InputEvent::Type::Key && event.pressed && !event.echo && !event.is_text();
    // The result overlay takes its own first key (its buttons become reachable) before this.
    if (_menu_confirmation_open())
        return;
    if (event.type == mv::InputEvent::Type::MouseMotion && !event.emulated_from_touch) {
        // Recorded for echoes as well: the pointer really is there now, and _sync_mouse_highlight
        // tests the cards against this position.
        _last_pointer = event.global_position;
        // After a warp at frame 100 motions count as echoes up to frame 112, provided they fall
        // close to a remembered target. Taking an echo for a real move would drop the focus that
        // the key press had just set.
        const bool echo = _keyboard_mode && t->frame_count() <= _warp_deadline_frame &&
                          std::any_of(_warp_targets.begin(), _warp_targets.end(), [&](mv::Vec2 p) {
                              return length(p - event.global_position) < WARP_ECHO_DISTANCE;
                          });
        if (!echo) {
            _warp_targets.clear();
            _enter_pointer_mode();
        }
    } else if (event.type == mv::InputEvent::Type::MouseButton && event.pressed &&
               !event.emulated_from_touch) {
        _last_pointer = event.global_position;
        _enter_pointer_mode();
    } else if (event.type == mv::InputEvent::Type::Touch && event.pressed) {
        _enter_pointer_mode();
    } else if (key_press && !_inspection_open() && _handle_pointer_key(event)) {
        return t->set_input_as_handled();
    }
    if (event.is_pointer() && _handle_touch(event))
        t->set_input_as_handled();
}

// Hands control back to the pointer: focus is removed and the highlight is worked out again from
// the pointer's position. With the inspection or result open the mode still changes, but their
// focus is left alone.
void DuelScreen::_enter_pointer_mode() {
    if (!_keyboard_mode)
        return;
    _keyboard_mode = false;
    if (_inspection_open() || _result_open())
        return;
    if (tree())
        mv::GuiSystem::of(*tree()).remove_focus();
    call_deferred([this] { _sync_mouse_highlight(); });
}

// What the arrows and Enter can reach right now: the visible hand cards while nothing is selected,
// the empty cells once a card is. The order matters, as callers use the first entry as the default
// target.
std::vector<mv::Control*> DuelScreen::_key_candidates() const {
    std::vector<mv::Control*> out;
    if (selected_card_id.empty()) {
        for (MirreCard* face : hand_buttons)
            if (face->is_visible_in_tree())
                out.push_back(face);
        const bool column = _wide_layout();
        // Sorted by place on screen, top to bottom in the wide layout and left to right otherwise,
        // so the default is the topmost or leftmost card whatever the order in hand_buttons. Cards
        // level with each other keep their hand order.
        std::stable_sort(out.begin(), out.end(), [column](mv::Control* a, mv::Control* b) {
            const mv::Vec2 pa = a->global_position(), pb = b->global_position();
            return column ? pa.y < pb.y : pa.x < pb.x;
        });
    } else {
        for (DropSlot* slot : board_buttons)
            if (!game.board[static_cast<std::size_t>(slot->cell_index)])
                out.push_back(slot);
    }
    return out;
}

// True when the hand stands as a column beside the board. A square view counts as wide; zooming
// the board rules it out.
bool DuelScreen::_wide_layout() const {
    const mv::Vec2 view = tree() ? tree()->canvas_size() : size();
    return !_board_zoom && view.x >= view.y;
}

// Picks the candidate with the lowest score in the arrow's direction. If none lies that way, focus
// stays where it is; if the current control is not a candidate, or is null, the first candidate is
// taken, and null comes back only for an empty list.
mv::Control* DuelScreen::_arrow_target(mv::Control* from, mv::Vec2 direction,
                                       const std::vector<mv::Control*>& candidates) {
    if (std::find(candidates.begin(), candidates.end(), from) == candidates.end())
        return candidates.empty() ? nullptr : candidates.front();
    const mv::Vec2 origin = centre_of(*from);
    mv::Control* best = from;
    float best_score = 0;
    bool found = false;
    for (mv::Control* c : candidates) {
        if (c == from)
            continue;
        const mv::Vec2 d = centre_of(*c) - origin;
        const float forward = d.x * direction.x + d.y * direction.y;
        // Drops candidates that are behind or level with the origin, so pressing right cannot land
        // on a card straight above.
        if (forward < 1.0f)
            continue;
        const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
        // Sideways distance costs four times as much as forward distance, which favours staying in
        // line. Pressing right, a target at (100, 0) scores 100 and one at (60, 20) scores 60 + 80
        // = 140, so the farther but aligned one wins.
        const float score = forward + 4.0f * sideways;
        if (!found || score < best_score) {
            best = c;
            best_score = score;
            found = true;
        }
    }
    return best;
}

// Handles Tab, arrows, Space and Enter for the match. True means the key is used up, including
// when it is ignored because the match cannot take a move; false leaves it to the interface's
// normal handling.
bool DuelScreen::_handle_pointer_key(const mv::InputEvent& event) {
    if (_inspection_open() || _result_open())
        return false;
    // The restart confirmation takes the keys itself: nothing of the match acts behind it.
    if (_restart_confirmation_open())
        return false;
    if (event.key == mv::Key::Tab) {
        _keyboard_mode = true;
        // With nothing focused the chain starts at its head (the first hand card), not at
        // whatever control comes first in the tree; dialogs and the tutorial keep their order.
        mv::GuiSystem& gui = mv::GuiSystem::of(*tree());
        if (!gui.focus_owner() && !_tutorial_active && !opening_panel_open() &&
            !_focus_controls.empty() && _focus_controls.front()->is_keyboard_focusable()) {
            _focus_target(_focus_controls.front());
            return true;
        }
        return false;
    }
    mv::Vec2 direction;
    bool arrow = true;
    switch (event.key) {
        case mv::Key::Left:
            direction = {-1, 0};
            break;
        case mv::Key::Right:
            direction = {1, 0};
            break;
        case mv::Key::Up:
            direction = {0, -1};
            break;
        case mv::Key::Down:
            direction = {0, 1};
            break;
        case mv::Key::Space:
        case mv::Key::Enter:
        case mv::Key::KpEnter:
            arrow = false;
            break;
        default:
            return false;
    }
    mv::GuiSystem& gui = mv::GuiSystem::of(*tree());
    mv::Control* focused = gui.focus_owner();
    const auto is_match_control = [this](mv::Control* c) {
        return c &&
               (std::find(hand_buttons.begin(), hand_buttons.end(), c) != hand_buttons.end() ||
                std::find(board_buttons.begin(), board_buttons.end(), c) != board_buttons.end());
    };
    // Space or Enter on a control outside the hand and board, such as a menu button, belongs to
    // that control.
    if (!arrow && focused && !is_match_control(focused))
        return false;
    // Swallowed rather than passed on, so that the default focus handling does not wander or press
    // something during an animation or the other side's turn.
    if (_busy || _presentation_pending || game.turn != "human" || game.phase != "active")
        return true;
    // A card still carried by the pointer or a finger is the move in the making: no key selects
    // or places another meanwhile.
    if (gui.is_dragging() || _touch_index >= 0)
        return true;
    _keyboard_mode = true;
    const std::vector<mv::Control*> candidates = _key_candidates();
    if (candidates.empty())
        return true;
    const bool focused_is_candidate =
        std::find(candidates.begin(), candidates.end(), focused) != candidates.end();
    if (arrow) {
        _focus_target(_arrow_target(focused, direction, candidates));
        return true;
    }
    // A first Enter with focus elsewhere just shows where the keyboard is; it takes a second one
    // to press. This avoids playing a card the player had not seen focused.
    if (!focused_is_candidate) {
        _focus_target(candidates.front());
        return true;
    }
    if (auto* face = dynamic_cast<MirreCard*>(focused)) {
        // Copied because pressing a card can rebuild the hand, and the face that owns the string
        // may go with it.
        const std::string id = face->card_id;
        _on_card_pressed(id);
        // A frame later, once the rebuild's own focus has settled, the centre cell first.
        call_deferred([this] {
            mv::AnimSystem::of(*tree()).on_next_frame(this, [this] {
                // The wait leaves room for a mouse move or a deselection; in either case moving
                // the focus to a cell would be wrong.
                if (!_keyboard_mode || selected_card_id.empty())
                    return;
                for (int cell : CELL_ORDER)
                    if (cell < static_cast<int>(board_buttons.size()) &&
                        !game.board[static_cast<std::size_t>(cell)]) {
                        _focus_target(board_buttons[static_cast<std::size_t>(cell)]);
                        return;
                    }
            });
        });
    } else if (auto* slot = dynamic_cast<DropSlot*>(focused)) {
        _on_cell_pressed(slot->cell_index);
    }
    return true;
}

// Focuses a control, scrolls it into view in the hand or the zoomed board, and brings the pointer
// to it. The warp is deferred, so the control is held weakly in case it is freed first.
void DuelScreen::_focus_target(mv::Control* target) {
    if (!target)
        return;
    target->grab_focus();
    if (auto* strip = find_child_as<mv::ScrollContainer>("HandScroll");
        strip && strip->is_ancestor_of(target))
        strip->ensure_control_visible(target);
    if (auto* zoom = find_child_as<mv::ScrollContainer>("BoardZoomScroll");
        zoom && zoom->is_ancestor_of(target))
        zoom->ensure_control_visible(target);
    mv::WeakRef<mv::Control> weak(target);
    call_deferred([this, weak] {
        if (mv::Control* c = weak.get())
            _warp_pointer_to(c);
    });
}

// Moves the system pointer onto the focused control and notes the target so that _input can
// recognise the resulting motion. It does nothing in pointer mode, where it would pull the mouse
// from the player's hand.
void DuelScreen::_warp_pointer_to(mv::Control* control) {
    if (!_keyboard_mode || !control || !control->is_visible_in_tree() || !tree())
        return;
    // Cards in the column are aimed at near their top edge instead of the middle: on a card 200
    // high, 28 below the top rather than 100.
    const bool column_card = dynamic_cast<MirreCard*>(control) && _wide_layout();
    const mv::Vec2 at =
        control->global_position() +
        mv::Vec2{control->size().x * 0.5f, control->size().y * (column_card ? 0.14f : 0.5f)};
    mv::DisplayServer* display = mv::DisplayServer::get();
    if (!display || !display->warp_pointer(at))
        return;
    // Noted after a successful warp only; a refused one brings no echo, and its target could hide
    // a real move.
    _warp_targets.push_back(at);
    if (_warp_targets.size() > WARP_MEMORY)
        _warp_targets.erase(_warp_targets.begin());
    _warp_deadline_frame = tree()->frame_count() + WARP_ECHO_FRAMES;
}

// Takes the keys that nothing else used: the inspection key and the cancel action. Cancel undoes
// one layer per press, in this order: a card being carried, the open inspection, the selected
// card.
void DuelScreen::_unhandled_input(const mv::InputEvent& event) {
    mv::SceneTree* t = tree();
    if (!t || event.type != mv::InputEvent::Type::Key || !event.pressed || event.echo)
        return;
    if (_menu_confirmation_open() || _restart_confirmation_open())
        return;
    if (event.key == mv::key_for_char('i') && !_inspection_open()) {
        _keyboard_mode = true;
        _open_inspection();
        return t->set_input_as_handled();
    }
    if (!event.is_action_pressed("ui_cancel"))
        return;
    if (mv::GuiSystem::of(*t).is_dragging() || _touch_index >= 0) {
        _cancel_gesture();
        return t->set_input_as_handled();
    }
    if (_inspection_open()) {
        _close_inspection();
        return t->set_input_as_handled();
    }
    if (!selected_card_id.empty() && game.phase == "active") {
        // Kept aside because the selection is cleared before the redraw, which still needs the
        // card's key.
        const std::string id = selected_card_id;
        selected_card_id.clear();
        _cue("card_deselect");
        last_message = "Seleção cancelada.";
        _render_game("card_" + id);
        return t->set_input_as_handled();
    }
}

// ---------------------------------------------------------------- focus graph and highlight

void DuelScreen::_apply_focus_graph(const std::string& focus_key) {
    if (_inspection_open() || _menu_confirmation_open() || _result_open())
        return;
    // Hand first, then the inspect button, the cells and the visible menu buttons. The front of
    // this list is where Tab begins when nothing has focus.
    _focus_controls.clear();
    for (MirreCard* face : hand_buttons)
        _focus_controls.push_back(face);
    if (auto* inspect = find_child_as<mv::Control>("InspectButton"))
        _focus_controls.push_back(inspect);
    for (DropSlot* slot : board_buttons)
        _focus_controls.push_back(slot);
    for (const char* name : {"MenuButton", "NewButton", "BoardZoomButton"})
        if (auto* c = find_child_as<mv::Control>(name); c && c->is_visible_in_tree())
            _focus_controls.push_back(c);
    for (mv::Control* c : _focus_controls)
        if (c->focus_mode() == mv::FocusMode::None)
            c->set_focus_mode(mv::FocusMode::All);
    MirreVantleUI::set_focus_order(_focus_controls);
    for (DropSlot* slot : board_buttons) {
        const int i = slot->cell_index, row = i / 3, col = i % 3;
        auto at = [this](int r, int c) -> mv::Control* {
            // Relies on board_buttons being stored in cell order, nine of them, so that position
            // and cell number agree.
            return board_buttons[static_cast<std::size_t>(r * 3 + c)];
        };
        // At the edges a cell is its own neighbour, which stops focus from leaving the board. Cell
        // 5 is row 1, column 2: left is 4, right is itself, top is 2 and bottom is 8.
        slot->set_focus_neighbor(mv::Side::Left, col > 0 ? at(row, col - 1) : slot);
        slot->set_focus_neighbor(mv::Side::Right, col < 2 ? at(row, col + 1) : slot);
        slot->set_focus_neighbor(mv::Side::Top, row > 0 ? at(row - 1, col) : slot);
        slot->set_focus_neighbor(mv::Side::Bottom, row < 2 ? at(row + 1, col) : slot);
    }
    const bool column = _wide_layout();
    for (std::size_t i = 0; i < hand_buttons.size(); ++i) {
        MirreCard* face = hand_buttons[i];
        mv::Control* previous = i > 0 ? hand_buttons[i - 1] : face;
        mv::Control* next = i + 1 < hand_buttons.size() ? hand_buttons[i + 1] : face;
        // In the column the next card of the hand lies above the previous one, so Up goes forward
        // through the hand. The sideways directions point back to the card itself, and the row
        // layout swaps the two axes.
        face->set_focus_neighbor(mv::Side::Top, column ? next : face);
        face->set_focus_neighbor(mv::Side::Bottom, column ? previous : face);
        face->set_focus_neighbor(mv::Side::Left, column ? face : previous);
        face->set_focus_neighbor(mv::Side::Right, column ? face : next);
    }
    if (!_keyboard_mode) {
        if (tree())
            mv::GuiSystem::of(*tree()).remove_focus();
        call_deferred([this] { _sync_mouse_highlight(); });
        return;
    }
    mv::Control* target = nullptr;
    for (mv::Control* c : _focus_controls) {
        const mv::Value& mark = c->get_meta("focus_key");
        if (mark.is_text() && mark.as_text() == focus_key) {
            target = c;
            break;
        }
    }
    // The marked control may be gone after a rebuild, for instance a card just played; focus then
    // falls to the first hand card, or to the menu button when the hand is empty.
    if (!target)
        target = hand_buttons.empty() ? find_child_as<mv::Control>("MenuButton")
                                      : static_cast<mv::Control*>(hand_buttons.front());
    // Ties the deferred focus to this presentation: if another has begun by then, this request is
    // out of date and is dropped.
    const std::int64_t generation = _presentation_generation;
    mv::WeakRef<mv::Control> weak(target);
    call_deferred([this, weak, generation] {
        if (!_keyboard_mode || generation != _presentation_generation)
            return;
        // Under the opening throw the view takes no focus: the keyboard stays on the gestures,
        // or a rebuild there (a drawn throw) would leave nothing for Enter to press.
        if (OpeningJokenpoPanel* panel = opening_panel()) {
            mv::Control* owner = tree() ? mv::GuiSystem::of(*tree()).focus_owner() : nullptr;
            if (!owner || !panel->is_ancestor_of(owner))
                panel->focus_first_gesture();
            return;
        }
        mv::Control* c = weak.get();
        if (!c || !c->is_visible_in_tree())
            return;
        const bool match_control = dynamic_cast<MirreCard*>(c) || dynamic_cast<DropSlot*>(c);
        if (match_control) {
            // The target may exist and yet not be playable, such as a cell while no card is
            // selected. Focus then goes to the first candidate, keeping Enter useful.
            const std::vector<mv::Control*> candidates = _key_candidates();
            if (std::find(candidates.begin(), candidates.end(), c) == candidates.end()) {
                if (candidates.empty())
                    return;
                c = candidates.front();
            }
        }
        c->grab_focus();
        if (match_control)
            _warp_pointer_to(c);
    });
}

// Leaves at most the named card highlighted, and an id matching no card clears the highlight.
// Faces already in the right state are not touched.
void DuelScreen::_refresh_hand_highlight(const std::string& card_id) {
    for (MirreCard* face : hand_buttons)
        if (face->highlighted != (face->card_id == card_id))
            face->set_highlighted(face->card_id == card_id);
}

// Works out the hover state from the last pointer position, for moments when the cards changed
// under a still mouse and no hover event can be counted on. It holds back while the keyboard leads
// or a card is being carried.
void DuelScreen::_sync_mouse_highlight() {
    if (_keyboard_mode || _inspection_open() || !_drag_card_id.empty() || _touch_mode == "drag")
        return;
    if (tree() && mv::GuiSystem::of(*tree()).is_dragging())
        return;
    MirreCard* top = nullptr;
    for (MirreCard* face : hand_buttons)
        if (face->is_visible_in_tree() && face->global_rect().has_point(_last_pointer) &&
            (!top || face->base_z_index >= top->base_z_index))
            top = face;
    _pointer_card = top ? top->card_id : std::string();
    if (top)
        focused_card_id = top->card_id;
    // With no card under the pointer the highlight falls back to the selected card, if there is
    // one.
    _refresh_hand_highlight(top ? top->card_id : selected_card_id);
}

void DuelScreen::_on_cell_focused(int cell_index) {
    focused_cell_index = cell_index;
    _focused_target = "cell";
    if (_keyboard_mode)
        _refresh_hand_highlight(selected_card_id);
}

void DuelScreen::_on_hand_focused(const std::string& card_id) {
    focused_card_id = card_id;
    _focused_target = "card";
    if (_tutorial_active)
        _tutorial_highlight_moved();
    // In pointer mode the hover handler gives the sound and highlight; doing it here too would
    // play the cue twice for one card.
    if (!_keyboard_mode)
        return;
    _cue("card_focus");
    _refresh_hand_highlight(card_id);
}

void DuelScreen::_on_hand_hovered(const std::string& card_id, bool entered) {
    if (entered) {
        if (!_drag_card_id.empty() || _touch_mode == "drag" ||
            (tree() && mv::GuiSystem::of(*tree()).is_dragging()))
            return;
        // Tracked in keyboard mode too, so that the matching exit is recognised later; the visible
        // highlight stays with the keyboard.
        _pointer_card = card_id;
        if (_keyboard_mode)
            return;
        _cue("card_focus");
        focused_card_id = card_id;
        _focused_target = "card";
        _refresh_hand_highlight(card_id);
        if (_tutorial_active)
            _tutorial_highlight_moved();
    } else if (_pointer_card == card_id) {
        _pointer_card.clear();
        if (!_keyboard_mode)
            _refresh_hand_highlight(selected_card_id);
        if (_tutorial_active && !_keyboard_mode)
            _tutorial_highlight_moved();
    }
}

}  // namespace mirre

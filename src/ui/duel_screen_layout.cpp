// The duel screen's backdrop, layouts, resize handler and hand reflow: the layout maths
// (duel_layout) decides every rectangle; this file applies them to the match view's nodes, makes
// and dissolves the scroll views a layout needs, and slides the hands after a placement.

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/anim/scene_timer.h"
#include "engine/anim/tween.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/drop_slot.h"
#include "ui/duel_atmosphere.h"
#include "ui/duel_layout.h"
#include "ui/duel_screen.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

namespace UI = MirreVantleUI;
using mv::Rect2;
using mv::Vec2;

namespace {

constexpr double REFLOW_SECONDS = 0.32;
// This is 0.02 s longer than the slide, so when the settle timer fires the tweens have had their
// full 0.32 s and the cards stand at their goals.
constexpr double REFLOW_SETTLE_SECONDS = 0.34;

// Accepts null, so callers can pass the result of a failed child lookup straight in. Visibility is
// set on each call, but the rectangle only when the slot is both visible and placed, so a hidden
// control keeps its last one.
void apply(mv::Control* c, const Slot& slot) {
    if (!c)
        return;
    c->set_visible(slot.visible);
    if (slot.visible && slot.placed)
        c->place_at(slot.rect);
    // A font size of 0 means "leave the font alone". A positive size reaches labels and buttons,
    // and other kinds of control ignore it.
    if (slot.font_size > 0) {
        if (auto* label = dynamic_cast<mv::Label*>(c))
            label->set_font_size(slot.font_size);
        else if (auto* button = dynamic_cast<mv::Button*>(c))
            button->set_font_size(slot.font_size);
    }
}

// Handed to the layout maths as a function, so that compute_duel_layout can ask for a line height
// at a size it is still choosing. Without a usable font the size itself stands in: 20 gives 20.0.
float digit_line_height(int size) {
    const mv::FontRef font = mv::Font::load(UI::DISPLAY_FONT, size);
    return font && font->valid() ? font->line_height() : static_cast<float>(size);
}

// Puts `node` inside a new scroll view that takes its place among its siblings.
mv::ScrollContainer* wrap_in_scroll(mv::Control& node, const char* name, bool horizontal_only) {
    mv::Node* parent = node.parent();
    if (!parent)
        return nullptr;
    // The index is read before the view is added, because add_child puts the view among the same
    // siblings. With the node at index 2, the view is moved to 2, the node shifts to 3, and
    // reparenting then takes it out, so the other siblings keep their order.
    const std::size_t index = node.index_in_parent();
    auto made = std::make_unique<mv::ScrollContainer>(name);
    made->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Auto);
    // The hand asks for sideways scrolling only; the zoomed board can scroll both ways.
    made->set_vertical_scroll_mode(horizontal_only ? mv::ScrollContainer::ScrollMode::Disabled
                                                   : mv::ScrollContainer::ScrollMode::Auto);
    made->set_scroll_hints(true);
    made->set_mouse_filter(mv::MouseFilter::Pass);
    mv::ScrollContainer* scroll = parent->add_child(std::move(made));
    parent->move_child(scroll, index);
    node.reparent(scroll);
    return scroll;
}

// Takes the node back out of its scroll view, to the view's place, and frees the view.
void dissolve_scroll(mv::ScrollContainer* scroll, mv::Control* node) {
    if (!scroll)
        return;
    mv::Node* parent = scroll->parent();
    // The node is moved only if it is still a direct child of the view. The reparenting must come
    // before queue_free, or the node would be freed along with the view that owns it.
    if (parent && node && node->parent() == scroll) {
        const std::size_t index = scroll->index_in_parent();
        node->reparent(parent);
        parent->move_child(node, index);
        // The minimum size belonged to the scrolled layout. For the board grid this is the reset
        // that matters, since _layout_pass sets a grid minimum only when the layout gives a
        // positive width and otherwise leaves the old one standing.
        node->set_custom_minimum_size({});
    }
    scroll->queue_free();
}

// The scroll view `name` holding `node`: made when needed and missing (`made` tells), dissolved
// when present and not needed (then null).
mv::ScrollContainer* sync_scroll(mv::Control& content, const char* name, mv::Control* node,
                                 bool needed, bool horizontal_only, bool* made) {
    auto* scroll = content.find_child_as<mv::ScrollContainer>(name, false);
    if (!needed) {
        dissolve_scroll(scroll, node);
        return nullptr;
    }
    if (!scroll && node) {
        scroll = wrap_in_scroll(*node, name, horizontal_only);
        // `made` is written only when a wrap was tried, so the caller has to start it at false. A
        // view found from an earlier pass does not count as made.
        if (made)
            *made = scroll != nullptr;
    }
    return scroll;
}

// The focus key of the screen's focused control, or "card_first" when it has none.
std::string current_focus_key(const DuelScreen& screen) {
    mv::SceneTree* tree = screen.tree();
    mv::Control* owner = tree ? mv::GuiSystem::of(*tree).focus_owner() : nullptr;
    // The ancestor check leaves out focus held elsewhere in the tree, whose key would mean nothing
    // to this screen's focus graph.
    if (owner && screen.is_ancestor_of(owner) && owner->get_meta("focus_key").is_text())
        return owner->get_meta("focus_key").as_text();
    return "card_first";
}

}  // namespace

// ---------------------------------------------------------------- backdrop

std::unique_ptr<mv::Node> DuelScreen::_make_backdrop(int map_id) {
    return DuelAtmosphere::create(size(), true, map_id);
}

// ---------------------------------------------------------------- layout

void DuelScreen::_layout_pass() {
    // One pass gathers the inputs, computes all rectangles, settles the scroll views and only then
    // places the nodes. Without the Content node there is nothing to place, and the pass leaves
    // all state as it was.
    auto* content = find_child_as<mv::Control>("Content", false);
    if (!content)
        return;
    const Vec2 view = tree() ? tree()->canvas_size() : size();
    const bool touch = UI::touch_layout();

    DuelLayoutInput in;
    in.screen = view;
    in.safe = UI::safe_margins(view, 12);
    in.touch = touch;
    in.board_zoom = _board_zoom;
    // The same maths the backdrop draws by, at this very size (its own rect may still lag).
    in.stage = stage_geometry(_map_id, view, touch);
    in.player_cards = static_cast<int>(hand_buttons.size());
    in.rival_backs = static_cast<int>(_opponent_back_controls.size());
    in.back_ink_centre = back_used_fraction.center().x;
    in.frame_ink_centre = frame_used_fraction.center().x;
    in.digit_line_height = digit_line_height;
    // Everything below only applies `l`; a rectangle that looks wrong on screen is decided in the
    // layout maths or in the inputs above.
    const DuelLayout l = compute_duel_layout(in);
    _wide = l.wide;
    // The zoom flag goes in as a request and comes back as what the layout granted. Writing it
    // back keeps the drag scrolling and the next toggle in step with what is on screen.
    _board_zoom = l.board_zoom;
    _view_layout.board_card_size = l.board_card_size;

    auto* header = content->find_child_as<mv::Control>("MatchHeader", false);
    auto* grid = content->find_child_as<mv::Control>("BoardGrid");
    auto* human_hand = content->find_child_as<mv::Control>("HumanHand");

    // Scroll views: made where the layout needs them, dissolved where it does not.
    bool board_scroll_made = false;
    // Wrapping and dissolving change a node's parent, and its position is relative to that parent.
    // So both views are settled before the grid and the hand are given their rectangles.
    auto* board_scroll = sync_scroll(*content, "BoardZoomScroll", grid, l.board_zoom_scroll.placed,
                                     false, &board_scroll_made);
    if (board_scroll_made) {
        // The callbacks hold the view weakly, because a later pass may dissolve it while a
        // deferred call is still waiting.
        const mv::WeakRef<mv::ScrollContainer> scroll(board_scroll);
        board_scroll->scrolled.connect(this, [this, scroll] {
            // The offsets live in the screen and not in the view, so a newly made view can start
            // where the previous one was left.
            if (mv::ScrollContainer* s = scroll.get())
                _view_layout.zoom_scroll_offsets = {s->h_scroll(), s->v_scroll()};
        });
        // Once the grid has its size in the view, the offsets can be put back.
        const Vec2 offsets = _view_layout.zoom_scroll_offsets;
        // The offsets are captured by value: if the new view reports a scroll before this call
        // runs, the stored field changes but the values put back do not.
        call_deferred([scroll, offsets] {
            if (mv::ScrollContainer* s = scroll.get()) {
                s->set_h_scroll(offsets.x);
                s->set_v_scroll(offsets.y);
            }
        });
    }
    auto* hand_scroll =
        sync_scroll(*content, "HandScroll", human_hand, l.hand_scroll.placed, true, nullptr);
    // Either view may be null here, when the layout does not need it, and apply then does nothing.
    apply(board_scroll, l.board_zoom_scroll);
    apply(hand_scroll, l.hand_scroll);

    // Header row and texts.
    apply(header, l.header);
    if (header) {
        apply(header->find_child_as<mv::Control>("Title", false), l.title);
        apply(header->find_child_as<mv::Control>("MenuButton", false), l.menu_button);
        apply(header->find_child_as<mv::Control>("NewButton", false), l.restart_button);
    }
    auto* zoom = content->find_child_as<mv::Button>("BoardZoomButton");
    apply(zoom, l.zoom_button);
    if (zoom && l.zoom_button.visible)
        zoom->set_text(std::string(l.zoom_text));
    apply(content->find_child_as<mv::Control>("InspectButton"), l.inspect_button);
    auto* score = content->find_child_as<mv::Label>("ScoreStrip");
    apply(score, l.score_strip);
    // Only a layout with the compact score rewrites the text here; in the others the strip keeps
    // the text it already has.
    if (score && l.compact_score) {
        const SideScores s = PrennaZaroRules::scores(game);
        // Counts the occupied cells: a board with three cards on it gives 3, whichever side owns
        // them.
        const int placed =
            static_cast<int>(std::count_if(game.board.begin(), game.board.end(),
                                           [](const auto& cell) { return cell.has_value(); }));
        score->set_text(zoomed_score_text(s.human, s.ai, game.turn == "human",
                                          game.phase == "complete", placed));
    }
    apply(content->find_child_as<mv::Control>("HandScrollHint"), l.scroll_hint);
    apply(content->find_child_as<mv::Control>("TurnInstruction"), l.turn_instruction);
    auto* status = content->find_child_as<mv::Label>("StatusMessage");
    apply(status, l.status);
    // The portrait layout leaves the label's wrapping as it is; the other kinds set it on each
    // pass.
    if (status && l.kind != DuelLayoutKind::Portrait)
        status->set_autowrap(l.status_wraps);

    // The board.
    apply(grid, l.board_grid);
    if (grid && l.board_grid_minimum.x > 0)
        grid->set_custom_minimum_size(l.board_grid_minimum);
    for (DropSlot* cell : board_buttons) {
        // The clamp keeps the index inside the nine board entries: -1 would use entry 0 and 12
        // would use entry 8, instead of reading outside the arrays.
        const auto n = static_cast<std::size_t>(std::clamp(cell->cell_index, 0, 8));
        cell->place_at(l.cells[n]);
        cell->integrated_art = l.integrated_art;
        cell->landing_rect = l.landings[n];
        cell->queue_redraw();
        // An empty cell has no Portrait child, so only cells with a face take a portrait rectangle
        // and the zoom setting.
        if (auto* face = cell->find_child_as<MirreCard>("Portrait", false)) {
            face->place_at(l.portraits[n]);
            face->readable_zoom = l.readable_zoom;
        }
    }

    // The hands.
    apply(content->find_child_as<mv::Control>("OpponentHand"), l.opponent_hand);
    // Stops at the shorter of the two lists, so a control without a rectangle stays where it is
    // and nothing is read past the end.
    for (std::size_t i = 0; i < _opponent_back_controls.size() && i < l.rival_backs.size(); ++i) {
        _opponent_back_controls[i]->place_at(l.rival_backs[i]);
        // In the wide layout the backs stack in order, each above the one before it. The 0 in
        // other layouts undoes that stacking after a change of shape.
        _opponent_back_controls[i]->set_z_index(l.wide ? static_cast<int>(i) : 0);
    }
    apply(human_hand, l.human_hand);
    // Set on each pass, unlike the grid's minimum, so a value from the previous layout cannot
    // linger.
    if (human_hand)
        human_hand->set_custom_minimum_size(l.human_hand_minimum);
    for (std::size_t i = 0; i < hand_buttons.size() && i < l.hand_cards.size(); ++i) {
        MirreCard* face = hand_buttons[i];
        face->place_at(l.hand_cards[i]);
        face->base_z_index = l.hand_card_z[i];
        face->_update_focus_priority();
    }
    // In a column the first card is drawn last, over the tops of the others.
    if (l.wide && human_hand)
        for (std::size_t i = hand_buttons.size(); i-- > 0;)
            if (hand_buttons[i]->parent() == human_hand)
                human_hand->move_child(hand_buttons[i], human_hand->child_count() - 1);

    for (const char* name : {"OpponentHandCount", "HumanHandCount"}) {
        auto* count = content->find_child_as<mv::Label>(name);
        // The loop has just these two names, so the first letter is enough to tell the rival's
        // slot from the player's.
        const Slot& slot = name[0] == 'O' ? l.opponent_count : l.human_count;
        apply(count, slot);
        if (count && l.wide) {
            count->set_custom_minimum_size({0, l.count_minimum_height});
            count->set_h_align(mv::HAlign::Center);
        } else if (count) {
            // A wide layout's height would stretch the small digits past their row.
            count->set_custom_minimum_size({});
        }
    }
}

// The old motion has to end before _layout_pass runs, because a live tween would keep writing its
// old goal over the new rectangles. The gesture is cancelled first as well, since it began in the
// old layout.
void DuelScreen::_on_viewport_resized() {
    // Reflows aim at places taken before the resize: stop them and let the layout place all.
    for (const std::shared_ptr<mv::Tween>& tw : _view_layout.reflow_tweens)
        if (tw && tw->is_valid())
            tw->kill();
    _view_layout.reflow_tweens.clear();
    // With the remembered places gone, an _animate_hand_reflow call still to come finds an empty
    // map and returns at once.
    _view_layout.reflow_from.clear();
    // The entrance's moves too, so the cards stand where the new layout puts them.
    _finish_entrance_tweens();
    _cancel_gesture();
    _layout_pass();
    // While an inspection is open the controls beneath it have had their focus mode set to None.
    // The graph is left alone then, and _close_inspection applies it when the overlay goes.
    if (!_inspection_open()) {
        _apply_focus_graph(current_focus_key(*this));
    }
}

void DuelScreen::_toggle_board_zoom() {
    // Under the opening throw the view is not to be rebuilt by a zoom.
    if (_busy || _presentation_pending || game.phase == "complete" || opening_panel_open())
        return;
    _cancel_gesture();
    // The key is read before _render_game, as text and not as a pointer, so it still names the
    // right control if the render replaces the nodes.
    const std::string key = current_focus_key(*this);
    _board_zoom = !_board_zoom;
    _render_game(key);
}

// ---------------------------------------------------------------- hand reflow

void DuelScreen::_remember_hand_positions() {
    // Call this before the hands change and _animate_hand_reflow after. Places are stored by card
    // id, because a card may get a different control in between, and in global coordinates,
    // because its parent may move too. Backs without a text card id are left out.
    _view_layout.reflow_from.clear();
    for (MirreCard* face : hand_buttons)
        _view_layout.reflow_from[face->card_id] = face->global_position();
    for (mv::TextureRect* back : _opponent_back_controls)
        if (back->get_meta("card_id").is_text())
            _view_layout.reflow_from[back->get_meta("card_id").as_text()] = back->global_position();
}

// The cards already stand at their new places when this runs. Each one is put back where it was
// remembered and then slid forward to its goal, so the layout stays the only source of the final
// positions.
void DuelScreen::_animate_hand_reflow(std::int64_t generation) {
    if (generation != _presentation_generation || _view_layout.reflow_from.empty())
        return;
    const std::map<std::string, Vec2> from = std::move(_view_layout.reflow_from);
    // A moved-from map has no promised contents. Clearing it makes sure one set of remembered
    // places feeds one reflow at most.
    _view_layout.reflow_from.clear();
    // With reduced motion the remembered places are dropped and the cards simply stay where the
    // layout put them.
    const AudioManager* a = AudioManager::get();
    if (a && a->reduced_motion)
        return;
    // Pending layout work is finished first, since the goals are read from the controls' current
    // positions just below.
    if (tree())
        mv::GuiSystem::of(*tree()).settle_layout();
    bool moved = false;
    auto slide = [&](mv::Control* c, const std::string& id) {
        const auto it = from.find(id);
        mv::Control* parent = c->parent_control();
        if (it == from.end() || !parent)
            return;
        // The remembered global place is turned into the parent's coordinates. With the parent at
        // x 100 and the card remembered at x 340, `old` is 240; if the layout now says 160, the
        // card jumps to 240 and slides to 160. Cards that moved less than one pixel, and cards
        // with no remembered place, are left alone.
        const Vec2 goal = c->position();
        const Vec2 old = it->second - parent->global_position();
        if ((old - goal).length() < 1.0f)
            return;
        c->set_position(old);
        auto tw = mv::create_tween(*c);
        tw->tween_property<Vec2>(
              c, [c] { return c->position(); }, [c](Vec2 p) { c->set_position(p); }, goal,
              REFLOW_SECONDS)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::InOut);
        // Kept so that a resize can kill the slide midway.
        _view_layout.reflow_tweens.push_back(tw);
        moved = true;
    };
    for (MirreCard* face : hand_buttons)
        slide(face, face->card_id);
    for (mv::TextureRect* back : _opponent_back_controls)
        if (back->get_meta("card_id").is_text())
            slide(back, back->get_meta("card_id").as_text());
    if (!moved || !tree())
        return;
    auto timer = mv::AnimSystem::of(*tree()).create_timer(REFLOW_SETTLE_SECONDS, true);
    timer->timeout.connect(this, [this, generation] {
        _view_layout.reflow_tweens.clear();
        // Checked again because the match may have moved on during the wait, and the player may
        // have left keyboard mode.
        if (generation != _presentation_generation || !_keyboard_mode || !tree())
            return;
        mv::Control* owner = mv::GuiSystem::of(*tree()).focus_owner();
        if (!owner || !is_ancestor_of(owner))
            return;
        // The focused card has slid while the pointer stayed, so the pointer is brought to it.
        // Other focused controls, such as buttons, take no part in the reflow and leave the
        // pointer where it is.
        if (dynamic_cast<MirreCard*>(owner) || dynamic_cast<DropSlot*>(owner))
            _warp_pointer_to(owner);
    });
}

// ---------------------------------------------------------------- zoomed board edge scrolling

void DuelScreen::_scroll_zoomed_board_while_dragging(double delta) {
    // Two kinds of drag count: one run by the GUI system, and a touch drag, which has its own
    // proxy card. With neither, or without a zoomed view, the carried remainder is reset so that
    // the next drag does not start with leftover movement.
    auto* view = _board_zoom ? find_child_as<mv::ScrollContainer>("BoardZoomScroll") : nullptr;
    const bool pointer_drag = tree() && mv::GuiSystem::of(*tree()).is_dragging();
    MirreCard* proxy = _touch_mode == "drag" ? _touch_proxy.get() : nullptr;
    if (!view || (!pointer_drag && !proxy)) {
        _view_layout.edge_scroll_remainder = {};
        return;
    }
    // A touch drag is judged by the centre of the proxy card, a pointer drag by the last pointer
    // position.
    const Vec2 point = proxy ? proxy->global_rect().center() : _last_pointer;
    const ScrollStep step =
        edge_scroll_step(view->global_rect(), point, delta, _view_layout.edge_scroll_remainder);
    if (step.x)
        view->set_h_scroll(view->h_scroll() + static_cast<float>(step.x));
    if (step.y)
        view->set_v_scroll(view->v_scroll() + static_cast<float>(step.y));
}

}  // namespace mirre

/*
 * Runs a duel from set-up to its recorded end: it holds the game state, rebuilds the view from it,
 * turns presses into moves and lets the rival answer. A move is resolved by the rules, its new
 * state adopted and its details put in last_resolution; then _render_game() replaces the old nodes
 * and defers focus and animation. Two counters date the work that waits: _session_token changes
 * with the match, _presentation_generation with each rebuild, so a callback or coroutine can tell
 * that its saved value is out of date. State, selection and _busy have to be right before a
 * rebuild, since it reads them while making the nodes.
 */
#include "ui/duel_screen.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "audio/audio_manager.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/image/image_cache.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "ui/card_art_table.h"
#include "ui/drop_slot.h"
#include "ui/game_services.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/scenario_catalog.h"

namespace mirre {

namespace UI = MirreVantleUI;

namespace {

constexpr const char* MENU_SCENE = "src/ui/main_menu";

// The pattern must hold exactly one int conversion such as %d. Text beyond 159 bytes is cut.
std::string format_int(const char* pattern, int value) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The used rectangle of a picture as fractions of its size; the whole picture when unreadable.
// Worked out once a run, from pixels that are looked at and not kept.
mv::Rect2 used_fraction(const std::string& path) {
    // A failed reading is kept as well: a picture that could not be read at first counts as wholly
    // used for the rest of the run.
    static std::unordered_map<std::string, mv::Rect2> known;
    if (const auto it = known.find(path); it != known.end())
        return it->second;
    mv::Rect2 fraction{{0, 0}, {1, 1}};
    const mv::ImageCache::Entry entry = mv::ImageCache::global().peek(path);
    const mv::Rect2i used = entry.image ? entry.image->used_rect() : mv::Rect2i{};
    // An area implies that the image was there, so it can be read here. A used rectangle of 160x80
    // at (20, 10) in a 200x100 picture becomes position (0.1, 0.1) and size (0.8, 0.8).
    if (used.has_area()) {
        const float w = static_cast<float>(entry.image->width());
        const float h = static_cast<float>(entry.image->height());
        fraction = {static_cast<float>(used.x) / w, static_cast<float>(used.y) / h,
                    static_cast<float>(used.w) / w, static_cast<float>(used.h) / h};
    }
    return known.emplace(path, fraction).first->second;
}

void outline_label(mv::Label& label) {
    label.set_outline(3, mv::Color(0, 0, 0, 0.85f));
    label.set_v_align(mv::VAlign::Center);
}

}  // namespace

// Numbers start at 1 and don't repeat within a run, so a token saved by work of an earlier match
// can't equal the current one.
std::int64_t next_duel_session() {
    static std::int64_t counter = 0;
    return ++counter;
}

// Wraps the static rules in function members, so a caller can put others in their place. The
// screen makes games and resolves moves through these members, while scores and catalogue lookups
// go to PrennaZaroRules directly.
DuelRules DuelRules::standard() {
    DuelRules r;
    r.new_game = [](std::string_view difficulty, const std::vector<std::string>& deck) {
        return PrennaZaroRules::new_game(0, difficulty, deck);
    };
    r.resolve_action = [](const GameState& s, std::string_view actor, std::string_view card,
                          int cell) {
        return PrennaZaroRules::resolve_action(s, actor, card, cell);
    };
    r.choose_ai_action = [](const GameState& s) { return PrennaZaroRules::choose_ai_action(s); };
    r.resolve_jokenpo = [](const GameState& s, std::string_view player, std::string_view rival) {
        return PrennaZaroRules::resolve_jokenpo(s, player, rival);
    };
    return r;
}

DuelScreen::DuelScreen() : mv::Control("DuelScreen") {
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_mouse_filter(mv::MouseFilter::Ignore);
    _session_token = next_duel_session();
}

DuelScreen::~DuelScreen() = default;

// Null outside the tree as well as when the service is absent, so every caller tests the result.
AudioManager* DuelScreen::audio() const {
    if (!tree())
        return nullptr;
    return tree()->service_as<AudioManager>(AudioManager::SERVICE_NAME);
}

double DuelScreen::game_time() const {
    return tree() ? tree()->game_time() : 0.0;
}

PlayerProgress* DuelScreen::progress() const {
    return tree() ? player_progress() : nullptr;
}

// ---------------------------------------------------------------- sound

void DuelScreen::_cue(std::string_view cue) {
    // The observer hears of the cue even when no audio manager exists; "ui_confirm" reaches it as
    // "cue:ui_confirm".
    if (audio_observer)
        audio_observer("cue:" + std::string(cue));
    if (AudioManager* a = audio())
        a->play_ui(cue);
}

void DuelScreen::_audio_landed() {
    if (audio_observer)
        audio_observer("land");
    // The revision is read at the time of the call, so the state holding the landed card must
    // already be adopted.
    if (AudioManager* a = audio())
        a->on_card_landed(AUDIO_SESSION, _session_token, game.state_revision);
}

void DuelScreen::_audio_capture(int cell) {
    if (audio_observer)
        audio_observer("capture:" + std::to_string(cell));
    if (AudioManager* a = audio())
        a->on_capture_presented(AUDIO_SESSION, _session_token, game.state_revision, cell);
}

void DuelScreen::_audio_turn_ai() {
    if (audio_observer)
        audio_observer("turn:ai");
    if (AudioManager* a = audio())
        a->on_turn_started(AUDIO_SESSION, _session_token, game.state_revision, "ai");
}

// The outcome is the word made by _resolved_audio_outcome(); a move that takes two cards is
// observed as "action:capture:2".
void DuelScreen::_audio_resolved(const std::string& outcome, int captures) {
    if (audio_observer)
        audio_observer("action:" + outcome + ":" + std::to_string(captures));
    if (AudioManager* a = audio())
        a->on_action_resolved(AUDIO_SESSION, _session_token, game.state_revision, outcome,
                              captures);
}

// ---------------------------------------------------------------- set-up and leaving

void DuelScreen::_enter_tree() {
    mv::Control::_enter_tree();
    set_process(true);
    set_process_input(true);
    set_process_unhandled_input(true);
    // A switch_scene put in place before the node enters the tree is kept; the default goes
    // through the scene tree.
    if (!switch_scene)
        switch_scene = [this](std::string_view path) {
            return tree() ? tree()->change_scene_to_path(path) : mv::SCENE_ERR_INVALID;
        };
    // Entering the tree a second time must neither start a new match nor connect the signals
    // twice, so all of this happens once per screen.
    if (!_set_up) {
        _set_up = true;
        tree()->input_observed.connect(
            this, [this](const mv::InputEvent& e) { _observe_focus_arming(e); });
        _setup();
    }
}

void DuelScreen::_exit_tree() {
    // The pause and the audio duck belong to the tree and the audio service, which go on after
    // this screen, so they are undone here.
    if (mv::SceneTree* t = tree())
        t->set_paused(false);
    if (AudioManager* a = audio())
        a->set_card_sequence_duck(false);
    UI::release_crystal_cursor();
    mv::Control::_exit_tree();
}

void DuelScreen::_setup() {
    UI::enforce_mobile_landscape();
    AudioManager* a = audio();
    PlayerProgress* p = progress();
    std::string difficulty = a ? a->selected_difficulty : std::string("facil");
    // Without progress data, or with a locked level chosen, the match falls back to "facil". The
    // choice is written back because _new_round() reads selected_difficulty without checking the
    // lock again.
    if (!p || !p->difficulty_unlocked(difficulty)) {
        difficulty = "facil";
        if (a)
            a->selected_difficulty = difficulty;
    }
    set_theme(UI::make_theme());
    UI::install_crystal_cursor();
    frame_used_fraction = used_fraction(FRAME_SOURCE);
    back_used_fraction = used_fraction(CARD_BACK_ENEMY);
    _enemy_back = mv::load_texture(CARD_BACK_ENEMY);

    std::optional<GameState> tutorial_game;
    if (p && p->consume_tutorial_launch())
        tutorial_game = _make_tutorial_game();
    // The tutorial counts as active when a game was made for it. Map, music, game and first
    // message below all depend on this flag, so it is settled first.
    _tutorial_active = tutorial_game.has_value();
    _tutorial_intro_pending = _tutorial_active;
    _map_id = _tutorial_active ? 1 : _choose_map_id();
    if (a)
        a->start_battle_music(_map_id);
    game = _tutorial_active ? *tutorial_game
                            : rules.new_game(difficulty, p ? p->get_active_deck_cards()
                                                           : std::vector<std::string>{});
    _reset_hand_slots();
    const mv::Vec2 view = tree()->canvas_size();
    // A narrow upright screen starts with the board enlarged: 390x844 does, 844x390 does not.
    _board_zoom = view.x < 600 && view.y > view.x;
    last_message = _tutorial_active ? "Vamos aprender o duelo." : _opening_status_message();
    // The first rebuild takes this flag over, so it has to be set before _render_game() at the
    // end.
    _match_intro_pending = true;
    _intro_sequence_completed = false;
    tree()->size_changed.connect(this, [this] { _on_viewport_resized(); });
    mv::GuiSystem& gui = mv::GuiSystem::of(*tree());
    // The drag is cleared whether or not the drop was accepted; the flag the signal passes is
    // ignored.
    gui.drag_finished.connect(this, [this](bool) { _clear_drag(); });
    // When the window loses focus the release that would end a gesture may not arrive, so the
    // gesture is cancelled.
    tree()->focus_changed.connect(this, [this](bool gained) {
        if (!gained)
            _cancel_gesture();
    });
    // Seen before any node takes the event, also while the game is paused.
    tree()->input_observed.connect(this, [this](const mv::InputEvent& e) {
        // Remembers whether the keyboard or the pointer acted last. Releases change nothing; mouse
        // movement alone is enough to count as pointer use.
        if (e.type == mv::InputEvent::Type::Key && e.pressed)
            _last_input_key = true;
        else if (e.is_pointer() && (e.pressed || e.type == mv::InputEvent::Type::MouseMotion))
            _last_input_key = false;
    });
    _render_game("card_first");
}

int DuelScreen::_choose_map_id() {
    AudioManager* a = audio();
    _map_id = Scenarios::valid_id(a ? a->selected_scenario_id : 1);
    return _map_id;
}

// Fixes each rival card's place for the whole match. With the hand a, b, c the slots are 0, 1, 2,
// and once b is played c still has slot 2, so the remaining backs can keep their places.
void DuelScreen::_reset_hand_slots() {
    _ai_hand_slots.clear();
    for (std::size_t i = 0; i < game.hands.ai.size(); ++i)
        _ai_hand_slots[game.hands.ai[i]] = static_cast<int>(i);
}

// Work started by one rebuild of one match may go on only while both numbers still fit: the
// generation changes with every rebuild, the session with every match.
bool DuelScreen::_presentation_current(std::int64_t generation, std::int64_t session) const {
    return is_inside_tree() && generation == _presentation_generation && session == _session_token;
}

// Starts another match on the same screen. Whatever the old match left behind is reset before the
// rebuild at the end, because _render_game() reads these members as it makes the new nodes.
void DuelScreen::_new_round() {
    _tutorial_end();
    _cancel_gesture();
    _remembered_highlights.clear();
    _cue("ui_confirm");
    AudioManager* a = audio();
    PlayerProgress* p = progress();
    if (a)
        a->set_result_duck(false);
    _choose_map_id();
    if (a)
        a->start_battle_music(_map_id);
    if (Node* forest = find_child("LivingForest", false))
        forest->queue_free();
    // From here a rival turn still waiting for the old match finds another session when it resumes
    // and returns without placing a card.
    _session_token = next_duel_session();
    _close_opening_layer();
    const std::string difficulty = a ? a->selected_difficulty : std::string("facil");
    game = rules.new_game(difficulty, p ? p->get_active_deck_cards() : std::vector<std::string>{});
    _reset_hand_slots();
    selected_card_id.clear();
    focused_card_id.clear();
    focused_cell_index = -1;
    _keyboard_mode = false;
    _warp_targets.clear();
    _focused_target = "card";
    last_resolution = {};
    // Clears the complete flag too; otherwise _adopt_state() would take the new match as already
    // recorded.
    match_record = {};
    _last_animated_revision = -1;
    _match_intro_pending = true;
    _intro_sequence_completed = false;
    _tutorial_intro_pending = false;
    _opening_resolution_busy = false;
    // Left set, this would make _status_text() show the last message during the rival's turn
    // instead of saying that it is thinking.
    _ai_failed = false;
    last_message = _opening_status_message();
    _busy = false;
    _render_game("card_first");
}

void DuelScreen::_transition_to_menu() {
    if (mv::SceneTree* t = tree())
        t->set_paused(false);
    _cancel_gesture();
    _cue("ui_confirm");
    if (AudioManager* a = audio())
        a->set_result_duck(false);
    // The switch comes first: a refused switch leaves the match running exactly as it was.
    const int code = switch_scene ? switch_scene(MENU_SCENE) : mv::SCENE_ERR_INVALID;
    if (code != mv::SCENE_OK) {
        last_message = format_int("Não foi possível voltar ao menu. Código %d.", code);
        _show_status_now(last_message);
        return;
    }
    // A rival turn that is still waiting sees the new token and stops. It leaves _busy alone in
    // that case, so the flag is cleared here.
    _session_token = next_duel_session();
    _busy = false;
}

// ---------------------------------------------------------------- texts

std::string DuelScreen::_status_text() const {
    // The first case that holds decides: a finished game, a rival without a move, a rival at work,
    // the last message, then the prompts. So a message set while _busy is true stays hidden until
    // the rival is done. A result of 5 to 4 reads "Fim de jogo · 5 a 4".
    if (game.phase == "complete") {
        const SideScores s = PrennaZaroRules::scores(game);
        char text[96];
        std::snprintf(text, sizeof text, "Fim de jogo · %d a %d", s.human, s.ai);
        return text;
    }
    // A rival that found no move says so; otherwise its turn would read as thinking for ever.
    if (_ai_failed && !last_message.empty())
        return last_message;
    if (_busy || game.turn == "ai")
        return "A IA está escolhendo uma jogada…";
    if (!last_message.empty())
        return last_message;
    if (!selected_card_id.empty())
        return "Carta selecionada. Escolha uma casa vazia.";
    return "Sua vez — selecione uma carta e um espaço vazio.";
}

std::string DuelScreen::_turn_heading() const {
    if (game.turn == "pending")
        return "Quem será que vai começar?";
    if (game.turn == "ai")
        return "VEZ DO RIVAL";
    return "SUA VEZ";
}

std::string DuelScreen::_opening_status_message() const {
    if (game.difficulty == "facil")
        return "O rival começa esta partida.";
    if (game.difficulty == "lenda")
        return "Você começa esta partida.";
    return "Escolha pedra, papel ou tesoura para decidir quem começa.";
}

// Names come from the catalogue of the resulting state, with the bare id for a card it doesn't
// hold. Call it before that state is moved into _adopt_state(), or the names are gone.
std::string DuelScreen::_action_message(const std::string& actor_word, const ActionResult& result) {
    if (result.captures.empty())
        return actor_word + " colocou uma carta. A partida continua.";
    std::string names;
    for (const std::string& id : result.captures) {
        if (!names.empty())
            names += ", ";
        std::string name = id;
        if (result.state) {
            auto it = result.state->catalog.find(id);
            if (it != result.state->catalog.end())
                name = it->second.name;
        }
        names += name;
    }
    return actor_word + " capturou " + names + ".";
}

// Reasons without a text of their own are shown as they are, inside the general refusal.
std::string DuelScreen::_rejection_message(const std::string& reason) {
    if (reason == "cell_occupied")
        return "Essa casa está ocupada. Escolha outra posição.";
    if (reason == "wrong_turn")
        return "Aguarde sua vez.";
    if (reason == "card_not_in_hand")
        return "Essa carta não está mais na sua mão.";
    if (reason == "match_complete")
        return "O duelo já terminou.";
    return "Jogada recusada (" + reason + "). Seu estado foi preservado.";
}

// The end of the match outranks a capture: a last move that takes a card and makes the score 6 to
// 3 gives "win", not "capture". Like _action_message(), it needs the state before it is moved
// away.
std::string DuelScreen::_resolved_audio_outcome(const ActionResult& result) {
    if (result.state && result.state->phase == "complete") {
        const SideScores s = PrennaZaroRules::scores(*result.state);
        return s.human > s.ai ? "win" : (s.human < s.ai ? "loss" : "draw");
    }
    return result.captures.empty() ? "no_capture" : "capture";
}

void DuelScreen::_refresh_status() {
    _show_status_now(_status_text());
}

void DuelScreen::_show_status_now(const std::string& text) {
    // Both labels are looked up by name at each call; when one is absent its text is simply
    // dropped.
    if (auto* status = find_child_as<mv::Label>("StatusMessage"))
        status->set_text(text);
    if (auto* heading = find_child_as<mv::Label>("TurnInstruction"))
        heading->set_text(game.phase == "complete" ? "Duelo encerrado" : _turn_heading());
}

// ---------------------------------------------------------------- the completed match

void DuelScreen::_adopt_state(GameState next) {
    game = std::move(next);
    // The record stays complete until _new_round() clears it, so adopting another finished state
    // of the same match can't count the victory twice.
    if (game.phase == "complete" && !match_record.complete)
        _record_completed_match();
}

void DuelScreen::_record_completed_match() {
    MatchRecord record;
    record.complete = true;
    record.difficulty = game.difficulty;
    record.scores = PrennaZaroRules::scores(game);
    record.outcome = record.scores.human > record.scores.ai
                         ? "win"
                         : (record.scores.human < record.scores.ai ? "loss" : "draw");
    record.match_id = std::to_string(game.luck_seed);
    PlayerProgress* p = progress();
    // A tutorial match, or one without progress data, still gets its scores and outcome, but it
    // earns and counts nothing.
    if (p && !_tutorial_active) {
        // Listed before record_victory() can grant anything, so that backs owned afterwards and
        // missing here are the newly earned ones.
        for (const CardBackOption& option : PlayerProgress::CARD_BACK_OPTIONS)
            if (p->owns_card_back(option.path))
                record.backs_owned_before.emplace_back(option.path);
        if (record.outcome == "win") {
            const auto before = p->wins.find(record.difficulty);
            // Copied as a number before the victory is recorded. The victory counted if the stored
            // wins rose, say from 2 to 3; a refused one leaves them equal.
            const int wins_before = before == p->wins.end() ? 0 : before->second;
            record.earned_cards = p->record_victory(record.difficulty, record.match_id);
            record.unlocked_level = p->last_unlocked_difficulty;
            const auto after = p->wins.find(record.difficulty);
            record.victory_counted = after != p->wins.end() && after->second > wins_before;
        }
    }
    match_record = std::move(record);
}

// ---------------------------------------------------------------- the rebuild

void DuelScreen::_render_game(const std::string& focus_key) {
    AudioManager* a = audio();
    if (a)
        a->set_card_sequence_duck(false);
    // The old reveal works on nodes that are freed below, so it is stopped first.
    if (_reveal_sequence) {
        _reveal_sequence->kill();
        _reveal_sequence.reset();
    }
    // Taken from the old faces before they go, so a card that is still in the hand keeps its
    // highlight instead of starting it again.
    _remembered_highlights.clear();
    for (MirreCard* face : hand_buttons)
        _remembered_highlights[face->card_id] = {face->highlighted, face->_highlight_amount};

    // Everything deferred by an earlier rebuild is out of date from here on.
    ++_presentation_generation;
    _presentation_pending = false;
    _result_opened = false;
    // A second rebuild may come before the deferred pass of the first, which then gives up.
    // _intro_queued carries the intro over to the later one, so it isn't lost.
    const bool intro = _match_intro_pending || _intro_queued;
    _match_intro_pending = false;
    _intro_queued = intro;
    // Asked before the old nodes are freed; the inspection is opened again at the end if the match
    // goes on.
    const bool inspection_was_open = _inspection_open();

    // Everything of the old view goes; the backdrop, the tutorial's canvas and, while the
    // opening throw is still to be made, its panel stay.
    mv::CanvasLayer* keep_opening = game.turn == "pending" ? _opening_layer.get() : nullptr;
    std::vector<Node*> old;
    for (const auto& child : children())
        if (child->name() != "LivingForest" && child->name() != "TutorialCanvas" &&
            child.get() != keep_opening)
            old.push_back(child.get());
    for (Node* node : old)
        node->queue_free();
    // When the panel isn't kept, its node was among those just freed, so the handle is dropped
    // with it.
    if (!keep_opening)
        _opening_layer = {};
    // These lists hold plain pointers to nodes that are about to be freed, so they are emptied
    // before being filled again.
    board_buttons.clear();
    hand_buttons.clear();
    _opponent_back_controls.clear();
    _focus_controls.clear();
    _entrance_tweens.clear();

    if (!find_child("LivingForest", false)) {
        if (std::unique_ptr<mv::Node> backdrop = _make_backdrop(_map_id)) {
            backdrop->set_name("LivingForest");
            Node* made = add_child(std::move(backdrop));
            // First among the children, so the backdrop is drawn behind everything else.
            move_child(made, 0);
        }
    }

    auto content_owned = std::make_unique<mv::Control>("Content");
    content_owned->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // Covers the whole screen: it must never hide what lies beside it from the pointer.
    content_owned->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Control* content = add_child(std::move(content_owned));
    content->add_child(_make_header());

    auto score_strip = UI::label("", 19, UI::IVORY);
    score_strip->set_name("ScoreStrip");
    score_strip->set_h_align(mv::HAlign::Center);
    outline_label(*score_strip);
    content->add_child(std::move(score_strip));
    for (const char* name : {"HumanHandCount", "OpponentHandCount"}) {
        auto counter = UI::label("", 36, UI::IVORY, true);
        counter->set_name(name);
        counter->set_h_align(mv::HAlign::Center);
        content->add_child(std::move(counter));
    }

    auto opponent = std::make_unique<mv::Control>("OpponentHand");
    opponent->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Control* opponent_hand = content->add_child(std::move(opponent));
    for (std::size_t i = 0; i < game.hands.ai.size(); ++i) {
        const std::string& id = game.hands.ai[i];
        auto back = _make_card_back({0, 0});
        back->set_name("RivalBack" + std::to_string(i));
        const auto slot = _ai_hand_slots.find(id);
        // _rival_back_rect() finds the back by this mark. A card without a stored slot takes its
        // present position in the hand.
        back->set_meta("hand_slot",
                       static_cast<std::int64_t>(slot == _ai_hand_slots.end() ? i : slot->second));
        back->set_meta("card_id", id);
        _opponent_back_controls.push_back(opponent_hand->add_child(std::move(back)));
    }

    auto grid = std::make_unique<mv::Control>("BoardGrid");
    // Full screen in the wide layout: the header's buttons beside it must stay clickable.
    grid->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Control* board_grid = content->add_child(std::move(grid));
    const bool reduced = a && a->reduced_motion;
    for (int i = 0; i < 9; ++i) {
        auto cell = std::make_unique<DropSlot>();
        cell->set_name("BoardCell" + std::to_string(i));
        cell->cell_index = i;
        cell->set_meta("focus_key", "cell_" + std::to_string(i));
        cell->set_focus_mode(mv::FocusMode::All);
        cell->drop_validator = [this](const mv::Value& payload, int index) {
            return _can_drop_card(payload, index);
        };
        cell->drop_receiver = [this](const mv::Value& payload, int index) {
            _drop_card(payload, index);
        };
        const std::optional<PlacedCard>& placed = game.board[static_cast<std::size_t>(i)];
        // Worked out once, as the cell is made: a card must be selected, the cell empty and no
        // move under way. A change to any of these shows after the next rebuild.
        cell->available = !selected_card_id.empty() && !placed && !_busy;
        cell->occupied = placed.has_value();
        DropSlot* slot = board_grid->add_child(std::move(cell));
        slot->focus_entered.connect(this, [this, i] { _on_cell_focused(i); });
        slot->pressed.connect(this, [this, i] { _on_cell_pressed(i); });
        board_buttons.push_back(slot);
        if (placed) {
            auto face = _make_face(placed->card_id, placed->owner, placed->values);
            face->set_name("Portrait");
            face->ownership_emphasis = true;
            face->set_mouse_filter(mv::MouseFilter::Ignore);
            face->set_focus_mode(mv::FocusMode::None);
            if (!reduced)
                _mask_unpresented(*face, i);
            slot->add_child(std::move(face));
        }
    }

    auto hand = std::make_unique<mv::Control>("HumanHand");
    hand->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Control* human_hand = content->add_child(std::move(hand));
    for (const std::string& id : game.hands.human) {
        auto face = _make_face(id);
        face->set_name("Hand_" + id);
        face->selected = id == selected_card_id;
        face->draggable = true;
        // A card that was also in the previous view goes on from the highlight it had there.
        if (auto it = _remembered_highlights.find(id); it != _remembered_highlights.end()) {
            face->highlighted = it->second.first;
            face->_highlight_amount = it->second.second;
        }
        face->drag_payload = [this](const std::string& card, mv::Vec2 grab) {
            return _drag_payload(card, grab);
        };
        face->set_meta("focus_key", "card_" + id);
        MirreCard* made = human_hand->add_child(std::move(face));
        // The handlers keep their own copy of the id, because the hand they were made from changes
        // as cards are played.
        made->focus_entered.connect(this, [this, id] { _on_hand_focused(id); });
        made->mouse_entered.connect(this, [this, id] { _on_hand_hovered(id, true); });
        made->mouse_exited.connect(this, [this, id] { _on_hand_hovered(id, false); });
        made->pressed.connect(this, [this, id] { _on_card_pressed(id); });
        hand_buttons.push_back(made);
    }

    auto inspect = _make_result_button("VER CARTA", "InspectButton", {110, 40}, 14);
    inspect->set_meta("focus_key", "inspect");
    inspect->pressed.connect(this, [this] {
        // The opening throw covers the view: nothing under it opens.
        if (!opening_panel_open())
            _open_inspection();
    });
    content->add_child(std::move(inspect));
    call_deferred([this] { _sync_inspect_button(); });

    auto hint = UI::label("DESLIZE  →", 11, UI::GOLD);
    hint->set_name("HandScrollHint");
    outline_label(*hint);
    content->add_child(std::move(hint));

    auto zoom = UI::button(_board_zoom ? "VISÃO GERAL" : "AMPLIAR TABULEIRO", "secondary", 12);
    zoom->set_name("BoardZoomButton");
    zoom->set_meta("focus_key", "zoom");
    zoom->pressed.connect(this, [this] {
        if (!opening_panel_open())
            _toggle_board_zoom();
    });
    content->add_child(std::move(zoom));

    auto heading = UI::label(game.phase == "complete" ? "Duelo encerrado" : _turn_heading(), 22,
                             UI::IVORY, true);
    heading->set_name("TurnInstruction");
    heading->set_h_align(mv::HAlign::Center);
    outline_label(*heading);
    content->add_child(std::move(heading));

    auto status = UI::label(_status_text(), 18, UI::IVORY, true);
    status->set_name("StatusMessage");
    status->set_h_align(mv::HAlign::Center);
    status->set_overrun(mv::TextOverrun::NeverCut);
    outline_label(*status);
    content->add_child(std::move(status));

    _layout_pass();
    _update_presented_scores();

    const std::int64_t generation = _presentation_generation;
    const std::int64_t session = _session_token;
    // Only the newest rebuild gets past the generation check, so several rebuilds in one frame
    // lead to one round of focus and animation. The intro flag is used up here, and layout comes
    // before the animations, which work on placed nodes.
    call_deferred([this, generation, focus_key] {
        if (generation != _presentation_generation)
            return;
        const bool intro_flag = _intro_queued;
        _intro_queued = false;
        _layout_pass();
        _apply_focus_graph(focus_key);
        if (opening_panel_open())
            _suspend_view_focus();
        if (_tutorial_active)
            _reapply_tutorial_focus();
        _animate_hand_reflow(generation);
        _animate_presentation(intro_flag);
    });
    // A finished match goes on to its result, and an inspection that was open isn't opened again.
    // The deferred check stops the result of a view or match that was replaced meanwhile.
    if (game.phase == "complete") {
        call_deferred([this, generation, session] {
            if (_presentation_current(generation, session))
                mv::start(*this, _result_after_presentation(generation, session));
        });
    } else if (inspection_was_open) {
        _open_inspection();
    }
}

std::unique_ptr<mv::Control> DuelScreen::_make_header() {
    auto header = std::make_unique<mv::Control>("MatchHeader");
    header->set_z_index(20);
    header->set_mouse_filter(mv::MouseFilter::Ignore);
    auto title = UI::label("THE MIRRE VANTLE", 25, UI::IVORY, true);
    title->set_name("Title");
    title->set_outline(3, mv::Color(0, 0, 0, 1));
    header->add_child(std::move(title));
    auto menu = _make_result_button("MENU", "MenuButton", {78, 40}, 14);
    menu->pressed.connect(this, [this] { _return_to_menu(); });
    header->add_child(std::move(menu));
    auto restart = _make_result_button("REINICIAR", "NewButton", {78, 40}, 12);
    restart->set_meta("gold_idle", false);
    restart->set_meta("gold_hover", false);
    restart->pressed.connect(this, [this] { _request_restart(); });
    header->add_child(std::move(restart));
    // The header is still being made and not yet in the tree, so the hint waits until the caller
    // has added it.
    call_deferred([this] { _update_restart_hint(); });
    return header;
}

// Card data comes from the game's own catalogue first, then from the general one; an id in neither
// leaves the default definition. Values given for a placed card replace the four sides, so the
// board shows what the card holds there and not its printed numbers.
std::unique_ptr<MirreCard> DuelScreen::_make_face(const std::string& card_id,
                                                  const std::string& owner,
                                                  const std::optional<SideValues>& values) {
    CardDefinition data;
    if (auto it = game.catalog.find(card_id); it != game.catalog.end())
        data = it->second;
    else if (const CardDefinition* entry = PrennaZaroRules::catalog_card(card_id))
        data = *entry;
    if (values) {
        data.top = values->top;
        data.right = values->right;
        data.bottom = values->bottom;
        data.left = values->left;
    }
    auto face = std::make_unique<MirreCard>();
    face->configure(card_id, std::move(data), card_art(card_id), owner);
    AudioManager* a = audio();
    face->reduced_motion = a && a->reduced_motion;
    if (_map_id == 3)
        face->set_environment_reflection({0.2f, 0.72f, 1.0f, 0.18f});
    return face;
}

std::unique_ptr<mv::TextureRect> DuelScreen::_make_card_back(mv::Vec2 minimum_size) {
    // Loaded again here only when _setup() left no picture.
    if (!_enemy_back)
        _enemy_back = mv::load_texture(CARD_BACK_ENEMY);
    auto back = std::make_unique<mv::TextureRect>(_enemy_back);
    back->set_custom_minimum_size(minimum_size);
    back->set_expand(true);
    back->set_stretch(mv::TextureRect::Stretch::Scale);
    back->set_texture_filter(mv::TextureFilter::Nearest);
    back->set_mouse_filter(mv::MouseFilter::Ignore);
    return back;
}

mv::TextureRef DuelScreen::_player_card_back() const {
    PlayerProgress* p = progress();
    return mv::load_texture(p ? p->selected_card_back
                              : std::string(PlayerProgress::BASIC_CARD_BACK));
}

// ---------------------------------------------------------------- presses

void DuelScreen::_on_card_pressed(const std::string& card_id) {
    // A press that belongs to a drag must not also select the card.
    if (mv::SceneTree* t = tree(); t && mv::GuiSystem::of(*t).is_dragging())
        return;
    if (_tutorial_active && _tutorial_gates_card(card_id))
        return;
    // Nothing is selected outside the human's turn, nor while a move or its presentation is still
    // running.
    if (game.turn != "human" || game.phase != "active" || _busy || _presentation_pending)
        return;
    focused_card_id = card_id;
    _focused_target = "card";
    selected_card_id = card_id;
    _cue("card_select");
    last_message = "Escolha uma casa vazia ou VER CARTA.";
    // In the tutorial the faces are updated where they stand, so no rebuild replaces the nodes or
    // raises the generation.
    if (_tutorial_active) {
        for (MirreCard* face : hand_buttons) {
            face->selected = face->card_id == card_id;
            face->queue_redraw();
        }
        _refresh_status();
        return;
    }
    _render_game("card_" + card_id);
    // Read after _render_game(), which raises it; taken earlier it would name the view just
    // replaced. The -1 stands where a board card passes its cell.
    const std::int64_t generation = _presentation_generation;
    call_deferred([this, card_id, generation] { _show_card_actions(card_id, -1, generation); });
}

// Converts both corners, so the face's position and scale on screen are included. A card that
// isn't in the hand gives an empty rectangle.
mv::Rect2 DuelScreen::_hand_face_rect(const std::string& card_id) const {
    for (MirreCard* face : hand_buttons) {
        if (face->card_id != card_id)
            continue;
        const mv::Rect2 extent = face->visual_extent();
        const mv::Vec2 from = face->to_global(extent.position);
        const mv::Vec2 to = face->to_global(extent.end());
        return {from, to - from};
    }
    return {};
}

// Matches by the stored slot and not by index, because the hand shrinks: with slot 0 played, the
// back in slot 2 is the second control. A hidden back, or a card without a slot, gives an empty
// rectangle.
mv::Rect2 DuelScreen::_rival_back_rect(const std::string& card_id) const {
    const auto slot = _ai_hand_slots.find(card_id);
    if (slot == _ai_hand_slots.end())
        return {};
    for (mv::TextureRect* back : _opponent_back_controls) {
        if (!back->is_visible_in_tree())
            continue;
        const mv::Value& mark = back->get_meta("hand_slot");
        if (mark.is_int() && mark.as_int() == slot->second)
            return back->global_rect();
    }
    return {};
}

void DuelScreen::_on_cell_pressed(int cell_index) {
    if (_tutorial_active && _tutorial_gates_cell(cell_index))
        return;
    if (game.turn != "human" || game.phase != "active" || _busy || _presentation_pending)
        return;
    if (cell_index < 0 || cell_index > 8)
        return;
    focused_cell_index = cell_index;
    _focused_target = "cell";
    const std::optional<PlacedCard>& placed = game.board[static_cast<std::size_t>(cell_index)];
    // An occupied cell offers the actions of its card and makes no move, even when a hand card is
    // selected.
    if (placed) {
        _show_card_actions(placed->card_id, cell_index, _presentation_generation);
        return;
    }
    _dismiss_card_actions();
    const std::string focus = "cell_" + std::to_string(cell_index);
    if (selected_card_id.empty()) {
        last_message = "Escolha uma carta da sua mão primeiro.";
        _render_game(focus);
        return;
    }
    ActionResult result = rules.resolve_action(game, "human", selected_card_id, cell_index);
    // A refused move leaves game and the selection as they were, so another cell can be tried with
    // the same card.
    if (!result.ok || !result.state) {
        last_message = _rejection_message(result.ok ? std::string("unknown") : result.reason);
        _render_game(focus);
        return;
    }
    // Measured while the played card is still in the hand and its id still selected; the rebuild
    // below replaces that face.
    const mv::Rect2 flight_from = _hand_face_rect(selected_card_id);
    _remember_hand_positions();
    ResolvedPlacement placement;
    placement.cell_index = cell_index;
    placement.card_id = selected_card_id;
    placement.actor = "human";
    placement.comparisons = result.comparisons;
    placement.captures = result.captures;
    placement.luck_rolls = result.luck_rolls;
    // A dropped card was already carried to the board by the pointer, so it gets no starting point
    // for a flight from the hand.
    placement.card_flight_from = _placement_from_drag ? mv::Rect2{} : flight_from;
    placement.card_flight_hidden = false;
    placement.drag_landing = _placement_from_drag;
    placement.audio_outcome = _resolved_audio_outcome(result);
    last_message = _action_message("Você", result);
    // The state is moved out of the result here. The message and the audio outcome above need it,
    // so they come first.
    _adopt_state(std::move(*result.state));
    last_resolution = std::move(placement);
    selected_card_id.clear();
    const bool rival_next = game.phase == "active" && game.turn == "ai";
    // Blocks presses until the rival has moved, and makes the cells and the status line of the
    // next rebuild say so. In the tutorial the next step is left to _tutorial_after_placement().
    _busy = rival_next && !_tutorial_active;
    _render_game(focus);
    if (_tutorial_active) {
        _tutorial_after_placement();
        return;
    }
    if (rival_next)
        _schedule_rival_turn(_session_token, game.state_revision);
}

// The session and revision name the exact state the rival is to answer; _take_ai_turn() compares
// them after its waits.
void DuelScreen::_schedule_rival_turn(std::int64_t session, std::int64_t revision) {
    call_deferred([this, session, revision] {
        ++_rival_turns_started;
        mv::start(*this, _take_ai_turn(session, revision));
    });
}

mv::Task DuelScreen::_take_ai_turn(std::int64_t session, std::int64_t expected_revision) {
    co_await mv::wait_seconds(RIVAL_THINK_SECONDS, true);
    // Lets the human's move finish its presentation first. The loop also ends when the match or
    // the state changes, so it can't go on waiting for a view that was replaced.
    while (_presentation_pending && session == _session_token &&
           game.state_revision == expected_revision)
        co_await mv::next_frame();
    // Another match owns _busy now, so it is left untouched.
    if (session != _session_token)
        co_return;
    // Same match, but not the state this turn was meant for: the rival does nothing and the screen
    // is released.
    if (game.state_revision != expected_revision || game.phase != "active" || game.turn != "ai") {
        _busy = false;
        co_return;
    }
    // Without a focused cell the index is -1, which becomes "cell_0".
    const std::string focus = "cell_" + std::to_string(std::max(focused_cell_index, 0));
    std::optional<AiMove> move =
        _tutorial_active ? _tutorial_rival_move() : rules.choose_ai_action(game);
    ActionResult result;
    if (move)
        result = rules.resolve_action(game, "ai", move->card_id, move->cell_index);
    if (!move || !result.ok || !result.state) {
        // Nothing was placed: the state stays, and the status says why instead of "thinking".
        _busy = false;
        _ai_failed = true;
        last_message = "A IA não encontrou uma jogada disponível.";
        _render_game(focus);
        co_return;
    }
    // Like the human's flight, measured before the new state and the rebuild take the card's back
    // away.
    const mv::Rect2 flight_from = _rival_back_rect(move->card_id);
    ResolvedPlacement placement;
    placement.cell_index = move->cell_index;
    placement.card_id = move->card_id;
    placement.actor = "ai";
    placement.comparisons = result.comparisons;
    placement.captures = result.captures;
    placement.luck_rolls = result.luck_rolls;
    placement.card_flight_from = flight_from;
    // The rival's hand shows backs, so its card sets out hidden, unlike the human's.
    placement.card_flight_hidden = true;
    placement.audio_outcome = _resolved_audio_outcome(result);
    last_message = _action_message("O rival", result);
    _adopt_state(std::move(*result.state));
    // The hand positions are taken from the old controls, so this has to precede _render_game().
    _remember_hand_positions();
    last_resolution = std::move(placement);
    // Cleared before the rebuild, which would otherwise mark every cell unavailable and report the
    // rival as still thinking.
    _busy = false;
    _render_game(focus);
    if (_tutorial_active && game.phase == "active")
        _tutorial_after_placement();
}

// ---------------------------------------------------------------- frames and keys

void DuelScreen::_process(double delta) {
    _scroll_zoomed_board_while_dragging(delta);
    // A fallback for a finished match whose result has not opened. The time counts only while
    // nothing is being presented, and any frame that isn't waiting sets it back to zero, so the
    // limit needs one unbroken wait.
    const bool waiting_for_result =
        game.phase == "complete" && !_result_opened && !find_child("ResultOverlay", false);
    if (!waiting_for_result || _presentation_pending) {
        _complete_wait = 0.0;
        return;
    }
    _complete_wait += delta;
    if (_complete_wait <= RESULT_FALLBACK_SECONDS)
        return;
    // Starting from zero again means that, if the result still doesn't open, another attempt
    // follows after the same wait.
    _complete_wait = 0.0;
    _free_turning_cards();
    _presentation_pending = false;
    _busy = false;
    call_deferred([this] { _try_open_result(); });
}

}  // namespace mirre

// The menu's road into a match: the play flow, the deck editor opened from it, the collection
// overlay, the two pickers, the match and tutorial start and the navigation error notice.

#include <algorithm>
#include <cstdio>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "core/progression_plan.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/box_container.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/scene_tree.h"
#include "ui/difficulty_progress_stars.h"
#include "ui/faded_menu_panel.h"
#include "ui/game_services.h"
#include "ui/main_menu.h"
#include "ui/main_menu_collection.h"
#include "ui/main_menu_play_flow.h"
#include "ui/main_menu_style.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/mode_frame_button.h"
#include "ui/ornamental_action.h"
#include "ui/scenario_catalog.h"

namespace mirre {

namespace UI = MirreVantleUI;

namespace {

// Maps an unaccented lower-case level id to its accented caption, so "medio" gives "MÉDIO". An
// unknown or empty id gives an empty string, which the scenario picker tests for before it shows
// its own fallback.
std::string level_caption(std::string_view level) {
    if (level == "facil")
        return "FÁCIL";
    if (level == "medio")
        return "MÉDIO";
    if (level == "dificil")
        return "DIFÍCIL";
    if (level == "lenda")
        return "LENDA";
    return {};
}

// Raises an ASCII a to z in first place and leaves the rest as it is: "facil" becomes "Facil",
// which makes node names such as "DifficultyFacil". An empty id stays empty.
std::string capitalised(std::string_view id) {
    std::string out(id);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// Formats in two passes: the first writes nowhere and returns the length, the second fills a
// string of that size. The arguments go through C varargs, so text must be passed as c_str(),
// never as a std::string.
std::string format(const char* pattern, auto... args) {
    const int n = std::snprintf(nullptr, 0, pattern, args...);
    // A failed measurement returns a negative count, which is clamped to 0 and so leads to an
    // empty string.
    std::string out(static_cast<std::size_t>(std::max(0, n)), '\0');
    // The size passed is one more than the string's length because snprintf also writes a
    // terminator, which lands on the string's own.
    std::snprintf(out.data(), out.size() + 1, pattern, args...);
    return out;
}

// The tooltip of a level's stars: how far the player is from the next level.
std::string difficulty_star_tooltip(std::string_view level, int completed) {
    const int index = ProgressionPlan::level_index(level);
    // An unknown level has a negative index and the last level has no successor to unlock; both
    // get an empty tooltip. The check also keeps index + 1 inside NAMES for the lookups below.
    if (index < 0 || index + 1 >= static_cast<int>(ProgressionPlan::LEVELS.size()))
        return {};
    const std::string name(ProgressionPlan::NAMES[static_cast<std::size_t>(index)]);
    const std::string next(ProgressionPlan::NAMES[static_cast<std::size_t>(index + 1)]);
    const int needed = ProgressionPlan::WINS_TO_UNLOCK_NEXT;
    if (completed >= needed)
        return format("%s liberado com %d vitórias em %s.", next.c_str(), completed, name.c_str());
    // With 3 wins needed and 1 won, this reads "1/3 vitórias" and ends in "faltam 2".
    return format("%d/%d vitórias em %s para liberar %s; faltam %d.", completed, needed,
                  name.c_str(), next.c_str(), needed - completed);
}

}  // namespace

// ---- the play flow ------------------------------------------------------------------------------

void MainMenu::_show_play_flow(const std::string& mode, const std::string& stage,
                               const std::string& deck_id) {
    // One play flow at a time, and none once a match start is under way. Callers that want a fresh
    // flow must free the slot first, or this returns without doing anything.
    if (_play_flow_overlay.get() || _starting_game)
        return;
    _last_focus = "Play";
    auto flow = std::make_unique<PlayFlow>("PlayFlowOverlay");
    // These three go in before add_child, since the flow reads its mode, stage and deck when it
    // enters the screen.
    flow->_mode = mode;
    flow->_stage = stage;
    flow->_selected_deck_id = deck_id;
    // The lambdas take their strings by value. _play_from_flow frees the flow while it still uses
    // the mode and deck id, so references into the flow's own members would dangle there.
    flow->play_requested.connect(this,
                                 [this](std::string m, std::string d) { _play_from_flow(m, d); });
    flow->edit_requested.connect(this, [this](std::string d) { _edit_deck_from_flow(d); });
    // Ownership moves to the menu here; the raw pointer is what the slot and the keyboard call
    // below work with.
    PlayFlow* raw = add_child(std::move(flow));
    _play_flow_overlay = Slot(raw);
    _raise_sidebar_above_overlay();
    if (_keyboard_navigation_active)
        raw->set_keyboard_mode(true);
}

// Carries a play request on to the tutorial, back to the deck shelf or to the difficulty picker.
// Any mode other than "ai" is ignored and leaves the flow open.
void MainMenu::_play_from_flow(const std::string& mode, const std::string& deck_id) {
    if (mode != "ai")
        return;
    // Freed before the branches below: _show_play_flow refuses to open while the slot is filled,
    // so the way back to the shelf depends on this.
    free_slot(_play_flow_overlay);
    PlayerProgress* progress = player_progress();
    // A player who has neither finished nor skipped the tutorial is sent there first. The deck
    // just picked is not made active on that path.
    if (progress && !progress->tutorial_completed && progress->tutorial_skip_count == 0) {
        _launch_tutorial();
        return;
    }
    // Without progress, or when the deck is refused as the active one, the flow reopens on the
    // shelf with no deck selected.
    if (!progress || !progress->set_active_deck(deck_id)) {
        _show_play_flow("ai", "decks", {});
        return;
    }
    _show_difficulty_picker();
}

// Opens the editor over the play flow. The flow is hidden but keeps its slot, so _show_play_flow
// stays blocked until _close_play_flow_deck_editor frees it and builds a new one.
void MainMenu::_edit_deck_from_flow(const std::string& deck_id) {
    auto* flow = dynamic_cast<PlayFlow*>(_play_flow_overlay.get());
    if (_decks_overlay.get() || !flow)
        return;
    flow->hide();
    // Remembered for the way back, when the editor is gone and the flow has to reopen on this
    // deck.
    _play_flow_editing_deck_id = deck_id;
    _editing_from_play_flow = true;
    // A kept draft belongs to one deck: any other deck's editor starts from its stored cards.
    std::any restore;
    if (_editor_resize_deck == deck_id)
        restore = std::move(_editor_resize_state);
    // Cleared whether or not the draft matched, so a draft is offered to one editor at most. A
    // moved-from std::any is valid but its content is unspecified, hence the explicit reset.
    _editor_resize_state.reset();
    _editor_resize_deck.clear();
    auto editor = collection_screens().deck_editor(deck_id, std::move(restore), [this] {
        // Leave the editor's own handler before it is freed.
        call_deferred([this] { _close_play_flow_deck_editor(); });
    });
    // The editor shares _decks_overlay with the collection overlay, so the two can't be open
    // together. _editing_from_play_flow is what tells this use of the slot apart.
    editor->set_name("DecksOverlay");
    editor->set_z_index(20);
    _decks_overlay = Slot(add_child(std::move(editor)));
    _raise_sidebar_above_overlay();
}

// Frees the editor and the hidden flow, then opens a new flow on the edited deck. It runs as a
// deferred call, so the flag check also covers a second queued call, or one that arrives after
// _launch_tutorial has cleared the flag.
void MainMenu::_close_play_flow_deck_editor() {
    if (!_editing_from_play_flow)
        return;
    free_slot(_decks_overlay);
    _editing_from_play_flow = false;
    // The hidden flow has to go before _show_play_flow at the end, which returns early while this
    // slot is filled.
    free_slot(_play_flow_overlay);
    PlayerProgress* progress = player_progress();
    // A copy, because the member is cleared below while the id is still needed.
    std::string deck = _play_flow_editing_deck_id;
    // When the edited deck comes back empty, the active deck takes its place; without progress the
    // id ends up empty.
    if (!progress || progress->get_deck(deck).empty())
        deck = progress ? progress->active_deck_id : std::string();
    _play_flow_editing_deck_id.clear();
    // Checked again because the fallback deck may be empty too. A deck that is found opens the
    // "detail" stage, otherwise the flow starts on the "decks" shelf.
    const bool found = progress && !progress->get_deck(deck).empty();
    _show_play_flow("ai", found ? "detail" : "decks", deck);
}

// ---- the collection overlay ---------------------------------------------------------------------

void MainMenu::_show_decks() {
    // The slot may hold the collection or the deck editor; either one blocks a second overlay, as
    // does a match that is starting.
    if (_decks_overlay.get() || _starting_game)
        return;
    _last_focus = "Decks";
    std::any restore = std::move(_collection_resize_state);
    // The kept state is handed over once: the move leaves the std::any unspecified, and the reset
    // makes sure the next opening starts without it.
    _collection_resize_state.reset();
    auto overlay = collection_screens().collection_overlay(std::move(restore));
    overlay->set_name("CollectionFlowOverlay");
    mv::Control* raw = add_child(std::move(overlay));
    _decks_overlay = Slot(raw);
    _raise_sidebar_above_overlay();
    // Opened by a key, the keyboard goes on into the overlay, as it does into the play flow.
    if (auto* flow = dynamic_cast<PlayFlow*>(raw); flow && _keyboard_navigation_active)
        flow->set_keyboard_mode(true);
}

// Closes the collection and returns to the home item. Once the tutorial is completed the overlay
// stays open until the player has a valid deck; before that, or without progress, it closes
// freely.
void MainMenu::_close_decks() {
    PlayerProgress* progress = player_progress();
    if (progress && progress->tutorial_completed && !progress->has_valid_deck())
        return;
    play_menu_cue("ui_back");
    free_slot(_decks_overlay);
    _editing_from_play_flow = false;
    _set_active_sidebar_item("Home");
    _restore_menu_focus_deferred();
}

// ---- the tutorial and the match start -----------------------------------------------------------

void MainMenu::_launch_tutorial() {
    // _starting_game is the shared lock of both start paths. While it is set, the play flow, the
    // collection and the two pickers don't open either.
    if (_starting_game)
        return;
    // Both overlays go, including a play flow that is hidden behind its deck editor, and the
    // editing flag is cleared so a queued editor close does nothing.
    free_slot(_decks_overlay);
    _editing_from_play_flow = false;
    free_slot(_play_flow_overlay);
    if (AudioManager* audio = AudioManager::get()) {
        // The tutorial runs on a fixed setup, the "facil" level and scenario 1, whatever was
        // chosen before.
        audio->selected_difficulty = "facil";
        audio->select_scenario(1);
    }
    if (PlayerProgress* progress = player_progress())
        progress->request_tutorial_launch();
    // Set before the deferred call is queued, so a second press in the meantime is turned away by
    // the guards.
    _starting_game = true;
    _last_focus = "Play";
    play_menu_cue("ui_confirm");
    call_deferred([this] { _change_to_game_scene(); });
}

// Last step of the regular road. The level was stored by _choose_difficulty, so just the scenario
// is still to be set. The flag and the disabled Play item hold until the scene changes or
// _change_to_game_scene undoes them.
void MainMenu::_begin_selected_game(int scenario_id) {
    if (_starting_game)
        return;
    if (AudioManager* audio = AudioManager::get())
        audio->select_scenario(scenario_id);
    _starting_game = true;
    _last_focus = "Play";
    _set_play_item_enabled(false);
    play_menu_cue("ui_confirm");
    call_deferred([this] { _change_to_game_scene(); });
}

// Looks the sidebar item up by its node name "Play". If there is no such node, or it isn't a
// button, nothing happens.
void MainMenu::_set_play_item_enabled(bool enabled) {
    if (auto* play = dynamic_cast<mv::BaseButton*>(find_child("Play")))
        play->set_disabled(!enabled);
}

// Common end of the tutorial and the regular start. It runs deferred, so the menu may already have
// left the tree, and without a tree there is no frame to wait for.
void MainMenu::_change_to_game_scene() {
    if (!tree())
        return;
    // One more frame, so the confirm cue and the disabled item are seen first.
    mv::AnimSystem::of(*tree()).on_next_frame(this, [this] {
        // A frame has passed since the request, so the conditions are tested anew: the menu must
        // still be in the tree, still be the current scene and still be starting a match.
        if (!is_inside_tree() || tree()->current_scene() != this || !_starting_game)
            return;
        const int error = tree()->change_scene_to_path(DUEL_SCENE);
        if (error == mv::SCENE_OK)
            return;
        // On failure the menu stays in use, so the lock and the Play item are put back; otherwise
        // no overlay could be opened and no new start made.
        _starting_game = false;
        _set_play_item_enabled(true);
        // A request left behind would turn the next regular match into the tutorial.
        if (PlayerProgress* progress = player_progress())
            progress->consume_tutorial_launch();
        _show_navigation_error(format("Não foi possível abrir a partida. Código %d.", error));
    });
}

// ---- the navigation error notice ----------------------------------------------------------------

void MainMenu::_show_navigation_error(const std::string& message) {
    // A new error replaces a notice that is still showing, so notices don't pile up.
    free_slot(_notice_overlay);
    mv::CenterContainer* center = nullptr;
    mv::Control* layer = _overlay_layer("NavigationErrorOverlay", {0, 0, 0, 0.84f}, &center);
    _notice_overlay = Slot(layer);
    auto panel = UI::panel(UI::IVORY, UI::CORAL, 18);
    // Wide enough for its heading on one line; the message wraps below it.
    panel->set_custom_minimum_size({_information_width(460), 0});
    auto* box = panel->make_child<mv::VBoxContainer>("NoticeBox");
    box->set_separation(12);
    box->add_child(UI::label("NÃO FOI POSSÍVEL ABRIR", 20, UI::CORAL, true));
    auto text = UI::label(message, 15, UI::IVORY);
    text->set_name("NoticeMessage");
    text->set_overrun(mv::TextOverrun::NeverCut);
    box->add_child(std::move(text));
    mv::Button* close = box->add_child(UI::button("FECHAR", "secondary", 16));
    close->set_name("CloseNotice");
    close->pressed.connect(close, [this] { _close_navigation_error(); });
    UI::set_focus_order({close});
    _add_fitted_panel(center, std::move(panel));
    // Focus goes to the button here whether or not the keyboard is in use, unlike in the two
    // pickers. It is requested after the panel has joined the tree.
    close->grab_focus_deferred();
}

void MainMenu::_close_navigation_error() {
    play_menu_cue("ui_back");
    free_slot(_notice_overlay);
    _restore_menu_focus_deferred();
}

void MainMenu::_exit_game() {
    // Quitting is left to the audio manager; the menu itself closes nothing here.
    if (AudioManager* audio = AudioManager::get())
        audio->request_exit();
}

// ---- the difficulty picker ----------------------------------------------------------------------

void MainMenu::_show_difficulty_picker() {
    if (_difficulty_overlay.get() || _starting_game)
        return;
    _last_focus = "Play";
    // Each opening starts again at "facil". This must name the same level as the option pressed at
    // the start in the loop below, or DESAFIAR would go on with a level other than the lit one.
    _difficulty_choice = "facil";
    mv::CenterContainer* center = nullptr;
    mv::Control* layer =
        _overlay_layer("DifficultyPickerOverlay", {0.008f, 0.018f, 0.023f, 0.84f}, &center);
    _difficulty_overlay = Slot(layer);

    // Under 600 high the picker tightens: margins of 18 instead of 28, gaps of 5 instead of 9 and
    // rows of 44 instead of 52.
    const bool short_view = screen_size().y < 600;
    auto panel = std::make_unique<FadedMenuPanel>();
    panel->set_name("DifficultyPanel");
    panel->set_custom_minimum_size({_information_width(650), 0});
    auto* margin = panel->make_child<mv::MarginContainer>("DifficultyMargin");
    margin->set_margin_all(short_view ? 18 : 28);
    auto* stack = margin->make_child<mv::VBoxContainer>("DifficultyStack");
    stack->set_separation(short_view ? 5 : 9);

    auto title = UI::label("ESCOLHA A DIFICULDADE", short_view ? 23 : 29, UI::GOLD, true);
    title->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(title));
    auto lead = UI::label("Desafie para liberar novas dificuldades e novas cartas.", 17, UI::IVORY);
    lead->set_h_align(mv::HAlign::Center);
    lead->set_overrun(mv::TextOverrun::NeverCut);
    stack->add_child(std::move(lead));
    auto rule = UI::label("Cada vitória acende uma estrela; três liberam a próxima dificuldade.",
                          15, UI::IVORY);
    rule->set_h_align(mv::HAlign::Center);
    rule->set_overrun(mv::TextOverrun::NeverCut);
    stack->add_child(std::move(rule));

    PlayerProgress* progress = player_progress();
    // One group for all the level buttons, so that pressing one releases the one before.
    auto group = std::make_shared<mv::ButtonGroup>();
    std::vector<mv::Control*> chain;
    const mv::Color option_fill{0.025f, 0.07f, 0.08f, 0.55f};
    const mv::Color lit_border{0.8f, 0.66f, 0.36f, 0.7f}, rest_border{0.3f, 0.4f, 0.39f, 0.3f};
    const float row_h = short_view ? 44 : 52;
    for (std::string_view level : PrennaZaroRules::DIFFICULTIES) {
        auto* row = stack->make_child<mv::HBoxContainer>("DifficultyRow");
        row->set_separation(10);
        row->set_alignment(mv::BoxContainer::Alignment::Center);
        // Without progress every level counts as locked, and DESAFIAR then leads nowhere because
        // _choose_difficulty makes the same check.
        const bool unlocked = progress && progress->difficulty_unlocked(level);
        auto option = UI::button(level_caption(level), "secondary", 22);
        option->set_name("Difficulty" + capitalised(level));
        option->set_toggle_mode(true);
        option->set_button_group(group);
        // Lights the default level without emitting a signal, so building the picker plays no
        // confirm cue.
        option->set_pressed_no_signal(level == "facil");
        option->set_disabled(!unlocked);
        option->set_custom_minimum_size({240, row_h});
        option->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        option->set_font_path(UI::UI_FONT);
        option->set_font_color(mv::ButtonStyle::Normal, UI::IVORY);
        option->set_font_color(mv::ButtonStyle::Hover, UI::IVORY);
        option->set_font_color(mv::ButtonStyle::Focus, UI::IVORY);
        option->set_font_color(mv::ButtonStyle::Pressed, UI::GOLD);
        option->set_font_color(mv::ButtonStyle::Disabled, {0.48f, 0.49f, 0.47f, 1});
        for (mv::ButtonStyle s :
             {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Disabled})
            option->set_style(s, flat_style(option_fill, 5, rest_border, 1));
        option->set_style(mv::ButtonStyle::Pressed, flat_style(option_fill, 5, lit_border, 1));
        option->set_style(mv::ButtonStyle::Focus, flat_style(option_fill, 5, lit_border, 1));
        // The handler outlives the loop, so it captures an owned string rather than the loop's
        // view.
        const std::string id(level);
        mv::Button* raw = row->add_child(std::move(option));
        raw->pressed.connect(raw, [this, id] {
            _difficulty_choice = id;
            play_menu_cue("ui_confirm");
        });
        chain.push_back(raw);

        // The slot is added even when it stays empty, so rows with and without stars have the same
        // width and their buttons line up under the centred alignment.
        auto* slot = row->make_child<mv::Control>("DifficultyStarSlot");
        slot->set_custom_minimum_size({66, row_h});
        slot->set_mouse_filter(mv::MouseFilter::Ignore);
        const bool last = level == ProgressionPlan::LEVELS.back();
        // Stars count towards the next level, so the last level shows none, and neither does a
        // locked one.
        if (!last && unlocked) {
            // Wins beyond the target are capped: with 3 needed, 5 wins still show as 3 stars, and
            // the tooltip names 3 as well.
            const int completed =
                std::min(ProgressionPlan::WINS_TO_UNLOCK_NEXT,
                         ProgressionPlan::wins_at(level, progress ? progress->wins : WinsMap{}));
            auto* stars = slot->make_child<DifficultyProgressStars>();
            stars->set_name("DifficultyProgress" + capitalised(level));
            stars->completed = completed;
            stars->set_tooltip_text(difficulty_star_tooltip(level, completed));
            stars->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        }
    }

    auto* actions = stack->make_child<mv::HBoxContainer>("DifficultyActions");
    actions->set_separation(28);
    actions->set_alignment(mv::BoxContainer::Alignment::Center);
    auto framed = [actions](const std::string& node, const std::string& caption) {
        auto button = std::make_unique<ModeFrameButton>();
        button->set_name(node);
        button->hover_art = mv::load_texture(PlayFlow::MODE_HOVER);
        button->selected_art = mv::load_texture(PlayFlow::MODE_SELECTED);
        button->set_custom_minimum_size({190, 52});
        button->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        button->set_focus_mode(mv::FocusMode::All);
        button->set_cursor_shape(mv::CursorShape::PointingHand);
        auto label = UI::label(caption, 21, UI::IVORY);
        label->set_name("ModeCaption");
        label->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        label->set_h_align(mv::HAlign::Center);
        label->set_v_align(mv::VAlign::Center);
        // The caption covers the whole button, so it must let the mouse through or it would take
        // the clicks.
        label->set_mouse_filter(mv::MouseFilter::Ignore);
        button->add_child(std::move(label));
        return actions->add_child(std::move(button));
    };
    ModeFrameButton* back = framed("CloseDifficultyPicker", "VOLTAR");
    back->pressed.connect(back, [this] { _close_difficulty_picker(); });
    ModeFrameButton* challenge = framed("ChallengeRival", "DESAFIAR");
    // Reads the choice when pressed, not when built, so it follows the last level button used. An
    // empty choice counts as "facil".
    challenge->pressed.connect(challenge, [this] {
        _choose_difficulty(_difficulty_choice.empty() ? std::string("facil") : _difficulty_choice);
    });
    // The two actions come after the levels, which makes the first level the front of the chain
    // and the one that gets the keyboard focus below.
    chain.push_back(back);
    chain.push_back(challenge);
    UI::set_focus_order(chain);
    _add_fitted_panel(center, std::move(panel));
    if (_keyboard_navigation_active)
        chain.front()->grab_focus_deferred();
}

// Stores the level for the match and moves on to the scenarios. A locked level or missing progress
// returns before anything is changed, so the picker stays open.
void MainMenu::_choose_difficulty(const std::string& level) {
    PlayerProgress* progress = player_progress();
    if (!progress || !progress->difficulty_unlocked(level))
        return;
    if (AudioManager* audio = AudioManager::get())
        audio->selected_difficulty = level;
    play_menu_cue("ui_confirm");
    // Emptied before the next picker opens, because VOLTAR there calls _show_difficulty_picker,
    // which does nothing while this slot is filled.
    free_slot(_difficulty_overlay);
    _show_scenario_picker();
}

// Leaves the road and hands the focus back to the menu, whereas closing the scenario picker goes
// one step back to this one.
void MainMenu::_close_difficulty_picker() {
    play_menu_cue("ui_back");
    free_slot(_difficulty_overlay);
    _restore_menu_focus_deferred();
}

// ---- the scenario picker ------------------------------------------------------------------------

void MainMenu::_show_scenario_picker() {
    if (_scenario_overlay.get() || _starting_game)
        return;
    _last_focus = "Play";
    mv::CenterContainer* center = nullptr;
    mv::Control* layer =
        _overlay_layer("ScenarioPickerOverlay", {0.008f, 0.018f, 0.023f, 0.88f}, &center);
    _scenario_overlay = Slot(layer);

    // Sized like the other overlays, by the room beside the sidebar, so it stays on screen.
    const float width = _information_width(760);
    auto panel = _modal_panel(20);
    // The panel's own frame, measured while it holds nothing.
    const mv::Vec2 frame = panel->combined_minimum_size();
    panel->set_custom_minimum_size({width, 0});
    auto* stack = panel->make_child<mv::VBoxContainer>("ScenarioStack");
    stack->set_separation(14);
    auto title = UI::label("ESCOLHA O CENÁRIO", _compact ? 19 : 24, UI::GOLD, true);
    title->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(title));
    const AudioManager* audio = AudioManager::get();
    // The level comes from the audio manager, where _choose_difficulty put it. Without a manager,
    // or with an id that has no caption, the line falls back to "MÉDIO".
    std::string rival = level_caption(audio ? audio->selected_difficulty : std::string());
    if (rival.empty())
        rival = "MÉDIO";
    auto rival_line = UI::label("RIVAL: " + rival, 13, UI::TEAL);
    rival_line->set_name("RivalLine");
    rival_line->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(rival_line));

    // Two columns when the panel's inner width holds two buttons and their spacing.
    const bool two = width - frame.x >= 300 * 2 + 12;
    // On a low window the buttons scroll, so VOLTAR stays on screen.
    auto* scroll = stack->make_child<mv::ScrollContainer>("ScenarioScroll");
    scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
    // Keeps the focused scenario in view when the keyboard moves past the visible part of the
    // list.
    scroll->set_follow_focus(true);
    auto* grid = scroll->make_child<mv::GridContainer>("ScenarioChoices");
    // Two columns need 300 * 2 + 12 = 612 of inner width. With a frame of 40, a panel 760 wide
    // leaves 720 and gets two; one 640 wide leaves 600 and gets one.
    grid->set_columns(two ? 2 : 1);
    grid->set_h_separation(12);
    grid->set_v_separation(10);
    std::vector<mv::Control*> chain;
    for (int id : Scenarios::IDS) {
        auto button = std::make_unique<mv::Button>("", format("Scenario%d", id));
        // The width of 300 is the figure the column test above counts with, so the two have to
        // change together.
        button->set_custom_minimum_size({300, two ? 142.0f : 118.0f});
        button->set_h_size_flags(mv::SIZE_EXPAND_FILL);
        button->set_focus_mode(mv::FocusMode::All);
        button->set_cursor_shape(mv::CursorShape::PointingHand);
        auto style = [](mv::Color fill, mv::Color border, float w) {
            auto s = flat_style(fill, 4, border, w);
            s->set_content_margin(mv::Side::Left, 10);
            s->set_content_margin(mv::Side::Right, 10);
            s->set_content_margin(mv::Side::Top, 8);
            s->set_content_margin(mv::Side::Bottom, 8);
            return s;
        };
        // One look serves two states each: a disabled button looks like a resting one, and
        // keyboard focus looks like hover.
        auto normal = style(mv::Color::hex_rgb(0x101d1b), mv::Color::hex_rgb(0x94713a), 2);
        auto lit = style(mv::Color::hex_rgb(0x14544b), mv::Color::hex_rgb(0x43dfc7), 3);
        button->set_style(mv::ButtonStyle::Normal, normal);
        button->set_style(mv::ButtonStyle::Disabled, normal);
        button->set_style(mv::ButtonStyle::Hover, lit);
        button->set_style(mv::ButtonStyle::Focus, lit);
        button->set_style(mv::ButtonStyle::Pressed,
                          style(mv::Color::hex_rgb(0x0a3533), mv::Color::hex_rgb(0xd9b64d), 3));
        // Picture, tint and name are added in that order, so the tint darkens the picture and the
        // name stays readable on top. All three ignore the mouse, which leaves the clicks to the
        // button.
        auto* preview = button->make_child<mv::TextureRect>(
            mv::load_texture(Scenarios::preview_path(id)), "Preview");
        preview->set_expand(true);
        preview->set_stretch(mv::TextureRect::Stretch::KeepAspectCovered);
        preview->set_texture_filter(mv::TextureFilter::Nearest);
        preview->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect, 8);
        preview->set_mouse_filter(mv::MouseFilter::Ignore);
        auto* tint =
            button->make_child<mv::ColorRect>(mv::Color{0.015f, 0.035f, 0.04f, 0.52f}, "Tint");
        tint->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        tint->set_mouse_filter(mv::MouseFilter::Ignore);
        auto name = UI::label(Scenarios::title(id), _compact ? 14 : 17, UI::IVORY, true);
        name->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        name->set_h_align(mv::HAlign::Center);
        name->set_v_align(mv::VAlign::Center);
        name->set_mouse_filter(mv::MouseFilter::Ignore);
        button->add_child(std::move(name));
        mv::Button* raw = grid->add_child(std::move(button));
        raw->pressed.connect(raw, [this, id] { _begin_selected_game(id); });
        // The cue depends on _menu_focus_sounds_armed, so focus can also move here in silence.
        raw->focus_entered.connect(raw, [this] {
            if (_menu_focus_sounds_armed)
                play_menu_cue("menu_focus");
        });
        chain.push_back(raw);
    }
    OrnamentalAction* back =
        stack->add_child(_ornamental_button("VOLTAR", "CloseScenarioPicker", 52));
    // Widens the button to at least 200 but keeps a larger minimum if it already has one; the
    // height is fixed at 52.
    back->set_custom_minimum_size({std::max(200.0f, back->custom_minimum_size().x), 52});
    back->pressed.connect(back, [this] { _close_scenario_picker(); });
    chain.push_back(back);
    // Measured once the grid is filled and VOLTAR is in the stack, and before the scroll area gets
    // its own minimum. Measured earlier, the heights would miss whatever is added later.
    const float grid_height = grid->combined_minimum_size().y;
    // What the stack needs besides the scroll area: title, rival line, VOLTAR and the gaps between
    // them.
    const float others = stack->combined_minimum_size().y - scroll->combined_minimum_size().y;
    const float room = screen_size().y - 24 - frame.y - others;
    // The scroll area takes the grid's full height if it fits, else the room left, but no less
    // than 100 unless the grid itself is lower. With a screen of 480, a frame of 40 and others of
    // 180, the room is 480 - 24 - 40 - 180 = 236, so a grid of 446 scrolls within 236.
    scroll->set_custom_minimum_size({0, std::min(grid_height, std::max(100.0f, room))});
    UI::set_focus_order(chain);
    _add_fitted_panel(center, std::move(panel));
    if (_keyboard_navigation_active)
        chain.front()->grab_focus_deferred();
}

// Goes back one step instead of to the menu. The difficulty picker is built anew, so its choice is
// "facil" again whatever was picked before.
void MainMenu::_close_scenario_picker() {
    play_menu_cue("ui_back");
    free_slot(_scenario_overlay);
    _show_difficulty_picker();
}

}  // namespace mirre

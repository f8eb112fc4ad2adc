/*
 * Decides when to suggest a restart, picks which card an inspection request refers to, and builds
 * three modal dialogs over the duel: restart, return to menu and card inspection. Each dialog
 * creates its widgets in build(), gives focus to a button in opened(), and ends through dismiss()
 * with a callback from its Actions. Widget pointers stay null until build() has run, so both
 * layout() methods test one before use. The menu dialog also resumes the game before dismissing,
 * and on cancel gives focus back to the control that had it.
 */
#include "ui/duel_dialogs.h"

#include <algorithm>

#include "core/prenna_zaro_rules.h"
#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/tab_container.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/card_inspection_content.h"
#include "ui/mirre_card.h"

namespace mirre {

using MirreVantleUI::GOLD;
using MirreVantleUI::IVORY;
using MirreVantleUI::TEAL;

// ---- restart hint ------------------------------------------------------------------------------

int fixed_rival_cards(const Board& board) {
    // Empty cells are skipped before the owner is read, since an empty optional must not be
    // dereferenced. A card counts as fixed when no linked cell is empty, whoever owns the cards
    // around it.
    int fixed = 0;
    for (int cell = 0; cell < static_cast<int>(board.size()); ++cell) {
        if (!board[cell] || board[cell]->owner != "ai")
            continue;
        const std::vector<NeighborLink> links = PrennaZaroRules::_neighbors(cell);
        const bool open = std::any_of(links.begin(), links.end(), [&](const NeighborLink& link) {
            return !board[link.index].has_value();
        });
        if (!open)
            ++fixed;
    }
    return fixed;
}

bool restart_hint_due(const GameState& state, bool tutorial) {
    if (tutorial || state.phase != "active")
        return false;
    // Counts the cells without a card, of either owner. With two empty cells and six rival cards,
    // one of them beside a gap, five are fixed and the hint is due; with two of them beside gaps
    // only four are, and it is not.
    const auto empty = std::count_if(state.board.begin(), state.board.end(),
                                     [](const auto& cell) { return !cell.has_value(); });
    return empty <= 3 && fixed_rival_cards(state.board) >= 5;
}

// ---- inspection source -------------------------------------------------------------------------

std::optional<InspectionSource> inspection_source(const InspectionAsk& ask,
                                                  const GameState& state) {
    // The range test also covers the -1 that stands for no cell. Owner and values come from the
    // placed card, so the inspection shows the card as it stands on the board and not its hand
    // state.
    auto on_cell = [&](int cell) -> std::optional<InspectionSource> {
        if (cell < 0 || cell >= static_cast<int>(state.board.size()) || !state.board[cell])
            return std::nullopt;
        const PlacedCard& placed = *state.board[cell];
        InspectionSource source;
        source.card_id = placed.card_id;
        source.owner = placed.owner;
        source.board_values = placed.values;
        source.cell = cell;
        return source;
    };
    auto in_hand = [&](const std::string& id) {
        return std::find(state.hands.human.begin(), state.hands.human.end(), id) !=
               state.hands.human.end();
    };
    // The card may have left the hand since it was armed or selected, so the flag is worked out
    // from the current state instead of being assumed. Owner keeps its default "human" and cell
    // stays -1.
    auto from_hand = [&](const std::string& id) {
        InspectionSource source;
        source.card_id = id;
        source.from_hand = in_hand(id);
        return source;
    };

    if (!ask.armed_card.empty()) {
        if (ask.armed_cell >= 0) {
            if (std::optional<InspectionSource> source = on_cell(ask.armed_cell))
                return source;
            // The armed cell no longer holds a card: show the armed card as a plain face.
            InspectionSource source;
            // from_hand stays false here even if the id is in the hand, so this fallback never
            // turns the card into the selection.
            source.card_id = ask.armed_card;
            return source;
        }
        return from_hand(ask.armed_card);
    }
    // A focused cell with no card does not end the search. The target is "cell", so the
    // focused-card test below fails too and the selected card, if there is one, is used.
    if (ask.focused_target == "cell")
        if (std::optional<InspectionSource> source = on_cell(ask.focused_cell))
            return source;
    // A focused card that has already been played is passed over in favour of the selected card.
    // The selected card gets no such test; its from_hand flag reports whether it is still held.
    if (ask.focused_target == "card" && !ask.focused_card.empty() && in_hand(ask.focused_card))
        return from_hand(ask.focused_card);
    if (!ask.selected_card.empty())
        return from_hand(ask.selected_card);
    return std::nullopt;
}

// ---- shared pieces ----------------------------------------------------------------------------

PauseOverlay::PauseOverlay(std::string name) : mv::Control(std::move(name)) {
    // The overlay has to keep processing while the tree is paused, or the cancel action would not
    // reach it and the dialog could not be left by key. Stop keeps mouse input from falling
    // through to the duel below.
    set_process_mode(mv::ProcessMode::Always);
    set_process_unhandled_input(true);
    set_mouse_filter(mv::MouseFilter::Stop);
}

void PauseOverlay::_unhandled_input(const mv::InputEvent& event) {
    if (!event.is_action_pressed("ui_cancel"))
        return;
    // The event is marked as handled before the signal goes out, because a listener may close the
    // dialog that owns this overlay.
    if (tree())
        tree()->set_input_as_handled();
    cancel_requested.emit();
}

// The button is returned without a parent; the caller takes ownership and normally passes it on to
// a container with add_child().
std::unique_ptr<OrnamentalAction> ornamental_button(const std::string& caption,
                                                    const std::string& name, int caption_size) {
    auto button = std::make_unique<OrnamentalAction>(caption, name);
    button->normal_art = mv::load_texture(MirreVantleUI::BUTTON_IDLE_PLATE);
    button->selected_art = mv::load_texture(MirreVantleUI::BUTTON_ACTIVE_PLATE);
    button->caption_size = caption_size;
    button->set_font_path(MirreVantleUI::UI_FONT);
    button->set_focus_mode(mv::FocusMode::All);
    return button;
}

// ---- restart confirmation --------------------------------------------------------------------

DuelRestartConfirmation::DuelRestartConfirmation(Actions actions, DuelPlates::Cues cues)
    : DuelModalLayer(DuelPlates::RESTART_LAYER, "RestartConfirmation"),
      actions_(std::move(actions)),
      cues_(std::move(cues)) {}

void DuelRestartConfirmation::build() {
    auto* veil = DuelPlates::fill_parent(
        make_child<mv::ColorRect>(mv::Color{0, 0, 0, 0.65f}, "RestartVeil"));
    // The veil fills its parent and takes the mouse, so a click beside the panel does not reach
    // the board.
    veil->set_mouse_filter(mv::MouseFilter::Stop);
    auto* panel = veil->make_child<mv::PanelContainer>("RestartPanel");
    panel->set_style(DuelPlates::notice_style(false));
    panel->set_texture_filter(mv::TextureFilter::Nearest);
    panel_ = panel;

    auto* stack = panel->make_child<mv::VBoxContainer>("RestartStack");
    stack->set_separation(20);
    stack->add_child(DuelPlates::notice_heading("REINICIAR PARTIDA?"));
    auto line = MirreVantleUI::label("O progresso deste duelo será descartado.", 20, IVORY);
    line->set_font_path(DuelPlates::BODY_FONT);
    line->set_h_align(mv::HAlign::Center);
    line->set_overrun(mv::TextOverrun::NeverCut);
    stack->add_child(std::move(line));

    auto* row = stack->make_child<mv::HBoxContainer>("RestartActions");
    row->set_separation(24);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    // add_child() hands back a plain pointer while the row owns the button. The handlers capture
    // this, so they rely on the dialog outliving its own buttons, which holds because the buttons
    // are its descendants.
    cancel_ = row->add_child(
        DuelPlates::make_result_button("CONTINUAR", "CancelRestart", {170, 48}, 18, cues_));
    cancel_->pressed.connect(this, [this] { close(); });
    confirm_ = row->add_child(
        DuelPlates::make_result_button("REINICIAR", "ConfirmRestart", {170, 48}, 18, cues_));
    confirm_->pressed.connect(this, [this] { confirm(); });
    MirreVantleUI::set_focus_order({cancel_, confirm_});
    keep_in_view(panel_);
}

void DuelRestartConfirmation::opened() {
    // Focus starts on the cancelling button, so an accept key pressed straight away keeps the
    // match.
    cancel_->grab_focus();
}

void DuelRestartConfirmation::close() {
    dismiss(actions_.cancelled);
}

void DuelRestartConfirmation::confirm() {
    // The confirmed action is deferred through the tree, so outside a tree there is nothing to run
    // it and the press is ignored.
    if (!tree())
        return;
    // The new match starts at the end of the frame of the press.
    dismiss([tree = tree(), confirmed = actions_.confirmed] {
        // The lambdas hold copies of the tree pointer and the callback, not this, so the deferred
        // call does not depend on the dialog still existing.
        tree->call_deferred([confirmed] {
            // Calling an empty std::function throws, so an action that was not set is skipped.
            if (confirmed)
                confirmed();
        });
    });
}

// ---- menu-exit confirmation ------------------------------------------------------------------

DuelMenuConfirmation::DuelMenuConfirmation(Actions actions, DuelPlates::Cues cues)
    : DuelModalLayer(DuelPlates::MENU_CONFIRMATION_LAYER, "MenuConfirmationLayer"),
      actions_(std::move(actions)),
      cues_(std::move(cues)) {
    set_process_mode(mv::ProcessMode::Always);
}

void DuelMenuConfirmation::build() {
    // Read now, before opened() moves the focus to the stay button; later it would name a button
    // of this dialog. The reference is weak because the control may be destroyed while the dialog
    // is up.
    if (tree())
        return_focus_ = mv::WeakRef<mv::Control>(mv::GuiSystem::of(*tree()).focus_owner());
    overlay_ = DuelPlates::fill_parent(make_child<PauseOverlay>("MenuExitConfirmation"));
    overlay_->set_theme(MirreVantleUI::make_theme());
    // Escape can reach close() through this signal or through cancel(); the closing_ test there
    // makes a second arrival harmless.
    overlay_->cancel_requested.connect(this, [this] { close(); });
    auto* shade = DuelPlates::fill_parent(overlay_->make_child<mv::ColorRect>(
        mv::Color{0.008f, 0.018f, 0.022f, 0.72f}, "ConfirmationShade"));
    shade->set_mouse_filter(mv::MouseFilter::Stop);
    panel_ = overlay_->make_child<MenuConfirmationSurface>("MenuExitConfirmationPanel");

    margin_ = panel_->make_child<mv::MarginContainer>("MenuExitConfirmationMargin");
    stack_ = margin_->make_child<mv::VBoxContainer>("MenuExitConfirmationStack");
    auto kicker = MirreVantleUI::label("PAUSA DO DUELO", 12, TEAL);
    kicker->set_h_align(mv::HAlign::Center);
    stack_->add_child(std::move(kicker));
    // The font sizes given here equal those of the wide branch in layout(), which sets them again
    // from the screen width. Change both together.
    auto title = MirreVantleUI::label("VOLTAR AO MENU?", 28, GOLD, true);
    title->set_h_align(mv::HAlign::Center);
    title->set_overrun(mv::TextOverrun::NeverCut);
    title_ = stack_->add_child(std::move(title));
    auto text = MirreVantleUI::label("A partida será encerrada. Deseja voltar ao menu principal?",
                                     16, IVORY);
    text->set_h_align(mv::HAlign::Center);
    text->set_overrun(mv::TextOverrun::NeverCut);
    text_ = stack_->add_child(std::move(text));

    row_ = stack_->make_child<mv::HBoxContainer>("MenuExitActions");
    row_->set_alignment(mv::BoxContainer::Alignment::Center);
    stay_ = row_->add_child(DuelPlates::make_result_button(
        "CONTINUAR JOGANDO", "ContinueGameButton", {300, 68}, 15, cues_));
    stay_->pressed.connect(this, [this] { close(); });
    leave_ = row_->add_child(DuelPlates::make_result_button(
        "VOLTAR AO MENU", "ConfirmReturnToMenuButton", {300, 68}, 15, cues_));
    leave_->pressed.connect(this, [this] { confirm(); });
    MirreVantleUI::set_focus_order({stay_, leave_});
    keep_in_view(panel_);
}

void DuelMenuConfirmation::opened() {
    stay_->grab_focus();
    cues_.cue("ui_confirm");
}

void DuelMenuConfirmation::layout() {
    // A layout request can come before build(), when none of the widgets exist yet. panel_ stands
    // for the whole set.
    if (!panel_)
        return;
    const mv::Vec2 vp = viewport();
    const bool narrow = vp.x < 600;
    // The panel keeps 20 units free on each side up to a width of 720: a 500-wide screen gives
    // 460, a 1280-wide one gives 720. Below 40 the result is held at 0 instead of going negative.
    panel_->set_custom_minimum_size({std::max(0.0f, std::min(720.0f, vp.x - 40)), 0});
    const float side = narrow ? 18.0f : 34.0f, edge = narrow ? 16.0f : 24.0f;
    margin_->set_margin(mv::Side::Left, side);
    margin_->set_margin(mv::Side::Right, side);
    margin_->set_margin(mv::Side::Top, edge);
    margin_->set_margin(mv::Side::Bottom, edge);
    stack_->set_separation(narrow ? 10 : 14);
    title_->set_font_size(narrow ? 21 : 28);
    text_->set_font_size(narrow ? 13 : 16);
    row_->set_separation(narrow ? 8 : 16);
    const mv::Vec2 button = narrow ? mv::Vec2{190, 58} : mv::Vec2{300, 68};
    for (mv::Button* b : {stay_, leave_}) {
        DuelPlates::size_button(*b, button, narrow ? 11 : 15);
    }
}

void DuelMenuConfirmation::close() {
    // Without this test a second call would sound the cue again and queue another focus return.
    if (closing_)
        return;
    resume();
    cues_.cue("ui_back");
    // The return of focus waits for the deferred call and captures a copy of the weak reference
    // instead of this. When it runs, the control may be gone or alive but out of the tree, so both
    // are checked before it takes focus.
    if (mv::SceneTree* now = tree())
        now->call_deferred([back = return_focus_] {
            if (mv::Control* control = back.get(); control && control->is_inside_tree())
                control->grab_focus();
        });
    dismiss(actions_.closed);
}

void DuelMenuConfirmation::confirm() {
    // Unlike close(), this gives no focus back and plays no cue of its own; the match is being
    // left. The pause is still lifted before dismiss() gets the action.
    resume();
    dismiss(actions_.confirmed);
}

// ---- card inspection ---------------------------------------------------------------------------

DuelInspectionOverlay::DuelInspectionOverlay(std::unique_ptr<MirreCard> face, CardDefinition data,
                                             Actions actions, DuelPlates::Cues cues,
                                             bool keyboard_mode, const PlayerProgress* progress)
    : DuelModalLayer(DuelPlates::INSPECTION_LAYER, "InspectionOverlay"),
      face_(std::move(face)),
      data_(std::move(data)),
      actions_(std::move(actions)),
      cues_(std::move(cues)),
      keyboard_mode_(keyboard_mode),
      progress_(progress) {}

mv::Vec2 DuelInspectionOverlay::reader_size(mv::Vec2 viewport) {
    // Leaves 96 units of width and 140 of height for the surroundings, up to 1160 by 660. A
    // 1280x720 screen gives 1160x580 and a 1024x600 one gives 928x460; tiny screens give 0.
    return {std::max(0.0f, std::min(viewport.x - 96, 1160.0f)),
            std::max(0.0f, std::min(viewport.y - 140, 660.0f))};
}

void DuelInspectionOverlay::build() {
    // The layers are added from back to front: the screen copy, the blur, the dark shade, then the
    // panel. Moving the panel ahead of the blur or the shade would put it beneath them.
    root_ = DuelPlates::fill_parent(make_child<mv::Control>("InspectionRoot"));
    root_->set_mouse_filter(mv::MouseFilter::Stop);
    root_->make_child<mv::ScreenCopy>("InspectionScreenCopy");
    DuelPlates::fill_parent(root_->make_child<ScreenBlur>("InspectionBlur", 2.0f));
    DuelPlates::fill_parent(root_->make_child<mv::ColorRect>(
                                mv::Color{0.005f, 0.012f, 0.016f, 0.54f}, "InspectionShade"))
        ->set_mouse_filter(mv::MouseFilter::Stop);
    auto* surface = root_->make_child<MenuConfirmationSurface>("InspectionPanel");
    surface->fill_color = mv::Color::hex_rgb(0x061519);
    surface->translucent_fade = true;
    surface->translucent_center_opacity = 0.86f;
    surface->edge_fade = 92;
    surface->corner_radius = 34;
    panel_ = surface;

    auto* margin = surface->make_child<mv::MarginContainer>("InspectionMargin");
    margin->set_margin(mv::Side::Left, 32);
    margin->set_margin(mv::Side::Right, 32);
    margin->set_margin(mv::Side::Top, 16);
    margin->set_margin(mv::Side::Bottom, 16);
    auto* content = margin->make_child<mv::VBoxContainer>("InspectionContent");
    content->set_separation(16);

    // A caller may pass no face. The steps below use the card without testing it, so a default one
    // takes its place.
    if (!face_)
        face_ = std::make_unique<MirreCard>();
    face_->set_name("InspectionCard");
    face_->readable_zoom = true;
    face_->set_focus_mode(mv::FocusMode::None);
    auto reader = std::make_unique<InspectionReader>();
    reader->progress = progress_;
    // The card's name, zoom and focus mode are set before this call because face_ is moved into
    // the reader and must not be used afterwards. The lambda lets the reader work out its size
    // again for another window size by the same rule.
    reader->configure(std::move(face_), data_, reader_size(viewport()),
                      [](mv::Vec2 window) { return reader_size(window); });
    reader->set_theme(MirreVantleUI::make_theme());
    reader_ = content->add_child(std::move(reader));

    auto* footer = content->make_child<mv::HBoxContainer>("InspectionFooter");
    footer->set_separation(12);
    footer->set_alignment(mv::BoxContainer::Alignment::Center);
    close_ = footer->add_child(ornamental_button("VOLTAR AO DUELO", "CloseInspection", 20));
    close_->set_custom_minimum_size({280, 52});
    close_->set_font_size(20);
    close_->pressed.connect(this, [this] { close(); });
    MirreVantleUI::set_focus_order({close_});
    keep_in_view(panel_);
}

void DuelInspectionOverlay::opened() {
    // A mouse player gets no focused button on opening; home() still names the close button.
    if (keyboard_mode_)
        close_->grab_focus_deferred();
}

void DuelInspectionOverlay::layout() {
    if (reader_)
        reader_->fit(reader_size(viewport()));
}

bool DuelInspectionOverlay::scroll(const mv::InputEvent& event) {
    // Echo events are refused, so holding a key down turns one page and not a run of them.
    if (!reader_ || !event.pressed || event.echo || event.type != mv::InputEvent::Type::Key)
        return false;
    mv::TabContainer* pages = reader_->sections();
    if (!pages)
        return false;
    switch (event.key) {
        case mv::Key::Down:
        case mv::Key::PageDown:
            pages->select_next(true);
            return true;
        case mv::Key::Up:
        case mv::Key::PageUp:
            pages->select_previous(true);
            return true;
        default:
            return false;
    }
}

void DuelInspectionOverlay::_input(const mv::InputEvent& event) {
    // Page keys are tried before the base class sees the event, and one that turned a page stops
    // here. Before build() and during closing the event goes straight to the base handler.
    if (built_ && !closing_ && scroll(event)) {
        tree()->set_input_as_handled();
        return;
    }
    DuelModalLayer::_input(event);
}

void DuelInspectionOverlay::close() {
    // The button and cancel() both lead here; the test keeps the cue from sounding twice. There is
    // no resume() call, as this dialog does not ask for a pause.
    if (closing_)
        return;
    cues_.cue("ui_back");
    dismiss(actions_.closed);
}

}  // namespace mirre

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/card_definition.h"
#include "core/game_state.h"
#include "engine/base/math2d.h"
#include "engine/base/object.h"
#include "engine/base/signal.h"
#include "engine/gui/control.h"
#include "engine/scene/canvas_layer.h"
#include "ui/duel_plates.h"
#include "ui/ornamental_action.h"

namespace mv {
class Label;
class BoxContainer;
class MarginContainer;
struct InputEvent;
}  // namespace mv

namespace mirre {

class InspectionReader;
class MirreCard;
class PlayerProgress;

// ---- restart hint ------------------------------------------------------------------------------

inline constexpr const char* RESTART_HINT_TOOLTIP =
    "Você pode continuar ou reiniciar: o rival já garantiu pelo menos cinco cartas.";
// Rival cards on the board with no empty neighbour cell: they can no longer be captured.
int fixed_rival_cards(const Board& board);
// REINICIAR glows once the rival holds five cards for good (at most three cells still empty),
// outside the guided tutorial, while the match runs.
bool restart_hint_due(const GameState& state, bool tutorial);

// ---- which card the inspection shows -----------------------------------------------------------

// What the duel screen knows when the inspection is asked for.
struct InspectionAsk {
    std::string armed_card;               // VER CARTA's armed card, empty when none
    int armed_cell = -1;                  // its board cell, -1 for a hand card
    std::string focused_target = "card";  // the last focused target, "card" or "cell"
    int focused_cell = -1;
    std::string focused_card;
    std::string selected_card;
};

struct InspectionSource {
    std::string card_id;
    std::string owner = "human";
    std::optional<SideValues> board_values;
    int cell = -1;           // the board cell shown (focus returns there), -1 for a hand card
    bool from_hand = false;  // a hand card still in the player's hand: it becomes the selection
};

// The armed card first, then the focused cell's card, the focused hand card still in the hand,
// and the selected card; nothing when none of them applies.
std::optional<InspectionSource> inspection_source(const InspectionAsk& ask, const GameState& state);

inline constexpr const char* NOTHING_TO_INSPECT =
    "Selecione uma carta da mão ou uma carta no campo para ver seus detalhes.";

// ---- shared pieces ----------------------------------------------------------------------------

// A full-screen root that runs while the game is paused and turns the cancel action that no
// widget took into `cancel_requested`.
class PauseOverlay : public mv::Control {
public:
    explicit PauseOverlay(std::string name = "PauseOverlay");
    mv::Signal<> cancel_requested;
    void _unhandled_input(const mv::InputEvent& event) override;
};

// The inspection's ornamental action button.
std::unique_ptr<OrnamentalAction> ornamental_button(const std::string& caption,
                                                    const std::string& name, int caption_size = 17);

// ---- restart confirmation --------------------------------------------------------------------

class DuelRestartConfirmation : public DuelModalLayer {
public:
    struct Actions {
        std::function<void()> cancelled;
        std::function<void()> confirmed;  // at the end of the frame of the press
    };
    DuelRestartConfirmation(Actions actions, DuelPlates::Cues cues);

    void close();
    void confirm();

    mv::Control* panel() const { return panel_; }
    ModeFrameButton* cancel_button() const { return cancel_; }
    ModeFrameButton* confirm_button() const { return confirm_; }

protected:
    void build() override;
    void cancel() override { close(); }
    mv::Control* home() const override { return cancel_; }
    void opened() override;

private:
    Actions actions_;
    DuelPlates::Cues cues_;
    mv::Control* panel_ = nullptr;
    ModeFrameButton* cancel_ = nullptr;
    ModeFrameButton* confirm_ = nullptr;
};

// ---- menu-exit confirmation ------------------------------------------------------------------

// Pauses the whole game while it is open; only this layer keeps running.
class DuelMenuConfirmation : public DuelModalLayer {
public:
    struct Actions {
        std::function<void()> closed;     // the match goes on
        std::function<void()> confirmed;  // leave for the menu
    };
    DuelMenuConfirmation(Actions actions, DuelPlates::Cues cues);

    void layout() override;
    void close();
    void confirm();

    PauseOverlay* overlay() const { return overlay_; }
    mv::Control* panel() const { return panel_; }
    ModeFrameButton* stay_button() const { return stay_; }
    ModeFrameButton* leave_button() const { return leave_; }

protected:
    void build() override;
    void cancel() override { close(); }
    mv::Control* home() const override { return stay_; }
    void opened() override;
    bool pauses() const override { return true; }

private:
    Actions actions_;
    DuelPlates::Cues cues_;
    mv::WeakRef<mv::Control> return_focus_;
    PauseOverlay* overlay_ = nullptr;
    mv::Control* panel_ = nullptr;
    mv::MarginContainer* margin_ = nullptr;
    mv::BoxContainer* stack_ = nullptr;
    mv::BoxContainer* row_ = nullptr;
    mv::Label* title_ = nullptr;
    mv::Label* text_ = nullptr;
    ModeFrameButton* stay_ = nullptr;
    ModeFrameButton* leave_ = nullptr;
};

// ---- card inspection ---------------------------------------------------------------------------

// One card read large in the card reader over the blurred board, closed by VOLTAR AO DUELO or
// Escape; Up, Down, Page Up and Page Down turn the reader's pages, wrapping around.
class DuelInspectionOverlay : public DuelModalLayer {
public:
    struct Actions {
        std::function<void()> closed;
    };
    DuelInspectionOverlay(std::unique_ptr<MirreCard> face, CardDefinition data, Actions actions,
                          DuelPlates::Cues cues, bool keyboard_mode,
                          const PlayerProgress* progress = nullptr);

    // The reader's size for a screen size.
    static mv::Vec2 reader_size(mv::Vec2 viewport);

    void layout() override;
    void close();
    // A page key turns the page and is used up; other keys are left alone.
    bool scroll(const mv::InputEvent& event);

    mv::Control* overlay() const { return root_; }
    mv::Control* panel() const { return panel_; }
    InspectionReader* reader() const { return reader_; }
    OrnamentalAction* close_button() const { return close_; }

    void _input(const mv::InputEvent& event) override;

protected:
    void build() override;
    void cancel() override { close(); }
    mv::Control* home() const override { return close_; }
    void opened() override;

private:
    std::unique_ptr<MirreCard> face_;
    CardDefinition data_;
    Actions actions_;
    DuelPlates::Cues cues_;
    bool keyboard_mode_ = false;
    const PlayerProgress* progress_ = nullptr;
    mv::Control* root_ = nullptr;
    mv::Control* panel_ = nullptr;
    InspectionReader* reader_ = nullptr;
    OrnamentalAction* close_ = nullptr;
};

}  // namespace mirre

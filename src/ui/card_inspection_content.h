#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/card_definition.h"
#include "engine/gui/box_container.h"

namespace mv {
class CenterContainer;
class TabContainer;
}  // namespace mv

namespace mirre {

class MirreCard;
class PlayerProgress;

// The content of the card inspection view: one card shown large beside the pages "Liberar" (while
// the player does not own the card), "Biografia" and "Habilidade" (for a card with a special
// rule). The caller puts it into its own panel; it brings no frame, title or close button.
class InspectionReader : public mv::HBoxContainer {
public:
    static constexpr float CARD_RATIO = 1480.0f / 1126.0f;
    static constexpr int SEPARATION = 28;
    static constexpr const char* READING_FONT = "assets/fonts/AtkinsonHyperlegibleNext-VF.ttf";
    static constexpr const char* MISSING_BIOGRAPHY = "História em preparação.";
    static constexpr const char* BIOGRAPHY_FOOTNOTE =
        "A força da carta representa um momento da história. As lendas possuem versões regionais; "
        "esta é uma interpretação brasileira criada para o jogo.";

    struct Page {
        std::string caption;
        std::string paragraph;
        std::string footnote;  // empty: none
    };
    // The window size → the size the caller gives the reader.
    using Sizing = std::function<mv::Vec2(mv::Vec2 window)>;

    InspectionReader();

    // Owns-card answers come from here; null: the game's PlayerProgress service, and without
    // one there is no "Liberar" page.
    const PlayerProgress* progress = nullptr;

    // Builds the reader around `face` (which it takes). With `sizing`, every later window size
    // change refits with the caller's own rule; without, the space the caller kept around the
    // reader is kept.
    void configure(std::unique_ptr<MirreCard> face, const CardDefinition& data, mv::Vec2 available,
                   Sizing sizing = {});
    void fit(mv::Vec2 available);

    // The card's width for an available size (its height is width × CARD_RATIO).
    static float face_width(mv::Vec2 available);
    static std::vector<Page> pages_for(const CardDefinition& data, const PlayerProgress* progress);

    MirreCard* face() const { return face_; }
    mv::CenterContainer* stage() const { return stage_; }
    mv::TabContainer* sections() const { return sections_; }

    void _enter_tree() override;
    void _exit_tree() override;

private:
    void on_window_resized();

    MirreCard* face_ = nullptr;
    mv::CenterContainer* stage_ = nullptr;
    mv::TabContainer* sections_ = nullptr;
    Sizing sizing_;
    std::optional<mv::Vec2> _reserved_space;
    std::uint64_t resize_connection_ = 0;
};

}  // namespace mirre

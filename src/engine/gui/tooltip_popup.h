#pragma once

#include "engine/gui/panel_container.h"

namespace mv {

class GuiSystem;
class Label;

// The hovered control's tooltip, in a panel beside the pointer on a layer above all others.
// The GUI shows it every frame through present().
class TooltipPopup : public PanelContainer {
public:
    TooltipPopup();

    struct Look {
        StyleBoxRef panel;
        Color font_color{0.94f, 0.93f, 0.88f, 1};
        int font_size = 15;
        float max_width = 360;
        Vec2 offset{12, 18};  // from the pointer
    };
    static Look& look();

    // Shows, moves or hides the popup of `gui`'s tree for its current tooltip.
    static void present(GuiSystem& gui);
    // The popup of that tree, when one was ever shown.
    static TooltipPopup* find(SceneTree& tree);

    Label* label() const { return label_; }

private:
    Label* label_ = nullptr;
};

}  // namespace mv

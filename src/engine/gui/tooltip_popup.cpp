/*
 * Keeps one tooltip popup per scene tree in step with what the GUI reports as the current tooltip.
 * present() creates the popup on the first text, rebuilds its label when the text changes or it
 * was hidden, and otherwise only repositions it. No pointer to the popup is kept here: find()
 * looks it up by layer and node name on each call.
 */
#include "engine/gui/tooltip_popup.h"

#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/overlay_layer.h"
#include "engine/scene/canvas_layer.h"

namespace mv {

namespace {
constexpr std::string_view kLayerName = "TooltipLayer";
}

TooltipPopup::Look& TooltipPopup::look() {
    // Built on first use and shared by every popup. An edit to the panel, font or width shows at
    // the next rebuild, while the offset is read on each call.
    static Look l = [] {
        Look made;
        auto panel = make_flat_style({0.04f, 0.08f, 0.09f, 0.94f}, {0.62f, 0.51f, 0.3f, 1}, 1, 4);
        panel->set_content_margin(Side::Left, 8);
        panel->set_content_margin(Side::Right, 8);
        panel->set_content_margin(Side::Top, 5);
        panel->set_content_margin(Side::Bottom, 5);
        made.panel = panel;
        return made;
    }();
    return l;
}

TooltipPopup::TooltipPopup() : PanelContainer("TooltipPopup") {
    // Panel and label both ignore the mouse, so the popup does not take the hover from the control
    // it describes.
    set_mouse_filter(MouseFilter::Ignore);
    auto label = std::make_unique<Label>();
    label->set_mouse_filter(MouseFilter::Ignore);
    label_ = add_child(std::move(label));
}

TooltipPopup* TooltipPopup::find(SceneTree& tree) {
    Node* root = tree.root();
    Node* layer = root ? root->find_child(kLayerName, false) : nullptr;
    return layer ? dynamic_cast<TooltipPopup*>(layer->find_child("TooltipPopup", false)) : nullptr;
}

void TooltipPopup::present(GuiSystem& gui) {
    SceneTree* tree = &gui.tree();
    const std::string text = gui.tooltip_text();
    TooltipPopup* popup = find(*tree);
    if (text.empty()) {
        // Hidden, not removed, so the next tooltip reuses the same node.
        if (popup) popup->hide();
        return;
    }
    if (!popup) {
        CanvasLayer* layer = overlay_layer(*tree, kLayerName, TOOLTIP_LAYER_LEVEL);
        if (!layer) return;
        popup = layer->add_child(std::make_unique<TooltipPopup>());
    }
    if (!popup->is_visible() || popup->label_->text() != text) {
        // Built again only when the text changes; otherwise it only follows the pointer.
        const Look& l = look();
        popup->set_style(l.panel);
        popup->label_->set_font_size(l.font_size);
        popup->label_->set_font_color(l.font_color);
        popup->label_->set_text(text);
        // One line when it fits, wrapped at max_width otherwise.
        const FontRef f = popup->label_->font();
        const float natural = f ? f->string_width(text) : 0;
        popup->label_->set_autowrap(natural > l.max_width);
        // A fixed width only when wrapping: text 500 wide is held to 360, while text 200 wide gets
        // 0 and the panel can shrink around it.
        popup->label_->set_custom_minimum_size({natural > l.max_width ? l.max_width : 0, 0});
        popup->show();
        // The size left by the previous text is dropped before each layout pass. The edge checks
        // below read size(), so the layout must be settled by then.
        popup->set_size({0, 0});
        gui.settle_layout();
        popup->set_size({0, 0});
        gui.settle_layout();
    }
    const Look& l = look();
    const Vec2 canvas = tree->canvas_size();
    Vec2 at = gui.tooltip_position() + l.offset;
    const Vec2 s = popup->size();
    // Past the right edge it slides left: on a canvas 1280 wide, a popup 200 wide ends up at 1080.
    if (at.x + s.x > canvas.x) at.x = std::max(0.0f, canvas.x - s.x);
    // Past the bottom it flips above the pointer instead of sliding over it: with the pointer at
    // 700, a height of 30 and a canvas of 720, it goes to 666.
    if (at.y + s.y > canvas.y) at.y = std::max(0.0f, gui.tooltip_position().y - s.y - 4);
    popup->set_position(at.round());
}

}  // namespace mv

/*
 * Builds a canvas layer whose full-screen root stops pointer input. When dimmed, the root first
 * receives a screen copy, a blur and a shade, in that order, so they precede whatever content the
 * caller adds.
 */
#include "ui/menu_focus_layer.h"

#include <memory>

#include "engine/gui/color_rect.h"
#include "engine/render/render_target.h"
#include "engine/scene/canvas_layer.h"
#include "ui/effect_rect.h"

namespace mirre::FocusLayer {
namespace {

template <class T>
T* full_screen(mv::Control& parent, std::unique_ptr<T> child) {
    // Backdrop pieces ignore the pointer, leaving it to the root. They are set up before
    // `add_child`, because the move empties `child`.
    child->set_mouse_filter(mv::MouseFilter::Ignore);
    child->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    return parent.add_child(std::move(child));
}

}  // namespace

FocusLayerHandles create(mv::Node& parent, int level, bool dimmed) {
    auto* canvas = parent.make_child<mv::CanvasLayer>(level, "FocusLayer");
    auto* root = canvas->make_child<mv::Control>("FocusRoot");
    root->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    root->set_mouse_filter(mv::MouseFilter::Stop);
    if (dimmed) {
        root->make_child<mv::ScreenCopy>("ScreenCopy");
        auto blur = mv::ShaderMaterial::with_program(BLUR_PROGRAM);
        blur->set_parameter("blur_radius", BLUR_RADIUS);
        full_screen(*root, std::make_unique<EffectRect>("Blur", std::move(blur)));
        full_screen(*root,
                    std::make_unique<mv::ColorRect>(mv::Color{0, 0, 0, SHADE_ALPHA}, "Shade"));
    }
    // Both nodes already hang under `parent`.
    return {canvas, root};
}

}  // namespace mirre::FocusLayer

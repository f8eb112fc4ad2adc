#pragma once

namespace mv {
class CanvasLayer;
class Control;
class Node;
}  // namespace mv

namespace mirre {

// What FocusLayer::create gives its caller.
struct FocusLayerHandles {
    // The stacking layer; freeing it closes the whole modal layer.
    mv::CanvasLayer* canvas = nullptr;
    // The full-screen widget that stops pointer input; the caller adds its content to it.
    mv::Control* root = nullptr;
};

// A modal layer: a stacking layer that catches every pointer event over the whole screen, with
// an optional blurred and darkened copy of the screen behind it. Keyboard focus behind the
// layer is the caller's to take away.
namespace FocusLayer {

inline constexpr const char* BLUR_PROGRAM = "src/ui/soft_board_blur";
inline constexpr float BLUR_RADIUS = 1.6f;
inline constexpr float SHADE_ALPHA = 0.4f;

FocusLayerHandles create(mv::Node& parent, int level, bool dimmed = true);

}  // namespace FocusLayer
}  // namespace mirre

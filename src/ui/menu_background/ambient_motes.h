#pragma once

#include "engine/gui/control.h"

namespace mirre {

// Twelve small drifting pixel motes over the menu's picture. The background hands it every value
// each frame; it never takes pointer input.
class AmbientMotes : public mv::Control {
public:
    AmbientMotes();

    float elapsed = 0;
    bool enabled = true;
    bool reduced_motion = false;
    mv::Vec2 camera;

    // Side of one mote pixel for a widget this wide: a pixel per started thousand units.
    static float pixel_size(float width);

    void _draw(mv::Canvas& canvas) override;
};

}  // namespace mirre

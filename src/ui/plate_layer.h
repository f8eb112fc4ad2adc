#pragma once

#include <functional>
#include <string>

#include "engine/gui/control.h"

namespace mirre {

// A child that covers its button and draws the button's plate, so that effects the button lays
// behind its plate (a glow) can sit between the two in draw order.
class PlateLayer : public mv::Control {
public:
    explicit PlateLayer(std::function<void(mv::Canvas&)> draw, std::string name = "Plate")
        : mv::Control(std::move(name)), draw_(std::move(draw)) {
        set_mouse_filter(mv::MouseFilter::Ignore);
        set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    }
    void _draw(mv::Canvas& canvas) override {
        if (draw_)
            draw_(canvas);
    }

private:
    std::function<void(mv::Canvas&)> draw_;
};

}  // namespace mirre

#pragma once

#include <string>

#include "engine/gui/control.h"
#include "engine/render/canvas.h"
#include "engine/render/material.h"

namespace mirre {

// A rectangle whose whole look is its shader program. Without a usable program it draws
// nothing: a missing effect leaves no plain white box behind.
class EffectRect : public mv::Control {
public:
    explicit EffectRect(std::string name, mv::MaterialRef effect) : mv::Control(std::move(name)) {
        set_mouse_filter(mv::MouseFilter::Ignore);
        set_material(std::move(effect));
    }

    bool has_effect() const {
        const auto& m = material();
        return m && m->program() && !m->program()->failed();
    }

    void _draw(mv::Canvas& canvas) override {
        if (has_effect())
            canvas.draw_rect({{}, size()}, {1, 1, 1, 1});
    }
};

}  // namespace mirre

/*
 * Fills a control's whole rect with one colour, white by default; changing the colour queues a
 * redraw and leaves the layout alone, since the size does not depend on it.
 */
#pragma once

#include "engine/gui/control.h"
#include "engine/render/canvas.h"

namespace mv {

// A rect of one colour.
class ColorRect : public Control {
public:
    explicit ColorRect(Color color = {1, 1, 1, 1}, std::string name = "ColorRect")
        : Control(std::move(name)), color_(color) {}
    Color color() const { return color_; }
    void set_color(Color c) {
        color_ = c;
        queue_redraw();
    }
    void _draw(Canvas& canvas) override { canvas.draw_rect({{}, size()}, color_); }

private:
    Color color_;
};

}  // namespace mv

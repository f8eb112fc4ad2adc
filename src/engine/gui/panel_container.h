#pragma once

#include "engine/gui/container.h"
#include "engine/gui/style_box.h"

namespace mv {

// A control that paints one style box over its rect.
class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    void set_style(StyleBoxRef style) {
        style_ = std::move(style);
        queue_redraw();
    }
    const StyleBoxRef& style() const { return style_; }
    void _draw(Canvas& canvas) override {
        if (style_) style_->draw(canvas, {{}, size()});
    }

private:
    StyleBoxRef style_;
};

// A style box behind its children, which fill the style's content rect.
class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer");
    void set_style(StyleBoxRef style);
    const StyleBoxRef& style() const { return style_; }

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

protected:
    void _sort_children() override;

private:
    Vec2 last_minimum_;
    StyleBoxRef style_;
};

}  // namespace mv

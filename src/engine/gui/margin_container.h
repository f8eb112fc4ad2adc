#pragma once

#include <array>

#include "engine/gui/container.h"

namespace mv {

// Places every child in its rect less the four margins.
class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}

    float margin(Side s) const { return margins_[static_cast<std::size_t>(s)]; }
    void set_margin(Side s, float value);
    void set_margin_all(float value);

    Vec2 _get_minimum_size() const override;

protected:
    void _sort_children() override;

private:
    Vec2 last_minimum_;
    std::array<float, 4> margins_{0, 0, 0, 0};
};

// Holds every child at its minimum size in its middle (or, with use_top_left, centred on its
// top-left corner).
class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
    void set_use_top_left(bool on) {
        top_left_ = on;
        queue_sort();
    }
    Vec2 _get_minimum_size() const override;

protected:
    void _sort_children() override;

private:
    Vec2 last_minimum_;
    bool top_left_ = false;
};

// The largest minimum size among a container's children.
Vec2 largest_child_minimum(const Container& c);

}  // namespace mv

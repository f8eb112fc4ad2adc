#pragma once

#include "engine/gui/container.h"

namespace mv {

// A row (or column) of children at their minimum sizes, `separation` apart. Children that
// expand share what is left in proportion to their stretch ratios; a child never gets less than
// its minimum. Without expanding children the row is placed by `alignment`.
class BoxContainer : public Container {
public:
    enum class Alignment { Begin, Center, End };

    explicit BoxContainer(bool vertical, std::string name = "BoxContainer");

    bool is_vertical() const { return vertical_; }
    int separation() const { return separation_; }
    void set_separation(int s);
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment a);
    // An empty control that takes a share of the free space; at the start or at the end.
    Control* add_spacer(bool at_begin = false);

    Vec2 _get_minimum_size() const override;

protected:
    void _sort_children() override;

private:
    Vec2 last_minimum_;
    bool vertical_;
    int separation_ = 4;
    Alignment alignment_ = Alignment::Begin;
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

}  // namespace mv

#pragma once

#include "engine/gui/control.h"
#include "engine/gui/style_box.h"

namespace mv {

// A track with a fill from the left for value in [min, max]; no text.
class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

    double value() const { return value_; }
    void set_value(double v);
    void set_range(double min, double max);
    double ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }
    void set_styles(StyleBoxRef background, StyleBoxRef fill);

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

private:
    double min_ = 0, max_ = 1, value_ = 0;
    StyleBoxRef background_, fill_;
};

}  // namespace mv

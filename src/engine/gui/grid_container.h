#pragma once

#include "engine/gui/container.h"

namespace mv {

// Children in rows of `columns`, filled left to right. A column is as wide as its widest child,
// a row as high as its highest; columns (rows) holding a child that expands across (down) share
// the remaining width (height) equally.
class GridContainer : public Container {
public:
    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}

    int columns() const { return columns_; }
    void set_columns(int n);
    int h_separation() const { return h_sep_; }
    int v_separation() const { return v_sep_; }
    void set_h_separation(int s);
    void set_v_separation(int s);

    Vec2 _get_minimum_size() const override;

protected:
    void _sort_children() override;

private:
    Vec2 last_minimum_;
    struct Lines {
        std::vector<float> widths, heights;
        std::vector<bool> col_expand, row_expand;
    };
    Lines measure() const;
    int columns_ = 1;
    int h_sep_ = 4;
    int v_sep_ = 4;
};

}  // namespace mv

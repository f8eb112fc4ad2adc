#pragma once

#include "engine/gui/control.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace mv {

// A picture (or a region of one) in a rect. Filtering follows the node's texture filter.
class TextureRect : public Control {
public:
    enum class Stretch {
        Scale,               // stretched over the rect
        Tile,                // repeated at its own size
        Keep,                // own size at the top-left
        KeepCentered,        // own size, centred
        KeepAspect,          // as large as fits, aspect kept, at the top-left
        KeepAspectCentered,  // as large as fits, aspect kept, centred
        KeepAspectCovered,   // covers the rect, aspect kept, the overflow cropped evenly
    };

    explicit TextureRect(TextureRef texture = nullptr, std::string name = "TextureRect");

    const TextureRef& texture() const { return texture_; }
    void set_texture(TextureRef t);
    Stretch stretch() const { return stretch_; }
    void set_stretch(Stretch s);
    // Part of the texture in pixels; empty: all of it.
    void set_region(Rect2 r);
    Rect2 region() const { return region_; }
    // Ignore the picture's size when asked for a minimum (the rect decides).
    void set_expand(bool on);
    void set_flip(bool h, bool v);

    // Where the picture lands in local coordinates and which part of it (pixels) is shown.
    struct Placement {
        Rect2 rect;
        Rect2 source;
    };
    Placement placement() const;

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

private:
    Rect2 source_rect() const;
    TextureRef texture_;
    Rect2 region_;
    Stretch stretch_ = Stretch::Scale;
    bool expand_ = false;
    bool flip_h_ = false, flip_v_ = false;
};

// A nine-slice picture: corners unstretched, edges and centre stretched. Borders are given in
// pixels or as fractions of the region's size.
class NinePatchRect : public Control {
public:
    explicit NinePatchRect(TextureRef texture = nullptr, std::string name = "NinePatchRect");

    void set_texture(TextureRef t);
    const TextureRef& texture() const { return texture_; }
    void set_region(Rect2 r);
    // Source borders in pixels, drawn at the same size.
    void set_patch_margins(float left, float top, float right, float bottom);
    // Source borders as fractions of the region; drawn at `target` units (default: their pixels).
    void set_patch_ratios(float left, float top, float right, float bottom);
    void set_target_margins(float left, float top, float right, float bottom);
    void set_draw_center(bool on);
    NineSlice slice() const;

    Vec2 _get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

private:
    TextureRef texture_;
    Rect2 region_;
    float source_[4] = {0, 0, 0, 0};
    float target_[4] = {-1, -1, -1, -1};
    bool ratios_ = false;
    bool draw_center_ = true;
};

}  // namespace mv

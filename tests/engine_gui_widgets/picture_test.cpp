/*
 * Checks the geometry that picture widgets compute, without drawing anything. A texture rect turns
 * its stretch mode and region into a target rect and a source rect, and a nine-patch turns its
 * margins or ratios into a slice. In both, the source region is given in picture pixels and also
 * affects the result when the widget's own rect stays the same.
 */
#include "engine/gui/texture_rect.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::WidgetTest;

struct PlacementCase {
    const char* name;
    TextureRect::Stretch stretch;
    Rect2 region;  // empty: the whole 40 × 20 picture
    Rect2 want_rect;
    Rect2 want_source;
};

// A 40 × 20 picture in a 100 × 100 rect.
TEST_F(WidgetTest, TextureRectPlacesAndCropsByItsStretchMode) {
    using S = TextureRect::Stretch;
    // Keeping the aspect uses the smaller scale, min(100 / 40, 100 / 20) = 2.5, giving 100 × 50;
    // covering uses the larger. For the covered 20 × 10 region that is 10, so 10 × 10 of it shows,
    // starting at 20 + (20 - 10) / 2 = 25: source rects stay in picture coordinates, not relative
    // to the region.
    const PlacementCase cases[] = {
        {"scale", S::Scale, {}, {0, 0, 100, 100}, {0, 0, 40, 20}},
        {"keep", S::Keep, {}, {0, 0, 40, 20}, {0, 0, 40, 20}},
        {"keep centred", S::KeepCentered, {}, {30, 40, 40, 20}, {0, 0, 40, 20}},
        {"keep aspect", S::KeepAspect, {}, {0, 0, 100, 50}, {0, 0, 40, 20}},
        {"keep aspect centred", S::KeepAspectCentered, {}, {0, 25, 100, 50}, {0, 0, 40, 20}},
        // Covering: scaled by 5, so 20 × 20 of the picture shows, cut evenly from both sides.
        {"covered crops the overflow", S::KeepAspectCovered, {}, {0, 0, 100, 100}, {10, 0, 20, 20}},
        {"a region of it, covered", S::KeepAspectCovered, {20, 0, 20, 10}, {0, 0, 100, 100}, {25, 0, 10, 10}},
        {"a region of it, stretched", S::Scale, {20, 0, 20, 10}, {0, 0, 100, 100}, {20, 0, 20, 10}},
    };
    const TextureRef picture = Texture::from_image(Image(40, 20));
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = add<TextureRect>(picture);
        t->set_expand(true);
        t->set_stretch(c.stretch);
        t->set_region(c.region);
        t->place_at({0, 0, 100, 100});
        const TextureRect::Placement p = t->placement();
        EXPECT_EQ(p.rect, c.want_rect);
        EXPECT_EQ(p.source, c.want_source);
        t->queue_free();
    }
    // Without expand the picture (or its region) is the minimum size.
    auto* natural = add<TextureRect>(picture);
    EXPECT_EQ(natural->combined_minimum_size(), Vec2(40, 20));
    natural->set_region({0, 0, 8, 6});
    EXPECT_EQ(natural->combined_minimum_size(), Vec2(8, 6));
}

TEST_F(WidgetTest, NinePatchBordersInPixelsOrAsRatiosOfTheRegion) {
    const TextureRef picture = Texture::from_image(Image(64, 32));
    auto* nine = add<NinePatchRect>(picture);
    nine->set_patch_margins(4, 6, 8, 10);
    NineSlice s = nine->slice();
    EXPECT_EQ(s.source_left, 4);
    EXPECT_EQ(s.target_bottom, 10);
    // Without target margins the pixel borders serve as the drawn borders too: left plus right is
    // 4 + 8, top plus bottom 6 + 10.
    EXPECT_EQ(nine->combined_minimum_size(), Vec2(12, 16));

    // A quarter of a 40 × 20 region on every side, drawn at 16 units.
    nine->set_region({8, 4, 40, 20});
    nine->set_patch_ratios(0.25f, 0.25f, 0.25f, 0.25f);
    nine->set_target_margins(16, 16, 16, 16);
    s = nine->slice();
    // Ratios are taken of the 40 × 20 region, so a quarter is 10 and 5; of the whole 64 × 32
    // picture it would be 16 and 8.
    EXPECT_EQ(s.source_left, 10);
    EXPECT_EQ(s.source_top, 5);
    EXPECT_EQ(s.target_left, 16);
    EXPECT_EQ(s.region, Rect2(8, 4, 40, 20));
    // The minimum comes from the target margins, 16 + 16 each way, not from the source borders.
    EXPECT_EQ(nine->combined_minimum_size(), Vec2(32, 32));
}

}  // namespace
}  // namespace mv

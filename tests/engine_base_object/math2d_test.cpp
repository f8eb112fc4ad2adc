/*
 * Checks that a product of 2D transforms acts on a point from right to left and that its inverse
 * takes the point back, and that a rectangle owns its start edges but not its end edges.
 */
#include "engine/base/math2d.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(Transform2D, ComposesAndInvertsAboutAPivot) {
    // Rotate a quarter turn and double the size about (10, 0), then move by (5, 5).
    const mv::Vec2 pivot{10, 0};
    const mv::Transform2D t = mv::Transform2D::translation({5, 5}) *
                              mv::Transform2D::translation(pivot) *
                              mv::Transform2D::rotation(std::numbers::pi_v<float> / 2) *
                              mv::Transform2D::scaling({2, 2}) *
                              mv::Transform2D::translation(-pivot);
    // (11, 0) becomes (1, 0) relative to the pivot, (2, 0) scaled, (0, 2) turned, (10, 2) with the
    // pivot added back and (15, 7) after the move.
    const mv::Vec2 p = t.xform({11, 0});
    EXPECT_NEAR(p.x, 15.0f, 1e-4f);
    EXPECT_NEAR(p.y, 7.0f, 1e-4f);
    const mv::Vec2 back = t.affine_inverse().xform(p);
    EXPECT_NEAR(back.x, 11.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
    EXPECT_EQ(mv::Transform2D::scaling({0, 1}).affine_inverse(), mv::Transform2D{})
        << "a degenerate transform inverts to identity instead of dividing by zero";
}

TEST(Rect2, EdgesAreHalfOpenAndIntersectionMayBeEmpty) {
    const mv::Rect2 r(0, 0, 10, 10);
    EXPECT_TRUE(r.has_point({0, 0}));
    EXPECT_FALSE(r.has_point({10, 5}));
    EXPECT_FALSE(r.intersects(mv::Rect2(10, 0, 5, 5)));
    EXPECT_FALSE(r.intersection(mv::Rect2(20, 20, 5, 5)).has_area());
    // The overlap runs from the larger start, 5, to the smaller end, 10, hence a size of 5.
    EXPECT_EQ(r.intersection(mv::Rect2(5, 5, 10, 10)), mv::Rect2(5, 5, 5, 5));
}

}  // namespace

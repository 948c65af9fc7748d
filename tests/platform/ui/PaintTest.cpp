/*
 * Draws shapes into small in-memory pictures and compares single pixels, with no window needed. It
 * covers which pixels a shape fills, how partly covered edges and half-transparent colours mix,
 * and input that draws nothing.
 */
#include <gtest/gtest.h>

#include "platform/ui/Paint.h"

using namespace platform;

namespace {

// Colours are compared in the 0 to 1 range. The tolerance of 0.01 is about 2.5 steps of an 8-bit
// channel.
void expectColor(Vec4 got, Vec4 want, const char* where) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 0.01f) << where << " channel " << k;
}

TEST(Paint, ShapesCoverTheirInsideAndLeaveTheOutside) {
    Picture p = Paint::blank(64, 64);
    Paint::circle(p, Vec2{16.f, 16.f}, 10.f, Vec4{1.f, 0.f, 0.f, 1.f});
    Paint::rect(p, Vec2{36.f, 4.f}, Vec2{60.f, 28.f}, Vec4{0.f, 1.f, 0.f, 1.f}, 6.f);
    Paint::polygon(p, {{8.f, 60.f}, {28.f, 60.f}, {18.f, 40.f}}, Vec4{0.f, 0.f, 1.f, 1.f});
    Paint::ring(p, Vec2{48.f, 48.f}, 10.f, 3.f, Vec4{1.f, 1.f, 1.f, 1.f});
    expectColor(Paint::pixel(p, 16, 16), Vec4{1.f, 0.f, 0.f, 1.f}, "circle centre");
    expectColor(Paint::pixel(p, 16, 30), Vec4{0.f}, "below the circle");
    expectColor(Paint::pixel(p, 48, 16), Vec4{0.f, 1.f, 0.f, 1.f}, "rectangle");
    // The corner is rounded around (42, 10) with radius 6, and this pixel is more than 7 away from
    // there.
    expectColor(Paint::pixel(p, 36, 4), Vec4{0.f}, "the rounded corner is cut");
    expectColor(Paint::pixel(p, 18, 55), Vec4{0.f, 0.f, 1.f, 1.f}, "triangle");
    expectColor(Paint::pixel(p, 9, 42), Vec4{0.f}, "beside the triangle's tip");
    // Ten to the right of the centre, which is the ring's radius.
    expectColor(Paint::pixel(p, 58, 48), Vec4{1.f}, "on the ring");
    expectColor(Paint::pixel(p, 48, 48), Vec4{0.f}, "inside the ring");
}

TEST(Paint, EdgesAreSoftAndColoursBlendOver) {
    Picture p = Paint::blank(20, 20, Vec4{0.f, 0.f, 1.f, 1.f});
    // Half-transparent red over opaque blue gives 0.5 of each and stays opaque. The right edge at
    // 10.5 covers half of column 10, so red there is 0.5 * 0.5 = 0.25.
    Paint::rect(p, Vec2{0.f, 0.f}, Vec2{10.5f, 20.f}, Vec4{1.f, 0.f, 0.f, 0.5f});
    const Vec4 inside = Paint::pixel(p, 5, 5);
    EXPECT_NEAR(inside.x, 0.5f, 0.01f);
    EXPECT_NEAR(inside.z, 0.5f, 0.01f);
    EXPECT_NEAR(inside.w, 1.f, 0.01f);
    const Vec4 edge = Paint::pixel(p, 10, 5);  // half covered
    EXPECT_NEAR(edge.x, 0.25f, 0.02f);
    expectColor(Paint::pixel(p, 12, 5), Vec4{0.f, 0.f, 1.f, 1.f}, "outside");
}

TEST(Paint, EveryDrawBumpsTheVersionAndOffPictureShapesAreHarmless) {
    Picture p = Paint::blank(8, 8);
    const uint32_t v = p.version;
    Paint::circle(p, Vec2{-100.f, 500.f}, 30.f, Vec4{1.f});
    Paint::line(p, Vec2{-5.f, -5.f}, Vec2{-1.f, -1.f}, 2.f, Vec4{1.f});
    Paint::polygon(p, {{0.f, 0.f}, {1.f, 1.f}}, Vec4{1.f});  // not a polygon
    EXPECT_GT(p.version, v);
    // The two-point polygon lies inside the picture, so this also shows that it paints nothing.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Paint::pixel(p, x, y).w, 0.f);
    // A size below 1 is raised, so a picture is at least one pixel wide.
    EXPECT_EQ(Paint::blank(0, -3).width, 1);
}

}  // namespace

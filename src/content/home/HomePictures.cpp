/*
 * Draws a set of icons and one portrait in code and registers each drawing function under a
 * picture name. A drawing function starts from a blank canvas or from the shared round badge, then
 * lays shapes over it from back to front and returns the finished picture. Later shapes cover
 * earlier ones, so the order of the paint calls is part of each design: outlines come before
 * fills, and highlights come last. Coordinates are pixels with y growing downwards. The functions
 * share no mutable state, so they can run in any order; registerHomePictures is the one entry
 * point and ties names to functions.
 */
#include "content/home/HomePictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/Palette.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Paint.h"

namespace content {
namespace {

using content::Palette::kButton;
using content::Palette::kMagnetRed;
using content::Palette::kSteel;
using platform::Picture;
using platform::Vec2;
using platform::Vec4;
namespace Paint = platform::Paint;

// The badge icons place their shapes with literal pixel coordinates made for a 128 canvas, and
// kCentre is half of it. Changing this number alone would leave the symbols off centre.
constexpr int kSize = 128;
constexpr Vec2 kCentre{64.f, 64.f};

// A round badge in a colour with a light rim, the base of every icon.
Picture badge(Vec4 color) {
    // The dark disc of radius 60 leaves 4 px of blank canvas at each side, and the coloured disc
    // of 54 leaves a 6 px dark border. Symbols painted by the callers need to stay within the 54
    // px disc to keep clear of that border.
    Picture p = Paint::blank(kSize, kSize);
    Paint::circle(p, kCentre, 60.f, Vec4{0.1f, 0.1f, 0.16f, 1.f});
    Paint::circle(p, kCentre, 54.f, color);
    Paint::ring(p, kCentre, 54.f, 4.f, Vec4{1.f, 1.f, 1.f, 0.55f});
    return p;
}

// Returns the outline of a star as points * 2 vertices that alternate between the outer and inner
// radius. Angle 0 points straight up, because the cosine is subtracted from y, and a positive
// turn, in radians, rotates it clockwise on screen. For star(kCentre, 42, 18, 5) the vertices are
// 36 degrees apart: the first is (64, 22), the second about (74.6, 49.4). With points at 0 the
// result is empty.
std::vector<Vec2> star(Vec2 c, float outer, float inner, int points, float turn = 0.f) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(Vec2{c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

// Shades a colour: below 1 darker, above 1 lighter (towards white).
Vec4 shade(Vec4 c, float k) {
    // Darkening scales the three colour channels and leaves alpha alone, so a translucent colour
    // stays equally translucent.
    if (k <= 1.f) return Vec4{c.x * k, c.y * k, c.z * k, c.w};
    // The part of k above 1 is the share of the way to white. With k = 1.55 a channel of 0.15
    // becomes 0.15 + 0.85 * 0.55 = 0.6175. At k = 2 the colour is fully white, so k should stay
    // between 0 and 2.
    const float t = k - 1.f;
    return Vec4{c.x + (1.f - c.x) * t, c.y + (1.f - c.y) * t, c.z + (1.f - c.z) * t, c.w};
}

// A ball lit from the top left: the base, a darker lower right, a light spot.
void ball(Picture& p, Vec2 c, float r, Vec4 color) {
    // The base is the shadow colour, and the disc painted next is smaller and shifted up and left.
    // It reaches the base's edge at the top left and leaves a dark crescent about 0.31 r wide at
    // the lower right, some 7 px for a radius of 24.
    Paint::circle(p, c, r, shade(color, 0.7f));
    Paint::circle(p, Vec2{c.x - r * 0.12f, c.y - r * 0.12f}, r * 0.86f, color);
    Paint::circle(p, Vec2{c.x - r * 0.38f, c.y - r * 0.4f}, r * 0.22f, shade(color, 1.55f));
}

// The role portrait: the ranger from the chest up against a sky that fades into the forest, lit
// from the left, with her hood, hair, goggles and rifle. Painted in layers with shading, rim light
// and a frame, so it reads as a picture and not as flat shapes.
Picture roleIcon() {
    // The portrait has its own canvas, twice the badge size, and all coordinates below are in this
    // 256 space; kSize and kCentre do not apply here.
    constexpr int kPortrait = 256;
    Picture p = Paint::blank(kPortrait, kPortrait);
    // Sky to forest: bands that darken towards the ground, distant pines, a warm sun.
    for (int i = 0; i < 16; ++i) {
        // Dividing by 15 and not 16 makes t run from exactly 0 in the first band to exactly 1 in
        // the last, so the colour goes from (0.55, 0.72, 0.86) to (0.2, 0.42, 0.36).
        const float t = static_cast<float>(i) / 15.f;
        const Vec4 c{0.55f - 0.35f * t, 0.72f - 0.3f * t, 0.86f - 0.5f * t, 1.f};
        // Bands start 16 px apart but are 17 px tall, so each overlaps the next by a pixel and no
        // gap shows between them.
        Paint::rect(p, Vec2{0.f, 16.f * static_cast<float>(i)},
                    Vec2{256.f, 16.f * static_cast<float>(i) + 17.f}, c);
    }
    Paint::circle(p, Vec2{200.f, 60.f}, 30.f, Vec4{1.f, 0.93f, 0.7f, 0.9f});
    for (int i = 0; i < 7; ++i) {
        const float x = 10.f + 40.f * static_cast<float>(i);
        // The remainder gives 0, 2, 1 and repeats, so the heights run 60, 96, 78 and the tree line
        // looks irregular yet is the same on each run. The trees are 52 px wide at 40 px steps, so
        // neighbours overlap at the foot.
        const float h = 60.f + 18.f * static_cast<float>((i * 5) % 3);
        Paint::polygon(p, {{x, 200.f - h}, {x + 26.f, 200.f}, {x - 26.f, 200.f}},
                       Vec4{0.16f, 0.34f, 0.26f, 1.f});
    }
    // The ground starts at 196, above the tree feet at 200, and must follow the trees to hide
    // their flat lower edges.
    Paint::rect(p, Vec2{0.f, 196.f}, Vec2{256.f, 256.f}, Vec4{0.18f, 0.32f, 0.2f, 1.f});
    // Shoulders and chest: the suit, shaded, with a strap and the rifle over the shoulder.
    Paint::polygon(
        p, {{40.f, 256.f}, {58.f, 188.f}, {92.f, 168.f}, {164.f, 168.f}, {198.f, 188.f}, {216.f, 256.f}},
        Vec4{0.16f, 0.42f, 0.78f, 1.f});
    // Repeats the right half of the suit's outline from x = 128 in a darker blue, as the light
    // comes from the left. Moving a shoulder point means changing it in both polygons.
    Paint::polygon(p, {{128.f, 168.f}, {164.f, 168.f}, {198.f, 188.f}, {216.f, 256.f}, {128.f, 256.f}},
                   Vec4{0.11f, 0.3f, 0.6f, 1.f});
    Paint::line(p, Vec2{76.f, 178.f}, Vec2{160.f, 256.f}, 12.f, Vec4{0.42f, 0.27f, 0.14f, 1.f});
    Paint::line(p, Vec2{170.f, 250.f}, Vec2{236.f, 120.f}, 14.f, Vec4{0.2f, 0.2f, 0.24f, 1.f});
    Paint::line(p, Vec2{232.f, 128.f}, Vec2{246.f, 100.f}, 7.f, Vec4{0.35f, 0.35f, 0.4f, 1.f});
    // Neck and face: skin with a shadow side and a cheek glow.
    Paint::rect(p, Vec2{110.f, 140.f}, Vec2{146.f, 176.f}, Vec4{0.86f, 0.66f, 0.52f, 1.f}, 8.f);
    Paint::circle(p, Vec2{128.f, 112.f}, 44.f, Vec4{0.84f, 0.64f, 0.5f, 1.f});
    // The lit skin is a smaller disc moved 6 px left and 4 px up, which leaves the darker disc
    // showing as a shadow along the lower right of the face.
    Paint::circle(p, Vec2{122.f, 108.f}, 40.f, Vec4{0.98f, 0.82f, 0.68f, 1.f});
    Paint::circle(p, Vec2{100.f, 124.f}, 9.f, Vec4{1.f, 0.6f, 0.55f, 0.45f});
    // The right cheek has a lower alpha than the left one because it lies on the shadow side.
    Paint::circle(p, Vec2{148.f, 124.f}, 9.f, Vec4{1.f, 0.6f, 0.55f, 0.35f});
    // Hair and hood: dark auburn, lit on the left edge.
    Paint::polygon(p,
                   {{78.f, 104.f},
                    {86.f, 70.f},
                    {112.f, 56.f},
                    {150.f, 58.f},
                    {174.f, 78.f},
                    {178.f, 108.f},
                    {160.f, 86.f},
                    {128.f, 80.f},
                    {96.f, 90.f}},
                   Vec4{0.45f, 0.2f, 0.12f, 1.f});
    // This lighter lock lies over the left edge of the hair polygon, so it has to be painted after
    // it.
    Paint::polygon(p, {{80.f, 100.f}, {88.f, 72.f}, {100.f, 64.f}, {94.f, 88.f}},
                   Vec4{0.7f, 0.36f, 0.2f, 1.f});
    // Goggles on the brow, gold, with glints.
    Paint::rect(p, Vec2{90.f, 76.f}, Vec2{166.f, 86.f}, Vec4{0.25f, 0.22f, 0.2f, 1.f}, 4.f);
    for (float x : {108.f, 148.f}) {
        Paint::circle(p, Vec2{x, 80.f}, 12.f, Vec4{1.f, 0.78f, 0.22f, 1.f});
        Paint::circle(p, Vec2{x, 80.f}, 8.f, Vec4{0.3f, 0.6f, 0.85f, 1.f});
        // The glint sits up and to the left of the lens centre, in keeping with the light from the
        // left.
        Paint::circle(p, Vec2{x - 3.f, 77.f}, 3.f, Vec4{1.f, 1.f, 1.f, 0.9f});
    }
    // Eyes, brows and a determined smile.
    for (float x : {110.f, 144.f}) {
        Paint::circle(p, Vec2{x, 110.f}, 6.f, Vec4{1.f});
        Paint::circle(p, Vec2{x + 1.f, 111.f}, 4.f, Vec4{0.18f, 0.32f, 0.25f, 1.f});
        Paint::circle(p, Vec2{x, 109.f}, 1.5f, Vec4{1.f});
        Paint::line(p, Vec2{x - 8.f, 99.f}, Vec2{x + 7.f, 97.f}, 3.f, Vec4{0.35f, 0.16f, 0.1f, 1.f});
    }
    Paint::line(p, Vec2{116.f, 132.f}, Vec2{128.f, 136.f}, 3.f, Vec4{0.6f, 0.25f, 0.22f, 1.f});
    Paint::line(p, Vec2{128.f, 136.f}, Vec2{140.f, 131.f}, 3.f, Vec4{0.6f, 0.25f, 0.22f, 1.f});
    // A gold frame with a dark inner line.
    Paint::rect(p, Vec2{0.f}, Vec2{256.f, 6.f}, Vec4{1.f, 0.82f, 0.3f, 1.f});
    // The frame comes after everything else because the sky, ground and suit run to the canvas
    // edge; its four 6 px bars cover them there.
    Paint::rect(p, Vec2{0.f, 250.f}, Vec2{256.f, 256.f}, Vec4{1.f, 0.82f, 0.3f, 1.f});
    Paint::rect(p, Vec2{0.f}, Vec2{6.f, 256.f}, Vec4{1.f, 0.82f, 0.3f, 1.f});
    Paint::rect(p, Vec2{250.f, 0.f}, Vec2{256.f, 256.f}, Vec4{1.f, 0.82f, 0.3f, 1.f});
    return p;
}

// The upgrades' icons: a badge in the upgrade's colour with a lit, outlined symbol.
Picture swordIcon() {
    Picture p = badge(Vec4{0.92f, 0.33f, 0.27f, 1.f});
    const Vec4 dark{0.25f, 0.08f, 0.06f, 1.f};
    // Blade from the lower left to the upper right, outlined, with a bright edge.
    Paint::polygon(p, {{96.f, 22.f}, {106.f, 22.f}, {106.f, 32.f}, {52.f, 86.f}, {42.f, 76.f}}, dark);
    // The light blade lies inside the dark polygon painted just before, and the uncovered margin
    // is the outline. The two must be moved together.
    Paint::polygon(p, {{98.f, 26.f}, {102.f, 26.f}, {102.f, 30.f}, {52.f, 80.f}, {48.f, 76.f}},
                   Vec4{0.95f, 0.96f, 1.f, 1.f});
    Paint::polygon(p, {{98.f, 26.f}, {102.f, 26.f}, {50.f, 78.f}, {48.f, 76.f}},
                   Vec4{0.7f, 0.74f, 0.82f, 1.f});
    // Guard, grip and pommel in gold and leather.
    Paint::line(p, Vec2{34.f, 70.f}, Vec2{58.f, 94.f}, 10.f, dark);
    // A 6 px gold line over the 10 px dark one leaves 2 px of outline on each side, and its ends
    // are pulled in so that the outline closes there too.
    Paint::line(p, Vec2{36.f, 72.f}, Vec2{56.f, 92.f}, 6.f, Vec4{1.f, 0.82f, 0.25f, 1.f});
    Paint::line(p, Vec2{44.f, 86.f}, Vec2{30.f, 100.f}, 9.f, Vec4{0.4f, 0.24f, 0.12f, 1.f});
    Paint::circle(p, Vec2{27.f, 103.f}, 7.f, Vec4{1.f, 0.82f, 0.25f, 1.f});
    return p;
}

Picture heartIcon() {
    Picture p = badge(Vec4{0.32f, 0.8f, 0.38f, 1.f});
    const Vec4 red{0.92f, 0.2f, 0.28f, 1.f};
    const Vec4 dark{0.35f, 0.05f, 0.1f, 1.f};
    // Builds a heart from two circles and a triangle, painting straight into p. The triangle's
    // upper corners, at 32 and 96, line up with the outer sides of the circles (50 - 18 and 78 +
    // 18), and grow moves both by the same amount so the silhouette stays joined.
    auto heart = [&](float grow, Vec4 c) {
        Paint::circle(p, Vec2{50.f, 52.f}, 18.f + grow, c);
        Paint::circle(p, Vec2{78.f, 52.f}, 18.f + grow, c);
        Paint::polygon(p, {{32.f - grow, 58.f}, {96.f + grow, 58.f}, {64.f, 98.f + grow * 1.4f}}, c);
    };
    // The enlarged dark heart must come first. Its circles have radius 22 against 18 for the red
    // ones, which leaves a 4 px outline; its tip reaches 103.6 against 98.
    heart(4.f, dark);
    heart(0.f, red);
    Paint::circle(p, Vec2{46.f, 48.f}, 7.f, Vec4{1.f, 0.75f, 0.78f, 1.f});
    // A plus: it also heals.
    Paint::rect(p, Vec2{61.f, 60.f}, Vec2{67.f, 82.f}, Vec4{1.f});
    Paint::rect(p, Vec2{53.f, 68.f}, Vec2{75.f, 74.f}, Vec4{1.f});
    return p;
}

Picture bulletsIcon() {
    Picture p = badge(Vec4{0.98f, 0.62f, 0.18f, 1.f});
    // Three bullets flying right, one behind the other, with speed streaks.
    for (int i = 0; i < 3; ++i) {
        const float y = 40.f + 24.f * static_cast<float>(i);
        // Only the middle bullet is moved, 12 px ahead, so x is 44, 56, 44 and the three tips at x
        // + 40 form an arrow shape.
        const float x = 44.f + (i == 1 ? 12.f : 0.f);
        Paint::line(p, Vec2{x - 22.f, y}, Vec2{x - 4.f, y}, 4.f, Vec4{1.f, 1.f, 1.f, 0.7f});
        // The dark casing extends 2 px beyond the brass on every side, which serves as its
        // outline.
        Paint::rect(p, Vec2{x - 2.f, y - 9.f}, Vec2{x + 28.f, y + 9.f}, Vec4{0.35f, 0.2f, 0.05f, 1.f}, 3.f);
        Paint::rect(p, Vec2{x, y - 7.f}, Vec2{x + 26.f, y + 7.f}, Vec4{1.f, 0.85f, 0.35f, 1.f}, 2.f);
        Paint::polygon(p, {{x + 26.f, y - 7.f}, {x + 40.f, y}, {x + 26.f, y + 7.f}},
                       Vec4{0.85f, 0.55f, 0.2f, 1.f});
        Paint::rect(p, Vec2{x + 2.f, y - 5.f}, Vec2{x + 24.f, y - 2.f}, Vec4{1.f, 0.97f, 0.8f, 1.f});
    }
    return p;
}

Picture bootIcon() {
    Picture p = badge(Vec4{0.35f, 0.68f, 0.98f, 1.f});
    const Vec4 dark{0.1f, 0.16f, 0.3f, 1.f};
    // A boot with a wing at its heel and speed lines behind.
    for (float y : {54.f, 70.f, 86.f})
        Paint::line(p, Vec2{16.f, y}, Vec2{34.f, y}, 4.f, Vec4{1.f, 1.f, 1.f, 0.75f});
    Paint::polygon(
        p, {{48.f, 30.f}, {74.f, 30.f}, {74.f, 76.f}, {104.f, 84.f}, {106.f, 100.f}, {44.f, 100.f}}, dark);
    // The leather lies inside the dark boot shape, so the strip left uncovered around it is the
    // outline.
    Paint::polygon(p, {{52.f, 34.f}, {70.f, 34.f}, {70.f, 80.f}, {100.f, 87.f}, {101.f, 96.f}, {48.f, 96.f}},
                   Vec4{0.62f, 0.34f, 0.16f, 1.f});
    Paint::rect(p, Vec2{48.f, 90.f}, Vec2{102.f, 97.f}, Vec4{0.3f, 0.16f, 0.08f, 1.f});
    // The wing's right edge at x = 50 lies on the boot's dark outline, so it looks attached;
    // painting it after the boot keeps that joint visible.
    Paint::polygon(p, {{50.f, 44.f}, {26.f, 30.f}, {34.f, 44.f}, {22.f, 46.f}, {34.f, 56.f}, {50.f, 58.f}},
                   Vec4{1.f});
    return p;
}

Picture reachIcon() {
    Picture p = badge(Vec4{0.72f, 0.5f, 0.95f, 1.f});
    // A gem drawn in by rings of reach.
    Paint::ring(p, kCentre, 40.f, 4.f, Vec4{1.f, 1.f, 1.f, 0.55f});
    // The inner ring is more opaque than the outer one, so the rings seem to fade with distance
    // from the gem.
    Paint::ring(p, kCentre, 30.f, 4.f, Vec4{1.f, 1.f, 1.f, 0.8f});
    Paint::polygon(p, {{64.f, 40.f}, {84.f, 60.f}, {64.f, 90.f}, {44.f, 60.f}}, Vec4{0.1f, 0.3f, 0.45f, 1.f});
    Paint::polygon(p, {{64.f, 44.f}, {80.f, 60.f}, {64.f, 84.f}, {48.f, 60.f}}, Vec4{0.35f, 0.88f, 1.f, 1.f});
    Paint::polygon(p, {{64.f, 44.f}, {80.f, 60.f}, {64.f, 60.f}}, Vec4{0.75f, 0.97f, 1.f, 1.f});
    return p;
}

Picture coinsIcon() {
    Picture p = badge(Vec4{1.f, 0.82f, 0.2f, 1.f});
    // A stack of coins and one standing in front.
    for (int i = 0; i < 3; ++i) {
        // Coins are painted from the bottom up at y = 88, 78, 68. Each is 12 px tall at 10 px
        // steps, so it covers the top 2 px of the one below, as in a real stack.
        const float y = 88.f - 10.f * static_cast<float>(i);
        Paint::rect(p, Vec2{30.f, y - 6.f}, Vec2{72.f, y + 6.f}, Vec4{0.6f, 0.38f, 0.02f, 1.f}, 6.f);
        // The bright face ends 4 px above the bottom of the dark shape, which leaves a shaded
        // lower rim on the coin.
        Paint::rect(p, Vec2{31.f, y - 6.f}, Vec2{71.f, y + 2.f}, Vec4{1.f, 0.86f, 0.3f, 1.f}, 5.f);
    }
    ball(p, Vec2{82.f, 70.f}, 24.f, Vec4{1.f, 0.8f, 0.15f, 1.f});
    // The ring's centre is moved 2 px up and left of the ball's, following the shift of the lit
    // disc inside ball.
    Paint::ring(p, Vec2{80.f, 68.f}, 15.f, 3.f, Vec4{0.75f, 0.5f, 0.05f, 1.f});
    return p;
}

Picture specialIcon() {
    Picture p = badge(Vec4{0.55f, 0.6f, 0.95f, 1.f});
    // The larger dark star is the outline of the light one; both start with a point straight up,
    // so their tips line up.
    Paint::polygon(p, star(kCentre, 42.f, 18.f, 5), Vec4{0.2f, 0.18f, 0.4f, 1.f});
    Paint::polygon(p, star(kCentre, 36.f, 15.f, 5), Vec4{1.f, 0.95f, 0.6f, 1.f});
    return p;
}

Picture healIcon() {
    Picture p = badge(Vec4{0.85f, 0.25f, 0.3f, 1.f});
    Paint::rect(p, Vec2{54.f, 30.f}, Vec2{74.f, 98.f}, Vec4{1.f}, 4.f);
    Paint::rect(p, Vec2{30.f, 54.f}, Vec2{98.f, 74.f}, Vec4{1.f}, 4.f);
    return p;
}

Picture magnetIcon() {
    Picture p = badge(Vec4{0.3f, 0.45f, 0.9f, 1.f});
    Paint::ring(p, Vec2{64.f, 62.f}, 24.f, 14.f, kMagnetRed);
    // Wipes the lower half of the ring with the badge's own colour, leaving an arch. This colour
    // must equal the one passed to badge, or a rectangle would show. Its farthest corners are
    // about 49.5 px from the badge's centre, so it stays inside the coloured disc.
    Paint::rect(p, Vec2{30.f, 62.f}, Vec2{98.f, 100.f}, Vec4{0.3f, 0.45f, 0.9f, 1.f});
    // The legs are 14 px wide, as thick as the ring, and centred on x = 40 and 88, which is the
    // ring's radius of 24 either side of 64, so they continue the arch without a step.
    Paint::rect(p, Vec2{33.f, 62.f}, Vec2{47.f, 84.f}, kMagnetRed);
    Paint::rect(p, Vec2{81.f, 62.f}, Vec2{95.f, 84.f}, kMagnetRed);
    Paint::rect(p, Vec2{33.f, 84.f}, Vec2{47.f, 96.f}, kSteel);
    Paint::rect(p, Vec2{81.f, 84.f}, Vec2{95.f, 96.f}, kSteel);
    return p;
}

Picture bombIcon() {
    Picture p = badge(Vec4{0.95f, 0.6f, 0.15f, 1.f});
    Paint::circle(p, Vec2{60.f, 72.f}, 28.f, Vec4{0.12f, 0.12f, 0.15f, 1.f});
    Paint::circle(p, Vec2{50.f, 62.f}, 7.f, Vec4{1.f, 1.f, 1.f, 0.5f});
    Paint::line(p, Vec2{78.f, 50.f}, Vec2{90.f, 34.f}, 5.f, Vec4{0.6f, 0.45f, 0.3f, 1.f});
    // The spark is centred just past the upper end of the fuse and painted last, so it covers that
    // end.
    Paint::polygon(p, star(Vec2{94.f, 30.f}, 12.f, 5.f, 6), Vec4{1.f, 0.95f, 0.3f, 1.f});
    return p;
}

Picture shieldIcon() {
    Picture p = badge(Vec4{0.45f, 0.5f, 0.58f, 1.f});
    Paint::polygon(p, {{64.f, 24.f}, {98.f, 36.f}, {94.f, 76.f}, {64.f, 106.f}, {34.f, 76.f}, {30.f, 36.f}},
                   Vec4{0.85f, 0.88f, 0.95f, 1.f});
    // The darker right half begins on the centre line at x = 64 and stays inside the shield, so
    // the pale metal remains visible as a border.
    Paint::polygon(p, {{64.f, 34.f}, {88.f, 43.f}, {85.f, 74.f}, {64.f, 96.f}},
                   Vec4{0.6f, 0.66f, 0.78f, 1.f});
    return p;
}

Picture immuneIcon() {
    Picture p = badge(Vec4{0.95f, 0.8f, 0.2f, 1.f});
    Paint::polygon(p, star(kCentre, 40.f, 17.f, 5), Vec4{1.f, 1.f, 0.85f, 1.f});
    return p;
}

// A gold coin with a raised rim, a light spot and a star stamped in it.
Picture coin() {
    Picture p = Paint::blank(64, 64);
    Paint::circle(p, Vec2{32.f}, 30.f, Vec4{0.62f, 0.4f, 0.02f, 1.f});
    // Each light disc is 1 px up and left of the darker one beneath it, so the dark edge is
    // thicker at the lower right and the rim looks raised.
    Paint::circle(p, Vec2{31.f}, 28.f, Vec4{1.f, 0.8f, 0.15f, 1.f});
    Paint::circle(p, Vec2{32.f}, 21.f, Vec4{0.88f, 0.62f, 0.06f, 1.f});
    Paint::circle(p, Vec2{31.f}, 20.f, Vec4{1.f, 0.84f, 0.24f, 1.f});
    Paint::polygon(p, star(Vec2{32.f}, 13.f, 5.5f, 5), Vec4{0.85f, 0.58f, 0.05f, 1.f});
    Paint::circle(p, Vec2{20.f, 18.f}, 5.f, Vec4{1.f, 0.97f, 0.8f, 0.9f});
    return p;
}

// A cut gem, blue, with a light facet.
Picture gemIcon() {
    Picture p = Paint::blank(64, 64);
    Paint::polygon(p, {{32.f, 4.f}, {58.f, 26.f}, {32.f, 60.f}, {6.f, 26.f}}, Vec4{0.08f, 0.3f, 0.45f, 1.f});
    Paint::polygon(p, {{32.f, 9.f}, {53.f, 26.f}, {32.f, 53.f}, {11.f, 26.f}}, Vec4{0.35f, 0.85f, 1.f, 1.f});
    // The light and dark facets meet at (32, 26) and reuse the body's corners, so a change to the
    // body's points has to be made in them as well.
    Paint::polygon(p, {{32.f, 9.f}, {53.f, 26.f}, {32.f, 26.f}}, Vec4{0.78f, 0.97f, 1.f, 1.f});
    Paint::polygon(p, {{11.f, 26.f}, {32.f, 26.f}, {32.f, 53.f}}, Vec4{0.2f, 0.62f, 0.85f, 1.f});
    return p;
}

// A skull for the kills.
Picture killsIcon() {
    Picture p = Paint::blank(64, 64);
    const Vec4 dark{0.25f, 0.06f, 0.06f, 1.f};
    Paint::circle(p, Vec2{32.f, 28.f}, 24.f, dark);
    Paint::rect(p, Vec2{18.f, 36.f}, Vec2{46.f, 58.f}, dark, 6.f);
    // The same head and jaw shapes, 3 px smaller on each side, leave the dark ones showing as an
    // outline.
    Paint::circle(p, Vec2{32.f, 28.f}, 21.f, Vec4{1.f, 0.92f, 0.88f, 1.f});
    Paint::rect(p, Vec2{21.f, 38.f}, Vec2{43.f, 55.f}, Vec4{1.f, 0.92f, 0.88f, 1.f}, 4.f);
    Paint::circle(p, Vec2{23.f, 29.f}, 6.f, Vec4{0.9f, 0.25f, 0.22f, 1.f});
    Paint::circle(p, Vec2{41.f, 29.f}, 6.f, Vec4{0.9f, 0.25f, 0.22f, 1.f});
    Paint::polygon(p, {{32.f, 36.f}, {35.f, 42.f}, {29.f, 42.f}}, dark);
    // The tooth gaps end at y = 55, the lower edge of the light jaw, and so run into the outline.
    for (float x : {26.f, 32.f, 38.f}) Paint::line(p, Vec2{x, 48.f}, Vec2{x, 55.f}, 2.f, dark);
    return p;
}

Picture gear() {
    Picture p = Paint::blank(kSize, kSize);
    Paint::polygon(p, star(kCentre, 54.f, 44.f, 8), Vec4{0.9f, 0.92f, 0.96f, 1.f});
    Paint::circle(p, kCentre, 42.f, Vec4{0.9f, 0.92f, 0.96f, 1.f});
    // The hub is a painted disc and not a hole, so whatever lies behind the gear does not show
    // through it.
    Paint::circle(p, kCentre, 18.f, Vec4{0.3f, 0.33f, 0.45f, 1.f});
    return p;
}

// The index counts from 0 and must not be negative, since the remainder would then be negative too
// and fall outside the colour table. Above 2 the colours wrap round, but the symbol stays the
// three dots.
Picture skillBadge(int index) {
    const Vec4 colors[] = {{0.35f, 0.75f, 0.95f, 1.f}, {0.9f, 0.4f, 0.85f, 1.f}, {0.95f, 0.55f, 0.2f, 1.f}};
    Picture p = badge(colors[index % 3]);
    // Power (a bolt), lock-on (a crosshair), bullet storm (three dots).
    if (index == 0) {
        Paint::polygon(p,
                       {{70.f, 22.f}, {40.f, 70.f}, {60.f, 70.f}, {54.f, 106.f}, {88.f, 54.f}, {66.f, 54.f}},
                       Vec4{1.f});
    } else if (index == 1) {
        Paint::ring(p, kCentre, 28.f, 7.f, Vec4{1.f});
        // The cross lines reach 44 px from the centre, well past the ring's radius of 28, which
        // gives the sight its four outer ticks.
        Paint::line(p, Vec2{64.f, 20.f}, Vec2{64.f, 108.f}, 6.f, Vec4{1.f});
        Paint::line(p, Vec2{20.f, 64.f}, Vec2{108.f, 64.f}, 6.f, Vec4{1.f});
    } else {
        for (float x : {40.f, 64.f, 88.f}) Paint::circle(p, Vec2{x, 64.f}, 10.f, Vec4{1.f});
    }
    return p;
}

}  // namespace

// Pairs each picture name with a function that paints it, not with a finished picture. The names
// are plain strings that the compiler cannot check, so renaming one here means finding every place
// that asks for it.
void registerHomePictures() {
    using platform::Pictures::registerPicture;
    registerPicture("RoleIcon/roleIcon1", roleIcon);
    registerPicture("MagicIcon/Icon_AddHp", healIcon);
    registerPicture("MagicIcon/Icon_GetExp", magnetIcon);
    registerPicture("MagicIcon/Icon_Boom", bombIcon);
    registerPicture("MagicIcon/Icon_Shield", shieldIcon);
    registerPicture("MagicIcon/Icon_Immune", immuneIcon);
    registerPicture(kCoinPicture, coin);
    registerPicture(kGearPicture, gear);
    // Names count from 1 while skillBadge counts from 0, so suffix 1 gets the bolt and suffix 3
    // the dots. The lambda copies i because it may run after the loop variable has gone.
    for (int i = 0; i < 3; ++i)
        registerPicture(std::string(kSkillPictureBase) + std::to_string(i + 1),
                        [i] { return skillBadge(i); });
    // The position in this table sets the number in the name: swordIcon gets 1 and reachIcon 5.
    // Reordering it would swap the icons, and the loop bound below has to match its length.
    Picture (*const upgrades[])() = {swordIcon, heartIcon, bulletsIcon, bootIcon, reachIcon};
    for (int i = 0; i < 5; ++i)
        registerPicture(std::string(kUpgradeIconBase) + std::to_string(i + 1), upgrades[i]);
    registerPicture(kCoinChoiceIcon, coinsIcon);
    registerPicture(kSpecialIcon, specialIcon);
    registerPicture(kGemIcon, gemIcon);
    registerPicture(kKillsIcon, killsIcon);
}

}  // namespace content

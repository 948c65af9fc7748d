/*
 * Paints antialiased shapes into the RGBA bytes of a Picture. Each shape function supplies its
 * bounds and a signed distance function to shade, which turns the distance at every pixel centre
 * into coverage and passes it to blend. Shapes therefore stack in call order, each one over what
 * is already there, while fill overwrites. Parts outside the picture are dropped.
 */
#include "platform/ui/Paint.h"

#include <algorithm>
#include <cmath>

namespace platform::Paint {
namespace {

// Blends colour c with coverage a (0..1) over pixel (x, y).
void blend(Picture& p, int x, int y, Vec4 c, float a) {
    if (a <= 0.f || x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                           static_cast<std::size_t>(x)) *
                          4];
    const float sa = std::clamp(c.w * a, 0.f, 1.f);
    const float da = static_cast<float>(px[3]) / 255.f;
    // Source-over with straight alpha: the colour is divided by the resulting alpha again. White
    // at half coverage over an empty pixel gives oa = 0.5 and colour (1 * 0.5) / 0.5 = 1, so the
    // edge stays white instead of darkening.
    const float oa = sa + da * (1.f - sa);
    for (int k = 0; k < 3; ++k) {
        const float s = std::clamp(c[k], 0.f, 1.f), d = static_cast<float>(px[k]) / 255.f;
        const float o = oa > 0.f ? (s * sa + d * da * (1.f - sa)) / oa : 0.f;
        px[k] = static_cast<uint8_t>(std::lround(o * 255.f));
    }
    px[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
}

// Runs shade(x + 0.5, y + 0.5) -> signed distance (negative inside) over a box of pixels and
// blends by a one-pixel soft edge.
template <typename Sdf>
void shade(Picture& p, Vec2 lo, Vec2 hi, Vec4 c, Sdf sdf) {
    // The extra pixel on each side leaves room for the soft edge beyond the bounds. Clamping to
    // the picture makes the loops empty for a shape that lies wholly outside.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    const int x1 = std::min(p.width - 1, static_cast<int>(std::ceil(hi.x)) + 1);
    const int y1 = std::min(p.height - 1, static_cast<int>(std::ceil(hi.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = sdf(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // A pixel centre on the edge (d = 0) gets half coverage; d = -0.5 or less is full and
            // d = 0.5 or more is none.
            blend(p, x, y, c, std::clamp(0.5f - d, 0.f, 1.f));
        }
    ++p.version;
}

}  // namespace

Picture blank(int w, int h, Vec4 color) {
    Picture p;
    // Sizes below 1 are raised to 1, so the picture has at least one pixel.
    p.width = std::max(1, w);
    p.height = std::max(1, h);
    p.rgba.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4, 0);
    fill(p, color);
    return p;
}

// Replaces all four channels, alpha included, without blending, so filling with a transparent
// colour erases the picture.
void fill(Picture& p, Vec4 color) {
    const Vec4 c = glm::clamp(color, Vec4{0.f}, Vec4{1.f}) * 255.f;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        for (int k = 0; k < 4; ++k)
            p.rgba[i + static_cast<std::size_t>(k)] = static_cast<uint8_t>(std::lround(c[k]));
    ++p.version;
}

void rect(Picture& p, Vec2 min, Vec2 max, Vec4 color, float radius) {
    const Vec2 centre = (min + max) * 0.5f, half = glm::abs(max - min) * 0.5f;
    // The radius stops at half the shorter side, where the ends become full half circles.
    const float r = std::clamp(radius, 0.f, std::min(half.x, half.y));
    shade(p, glm::min(min, max), glm::max(min, max), color, [&](Vec2 q) {
        // d is measured from an inner box shrunk by r. With half = (10, 10) and r = 4, a point 10
        // to the right of the centre has d = (4, -6), giving 4 + 0 - 4 = 0, exactly on the edge.
        const Vec2 d = glm::abs(q - centre) - (half - Vec2{r});
        return glm::length(glm::max(d, Vec2{0.f})) + std::min(std::max(d.x, d.y), 0.f) - r;
    });
}

void circle(Picture& p, Vec2 centre, float radius, Vec4 color) {
    shade(p, centre - Vec2{radius}, centre + Vec2{radius}, color,
          [&](Vec2 q) { return glm::length(q - centre) - radius; });
}

void ring(Picture& p, Vec2 centre, float radius, float width, Vec4 color) {
    const float outer = radius + width * 0.5f;
    // The band is centred on radius: radius 10 with width 4 covers distances 8 to 12.
    shade(p, centre - Vec2{outer}, centre + Vec2{outer}, color,
          [&](Vec2 q) { return std::abs(glm::length(q - centre) - radius) - width * 0.5f; });
}

void line(Picture& p, Vec2 a, Vec2 b, float width, Vec4 color) {
    const float h = width * 0.5f;
    shade(p, glm::min(a, b) - Vec2{h}, glm::max(a, b) + Vec2{h}, color, [&](Vec2 q) {
        const Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // t is the nearest point along the segment, held to 0..1, which makes the ends round. When
        // a equals b, t is 0 and the line becomes a dot as wide as the line.
        const float t = len2 > 0.f ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
        return glm::length(q - (a + ab * t)) - h;
    });
}

void polygon(Picture& p, const std::vector<Vec2>& pts, Vec4 color) {
    if (pts.size() < 3) return;
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const Vec2& q : pts) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Distance to the outline, signed by the even-odd rule.
    shade(p, lo, hi, color, [&](Vec2 q) {
        float best = 1e9f;
        bool inside = false;
        // j trails i by one, so the first edge tested is the closing one from the last point to
        // the first.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[j], b = pts[i], ab = b - a;
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 0.f ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
            best = std::min(best, glm::length(q - (a + ab * t)));
            // Counts the edges that a ray to the right of q crosses. The one-sided y comparison
            // counts a corner shared by two edges consistently and keeps horizontal edges out of
            // the division.
            if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -best : best;
    });
}

Vec4 pixel(const Picture& p, int x, int y) {
    // Positions outside the picture read as transparent black.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return Vec4{0.f};
    const uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                                 static_cast<std::size_t>(x)) *
                                4];
    return Vec4{px[0], px[1], px[2], px[3]} / 255.f;
}

}  // namespace platform::Paint

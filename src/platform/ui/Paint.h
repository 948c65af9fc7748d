#pragma once
// Drawing pictures in code (icons, button faces, bar caps): shapes blended over a picture
// with soft, antialiased edges. Coordinates are pixels from the top left; colours 0..1.
// Each call bumps the picture's version, so the renderer uploads it again.
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Resources.h"

namespace platform::Paint {

// A picture of w x h pixels in one colour (transparent by default). [Limit: w, h >= 1]
Picture blank(int w, int h, Vec4 color = Vec4{0.f});

void fill(Picture& p, Vec4 color);
// A rectangle, with rounded corners when radius > 0.
void rect(Picture& p, Vec2 min, Vec2 max, Vec4 color, float radius = 0.f);
void circle(Picture& p, Vec2 centre, float radius, Vec4 color);
void ring(Picture& p, Vec2 centre, float radius, float width, Vec4 color);
void line(Picture& p, Vec2 a, Vec2 b, float width, Vec4 color);
// Any simple polygon (even-odd rule), e.g. a star or an arrow.
void polygon(Picture& p, const std::vector<Vec2>& points, Vec4 color);

// The colour of pixel (x, y), 0..1.
Vec4 pixel(const Picture& p, int x, int y);

}  // namespace platform::Paint

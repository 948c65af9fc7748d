/*
 * Paints the icons of the home screens in pixels and registers each painter under a picture name.
 * A painter starts from an empty picture or from the shared round badge, then lays shapes over one
 * another, so the order of its calls decides what stays visible. registerHomePictures hands over
 * the functions themselves, not finished pictures. The painters share nothing but constants, so
 * none depends on another having run.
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

using platform::Picture;
using platform::Vec2;
using platform::Vec4;
using content::Palette::kButton;
using content::Palette::kMagnetRed;
using content::Palette::kSteel;
namespace Paint = platform::Paint;

// The painters place their shapes in absolute pixels on this 128 by 128 canvas, so changing the
// size alone would not scale the drawings.
constexpr int kSize = 128;
constexpr Vec2 kCentre{64.f, 64.f};

// A round badge in a colour with a light rim, the base of every icon.
Picture badge(Vec4 color) {
    // The dark disc is 6 pixels larger in radius than the coloured one (60 against 54), which
    // leaves an outline around the badge.
    Picture p = Paint::blank(kSize, kSize);
    Paint::circle(p, kCentre, 60.f, Vec4{0.1f, 0.1f, 0.16f, 1.f});
    Paint::circle(p, kCentre, 54.f, color);
    Paint::ring(p, kCentre, 54.f, 4.f, Vec4{1.f, 1.f, 1.f, 0.55f});
    return p;
}

std::vector<Vec2> star(Vec2 c, float outer, float inner, int points, float turn = 0.f) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Each step is half a point's angle, so corners alternate between the two radii: 5 points
        // give 10 corners, 36 degrees apart. The y axis points down, so subtracting the cosine
        // puts the first corner straight above the centre when turn is 0.
        const float a = turn + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(Vec2{c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

Picture roleIcon() {
    Picture p = Paint::blank(kSize, kSize);
    Paint::rect(p, Vec2{4.f}, Vec2{124.f}, Vec4{0.16f, 0.42f, 0.36f, 1.f}, 18.f);
    Paint::circle(p, Vec2{64.f, 46.f}, 22.f, Vec4{0.98f, 0.84f, 0.68f, 1.f});
    Paint::polygon(p, {{30.f, 120.f}, {40.f, 78.f}, {88.f, 78.f}, {98.f, 120.f}},
                   Vec4{0.2f, 0.55f, 0.95f, 1.f});
    Paint::polygon(p, {{38.f, 38.f}, {64.f, 14.f}, {90.f, 38.f}}, Vec4{0.35f, 0.2f, 0.1f, 1.f});
    Paint::line(p, Vec2{96.f, 60.f}, Vec2{118.f, 108.f}, 5.f, Vec4{0.55f, 0.35f, 0.15f, 1.f});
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
    // Paints over the lower half of the ring to leave an arch. The colour must equal the one
    // passed to badge, or the patch shows. Its lower corners lie about 49.5 pixels from the
    // centre, inside the 54 pixel disc.
    Paint::rect(p, Vec2{30.f, 62.f}, Vec2{98.f, 100.f}, Vec4{0.3f, 0.45f, 0.9f, 1.f});
    // The legs continue the arch: 64 - 24 = 40 is the middle of the span from 33 to 47, whose
    // width of 14 equals the ring's.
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
    Paint::polygon(p, star(Vec2{94.f, 30.f}, 12.f, 5.f, 6), Vec4{1.f, 0.95f, 0.3f, 1.f});
    return p;
}

Picture shieldIcon() {
    Picture p = badge(Vec4{0.45f, 0.5f, 0.58f, 1.f});
    Paint::polygon(p, {{64.f, 24.f}, {98.f, 36.f}, {94.f, 76.f}, {64.f, 106.f}, {34.f, 76.f}, {30.f, 36.f}},
                   Vec4{0.85f, 0.88f, 0.95f, 1.f});
    Paint::polygon(p, {{64.f, 34.f}, {88.f, 43.f}, {85.f, 74.f}, {64.f, 96.f}},
                   Vec4{0.6f, 0.66f, 0.78f, 1.f});
    return p;
}

Picture immuneIcon() {
    Picture p = badge(Vec4{0.95f, 0.8f, 0.2f, 1.f});
    Paint::polygon(p, star(kCentre, 40.f, 17.f, 5), Vec4{1.f, 1.f, 0.85f, 1.f});
    return p;
}

Picture coin() {
    Picture p = Paint::blank(64, 64);
    Paint::circle(p, Vec2{32.f}, 30.f, Vec4{0.8f, 0.55f, 0.05f, 1.f});
    Paint::circle(p, Vec2{32.f}, 25.f, Vec4{1.f, 0.85f, 0.2f, 1.f});
    Paint::rect(p, Vec2{28.f, 16.f}, Vec2{36.f, 48.f}, Vec4{0.85f, 0.6f, 0.05f, 1.f}, 3.f);
    return p;
}

Picture gear() {
    Picture p = Paint::blank(kSize, kSize);
    Paint::polygon(p, star(kCentre, 54.f, 44.f, 8), Vec4{0.9f, 0.92f, 0.96f, 1.f});
    Paint::circle(p, kCentre, 42.f, Vec4{0.9f, 0.92f, 0.96f, 1.f});
    Paint::circle(p, kCentre, 18.f, Vec4{0.3f, 0.33f, 0.45f, 1.f});
    return p;
}

Picture skillBadge(int index) {
    const Vec4 colors[] = {{0.35f, 0.75f, 0.95f, 1.f}, {0.9f, 0.4f, 0.85f, 1.f}, {0.95f, 0.55f, 0.2f, 1.f}};
    // The colour wraps at three but the sign does not: an index other than 0 or 1 gets the dots.
    Picture p = badge(colors[index % 3]);
    // Power (a bolt), lock-on (a crosshair), bullet storm (three dots).
    if (index == 0) {
        Paint::polygon(p,
                       {{70.f, 22.f}, {40.f, 70.f}, {60.f, 70.f}, {54.f, 106.f}, {88.f, 54.f}, {66.f, 54.f}},
                       Vec4{1.f});
    } else if (index == 1) {
        Paint::ring(p, kCentre, 28.f, 7.f, Vec4{1.f});
        Paint::line(p, Vec2{64.f, 20.f}, Vec2{64.f, 108.f}, 6.f, Vec4{1.f});
        Paint::line(p, Vec2{20.f, 64.f}, Vec2{108.f, 64.f}, 6.f, Vec4{1.f});
    } else {
        for (float x : {40.f, 64.f, 88.f}) Paint::circle(p, Vec2{x, 64.f}, 10.f, Vec4{1.f});
    }
    return p;
}

}  // namespace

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
    // Picture names count from 1 and indices from 0, so Skill1 calls skillBadge(0). Each painter
    // holds its own copy of i and does not need the loop variable later.
    for (int i = 0; i < 3; ++i)
        registerPicture(std::string(kSkillPictureBase) + std::to_string(i + 1),
                        [i] { return skillBadge(i); });
}

}  // namespace content

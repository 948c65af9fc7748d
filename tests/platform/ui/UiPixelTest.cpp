/*
 * These tests draw real frames in a 640 x 360 window and judge the UI by its pixels. That is half
 * the nominal size, so a canvas unit covers half a pixel. A test builds its labels and images,
 * calls draw() to render and read back the frame, and then looks at single pixels or takes the ink
 * of a screen box. Inks are counted or compared with each other, so no reference images are
 * needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UiFixture.h"
#include "support/TestWindow.h"
#include "support/VirtualDisplay.h"

using namespace platform;

namespace {

// Ink of a rectangle of the frame: true where a pixel is brighter than the dark clear colour.
struct Ink {
    // The flags run row by row, width x height of them, so pixel (x, y) is on[y * width + x].
    int width = 0, height = 0;
    std::vector<bool> on;
    int count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }
};

class UiPixelTest : public UiTest {
protected:
    // The canvas is made last, so it is still null if a check above ends the setup early.
    void SetUp() override {
        UiTest::SetUp();
        REQUIRE_VIRTUAL_DISPLAY();
        WindowOptions w;
        w.width = 640;
        w.height = 360;
        window_.emplace(w);
        Render::settings().clearColor = Vec3{0.f};
        ASSERT_TRUE(Fonts::loaded()) << "the UI font did not load";
        canvas = &UiSystem::makeCanvas("Canvas");
    }
    // The window goes before the engine is torn down. Resetting an empty optional does nothing, so
    // this also works when the setup ended before a window was made.
    void TearDown() override {
        window_.reset();
        UiTest::TearDown();
    }
    std::optional<UiTestWindow> window_;

    // On this screen the 48-unit font is 24 pixels high and the 240 x 60 box covers 120 x 30
    // pixels.
    Label& label(const char* text, Vec2 at) {
        Label& l = UiSystem::makeLabel("Label", canvas->transform(), text, 48.f, Vec2{240.f, 60.f});
        l.object().getComponent<UiRect>()->setAnchoredPosition(at);
        return l;
    }

    // Two frames: the first may rebuild the glyph atlas for new characters.
    void draw() {
        frames(2);
        frame = Render::readFrame(width, height);
        ASSERT_EQ(width, 640);
    }

    // Reads the last frame, so draw() must come first, and the box must lie inside that frame. Box
    // edges are cut to whole pixels.
    Ink ink(const UiBox& box) const {
        Ink k;
        const int x0 = static_cast<int>(box.min.x), y0 = static_cast<int>(box.min.y);
        k.width = static_cast<int>(box.size().x);
        k.height = static_cast<int>(box.size().y);
        for (int y = y0; y < y0 + k.height; ++y)
            for (int x = x0; x < x0 + k.width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
                // There are four bytes per pixel, and the sum of the three colours must exceed
                // 300, an average above 100. This leaves out the faint rims of smoothed glyphs.
                k.on.push_back(frame[i] + frame[i + 1] + frame[i + 2] > 3 * 100);
            }
        return k;
    }

    // Gives the share of differing pixels among those lit in either ink, from 0 for equal shapes
    // to 1 for no overlap. Two inks of 3 pixels sharing 2 light 4 in all and differ in 2, which
    // gives 0.5. Two empty inks give 0. Pixels are paired by index, so both boxes need the same
    // width.
    static double difference(const Ink& a, const Ink& b) {
        int diff = 0, any = 0;
        for (std::size_t i = 0; i < a.on.size() && i < b.on.size(); ++i) {
            diff += a.on[i] != b.on[i];
            any += a.on[i] || b.on[i];
        }
        return any ? static_cast<double>(diff) / any : 0.0;
    }

    Canvas* canvas = nullptr;
    std::vector<uint8_t> frame;
    int width = 0, height = 0;
};

TEST_F(UiPixelTest, AChineseLabelsRectangleHoldsItsGlyphsAndNoMissingGlyphBoxes) {
    const char* text = "请先同意隐私协议";
    Label& l = label(text, Vec2{0.f, 60.f});
    // Eight characters of about 26 units each take some 208 of the 240 units.
    l.fontSize = 26.f;  // 8 characters on one line of the 240-unit box
    // One character per label, to compare glyph shapes.
    Label& a = label("你", Vec2{-200.f, -80.f});
    Label& b = label("好", Vec2{0.f, -80.f});
    Label& missing = label("\xEE\x80\x80", Vec2{200.f, -80.f});  // U+E000, in no font
    // Equal squares of 30 x 30 pixels, at positions that halve to whole pixels, let the inks be
    // compared pixel by pixel.
    for (Label* x : {&a, &b, &missing}) x->object().getComponent<UiRect>()->sizeDelta = Vec2{60.f, 60.f};
    draw();
    // Every shown character is in the atlas by now, whether the build collected it or not.
    for (std::size_t i = 0; i < std::strlen(text);)
        EXPECT_TRUE(Fonts::hasGlyph(platform::decodeUtf8(text, i)));

    const Ink sentence = ink(l.object().getComponent<UiRect>()->screenBox());
    EXPECT_GT(sentence.count(), 300) << "the label's rectangle holds glyph pixels";
    const Ink inkA = ink(a.object().getComponent<UiRect>()->screenBox());
    const Ink inkB = ink(b.object().getComponent<UiRect>()->screenBox());
    const Ink inkMissing = ink(missing.object().getComponent<UiRect>()->screenBox());
    EXPECT_GT(inkA.count(), 40);
    EXPECT_GT(inkB.count(), 40);
    // Missing glyphs all draw the same fallback: real glyphs differ from it and from each other.
    EXPECT_GT(difference(inkA, inkB), 0.3);
    EXPECT_GT(difference(inkA, inkMissing), 0.3);
    EXPECT_GT(difference(inkB, inkMissing), 0.3);
    // Asked after drawing: even a label that uses the character must not make it count as present.
    EXPECT_FALSE(Fonts::hasGlyph(0xE000));
}

TEST_F(UiPixelTest, ACharacterOutsideTheBuiltAtlasIsAddedAndDrawn) {
    // U+9F98 is in the font but in no table or source of the game.
    const char32_t rare = 0x9F98;
    // If the character were already there, the check after draw() would prove nothing about adding
    // it.
    ASSERT_FALSE(Fonts::hasGlyph(rare));
    Label& l = label("\xE9\xBE\x98", Vec2{0.f, 0.f});
    // This label shows the fallback shape in a box of the same size, so the comparison below can
    // tell a real glyph from it.
    Label& fallback = label("\xEE\x80\x80", Vec2{0.f, -100.f});
    draw();
    EXPECT_TRUE(Fonts::hasGlyph(rare));
    const Ink k = ink(l.object().getComponent<UiRect>()->screenBox());
    const Ink f = ink(fallback.object().getComponent<UiRect>()->screenBox());
    EXPECT_GT(k.count(), 40);
    EXPECT_GT(difference(k, f), 0.3);
}

TEST_F(UiPixelTest, LabelsAlignInTheirRectanglesAndImagesFillThem) {
    Image& bar = UiSystem::makeImage("Bar", canvas->transform(), Vec4{0.f, 1.f, 0.f, 1.f}, Vec2{200.f, 20.f});
    bar.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, 100.f});
    Label& left = label("Lv", Vec2{0.f, 0.f});
    left.align = TextAlign::Left;
    draw();
    // 640 x 360 is half the reference size: the bar is 100 x 10 pixels around (320, 130).
    const std::size_t inside = (static_cast<std::size_t>(130) * 640 + 320) * 4;
    EXPECT_EQ(frame[inside + 1], 255);
    // The bar's right edge is at x 370, so 375 is just past it and must still show the black clear
    // colour.
    const std::size_t outside = (static_cast<std::size_t>(130) * 640 + 375) * 4;
    EXPECT_EQ(frame[outside + 1], 0);
    const UiBox box = left.object().getComponent<UiRect>()->screenBox();
    const Ink k = ink(box);
    // The 120-pixel box is split at 60. Centred text would leave ink on both sides of that line.
    int leftInk = 0, rightInk = 0;
    for (int y = 0; y < k.height; ++y)
        for (int x = 0; x < k.width; ++x) (x < k.width / 2 ? leftInk : rightInk) += k.on[y * k.width + x];
    EXPECT_GT(leftInk, 20);
    EXPECT_EQ(rightInk, 0) << "left-aligned text keeps to the left";
}

TEST_F(UiPixelTest, ImagesShowPicturesByResourcePathAndFallBackToTheirColour) {
    // A picture drawn in code: left half red, right half blue.
    Pictures::registerPicture("Test/Halves", [] {
        Picture p;
        p.width = 8;
        p.height = 8;
        // resize() fills with zeros, so green stays 0 in every pixel and needs no line below.
        p.rgba.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* px = &p.rgba[static_cast<std::size_t>(y * 8 + x) * 4];
                px[0] = x < 4 ? 255 : 0;
                px[2] = x < 4 ? 0 : 255;
                px[3] = 255;
            }
        return p;
    });
    Image& pic = UiSystem::makeImage("Icon", canvas->transform(), Vec4{1.f}, Vec2{200.f, 100.f});
    pic.setPicture("Test/Halves");
    // The picture is found as soon as it is set, before a frame is drawn.
    ASSERT_NE(pic.picture(), nullptr);
    Image& unknown =
        UiSystem::makeImage("Missing", canvas->transform(), Vec4{0.f, 1.f, 0.f, 1.f}, Vec2{100.f, 100.f});
    unknown.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{400.f, 0.f});
    unknown.setPicture("Test/NoSuchPicture");
    EXPECT_EQ(unknown.picture(), nullptr);
    draw();
    // The picture spans x 270..370 and y 155..205 on the half-size screen.
    auto at = [&](int x, int y) { return &frame[(static_cast<std::size_t>(y) * 640 + x) * 4]; };
    // Both samples lie 20 pixels inside the outer edges and 30 from the seam at x 320, where
    // scaling up 8 pixels could blend the halves. The wide limits leave room for filtering.
    EXPECT_GT(at(290, 180)[0], 200);
    EXPECT_LT(at(290, 180)[2], 50);
    EXPECT_GT(at(350, 180)[2], 200);
    EXPECT_LT(at(350, 180)[0], 50);
    EXPECT_EQ(at(520, 180)[1], 255) << "an unknown picture leaves the plain colour";
}

TEST_F(UiPixelTest, WorldTextAndTheSceneDrawTogether) {
    SceneObject& cam = SceneObject::create("Main Camera");
    cam.addComponent<Camera>();
    cam.transform().setPosition(Vec3{0.f, 0.f, -6.f});
    SceneObject& box = SceneObject::create("Box");
    // Unlit, the box shows its plain red, so the last check can ask for exactly 255 without a
    // light in the scene.
    box.addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 0.f, 0.f, 1.f}).material.unlit = true;
    box.transform().setPosition(Vec3{1.5f, 0.f, 0.f});
    SceneObject& num = SceneObject::create("Damage");
    auto& t = num.addComponent<WorldText>();
    t.setText("128");
    t.fontSize = 60.f;
    num.transform().setPosition(Vec3{-1.5f, 0.f, 0.f});
    draw();
    Vec2 at;
    ASSERT_TRUE(Render::worldToScreen(num.transform().position(), at));
    // A window of 60 x 30 pixels around the projected point; the red box on the other side of the
    // screen stays out of it.
    const Ink k = ink(UiBox{at - Vec2{30.f, 15.f}, at + Vec2{30.f, 15.f}});
    EXPECT_GT(k.count(), 50) << "the number is drawn where its object is";
    Vec2 red;
    ASSERT_TRUE(Render::worldToScreen(box.transform().position(), red));
    // Each coordinate is cut to a whole number before the multiplication. A fraction left in y
    // would be multiplied by 640 and shift the column.
    const std::size_t i = (static_cast<std::size_t>(red.y) * 640 + static_cast<std::size_t>(red.x)) * 4;
    EXPECT_EQ(frame[i], 255);
}

}  // namespace

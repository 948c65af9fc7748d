#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/Devices.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/KeyLimits.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "support/TestWindow.h"
#include "support/VirtualDisplay.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

using namespace platform;

namespace {

// Channels run from 0 to 255. They are held as int so that a failed check prints numbers instead
// of characters.
struct Rgb {
    int r, g, b;
};

class RenderPixelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The display check stands before the window is created, because the window needs that
        // display.
        REQUIRE_VIRTUAL_DISPLAY();
        WindowOptions w;
        w.width = 320;
        w.height = 240;
        window_.emplace(w);
        RenderSettings& s = Render::settings();
        // s refers to the settings that Render shares with its callers, so this assignment wipes
        // whatever an earlier test left there. A test that wants other values changes them after
        // SetUp.
        s = RenderSettings{};
        s.clearColor = Vec3{0.1f, 0.2f, 0.8f};
        s.fog = false;
        // A camera 6 units in front of the origin, looking at it along +z.
        SceneObject& cam = SceneObject::create("Main Camera");
        cam.addComponent<Camera>();
        cam.transform().setPosition(Vec3{0.f, 0.f, -6.f});
    }
    void TearDown() override {
        // The window goes first, while the engine that the base class tears down is still there.
        window_.reset();
        EngineTest::TearDown();
    }
    // Optional, so that the window opens inside SetUp, after the display check, and not when the
    // fixture is constructed.
    std::optional<TestWindow> window_;

    // Takes fractions of the frame from 0 to 1, with y growing downwards. Scaling by width - 1 and
    // height - 1 keeps 1.0 on the last column and row. For example (0.5, 0.5) at 320 x 240
    // truncates to x 159 and y 119, and its four bytes start at (119 * 320 + 159) * 4 = 152956.
    // Alpha is dropped.
    Rgb pixel(float fx, float fy) {
        const int x = static_cast<int>(fx * static_cast<float>(width_ - 1));
        const int y = static_cast<int>(fy * static_cast<float>(height_ - 1));
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
        return Rgb{frame_[i], frame_[i + 1], frame_[i + 2]};
    }
    void draw() {
        Render::drawFrame();
        // readFrame also sets width_ and height_, so pixel() follows the size of the frame it
        // reads, even after a switch to fullscreen.
        frame_ = Render::readFrame(width_, height_);
        ASSERT_GT(width_, 0);
    }

    std::vector<uint8_t> frame_;
    int width_ = 0, height_ = 0;
};

// The clear colour from SetUp in bytes: 0.1, 0.2 and 0.8 times 255 are 25.5, 51 and 204. The
// tolerance of 1 allows for rounding.
void expectClear(Rgb p) {
    EXPECT_NEAR(p.r, 26, 1);
    EXPECT_NEAR(p.g, 51, 1);
    EXPECT_NEAR(p.b, 204, 1);
}

TEST_F(RenderPixelTest, ARedBoxInTheMiddleIsRedAndTheRestIsTheClearColour) {
    SceneObject& box = SceneObject::create("Box");
    box.addComponent<MeshRenderer>(Shape::Box, Vec4{0.9f, 0.05f, 0.05f, 1.f});
    box.transform().setEulerAngles(Vec3{20.f, 30.f, 0.f});
    draw();

    EXPECT_EQ(width_, 320);
    EXPECT_EQ(height_, 240);
    const Rgb centre = pixel(0.5f, 0.5f);
    // Full red would be 0.9 * 255, about 229. The box is lit and turned, so its face may be
    // darker, and the check asks only for clearly red.
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    // Four corners and a point left of the box. The first entry names the pair type, and the
    // others take it from there.
    for (auto [x, y] :
         {std::pair{0.02f, 0.02f}, {0.98f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}, {0.15f, 0.5f}})
        expectClear(pixel(x, y));
}

TEST_F(RenderPixelTest, TheWorldsRightIsTheScreensRightAndUpIsUp) {
    // The camera looks along +z: world +x must show on the right, +y at the top.
    SceneObject& right = SceneObject::create("Right");
    right.addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 0.f, 0.f, 1.f}).material.unlit = true;
    right.transform().setPosition(Vec3{1.5f, 0.f, 0.f});
    SceneObject& up = SceneObject::create("Up");
    up.addComponent<MeshRenderer>(Shape::Box, Vec4{0.f, 1.f, 0.f, 1.f}).material.unlit = true;
    up.transform().setPosition(Vec3{0.f, 1.2f, 0.f});
    up.transform().setLocalScale(Vec3{0.5f});
    draw();
    // Projects x = 1.5 by hand: 1.5 / 6 is the slope from the camera, 0.364 serves as half the
    // view's height at depth 1, and 1.333 is width over height. Halving turns the -1 to 1 range
    // into a fraction: 0.5 + 0.258 = 0.758, column 241. Moving the camera or resizing the window
    // changes these numbers.
    const Rgb r = pixel(0.5f + 1.5f / 6.f / 0.364f / 1.333f * 0.5f, 0.5f);
    EXPECT_EQ(r.r, 255);
    EXPECT_EQ(r.g, 0);
    // The mirrored point has to stay empty, so a picture flipped left to right fails here too.
    expectClear(pixel(0.5f - 1.5f / 6.f / 0.364f / 1.333f * 0.5f, 0.5f));
    // Height needs no aspect factor. The offset is subtracted because rows count from the top: 0.5
    // - 0.275 = 0.225, row 53.
    const Rgb u = pixel(0.5f, 0.5f - 1.2f / 6.f / 0.364f * 0.5f);
    EXPECT_EQ(u.g, 255);
    EXPECT_EQ(u.r, 0);
}

TEST_F(RenderPixelTest, LightShadesFacesAndEmissiveAndUnlitStayBright) {
    // Two spheres side by side: a plain lit one and an unlit one of the same colour.
    SceneObject& lit = SceneObject::create("Lit");
    lit.addComponent<MeshRenderer>(Shape::Sphere, Vec4{0.2f, 0.8f, 0.2f, 1.f});
    lit.transform().setPosition(Vec3{-1.f, 0.f, 0.f});
    SceneObject& flat = SceneObject::create("Flat");
    auto& mr = flat.addComponent<MeshRenderer>(Shape::Sphere, Vec4{0.2f, 0.8f, 0.2f, 1.f});
    mr.material.unlit = true;
    flat.transform().setPosition(Vec3{1.f, 0.f, 0.f});
    Render::settings().lightDirection = Vec3{0.f, -1.f, 0.f};  // straight down: tops lit, fronts dim
    draw();

    // Unlit: exactly its colour everywhere on it.
    const Rgb u = pixel(0.5f + 1.f / 6.f * 0.9f, 0.5f);
    // 0.8 * 255 = 204, the material's green with no shading applied.
    EXPECT_NEAR(u.g, 204, 2);
    // Lit: the upper part is brighter than the lower part.
    const float sx = 0.5f - 0.155f;
    // Rows 102 and 136 lie on either side of the middle row 119. With the light pointing straight
    // down, the upper one faces it more, and the margin of 20 rules out mere rounding.
    EXPECT_GT(pixel(sx, 0.43f).g, pixel(sx, 0.57f).g + 20);
}

TEST_F(RenderPixelTest, ManyAlikeObjectsDrawInOneCall) {
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            SceneObject& o = SceneObject::create("Gem");
            o.addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 1.f, 0.f, 1.f});
            o.transform().setPosition(
                Vec3{(static_cast<float>(i) - 4.5f) * 0.5f, (static_cast<float>(j) - 4.5f) * 0.4f, 0.f});
            o.transform().setLocalScale(Vec3{0.2f});
        }
    draw();
    EXPECT_EQ(Render::stats().meshes, 100);
    EXPECT_EQ(Render::stats().drawCalls, 1);
    const Rgb p = pixel(0.5f + 0.25f / 6.f * 0.9f, 0.5f + 0.2f / 4.5f * 0.9f);
    EXPECT_GT(p.r, 100);
    EXPECT_GT(p.g, 100);
}

// The camera 6 units from the origin with a 40 degree view on a 240 pixel tall frame: a unit
// sphere there is about 55 pixels across. What a single mesh costs by where it stands and how
// big it is: the finest detail near and big, coarser with distance and for small parts, nothing
// for what lies outside the view or is too small to see.
TEST_F(RenderPixelTest, AMeshCostsTrianglesByItsSizeOnScreenAndNothingOutsideTheView) {
    struct Case {
        const char* what;
        Shape shape;
        Vec3 position;
        float scale;
        long triangles;  // 0: not drawn
    };
    const Case cases[] = {
        {"a sphere filling the view", Shape::Sphere, {0.f, 0.f, 0.f}, 4.f, 160},
        {"a body-sized sphere", Shape::Sphere, {0.f, 0.f, 0.f}, 1.5f, 64},
        {"the same sphere farther off", Shape::Sphere, {0.f, 0.f, 10.f}, 1.5f, 24},
        {"an eye", Shape::Sphere, {0.f, 0.f, 0.f}, 0.15f, 12},
        {"a speck far off", Shape::Sphere, {0.f, 0.f, 60.f}, 0.05f, 0},
        {"a capsule body far off", Shape::Capsule, {0.f, 0.f, 24.f}, 1.f, 24},
        {"a cylinder filling the view", Shape::Cylinder, {0.f, 0.f, 0.f}, 3.f, 160},
        {"a cone horn", Shape::Cone, {0.f, 0.f, 0.f}, 0.12f, 12},
        {"a box, near or far", Shape::Box, {0.f, 0.f, 0.f}, 3.f, 12},
        {"a sphere left of the view", Shape::Sphere, {-20.f, 0.f, 0.f}, 1.f, 0},
        {"a sphere above the view", Shape::Sphere, {0.f, 12.f, 0.f}, 1.f, 0},
        {"a sphere behind the camera", Shape::Sphere, {0.f, 0.f, -10.f}, 1.f, 0},
        {"a sphere past the far plane", Shape::Sphere, {0.f, 0.f, 400.f}, 30.f, 0},
        {"a big sphere whose edge reaches into the view", Shape::Sphere, {-9.f, 0.f, 0.f}, 12.f, 160},
    };
    for (const Case& c : cases) {
        SceneObject& o = SceneObject::create("Thing");
        o.addComponent<MeshRenderer>(c.shape, Vec4{0.9f, 0.2f, 0.2f, 1.f});
        o.transform().setPosition(c.position);
        o.transform().setLocalScale(Vec3{c.scale});
        draw();
        EXPECT_EQ(Render::stats().triangles, c.triangles) << c.what;
        EXPECT_EQ(Render::stats().meshes, c.triangles > 0 ? 1 : 0) << c.what;
        EXPECT_EQ(Render::stats().culled, c.triangles > 0 ? 0 : 1) << c.what;
        o.setActive(false);
    }
}

// Meshes of every shape at one level of detail share a call, whatever their shape; shadows
// share the call of see-through meshes of their size; both kinds of particles share one.
TEST_F(RenderPixelTest, DrawCallsGoByMeshSizeNotByShape) {
    for (Shape shape : {Shape::Box, Shape::Sphere, Shape::Cone, Shape::Plane}) {
        SceneObject& o = SceneObject::create("Small");
        o.addComponent<MeshRenderer>(shape, Vec4{1.f}).groundShadow = true;
        o.transform().setLocalScale(Vec3{0.1f});
    }
    SceneObject& glass = SceneObject::create("Glass");
    glass.addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 1.f, 1.f, 0.5f});
    glass.transform().setLocalScale(Vec3{0.1f});
    for (bool additive : {false, true}) {
        SceneObject& o = SceneObject::create("Burst");
        o.setActive(false);
        auto& fx = o.addComponent<ParticleEffect>();
        fx.bursts = {{0.f, 5}};
        fx.additive = additive;
        fx.playOnActivate = false;
        o.setActive(true);
        fx.play();
    }
    draw();
    EXPECT_EQ(Render::stats().meshes, 5);
    EXPECT_EQ(Render::stats().particles, 10);
    EXPECT_EQ(Render::stats().drawCalls, 3)
        << "the four small meshes, the shadows with the glass, the particles";
}

// At a lower render scale the scene is drawn smaller and stretched over the whole frame: the
// frame keeps its size, the box its place, and its edges come out soft (blended pixels) where at
// full resolution every pixel is the box's or the clear colour.
TEST_F(RenderPixelTest, ALowerRenderScaleDrawsTheSceneSmallerAndStretchesItOverTheFrame) {
    SceneObject& box = SceneObject::create("Box");
    box.addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 0.f, 0.f, 1.f}).material.unlit = true;
    box.transform().setEulerAngles(Vec3{0.f, 0.f, 30.f});
    auto blended = [this] {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
                const int r = frame_[i], b = frame_[i + 2];
                const bool clear = std::abs(r - 26) <= 1 && std::abs(b - 204) <= 1;
                const bool red = r >= 254 && b <= 1;
                n += !clear && !red;
            }
        return n;
    };
    struct Case {
        float scale;
        float drawn;
        bool soft;
    };
    for (const Case c :
         {Case{1.f, 1.f, false}, Case{0.5f, 0.5f, true}, Case{0.2f, 0.5f, true}, Case{0.75f, 0.75f, true}}) {
        Render::setRenderScale(c.scale);
        draw();
        EXPECT_EQ(width_, 320);
        EXPECT_EQ(height_, 240);
        EXPECT_EQ(Render::renderScale(), c.drawn) << c.scale;
        EXPECT_EQ(pixel(0.5f, 0.5f).r, 255) << c.scale;
        expectClear(pixel(0.05f, 0.05f));
        if (c.soft)
            EXPECT_GT(blended(), 20) << c.scale;
        else
            EXPECT_EQ(blended(), 0);
    }
    Render::setRenderScale(1.f);
}

// What the camera follows is never hidden: scenery between the camera and the hero fades to
// see-through (and back once it no longer covers), scenery beside it stays solid, and what is
// drawn on top (the hero's bars) shows over a wall that does not fade.
TEST_F(RenderPixelTest, SceneryCoveringTheFollowedHeroTurnsSeeThroughAndBarsDrawOnTop) {
    SceneObject* cam = SceneObject::find("Main Camera");
    SceneObject& hero = SceneObject::create("Hero");
    auto& body = hero.addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 0.f, 0.f, 1.f});
    body.material.unlit = true;
    body.offset = Vec3{0.f, 1.f, 0.f};
    auto& follow = cam->addComponent<FollowCamera>();
    follow.target = hero.ref();
    follow.smoothTime = 0.f;
    follow.snap();
    // Half-way from the camera to the hero's middle, and a second one well to the side.
    const Vec3 middle = (cam->transform().position() + Vec3{0.f, 1.f, 0.f}) * 0.5f;
    auto wall = [](const char* name, Vec3 at, bool fades) -> MeshRenderer& {
        SceneObject& o = SceneObject::create(name);
        auto& m = o.addComponent<MeshRenderer>(Shape::Box, Vec4{0.f, 1.f, 0.f, 1.f});
        m.material.unlit = true;
        m.fadeWhenCovering = fades;
        o.transform().setPosition(at);
        o.transform().setLocalScale(Vec3{2.f});
        return m;
    };
    MeshRenderer& tree = wall("Tree", middle, true);
    MeshRenderer& rock = wall("Rock", middle + Vec3{3.f, 0.f, 0.f}, true);
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) Engine::runFrame(1.f / 60.f);
        frame_ = Render::readFrame(width_, height_);
    };
    auto at = [this](Vec3 world) {
        Vec2 p;
        EXPECT_TRUE(Render::worldToScreen(world, p));
        return pixel(p.x / static_cast<float>(width_ - 1), p.y / static_cast<float>(height_ - 1));
    };

    frames(30);
    const Rgb heroSeen = at(Vec3{0.f, 1.f, 0.f});
    EXPECT_GT(heroSeen.r, 120) << "the hero shows through the tree";
    EXPECT_GT(heroSeen.g, 60) << "through it: the tree is still there, see-through";
    EXPECT_EQ(tree.coverFade, 1.f);
    EXPECT_EQ(at(rock.transform().position()).g, 255) << "scenery beside the line of sight stays solid";
    EXPECT_EQ(rock.coverFade, 0.f);

    // Moved off the line of sight, the tree fades back to solid.
    tree.transform().setPosition(middle + Vec3{-3.f, 0.f, 0.f});
    frames(30);
    EXPECT_EQ(tree.coverFade, 0.f);
    EXPECT_EQ(at(tree.transform().position()).g, 255);

    // A wall that never fades hides the hero, but not a bar drawn on top.
    wall("Wall", middle, false);
    frames(2);
    EXPECT_LT(at(Vec3{0.f, 1.f, 0.f}).r, 10) << "the plain wall hides the hero";
    auto& bar = SceneObject::create("Bar", &hero.transform())
                    .addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 1.f, 1.f, 1.f});
    bar.material.unlit = true;
    bar.drawOnTop = true;
    bar.offset = Vec3{0.f, 1.f, 0.f};
    bar.scale = Vec3{0.6f};
    frames(2);
    const Rgb barSeen = at(Vec3{0.f, 1.f, 0.f});
    EXPECT_EQ(barSeen.r, 255);
    EXPECT_EQ(barSeen.b, 255) << "the bar, white, over the wall";
}

TEST_F(RenderPixelTest, ParticlesDrawAsBillboardsInTheirTint) {
    Render::settings().clearColor = Vec3{0.f};
    SceneObject& o = SceneObject::create("Burst");
    // The effect is set up while its object is inactive, so activation sees the finished values.
    // With playOnActivate off, the burst starts at play().
    o.setActive(false);
    auto& fx = o.addComponent<ParticleEffect>();
    fx.bursts = {{0.f, 40}};
    // No speed and no radius keep the 40 particles at the origin, under the centre pixel.
    fx.speed = Vec2{0.f, 0.f};
    fx.size = Vec2{1.f, 1.f};
    fx.shapeRadius = 0.f;
    fx.material.color = Vec4{0.f, 1.f, 0.f, 1.f};
    fx.playOnActivate = false;
    o.setActive(true);
    fx.play();
    draw();
    // No engine frame runs between play() and draw(), so a burst due at time 0 has to be out
    // without waiting for an update.
    EXPECT_EQ(Render::stats().particles, 40);
    const Rgb c = pixel(0.5f, 0.5f);
    EXPECT_GT(c.g, 200);
    EXPECT_LT(c.r, 20);
    const Rgb edge = pixel(0.05f, 0.05f);
    EXPECT_EQ(edge.g, 0);
}

TEST_F(RenderPixelTest, GroundShadowsDarkenTheGroundUnderAnObject) {
    SceneObject* cam = SceneObject::find("Main Camera");
    cam->transform().setPosition(Vec3{0.f, 10.f, 0.f});
    // Looking straight down makes the view parallel to the y axis, so +z is given as the up
    // direction instead.
    cam->transform().lookAt(Vec3{0.f}, Vec3{0.f, 0.f, 1.f});
    SceneObject& ground = SceneObject::create("Ground");
    ground.addComponent<MeshRenderer>(Shape::Plane, Vec4{1.f}).material.unlit = true;
    ground.transform().setLocalScale(Vec3{40.f, 1.f, 40.f});
    SceneObject& gem = SceneObject::create("Gem");
    auto& mr = gem.addComponent<MeshRenderer>(Shape::Sphere, Vec4{0.f, 0.f, 1.f, 1.f});
    mr.material.unlit = true;
    mr.groundShadow = true;
    gem.transform().setPosition(Vec3{3.f, 2.f, 0.f});
    gem.transform().setLocalScale(Vec3{0.5f});
    draw();
    Vec2 under, beside;
    // The line from the camera at height 10 to (3, 0, 0) passes height 2 at x = 2.4, which is 0.6
    // short of the gem's centre. The pixel therefore shows the shadow on the ground and not the
    // gem above it.
    ASSERT_TRUE(Render::worldToScreen(Vec3{3.f, 0.f, 0.f}, under));
    ASSERT_TRUE(Render::worldToScreen(Vec3{-3.f, 0.f, 0.f}, beside));
    // Dividing by the last column and row turns pixels back into the fractions that pixel() takes.
    const Rgb u = pixel(under.x / 319.f, under.y / 239.f);
    const Rgb b = pixel(beside.x / 319.f, beside.y / 239.f);
    EXPECT_EQ(b.r, 255);
    EXPECT_NEAR(u.r, 255 * (1.f - Render::settings().shadowAlpha), 4);
    EXPECT_EQ(u.r, u.b) << "the shadow is grey, not the gem's blue";
}

TEST_F(RenderPixelTest, FogFadesFarObjectsIntoTheFogColour) {
    RenderSettings& s = Render::settings();
    s.fog = true;
    s.fogColor = Vec3{1.f, 1.f, 1.f};
    s.fogStart = 1.f;
    s.fogEnd = 5.f;
    SceneObject& box = SceneObject::create("Far box");
    box.addComponent<MeshRenderer>(Shape::Box, Vec4{0.f, 0.f, 0.f, 1.f});
    // The box's centre is 12 units from the camera, far beyond fogEnd at 5. Its own colour is
    // black and the clear colour's red is 26, so a value above 240 has to come from the fog.
    box.transform().setPosition(Vec3{0.f, 0.f, 6.f});
    box.transform().setLocalScale(Vec3{6.f});
    draw();
    const Rgb c = pixel(0.5f, 0.5f);
    EXPECT_GT(c.r, 240);
    EXPECT_GT(c.b, 240);
}

TEST_F(RenderPixelTest, ScheduledScreenshotIsAPngOfTheFrameAtThatGameTime) {
    const auto dir = std::filesystem::temp_directory_path() / ("render-shot-" + std::to_string(getpid()));
    // Nothing here creates the folder again, so saving the picture has to do it.
    std::filesystem::remove_all(dir);
    const auto file = dir / "shot.png";
    SceneObject& box = SceneObject::create("Box");
    box.addComponent<MeshRenderer>(Shape::Box, Vec4{1.f, 0.f, 0.f, 1.f}).material.unlit = true;
    box.setActive(false);
    // The box appears at 0.5 s; the picture is asked for at 0.4 s.
    Render::scheduleScreenshot(file, 0.4f);
    while (GameTime::time() < 0.45f) Engine::runFrame(1.f / 60.f);
    // Had the picture been taken after this point, the red box would cover the centre and its blue
    // would be 0 instead of 204.
    box.setActive(true);
    runFor(0.2f);

    ASSERT_EQ(Render::screenshotsWritten().size(), 1u);
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives four bytes per pixel whatever the file holds; n receives the
    // file's own count. The buffer belongs to stb_image and goes back through stbi_image_free.
    unsigned char* img = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(img, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    const std::size_t centre = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_NEAR(img[centre + 2], 204, 1) << "the frame at 0.4 s shows no box yet";
    stbi_image_free(img);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    std::filesystem::remove_all(dir);
}

TEST_F(RenderPixelTest, AScreenshotIntoAnUnwritablePlaceIsLoggedAndTheGameGoesOn) {
    const std::size_t before = Render::screenshotsWritten().size();
    // Folders cannot be created under /proc, not even by root, so the write fails whoever runs the
    // test.
    Render::requestScreenshot("/proc/no-such-dir/shot.png");
    Render::drawFrame();
    EXPECT_EQ(Render::screenshotsWritten().size(), before);
    Render::drawFrame();  // still drawing
    int w = 0, h = 0;
    EXPECT_FALSE(Render::readFrame(w, h).empty());
}

TEST_F(RenderPixelTest, F12SavesAScreenshotInTheDataLocation) {
    const auto dir = std::filesystem::temp_directory_path() / ("render-f12-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Files::setDataDir(dir);
    const std::size_t before = Render::screenshotsWritten().size();
    Input::feedKey(Key::F12, true);
    Engine::runFrame(1.f / 60.f);
    Input::feedKey(Key::F12, false);
    // Starts a new input frame after the release, so the next engine frame should see no fresh
    // press.
    Input::beginFrame();
    ASSERT_EQ(Render::screenshotsWritten().size(), before + 1);
    // A copy, taken after the count was asserted, because back() on an empty list is undefined.
    const auto file = Render::screenshotsWritten().back();
    EXPECT_EQ(file.parent_path(), dir);
    EXPECT_EQ(file.extension(), ".png");
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    Engine::runFrame(1.f / 60.f);
    EXPECT_EQ(Render::screenshotsWritten().size(), before + 1) << "one press, one picture";
    std::filesystem::remove_all(dir);
}

// The clock the key limits read in these tests: advanced by hand, a twentieth of a second a frame.
double fakeSeconds = 0.0;
double fakeClock() {
    return fakeSeconds;
}

struct KeyStorm {
    const char* name;
    double secondsPerFrame;
    int frames;
    int switches;  // full-screen switches or screenshots let through
};

// A key held down by an input storm: pressed again in every frame.
const KeyStorm kStorms[] = {
    {"OnePress", 0.05, 1, 1},      {"HalfASecond", 0.05, 10, 1}, {"ASecondAndABit", 0.05, 22, 2},
    {"ThreeSeconds", 0.05, 60, 3}, {"SlowFrames", 0.6, 6, 3},  // a press every 0.6 s: at 0, 1.2 and 2.4 s
};

class RenderKeyStormTest : public RenderPixelTest, public ::testing::WithParamInterface<KeyStorm> {
protected:
    void SetUp() override {
        RenderPixelTest::SetUp();
        if (IsSkipped()) return;
        fakeSeconds = 1000.0;
        Render::setLimitClock(fakeClock);
    }
    void TearDown() override {
        Render::setLimitClock(nullptr);
        RenderPixelTest::TearDown();
    }
    // Presses key in each of `frames` frames; calls `after` after each one.
    template <typename After>
    void storm(Key key, const KeyStorm& c, After&& after) {
        for (int i = 0; i < c.frames; ++i) {
            Input::feedKey(key, true);
            Engine::runFrame(1.f / 60.f);
            Input::feedKey(key, false);
            Input::beginFrame();
            after();
            fakeSeconds += c.secondsPerFrame;
        }
    }
};

// Each switch of the full screen stalls the frame loop while the window manager answers: a
// storm of F11 used to stall it for a minute.
TEST_P(RenderKeyStormTest, F11SwitchesTheFullScreenAtMostOnceASecond) {
    const KeyStorm& c = GetParam();
    int switches = 0;
    bool was = Render::fullscreen();
    storm(Key::F11, c, [&] {
        if (Render::fullscreen() != was) ++switches;
        was = Render::fullscreen();
    });
    Render::setFullscreen(false);
    EXPECT_EQ(switches, c.switches);
}

// A storm of F12 used to write a picture every frame into the player's data folder.
TEST_P(RenderKeyStormTest, F12TakesAtMostOneScreenshotASecond) {
    const KeyStorm& c = GetParam();
    const auto dir =
        std::filesystem::temp_directory_path() / ("render-f12-storm-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Files::setDataDir(dir);
    const std::size_t before = Render::screenshotsWritten().size();
    storm(Key::F12, c, [] {});
    EXPECT_EQ(Render::screenshotsWritten().size() - before, static_cast<std::size_t>(c.switches));
    EXPECT_EQ(Render::keyScreenshots(dir).size(), static_cast<std::size_t>(c.switches));
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Storms, RenderKeyStormTest, ::testing::ValuesIn(kStorms),
                         [](const auto& row) { return std::string(row.param.name); });

// The data folder keeps the newest F12 screenshots only: a new one past the count removes the
// oldest; other pictures and files stay.
TEST_F(RenderPixelTest, F12ScreenshotsPastTheCountRemoveTheOldest) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("render-f12-kept-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Files::setDataDir(dir);
    const std::size_t old = Render::kMaxKeptScreenshots + 5;
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (std::size_t i = 0; i < old; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "screenshot-20260101-1200%02zu.png", i);
        std::ofstream(dir / name) << "an older picture";
        fs::last_write_time(dir / name, longAgo + std::chrono::seconds(static_cast<long>(i)));
    }
    std::ofstream(dir / "holiday.png") << "not a screenshot";
    std::ofstream(dir / "screenshot-notes.txt") << "not a picture";
    Input::feedKey(Key::F12, true);
    Engine::runFrame(1.f / 60.f);
    Input::feedKey(Key::F12, false);
    Input::beginFrame();
    const auto kept = Render::keyScreenshots(dir);
    ASSERT_EQ(kept.size(), Render::kMaxKeptScreenshots);
    EXPECT_EQ(kept.back(), Render::screenshotsWritten().back()) << "the new one is kept";
    EXPECT_EQ(kept.front().filename(), "screenshot-20260101-120006.png") << "the six oldest went";
    EXPECT_TRUE(fs::exists(dir / "holiday.png"));
    EXPECT_TRUE(fs::exists(dir / "screenshot-notes.txt"));
    fs::remove_all(dir);
}

TEST_F(RenderPixelTest, FullscreenCoversTheDisplayAndBack) {
    Render::setFullscreen(true);
    EXPECT_TRUE(Render::fullscreen());
    draw();
    EXPECT_EQ(Render::screenSize(), Vec2(1280.f, 800.f)) << "the test display is 1280 x 800";
    EXPECT_EQ(width_, 1280);
    EXPECT_EQ(height_, 800);
    Render::setFullscreen(false);
    // The window manager's answer comes as events; the game's input phase reads them.
    ASSERT_TRUE(Input::openDevices());
    // Waits at most 100 * 10 ms, about one second, and stops as soon as the old size is back.
    for (int i = 0; i < 100 && Render::screenSize() != Vec2(320.f, 240.f); ++i) {
        Input::pumpDevices();
        usleep(10000);
    }
    Input::closeDevices();
    draw();
    EXPECT_FALSE(Render::fullscreen());
    EXPECT_EQ(Render::screenSize(), Vec2(320.f, 240.f));
    EXPECT_EQ(width_, 320);
}

TEST_F(RenderPixelTest, ScreenSizeFollowsTheWindowInPixels) {
    EXPECT_EQ(Render::screenSize(), Vec2(320.f, 240.f));
    draw();
    EXPECT_EQ(Input::screenSize(), Vec2(320.f, 240.f));
}

}  // namespace

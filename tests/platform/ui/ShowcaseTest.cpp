/*
 * Builds a full battle scene, renders a few frames and judges the picture by its pixels. The mesh
 * helper places the objects, and their positions are kept in lists so that the same world points
 * can later be projected to the screen and sampled. Each sampled colour is compared with one
 * colour taken from the ground. The bars, texts and HUD are there for the saved screenshot, and
 * their look is not checked by the code. The pointer events and the scene must be set up before
 * the frames run, and the frames must run before the picture is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/fx/ParticleEffect.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiFixture.h"
#include "support/TestWindow.h"
#include "support/VirtualDisplay.h"

using namespace platform;

namespace {

// A battle-like scene at the game's own size: ground, the player with its overhead bars,
// enemies, bullets, gems, coins, a burst, the HUD and the held joystick. It checks that the
// things a player must see stand out from the ground, and leaves a screenshot to look at.
class ShowcaseTest : public UiTest {
protected:
    // The window is opened last and closed first, so it exists only while the base fixture is set
    // up. Holding it in an optional lets it open here, after the display check, and not when the
    // test object is constructed.
    void SetUp() override {
        UiTest::SetUp();
        REQUIRE_VIRTUAL_DISPLAY();
        window_.emplace();
    }
    void TearDown() override {
        window_.reset();
        UiTest::TearDown();
    }
    std::optional<UiTestWindow> window_;

    // Creates an object with a mesh and places it in the world. Planes cast no ground shadow
    // because they serve as the ground here. The emissive colour is zero unless given, and the
    // small pickups and bullets use it to stand out.
    SceneObject& mesh(const char* name, Shape shape, Vec4 color, Vec3 at, Vec3 scale,
                      Vec3 emissive = Vec3{0.f}) {
        SceneObject& o = SceneObject::create(name);
        auto& mr = o.addComponent<MeshRenderer>(shape, color);
        mr.material.emissive = emissive;
        mr.groundShadow = shape != Shape::Plane;
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        return o;
    }

    // Returns the colour at a world point's place on the screen, with channels from 0 to 255. A
    // point outside the frame is reported as a failure and gives black, because the fatal gtest
    // checks cannot be used in a function that returns a value.
    Vec3 pixelAt(const std::vector<uint8_t>& f, int w, int h, Vec3 world) {
        Vec2 s;
        EXPECT_TRUE(Render::worldToScreen(world, s));
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        if (x < 0 || y < 0 || x >= w || y >= h) {
            ADD_FAILURE() << "point " << world.x << "," << world.z << " is off the " << w << "x" << h
                          << " frame";
            return Vec3{0.f};
        }
        // Pixels lie row by row, four bytes each, and the fourth is not used. At a width of 1280,
        // the pixel x = 10, y = 2 starts at byte (2 * 1280 + 10) * 4 = 10280.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return Vec3{f[i], f[i + 1], f[i + 2]};
    }
};

TEST_F(ShowcaseTest, EnemiesBulletsGemsAndCoinsStandOutFromTheGround) {
    SceneObject& ground =
        mesh("Ground", Shape::Plane, Vec4{0.42f, 0.55f, 0.33f, 1.f}, Vec3{0.f}, Vec3{80.f, 1.f, 80.f});
    (void)ground;
    // Tiles cover every other square of a 7 by 7 grid, 25 in all. Comparing the remainder with 0
    // also works for negative sums, where an odd one gives -1 and not 1. The height of 0.01 keeps
    // the tiles from flickering against the ground plane.
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j)
            if ((i + j) % 2 == 0)
                mesh("Tile", Shape::Plane, Vec4{0.38f, 0.51f, 0.30f, 1.f},
                     Vec3{static_cast<float>(i) * 8.f, 0.01f, static_cast<float>(j) * 8.f},
                     Vec3{8.f, 1.f, 8.f});
    SceneObject& player =
        mesh("Player", Shape::Capsule, Vec4{0.25f, 0.55f, 1.f, 1.f}, Vec3{0.f, 1.f, 0.f}, Vec3{1.f});
    std::vector<Vec3> enemies, gems, coins, bullets;
    for (int k = 0; k < 14; ++k) {
        // The enemies form a widening arc around the player: 13 steps of 0.45 make 5.85 radians, a
        // little short of a full turn, while the x radius grows from 5 to 11.5. The closest stay
        // clear of the player and of the ground sample taken later.
        const float a = static_cast<float>(k) * 0.45f;
        const Vec3 at{std::cos(a) * (5.f + static_cast<float>(k) * 0.5f), 0.8f,
                      std::sin(a) * (4.f + static_cast<float>(k) * 0.3f)};
        mesh("Enemy", k % 3 ? Shape::Box : Shape::Capsule, Vec4{0.85f, 0.18f, 0.15f, 1.f}, at,
             k % 3 ? Vec3{1.2f, 1.6f, 1.2f} : Vec3{1.f, 0.8f, 1.f});
        enemies.push_back(at);
    }
    for (int k = 0; k < 8; ++k) {
        const Vec3 at{-6.f + static_cast<float>(k) * 1.6f, 0.4f, -4.f};
        mesh("Gem", Shape::Sphere, Vec4{0.2f, 0.9f, 1.f, 1.f}, at, Vec3{0.5f}, Vec3{0.1f, 0.45f, 0.5f});
        gems.push_back(at);
    }
    for (int k = 0; k < 5; ++k) {
        const Vec3 at{3.f + static_cast<float>(k) * 1.3f, 0.35f, -6.f};
        mesh("Coin", Shape::Cylinder, Vec4{1.f, 0.85f, 0.1f, 1.f}, at, Vec3{0.7f, 0.12f, 0.7f},
             Vec3{0.4f, 0.3f, 0.f});
        coins.push_back(at);
    }
    for (int k = 0; k < 4; ++k) {
        const Vec3 at{1.f + static_cast<float>(k) * 0.9f, 1.f, 1.f + static_cast<float>(k) * 0.6f};
        mesh("Bullet", Shape::Sphere, Vec4{1.f, 0.95f, 0.5f, 1.f}, at, Vec3{0.35f}, Vec3{0.8f, 0.7f, 0.3f});
        bullets.push_back(at);
    }
    SceneObject& burst = SceneObject::create("Burst");
    // The effect is set up while its object is inactive and switched on only when burst, lifetime
    // and position are in place.
    burst.setActive(false);
    auto& fx = burst.addComponent<ParticleEffect>();
    fx.bursts = {{0.f, 60}};
    // Particles live far longer than the three frames rendered, so they are still there for the
    // particle count at the end.
    fx.lifetime = Vec2{5.f, 5.f};
    fx.material.color = Vec4{1.f, 0.5f, 0.1f, 1.f};
    fx.additive = true;
    burst.transform().setPosition(Vec3{-5.f, 1.f, 3.f});
    burst.setActive(true);

    SceneObject& camObj = SceneObject::create("Main Camera");
    camObj.addComponent<Camera>();
    auto& follow = camObj.addComponent<FollowCamera>();
    follow.target = player.ref();

    // Overhead bars: a world canvas above the player; the fills' x scale shows the share.
    Canvas& bars = UiSystem::makeCanvas("HpGroup", CanvasMode::World);
    bars.object().transform().setParent(&player.transform(), false);
    bars.worldOffset = Vec3{0.f, 1.6f, 0.f};
    bars.rect().sizeDelta = Vec2{110.f, 18.f};
    Image& back = UiSystem::makeImage("Back", bars.transform(), Vec4{0.f, 0.f, 0.f, 0.6f}, Vec2{110.f, 18.f});
    back.cornerRadius = 4.f;
    Image& hp =
        UiSystem::makeImage("HpImg", back.transform(), Vec4{0.2f, 0.9f, 0.25f, 1.f}, Vec2{106.f, 8.f});
    UiRect* hr = hp.object().getComponent<UiRect>();
    // With anchor and pivot on the left edge, scaling x shortens the bar from the right: 0.7
    // leaves 74.2 of 106 and the left end stays put. A centred pivot would pull in both ends.
    hr->anchorMin = hr->anchorMax = hr->pivot = Vec2{0.f, 1.f};
    hr->setAnchoredPosition(Vec2{2.f, -2.f});
    hp.transform().setLocalScale(Vec3{0.7f, 1.f, 1.f});
    Image& shield =
        UiSystem::makeImage("HudunImg", back.transform(), Vec4{0.75f, 0.75f, 0.8f, 1.f}, Vec2{106.f, 5.f});
    UiRect* sr = shield.object().getComponent<UiRect>();
    // This bar hangs on the bottom edge and the other on the top one. The heights fill the 18 of
    // the back exactly: 2 margin, 8, a gap of 1, 5, and 2 margin.
    sr->anchorMin = sr->anchorMax = sr->pivot = Vec2{0.f, 0.f};
    sr->setAnchoredPosition(Vec2{2.f, 2.f});
    shield.transform().setLocalScale(Vec3{0.4f, 1.f, 1.f});

    SceneObject& dmg = SceneObject::create("DEMAGE_TEXT");
    dmg.transform().setPosition(enemies[2] + Vec3{0.f, 1.5f, 0.f});
    auto& dt = dmg.addComponent<WorldText>();
    dt.setText("128");
    SceneObject& hurt = SceneObject::create("DEMAGE_TEXT");
    hurt.transform().setPosition(Vec3{0.f, 3.6f, 0.f});
    auto& ht = hurt.addComponent<WorldText>();
    ht.setText("-25");
    ht.color = Vec4{1.f, 0.f, 0.f, 1.f};

    // The HUD.
    Canvas& hud = UiSystem::makeCanvas("Canvas");
    hud.object().setTag(Canvas::kMainTag);
    Image& lvBack =
        UiSystem::makeImage("LvBar", hud.transform(), Vec4{0.f, 0.f, 0.f, 0.45f}, Vec2{494.f, 22.f});
    UiRect* lb = lvBack.object().getComponent<UiRect>();
    lb->anchorMin = lb->anchorMax = Vec2{0.5f, 1.f};
    lb->pivot = Vec2{0.5f, 1.f};
    lb->setAnchoredPosition(Vec2{0.f, -24.f});
    lvBack.cornerRadius = 6.f;
    Image& lvFill = UiSystem::makeImage("lvProgressImg", lvBack.transform(), Vec4{1.f, 0.75f, 0.1f, 1.f},
                                        Vec2{0.f, 18.f});
    UiRect* lf = lvFill.object().getComponent<UiRect>();
    lf->anchorMin = lf->anchorMax = lf->pivot = Vec2{0.f, 0.5f};
    lf->setAnchoredPosition(Vec2{2.f, 0.f});
    // The fill is made with no width and gets its share here: 62% of 490, which is the 494 of the
    // back less 2 on each side. It is resized and not scaled, so its round corners are not
    // squeezed.
    lf->setSize(Vec2{0.62f * 490.f, 18.f});
    lvFill.cornerRadius = 5.f;
    Label& lvLabel = UiSystem::makeLabel("lvLabel", lvBack.transform(), "第 3 关", 26.f, Vec2{200.f, 30.f});
    lvLabel.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, -30.f});
    lvLabel.shadow = true;
    Label& coinsLabel =
        UiSystem::makeLabel("nowGetCoinCountText", hud.transform(), "金币 12", 28.f, Vec2{200.f, 40.f});
    UiRect* cl = coinsLabel.object().getComponent<UiRect>();
    cl->anchorMin = cl->anchorMax = cl->pivot = Vec2{0.f, 1.f};
    cl->setAnchoredPosition(Vec2{24.f, -20.f});
    coinsLabel.align = TextAlign::Left;
    coinsLabel.color = Vec4{1.f, 0.92f, 0.02f, 1.f};
    coinsLabel.shadow = true;
    Button& pause = UiSystem::makeButton("PauseBtn", hud.transform(), "II", Vec2{64.f, 64.f}, [] {});
    UiRect* pr = pause.object().getComponent<UiRect>();
    pr->anchorMin = pr->anchorMax = pr->pivot = Vec2{1.f, 1.f};
    pr->setAnchoredPosition(Vec2{-20.f, -20.f});
    Label& toast = UiSystem::makeLabel("FLY_LABEL", UiSystem::topLayer().transform(),
                                       "请先同意隐私协议 / Please agree first", 30.f, Vec2{700.f, 50.f});
    toast.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, 150.f});
    toast.shadow = true;
    Label& para =
        UiSystem::makeLabel("Desc", hud.transform(),
                            "恢复30%的生命值。Heal 30% of hit points when picked up, wrapped in its box.",
                            22.f, Vec2{300.f, 90.f});
    UiRect* pd = para.object().getComponent<UiRect>();
    pd->anchorMin = pd->anchorMax = pd->pivot = Vec2{1.f, 0.f};
    pd->setAnchoredPosition(Vec2{-20.f, 20.f});
    // The text mixes Chinese and English and is wider than its 300 box, so the screenshot shows
    // how both kinds break across lines.
    para.wrap = true;
    para.align = TextAlign::Left;
    auto& paraBack = para.object().addComponent<Image>(Vec4{0.f, 0.f, 0.f, 0.f});
    (void)paraBack;

    SceneObject& stickObj = SceneObject::create("Joystick");
    auto& stick = stickObj.addComponent<Joystick>();
    (void)stick;
    // The pointer goes down and moves but is never lifted, so the stick is still held in the
    // picture. The joystick has to exist before the events are handled. The move is 50 across and
    // 40 up, about 64 from where it went down.
    Input::feedPointer({PointerPhase::Down, 0, Vec2{220.f, 560.f}});
    Input::feedPointer({PointerPhase::Move, 0, Vec2{270.f, 520.f}});

    frames(3);
    int w = 0, h = 0;
    const std::vector<uint8_t> f = Render::readFrame(w, h);
    // A different frame size would move everything laid out for 1280 by 720, including the pointer
    // positions, so the test stops here instead of failing at each point.
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    // The picture goes to the temporary folder and is kept after the test for someone to look at.
    // The name is fixed, so the next run replaces it.
    const auto shot = std::filesystem::temp_directory_path() / "swarmfire-showcase.png";
    Render::writePng(shot, w, h, f);
    EXPECT_TRUE(std::filesystem::exists(shot));

    // Readability: every gameplay object's colour is far from the ground's around it.
    const Vec3 groundColour = pixelAt(f, w, h, Vec3{-2.f, 0.f, -1.5f});
    // Checks a group of points against the ground colour. Distance is measured over all three
    // channels: a difference of 60 in each gives about 104 and passes, 50 in each gives about 87
    // and fails.
    auto far = [&](const std::vector<Vec3>& where, const char* what) {
        int seen = 0;
        for (const Vec3& p : where) {
            Vec2 at;
            // Points off the screen are skipped before pixelAt, which would report them as
            // failures.
            if (!Render::worldToScreen(p, at) || at.x < 0.f || at.y < 0.f || at.x >= static_cast<float>(w) ||
                at.y >= static_cast<float>(h))
                continue;
            ++seen;
            const Vec3 c = pixelAt(f, w, h, p);
            EXPECT_GT(glm::length(c - groundColour), 90.f) << what << " at " << p.x << "," << p.z;
        }
        // Without this a group wholly off the screen would pass unchecked. Three quarters must be
        // seen, in whole numbers: of 14 enemies 11 are enough, as 44 >= 42, and 10 are not. Of 5
        // coins it takes 4.
        EXPECT_GE(seen * 4, static_cast<int>(where.size()) * 3) << "most " << what << "s are on the screen";
    };
    far(enemies, "enemy");
    far(gems, "gem");
    far(coins, "coin");
    far(bullets, "bullet");
    EXPECT_GT(Render::stats().particles, 0);
    // The scene places 58 meshes, so one call for each mesh in view would go well past 12.
    EXPECT_LE(Render::stats().drawCalls, 12) << "alike objects share draw calls";
}

}  // namespace

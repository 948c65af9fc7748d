// The off-screen enemy pointer: which enemies get an arrow, where it stands and where it points,
// and when the arrows stay away.
#include <cmath>
#include <optional>
#include <vector>

#include "HudFixture.h"
#include "content/Palette.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/Graphics.h"
#include "support/FrameCapture.h"
#include "support/TestWindow.h"
#include "support/VirtualDisplay.h"
#include "ui/HudBattle.h"
#include "ui/UIEnemyPointer.h"

namespace {

using game::PointerArrow;
using game::PointerTarget;
using platform::Vec2;
using platform::Vec3;

constexpr Vec2 kScreen{1280.f, 720.f};
const game::PointerInsets kInsets{30.f, 30.f, 84.f, 30.f};
// The inset frame's centre, where every arrow's line starts.
constexpr Vec2 kCentre{640.f, (84.f + 690.f) * 0.5f};

enum class Edge { Left, Right, Top, Bottom };

bool onEdge(const PointerArrow& a, Edge e) {
    switch (e) {
        case Edge::Left:
            return std::fabs(a.tip.x - 30.f) < 0.01f;
        case Edge::Right:
            return std::fabs(a.tip.x - 1250.f) < 0.01f;
        case Edge::Top:
            return std::fabs(a.tip.y - 84.f) < 0.01f;
        case Edge::Bottom:
            return std::fabs(a.tip.y - 690.f) < 0.01f;
    }
    return false;
}

// The arrow points from the frame's centre straight at the target, and its tip is on that line.
void expectPointsAt(const PointerArrow& a, Vec2 target) {
    const Vec2 want = glm::normalize(target - kCentre);
    EXPECT_NEAR(a.dir.x, want.x, 1e-4f);
    EXPECT_NEAR(a.dir.y, want.y, 1e-4f);
    const Vec2 toTip = a.tip - kCentre;
    EXPECT_NEAR(toTip.x * want.y - toTip.y * want.x, 0.f, 0.05f) << "the tip lies on the line to the target";
    EXPECT_GT(glm::dot(toTip, want), 0.f);
}

TEST(EnemyPointerRule, AnEnemyOutOfSightGetsAnArrowOnTheEdgeFacingIt) {
    struct Case {
        const char* name;
        Vec2 at;
        Edge edge;
    };
    const Case cases[] = {{"right", {2600.f, 380.f}, Edge::Right},
                          {"left", {-900.f, 300.f}, Edge::Left},
                          {"above", {700.f, -800.f}, Edge::Top},
                          {"below", {560.f, 2400.f}, Edge::Bottom},
                          {"just past the right", {1290.f, 400.f}, Edge::Right},
                          {"far up and right", {3000.f, -2000.f}, Edge::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arrows = game::pointerArrows({{c.at, 10.f}}, kScreen, kInsets, {2, 3, 0.f});
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_TRUE(onEdge(arrows[0], c.edge)) << "tip at " << arrows[0].tip.x << ", " << arrows[0].tip.y;
        expectPointsAt(arrows[0], c.at);
    }
}

TEST(EnemyPointerRule, EnemiesInViewGetNoArrowAndACrowdInViewHidesThemAll) {
    const PointerTarget away{{-400.f, 360.f}, 30.f};
    struct Case {
        const char* name;
        std::vector<PointerTarget> targets;
        std::size_t arrows;
    };
    const Case cases[] = {
        {"one in view", {{{640.f, 360.f}, 5.f}}, 0},
        {"in view at the very corner", {{{0.f, 720.f}, 5.f}}, 0},
        {"two in view, one away", {{{100.f, 100.f}, 5.f}, {{900.f, 500.f}, 6.f}, away}, 1},
        {"three in view, one away",
         {{{100.f, 100.f}, 5.f}, {{900.f, 500.f}, 6.f}, {{640.f, 300.f}, 7.f}, away},
         0},
        {"nobody", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arrows = game::pointerArrows(c.targets, kScreen, kInsets, {2, 3, 0.f});
        EXPECT_EQ(arrows.size(), c.arrows);
        if (c.arrows == 1) expectPointsAt(arrows[0], away.screen);
    }
}

TEST(EnemyPointerRule, AtMostThreeArrowsForTheNearestAndNoneOnTopOfANearerOne) {
    // Five away, listed far to near: the three nearest get arrows, nearest first.
    const std::vector<PointerTarget> five{{{-500.f, 360.f}, 50.f},
                                          {{640.f, -600.f}, 40.f},
                                          {{2000.f, 360.f}, 12.f},
                                          {{640.f, 1800.f}, 20.f},
                                          {{-300.f, -300.f}, 30.f}};
    const auto arrows = game::pointerArrows(five, kScreen, kInsets, {2, 3, 0.f});
    ASSERT_EQ(arrows.size(), 3u);
    expectPointsAt(arrows[0], five[2].screen);
    expectPointsAt(arrows[1], five[3].screen);
    expectPointsAt(arrows[2], five[4].screen);

    // A pack in one direction is one arrow, for its nearest; the next direction still gets one.
    const std::vector<PointerTarget> pack{
        {{2000.f, 380.f}, 9.f}, {{2100.f, 400.f}, 8.f}, {{-600.f, 380.f}, 20.f}};
    const auto merged = game::pointerArrows(pack, kScreen, kInsets, {2, 3, 90.f});
    ASSERT_EQ(merged.size(), 2u);
    expectPointsAt(merged[0], pack[1].screen);
    expectPointsAt(merged[1], pack[2].screen);
}

// A battle for the pointer: playing or paused, the hero at the origin, the enemies where a test
// puts them.
class FieldHud final : public game::NoHudBattle {
public:
    bool inBattle() override { return true; }
    bool isGameing() override { return true; }
    bool isPlaying() override { return playing; }
    game::HudHero hero() override { return {true, 100.f, 100.f, Vec3{0.f}}; }
    void liveEnemies(game::EnemySight& sight) override {
        shown = 0;
        for (const Vec3& p : enemies) {
            ++shown;
            if (!sight.see(p)) return;
        }
    }

    bool playing = true;
    std::vector<Vec3> enemies;
    // How many enemies the pointer looked at in its last frame.
    std::size_t shown = 0;
};

class EnemyPointerHudTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        beforeHud();
        platform::SceneObject& cam = platform::SceneObject::create("Main Camera");
        cam.addComponent<platform::Camera>();
        cam.transform().setPosition(Vec3{0.f, 0.f, -10.f});
        openHud();
        pointer_ = ui_->GameUIGroup->getComponent<game::UIEnemyPointer>();
        ASSERT_NE(pointer_, nullptr) << "the HUD group carries the pointer";
        marks_ = ui_->GameUIGroup->getComponent<platform::Shapes>();
        ASSERT_NE(marks_, nullptr);
        game::HudBattle::install(&field_);
    }
    void TearDown() override {
        game::HudBattle::install(nullptr);
        platform::GameTime::setTimeScale(1.f);
        HudTest::TearDown();
    }
    // Runs before the HUD is made (a window).
    virtual void beforeHud() {}
    static Vec2 screenOf(Vec3 p) {
        Vec2 s;
        EXPECT_TRUE(platform::Render::worldToScreen(p, s));
        return s;
    }

    FieldHud field_;
    game::UIEnemyPointer* pointer_ = nullptr;
    platform::Shapes* marks_ = nullptr;
};

TEST_F(EnemyPointerHudTest, AStragglerOutOfSightGetsAnArrowAfterAMomentAndThePauseHidesIt) {
    const Vec3 straggler{60.f, 0.f, 0.f};
    const Vec2 seen = screenOf(straggler);
    ASSERT_TRUE(seen.x < 0.f || seen.x > 1280.f) << "the straggler is off the screen's side";
    field_.enemies = {Vec3{1.f, 0.f, 0.f}, straggler};
    frames(10);
    EXPECT_TRUE(pointer_->arrows().empty()) << "the arrows wait for the screen to stay quiet";
    EXPECT_TRUE(marks_->shapes.empty());
    runUntil(platform::GameTime::time(), pointer_->quietSeconds + 0.1f);
    ASSERT_EQ(pointer_->arrows().size(), 1u);
    const PointerArrow& a = pointer_->arrows()[0];
    EXPECT_EQ(a.dir.x > 0.f, seen.x > 1280.f) << "it points the straggler's way";
    EXPECT_NEAR(a.tip.x, seen.x > 1280.f ? 1280.f - pointer_->edgeInset : pointer_->edgeInset, 0.5f);
    EXPECT_EQ(marks_->shapes.size(), 4u) << "a rimmed arrow is drawn: head and shaft, each on its rim";

    platform::GameTime::setTimeScale(0.f);
    frames(1);
    EXPECT_TRUE(pointer_->arrows().empty()) << "a paused battle shows no arrows";
    EXPECT_TRUE(marks_->shapes.empty());
    platform::GameTime::setTimeScale(1.f);
    field_.playing = false;
    frames(1);
    EXPECT_TRUE(marks_->shapes.empty()) << "nor a battle that is over";
}

TEST_F(EnemyPointerHudTest, ACrowdInViewKeepsTheEdgesClear) {
    field_.enemies = {Vec3{1.f, 0.f, 0.f}, Vec3{-1.f, 0.f, 0.f}, Vec3{0.f, 1.f, 0.f}, Vec3{60.f, 0.f, 0.f}};
    runUntil(platform::GameTime::time(), pointer_->quietSeconds + 0.5f);
    EXPECT_TRUE(pointer_->arrows().empty());
    EXPECT_EQ(field_.shown, 3u)
        << "the third enemy in view settles it: the rest of the crowd is not looked at";
    // Two fall: the screen is quiet, the one out of sight gets its arrow.
    field_.enemies.erase(field_.enemies.begin(), field_.enemies.begin() + 2);
    runUntil(platform::GameTime::time(), pointer_->quietSeconds + 0.1f);
    EXPECT_EQ(pointer_->arrows().size(), 1u);
}

// On a real (virtual) display: the arrow is drawn in the enemies' red with its dark rim, at its
// tip's side of the screen and not mirrored to the other, and its head narrows to the tip.
class EnemyPointerPixelTest : public EnemyPointerHudTest {
protected:
    void beforeHud() override {
        REQUIRE_VIRTUAL_DISPLAY();
        window_.emplace();
    }
    void TearDown() override {
        window_.reset();
        EnemyPointerHudTest::TearDown();
    }
    std::optional<UiTestWindow> window_;
};

TEST_F(EnemyPointerPixelTest, TheArrowShowsInRedWhereItsTipIs) {
    // Up and to the right, out of sight: the arrow stands on the top or the right edge.
    field_.enemies = {Vec3{60.f, 40.f, 0.f}};
    const Vec2 seen = screenOf(field_.enemies[0]);
    ASSERT_TRUE(seen.x > 1280.f || seen.y < 0.f);
    runUntil(platform::GameTime::time(), pointer_->quietSeconds + 0.1f);
    ASSERT_EQ(pointer_->arrows().size(), 1u);
    frames(2);
    int w = 0, h = 0;
    const std::vector<uint8_t> px = captureFrame("enemy_pointer", w, h);
    ASSERT_FALSE(px.empty());
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    const PointerArrow& a = pointer_->arrows()[0];
    ASSERT_GT(a.dir.x, 0.f);
    ASSERT_LT(a.dir.y, 0.f) << "it points up (screen y runs down)";
    const Vec3 red = Vec3{pointer_->fill} * 255.f;
    auto isGold = [&](Vec3 c) { return glm::length(c - red) < 40.f; };
    auto isDark = [](Vec3 c) { return c.x < 80.f && c.y < 80.f && c.z < 80.f; };
    // The window is the canvas's reference size: a canvas unit is a pixel. Inside the arrow, a
    // third of its length back from the tip, it is gold; just past the tip,
    // the rim; the same spot mirrored top to bottom is neither.
    const Vec2 inside = a.tip - a.dir * (pointer_->arrowLength / 3.f);
    const Vec2 rim = a.tip + a.dir * 2.f;
    EXPECT_TRUE(isGold(pixelAt(px, w, static_cast<int>(inside.x), static_cast<int>(inside.y))));
    EXPECT_TRUE(isDark(pixelAt(px, w, static_cast<int>(rim.x), static_cast<int>(rim.y))));
    EXPECT_FALSE(isGold(pixelAt(px, w, static_cast<int>(inside.x), static_cast<int>(720.f - inside.y))));
    // A tip, not a blunt triangle: across the head near the tip it is narrow, across the shaft
    // near the tail narrower than the head's base, and beside the shaft there is no arrow.
    auto across = [&](float back) {
        const Vec2 at = a.tip - a.dir * back;
        const Vec2 side{-a.dir.y, a.dir.x};
        int n = 0;
        for (float t = -40.f; t <= 40.f; t += 1.f) {
            const Vec2 p = at + side * t;
            n += isGold(pixelAt(px, w, static_cast<int>(p.x), static_cast<int>(p.y)));
        }
        return n;
    };
    const float headLength = pointer_->arrowLength * pointer_->headShare;
    EXPECT_LT(across(6.f), across(headLength - 4.f) / 2) << "the head narrows to its tip";
    EXPECT_GT(across(pointer_->arrowLength - 6.f), 4) << "a shaft behind the head";
    EXPECT_LT(across(pointer_->arrowLength - 6.f), across(headLength - 4.f) / 2) << "narrower than the head";

    platform::GameTime::setTimeScale(0.f);
    frames(2);
    const std::vector<uint8_t> paused = captureFrame("enemy_pointer_paused", w, h);
    EXPECT_FALSE(isGold(pixelAt(paused, w, static_cast<int>(inside.x), static_cast<int>(inside.y))))
        << "the paused battle draws no arrow";
}

}  // namespace

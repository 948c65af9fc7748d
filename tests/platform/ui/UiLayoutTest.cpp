/*
 * These tests build small UI trees under a canvas, run a layout and compare the resulting boxes
 * with numbers worked out by hand. A canvas box counts in canvas units from the screen centre with
 * y up, a screen box in pixels from the top left with y down; at 1280 x 720 one unit is one pixel.
 * Each test changes its fields first, then calls layoutNow() or rebuildNow() or runs frames, and
 * reads boxes only after that step. A table covers single rectangles, and the later tests cover
 * nesting, scaling, layout groups, scene loads and world canvases.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UiFixture.h"

using namespace platform;

namespace {

// Edges are compared within 0.01 because the boxes come out of float arithmetic. A failure is
// reported at a line of this helper, so the text in `what` is needed to tell which call it came
// from.
void expectBox(const UiBox& b, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(b.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(b.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(b.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(b.max.y, max.y, 0.01f) << what;
}

// One row holds five layout inputs and the box they must give. On each axis the anchors pick a
// span of the parent, sizeDelta is added to that span's length, and the position moves the
// rectangle's pivot point away from the anchors. With y up, boxMin is the lower left corner and
// boxMax the upper right.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 boxMin, boxMax;  // canvas units, origin at the screen centre, y up
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// PlacementCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// SetUp() runs again for each row, so every case starts with its own engine state and canvas.
class Placement : public UiTest, public ::testing::WithParamInterface<PlacementCase> {};

// Each row is checked in both spaces. For "moved", canvas y -65..-15 becomes screen y 375..425:
// the upper edge, 360 + 15, is now the smaller number, which is why boxMax.y feeds the screen
// minimum.
TEST_P(Placement, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    const PlacementCase& c = GetParam();
    Canvas& canvas = UiSystem::makeCanvas("Canvas");
    UiRect& r = UiSystem::makeRect("R", canvas.transform());
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.setAnchoredPosition(c.position);
    r.sizeDelta = c.sizeDelta;
    UiSystem::layoutNow();
    expectBox(r.canvasBox(), c.boxMin, c.boxMax, c.name);
    // The same box in screen pixels: y flips, the origin moves to the top left.
    expectBox(r.screenBox(), Vec2{c.boxMin.x + 640.f, 360.f - c.boxMax.y},
              Vec2{c.boxMax.x + 640.f, 360.f - c.boxMin.y}, c.name);
}

// Worked rows: for "top left corner" the anchor is (-640, 360) and the position (10, -20) puts the
// pivot at (-630, 340). That pivot is the rectangle's own top left, so 100 x 50 reaches right to
// -530 and down to 290. For "stretched with a margin" the anchors span 1280 x 720, and a sizeDelta
// of -20 leaves 1260 x 700, a margin of 10 on each side.
INSTANTIATE_TEST_SUITE_P(Cases, Placement,
                         ::testing::Values(PlacementCase{.name = "centred",
                                                         .anchorMin = {0.5f, 0.5f},
                                                         .anchorMax = {0.5f, 0.5f},
                                                         .pivot = {0.5f, 0.5f},
                                                         .position = {0, 0},
                                                         .sizeDelta = {100, 50},
                                                         .boxMin = {-50, -25},
                                                         .boxMax = {50, 25}},
                                           PlacementCase{.name = "moved",
                                                         .anchorMin = {0.5f, 0.5f},
                                                         .anchorMax = {0.5f, 0.5f},
                                                         .pivot = {0.5f, 0.5f},
                                                         .position = {30, -40},
                                                         .sizeDelta = {100, 50},
                                                         .boxMin = {-20, -65},
                                                         .boxMax = {80, -15}},
                                           PlacementCase{.name = "top left corner",
                                                         .anchorMin = {0, 1},
                                                         .anchorMax = {0, 1},
                                                         .pivot = {0, 1},
                                                         .position = {10, -20},
                                                         .sizeDelta = {100, 50},
                                                         .boxMin = {-630, 290},
                                                         .boxMax = {-530, 340}},
                                           PlacementCase{.name = "bottom right corner",
                                                         .anchorMin = {1, 0},
                                                         .anchorMax = {1, 0},
                                                         .pivot = {1, 0},
                                                         .position = {-5, 5},
                                                         .sizeDelta = {40, 40},
                                                         .boxMin = {595, -355},
                                                         .boxMax = {635, -315}},
                                           PlacementCase{.name = "pivot left on the centre",
                                                         .anchorMin = {0.5f, 0.5f},
                                                         .anchorMax = {0.5f, 0.5f},
                                                         .pivot = {0, 0.5f},
                                                         .position = {0, 0},
                                                         .sizeDelta = {490, 20},
                                                         .boxMin = {0, -10},
                                                         .boxMax = {490, 10}},
                                           PlacementCase{.name = "stretched with a margin",
                                                         .anchorMin = {0, 0},
                                                         .anchorMax = {1, 1},
                                                         .pivot = {0.5f, 0.5f},
                                                         .position = {0, 0},
                                                         .sizeDelta = {-20, -20},
                                                         .boxMin = {-630, -350},
                                                         .boxMax = {630, 350}},
                                           PlacementCase{.name = "top strip",
                                                         .anchorMin = {0, 1},
                                                         .anchorMax = {1, 1},
                                                         .pivot = {0.5f, 1},
                                                         .position = {0, 0},
                                                         .sizeDelta = {0, 80},
                                                         .boxMin = {-640, 280},
                                                         .boxMax = {640, 360}}),
                         [](const auto& row) {
                             // GoogleTest accepts no spaces in a parameter name, so "top strip"
                             // becomes "top_strip". The results must also be unique, so no two
                             // rows may share a name.
                             std::string n = row.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// A child's anchors refer to its parent's rectangle, not to the screen. The panel covers x
// -100..300 and y -100..100, so the 50 x 20 child hangs by its top right pivot from (300, 100).
TEST_F(UiTest, ChildrenPlaceInsideTheirParentAndScaleWithIt) {
    Canvas& canvas = UiSystem::makeCanvas("Canvas");
    UiRect& panel = UiSystem::makeRect("Panel", canvas.transform(), Vec2{400.f, 200.f});
    panel.setAnchoredPosition(Vec2{100.f, 0.f});
    UiRect& child = UiSystem::makeRect("Child", panel.transform(), Vec2{50.f, 20.f});
    child.anchorMin = child.anchorMax = Vec2{1.f, 1.f};
    child.pivot = Vec2{1.f, 1.f};
    UiSystem::layoutNow();
    expectBox(child.canvasBox(), Vec2{250.f, 80.f}, Vec2{300.f, 100.f}, "child in the panel's top right");

    // The pivot stays at (100, 0) and distances from it double: the panel's left edge goes from
    // -100 to 100 - 2 x 200 = -300. The child's left edge, 150 from that pivot, lands at 100 + 300
    // = 400 without a change to its own fields.
    panel.transform().setLocalScale(Vec3{2.f, 2.f, 1.f});
    UiSystem::layoutNow();
    expectBox(panel.canvasBox(), Vec2{-300.f, -200.f}, Vec2{500.f, 200.f}, "panel scaled around its pivot");
    expectBox(child.canvasBox(), Vec2{400.f, 160.f}, Vec2{500.f, 200.f}, "child scaled with it");
}

// The scale factor is the screen height over the nominal 720, so 1440 gives 2. The 100-unit square
// then covers 200 pixels around the screen centre (1280, 720), which is 1180..1380 across and
// 620..820 down.
TEST_F(UiTest, TheCanvasScalesWithTheScreenHeight) {
    Canvas& canvas = UiSystem::makeCanvas("Canvas");
    UiRect& r = UiSystem::makeRect("R", canvas.transform(), Vec2{100.f, 100.f});
    Input::setScreen(Vec2{2560.f, 1440.f}, 2.f);
    UiSystem::layoutNow();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.f);
    expectBox(r.screenBox(), Vec2{1180.f, 620.f}, Vec2{1380.f, 820.f}, "doubled on a doubled screen");
    // A wider screen keeps the height: the canvas gets wider in units.
    Input::setScreen(Vec2{1920.f, 720.f}, 1.f);
    // The height of 720 brings the scale back to 1, so the width is 1920 / 1 units.
    UiSystem::layoutNow();
    EXPECT_FLOAT_EQ(canvas.rect().size().x, 1920.f);
    EXPECT_FLOAT_EQ(canvas.rect().size().y, 720.f);
}

TEST_F(UiTest, SetSizeKeepsTheAnchoredSpanAndTweensDriveIt) {
    Canvas& canvas = UiSystem::makeCanvas("Canvas");
    // The width starts at 0 and the left pivot, set next, holds the left end still while the bar
    // grows to the right.
    UiRect& fill = UiSystem::makeRect("Fill", canvas.transform(), Vec2{0.f, 20.f});
    fill.pivot = Vec2{0.f, 0.5f};
    // The lambda keeps `fill` by reference, so the rectangle has to outlive the tween.
    Tweens::value(fill.object(), Vec3{0.f, 20.f, 0.f}, Vec3{490.f, 20.f, 0.f}, 0.2f, [&](const Vec3& v) {
        fill.setSize(Vec2{v.x, v.y});
    });
    // Running 0.25 s goes past the 0.2 s duration, so the last callback must have delivered the
    // exact end value of 490. No layoutNow() follows: the canvas box has to be current after the
    // frames alone.
    runFor(0.25f);
    EXPECT_FLOAT_EQ(fill.size().x, 490.f);
    EXPECT_FLOAT_EQ(fill.canvasBox().size().x, 490.f);

    UiRect& strip = UiSystem::makeRect("Strip", canvas.transform());
    strip.anchorMin = Vec2{0.f, 0.5f};
    strip.anchorMax = Vec2{1.f, 0.5f};
    UiSystem::layoutNow();
    // setSize() takes the final size and solves for sizeDelta. Anchors from 0 to 1 span the
    // canvas's 1280 units, so a width of 1000 needs 1000 - 1280 = -280.
    strip.setSize(Vec2{1000.f, 30.f});
    UiSystem::layoutNow();
    EXPECT_FLOAT_EQ(strip.size().x, 1000.f);
    EXPECT_FLOAT_EQ(strip.sizeDelta.x, -280.f);
}

// The group places the children but keeps their sizes. It starts at -200 + 5 = -195, so A ends at
// -145, B runs from -135 to -35 and C starts at -25. The inactive child uses up neither width nor
// spacing.
TEST_F(UiTest, HorizontalGroupLinesUpActiveChildrenWithSpacingAndPadding) {
    Canvas& canvas = UiSystem::makeCanvas("Canvas");
    UiRect& row = UiSystem::makeRect("Row", canvas.transform(), Vec2{400.f, 60.f});
    auto& g = row.object().addComponent<LayoutGroup>(LayoutDirection::Horizontal, 10.f);
    g.padding.left = 5.f;
    UiRect& a = UiSystem::makeRect("A", row.transform(), Vec2{50.f, 20.f});
    UiRect& hidden = UiSystem::makeRect("Hidden", row.transform(), Vec2{70.f, 20.f});
    UiRect& b = UiSystem::makeRect("B", row.transform(), Vec2{100.f, 40.f});
    UiRect& c = UiSystem::makeRect("C", row.transform(), Vec2{30.f, 60.f});
    hidden.object().setActive(false);
    g.rebuildNow();
    // The row spans x -200..200, y -30..30; children centred across.
    expectBox(a.canvasBox(), Vec2{-195.f, -10.f}, Vec2{-145.f, 10.f}, "A");
    expectBox(b.canvasBox(), Vec2{-135.f, -20.f}, Vec2{-35.f, 20.f}, "B after A and the spacing");
    expectBox(c.canvasBox(), Vec2{-25.f, -30.f}, Vec2{5.f, 30.f}, "C");

    // Active again, the child fills -135..-65 between A and B, in the order of creation, and
    // pushes B on by 70 + 10, from -135 to -55.
    hidden.object().setActive(true);
    g.rebuildNow();
    EXPECT_NEAR(b.canvasBox().min.x, -55.f, 0.01f) << "a child shown again takes its place";
}

TEST_F(UiTest, VerticalGroupStacksFromTheTopAndFitsItsContent) {
    Canvas& canvas = UiSystem::makeCanvas("Canvas");
    UiRect& column = UiSystem::makeRect("Column", canvas.transform(), Vec2{10.f, 10.f});
    // A pivot on the top edge keeps the column's top at y = 0 while fitting changes its height, so
    // the expected boxes count down from 0.
    column.pivot = Vec2{0.5f, 1.f};
    auto& g = column.object().addComponent<LayoutGroup>(LayoutDirection::Vertical, 4.f);
    // Fitting replaces the 10 x 10 given above. The width is the widest child plus the side
    // padding, 100 + 2 + 2 = 104, and the height is 30 + 4 + 20 plus 3 + 3, which is 60.
    g.fitContent = true;
    g.alignCross = LayoutAlign::Start;
    g.padding = LayoutPadding{2.f, 2.f, 3.f, 3.f};
    UiRect& a = UiSystem::makeRect("A", column.transform(), Vec2{100.f, 30.f});
    UiRect& b = UiSystem::makeRect("B", column.transform(), Vec2{60.f, 20.f});
    g.rebuildNow();
    EXPECT_EQ(column.size(), Vec2(104.f, 60.f));
    expectBox(a.canvasBox(), Vec2{-50.f, -33.f}, Vec2{50.f, -3.f}, "A on top");
    // The column's left edge is -52, so with 2 of padding both children start at -50. Centred
    // across, B would start at -30 instead.
    expectBox(b.canvasBox(), Vec2{-50.f, -57.f}, Vec2{10.f, -37.f}, "B below, left-aligned");
}

TEST_F(UiTest, ARebuiltGroupFollowsAFittedLabelsNewText) {
    // The role panel's name-and-level line: a label that fits its text, then the level.
    Canvas& canvas = UiSystem::makeCanvas("Canvas");
    UiRect& line = UiSystem::makeRect("NameAndLv", canvas.transform(), Vec2{10.f, 40.f});
    auto& g = line.object().addComponent<LayoutGroup>(LayoutDirection::Horizontal, 8.f);
    g.fitContent = true;
    Label& name = UiSystem::makeLabel("Name", line.transform(), "AB", 20.f);
    name.fitToText = true;
    UiRect& lv = UiSystem::makeRect("Lv", line.transform(), Vec2{30.f, 20.f});
    g.rebuildNow();
    // Kept as a number because the next rebuild moves the box. With a name n units wide the line
    // is n + 38 wide and starts at -(n + 38) / 2, which puts the level's left edge at n / 2 - 11.
    const float before = lv.canvasBox().min.x;
    EXPECT_FLOAT_EQ(line.size().x, name.preferredSize().x + 8.f + 30.f);

    name.setText("ABCDEF");
    g.rebuildNow();
    // The label already holds the new text here, so the old width is measured again from "AB" at
    // the same font size.
    const float grown = name.preferredSize().x - Fonts::measure("AB", 20.f).x;
    EXPECT_GT(grown, 0.f);
    // The line grows around its centre pivot: the level moves right by half the growth.
    EXPECT_NEAR(lv.canvasBox().min.x - before, grown * 0.5f, 0.01f);
}

TEST_F(UiTest, ACanvasInsideAnotherIsPartOfItsTree) {
    Canvas& outer = UiSystem::makeCanvas("Outer");
    UiRect& panel = UiSystem::makeRect("Panel", outer.transform(), Vec2{200.f, 100.f});
    panel.setAnchoredPosition(Vec2{100.f, 0.f});
    Canvas& inner = UiSystem::makeCanvas("Inner", CanvasMode::Screen, 5);
    // Under the panel the inner canvas no longer fills the screen: its own rectangle places and
    // sizes it, so the sizeDelta set next counts.
    inner.object().transform().setParent(&panel.transform(), false);
    inner.rect().sizeDelta = Vec2{50.f, 50.f};
    int clicks = 0;
    UiSystem::makeButton("B", inner.transform(), "", Vec2{50.f, 50.f}, [&] { ++clicks; });
    UiSystem::layoutNow();
    EXPECT_NEAR(inner.rect().canvasBox().centre().x, 100.f, 0.01f)
        << "placed in the panel, not over the screen";
    // Canvas x 100 is screen x 740. A 50-wide button centred on the screen would cover only
    // 615..665 and miss this tap, so the click also proves the placement.
    tap(Vec2{740.f, 360.f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TheMainCanvasIsFoundByItsTagAndTheTopLayerSurvivesSceneLoads) {
    // With no tagged canvas the answer is null, so callers have to check it.
    EXPECT_EQ(Canvas::main(), nullptr);
    Canvas& hud = UiSystem::makeCanvas("HUD");
    hud.object().setTag(Canvas::kMainTag);
    Canvas& other = UiSystem::makeCanvas("Other");
    (void)other;
    EXPECT_EQ(Canvas::main(), &hud);

    UiRect& top = UiSystem::topLayer();
    EXPECT_EQ(&UiSystem::topLayer(), &top);
    // The new scene builds nothing, so no canvas in it could carry the tag after the load.
    Scenes::registerScene("Next", [] {});
    Scenes::loadNow("Next");
    EXPECT_EQ(Canvas::main(), nullptr) << "the main canvas went with its scene";
    EXPECT_EQ(&UiSystem::topLayer(), &top) << "the top layer stays";
    EXPECT_GT(top.object().getComponent<Canvas>()->sortOrder, 100);
}

TEST_F(UiTest, AWorldCanvasHangsAtItsObjectOnTheScreen) {
    SceneObject& cam = SceneObject::create("Main Camera");
    cam.addComponent<Camera>();
    // The camera looks along +z at the origin, so an object there projects to the screen centre,
    // (640, 360).
    cam.transform().setPosition(Vec3{0.f, 0.f, -10.f});
    SceneObject& player = SceneObject::create("Player");
    player.transform().setPosition(Vec3{0.f, 0.f, 0.f});
    Canvas& bar = UiSystem::makeCanvas("HpBar", CanvasMode::World);
    bar.object().transform().setParent(&player.transform(), false);
    // A zero offset puts the bar's centre exactly on the player, which the centre checks below
    // rely on.
    bar.worldOffset = Vec3{0.f, 0.f, 0.f};
    bar.rect().sizeDelta = Vec2{120.f, 16.f};
    UiRect& fill = UiSystem::makeRect("HpFill", bar.transform(), Vec2{120.f, 16.f});
    // Pivot and anchors both sit on the bar's left edge, so scaling in x moves only the right end.
    fill.pivot = Vec2{0.f, 0.5f};
    fill.anchorMin = fill.anchorMax = Vec2{0.f, 0.5f};
    frames(1);
    EXPECT_NEAR(bar.rect().screenBox().centre().x, 640.f, 0.5f);
    EXPECT_NEAR(bar.rect().screenBox().centre().y, 360.f, 0.5f);
    // The hit-point fraction as the fill's local x scale, shrinking towards its left end.
    fill.transform().setLocalScale(Vec3{0.25f, 1.f, 1.f});
    player.transform().setPosition(Vec3{1.f, 0.f, 0.f});
    frames(1);
    // A quarter of 120 units is 30, and the canvas scale is 1 on this screen, so that is 30
    // pixels.
    EXPECT_NEAR(fill.screenBox().size().x, 30.f, 0.01f);
    EXPECT_NEAR(fill.screenBox().min.x, bar.rect().screenBox().min.x, 0.01f);
    EXPECT_GT(bar.rect().screenBox().centre().x, 640.f) << "follows the player to the right";
}

}  // namespace

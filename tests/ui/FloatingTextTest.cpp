/*
 * Drives damage texts and toasts through their short lives: set up, rise, rest, then go back to
 * the object pool. Damage texts come from takeDamageText, which prefers a pooled copy, while
 * toasts are raised through GlobalController and looked up under the HUD. The timed tests note the
 * game time before starting a text and pass it to runUntil, so their checkpoints count from one
 * instant. They also repeat the cycle, so that later rounds run on a returned copy and would show
 * state left over from the one before.
 */
#include <string>

#include "HudFixture.h"
#include "core/Consts.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/WorldText.h"
#include "screen/GlobalController.h"
#include "ui/DamageText.h"
#include "ui/FlyLabel.h"

namespace {

using game::FlyTextType;
using game::GameObjectPool;
using game::NodePoolNameConst;
using platform::GameTime;
using platform::SceneObject;
using platform::Vec3;
using platform::Vec4;

// A floating text as the battle controller makes one: from the pool, or a new named copy.
game::DamageText& takeDamageText() {
    // A null result means no copy is waiting. The new one is then named with the same constant
    // that serves as the pool key, and the rise test checks that name in all its rounds.
    SceneObject* obj = GameObjectPool::Instance().GetObj(NodePoolNameConst::DEMAGE_TEXT);
    if (!obj) {
        obj = platform::Templates::instantiate(game::PathConst::DamageText);
        obj->setName(NodePoolNameConst::DEMAGE_TEXT);
    }
    return *obj->getComponent<game::DamageText>();
}

TEST_F(HudTest, FloatingTextsTakeTheColourOfTheirKind) {
    struct Case {
        FlyTextType type;
        Vec4 color;
    };
    const Case cases[] = {
        {FlyTextType::DamageText, {1.f, 1.f, 1.f, 1.f}},
        {FlyTextType::HurtText, {1.f, 0.f, 0.f, 1.f}},
        {FlyTextType::GetCoin, {1.f, 0.92156863f, 0.015686275f, 1.f}},
        {FlyTextType::AddHp, {0.f, 1.f, 0.f, 1.f}},
        {FlyTextType::AddHudun, {0.5f, 0.5f, 0.5f, 1.f}},
    };
    SceneObject& group = SceneObject::create("GameObjGroup");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.type));
        game::DamageText& text = takeDamageText();
        // This start colour is none of the expected ones, so a match afterwards proves that
        // initDamageText wrote it. A reused copy could otherwise pass on the colour of its last
        // use.
        text.damageText->color = Vec4{0.1f, 0.2f, 0.3f, 0.4f};
        text.initDamageText(&group.transform(), Vec3{1.f, 2.f, 3.f}, "-12", c.type);
        EXPECT_EQ(text.damageText->color, c.color);
        EXPECT_EQ(text.damageText->text(), "-12");
    }
    game::DamageText& other = takeDamageText();
    other.damageText->color = Vec4{0.1f, 0.2f, 0.3f, 0.4f};
    // 9 is outside the kinds in the table above, so the colour set beforehand has to survive.
    other.initDamageText(&group.transform(), Vec3{0.f}, "5", static_cast<FlyTextType>(9));
    EXPECT_EQ(other.damageText->color, (Vec4{0.1f, 0.2f, 0.3f, 0.4f})) << "an unknown kind keeps its colour";
}

TEST_F(HudTest, FloatingTextRisesGrowsAndReturnsToThePoolAfterHalfASecond) {
    SceneObject& group = SceneObject::create("GameObjGroup");
    // The raised parent tells world from local placement: a text at world y 1 has local y 0.5
    // here, so mixing the two would fail the position check.
    group.transform().setPosition(Vec3{0.f, 0.5f, 0.f});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        game::DamageText& text = takeDamageText();
        frames(1, 0.f);  // lets a new copy start
        EXPECT_EQ(text.object().name(), "DEMAGE_TEXT");
        const Vec3 at{4.f, 1.f, -2.f};
        const float start = GameTime::time();
        text.initDamageText(&group.transform(), at, "33", FlyTextType::DamageText);
        EXPECT_EQ(text.transform().parent(), &group.transform());
        EXPECT_EQ(text.transform().position(), at);
        const float s = text.transform().localScale().x;
        EXPECT_GE(s, 0.6f);
        EXPECT_LE(s, 0.8f);

        // Just past 0.3 s the growth and the rise are both complete: y goes from 1 to 2 while x
        // stays at 4.
        runUntil(start, 0.31f);
        EXPECT_FLOAT_EQ(text.transform().localScale().x, 1.f);
        EXPECT_NEAR(text.transform().position().y, at.y + 1.f, 1e-4f);
        EXPECT_FLOAT_EQ(text.transform().position().x, at.x);
        runUntil(start, 0.45f);
        EXPECT_TRUE(text.object().activeSelf()) << "still shown before its half second is up";
        // The count is 0 while the text is out and 1 once it is back. It never reaches 2 over the
        // rounds, which shows that the same copy is reused.
        EXPECT_EQ(GameObjectPool::Instance().GetObjCount(NodePoolNameConst::DEMAGE_TEXT), 0);
        runUntil(start, 0.52f);
        EXPECT_FALSE(text.object().activeSelf());
        EXPECT_EQ(GameObjectPool::Instance().GetObjCount(NodePoolNameConst::DEMAGE_TEXT), 1);
    }
}

TEST_F(HudTest, ToastFloatsUpOnTheMainCanvasAndReturnsToThePool) {
    game::GameUIController& ui = openHud();
    SceneObject& services = SceneObject::create("GlobalController");
    services.addComponent<game::GlobalController>();
    frames(1);
    ASSERT_NE(game::GlobalController::ins, nullptr);

    // The second message runs on the label the first one gave back, so its text and its height
    // must both be set afresh.
    for (const char* message : {"金币不足", "second"}) {
        SCOPED_TRACE(message);
        const float start = GameTime::time();
        game::GlobalController::ins->showToast(message);
        SceneObject* label = nullptr;
        std::vector<game::FlyLabel*> labels;
        ui.object().getComponentsInChildren<game::FlyLabel>(labels, false);
        ASSERT_EQ(labels.size(), 1u) << "the toast sits on the scene's main canvas";
        label = &labels[0]->object();
        // A step of no time lets the label start without moving it, so it can still be compared
        // with its origin.
        frames(1, 0.f);
        EXPECT_EQ(label->name(), "FLY_LABEL");
        EXPECT_EQ(labels[0]->tipText->text(), message);
        const float origin = labels[0]->originPos.y;
        EXPECT_FLOAT_EQ(label->transform().localPosition().y, origin);
        runUntil(start, 0.31f);
        EXPECT_FLOAT_EQ(label->transform().localPosition().y, origin + game::FlyLabel::kRise);
        // The screen box is only up to date after a layout pass, and the label has moved since the
        // last one.
        platform::UiSystem::layoutNow();
        EXPECT_GE(labels[0]->rt->screenBox().min.y, 0.f) << "the toast rests in sight, below the top edge";
        runUntil(start, 0.85f);
        EXPECT_TRUE(label->activeSelf());
        runUntil(start, 0.92f);
        EXPECT_FALSE(label->activeSelf());
        EXPECT_EQ(GameObjectPool::Instance().GetObjCount(NodePoolNameConst::FLY_LABEL), 1);
    }
}

TEST_F(HudTest, ToastWithoutAMainCanvasGoesOnThePersistentLayer) {
    SceneObject* obj = platform::Templates::instantiate(game::PathConst::FLY_LABEL);
    ASSERT_NE(obj, nullptr);
    auto* label = obj->getComponent<game::FlyLabel>();
    ASSERT_NE(label, nullptr);
    // No HUD is opened in this test, so there is no main canvas to attach to and the label falls
    // back to the top layer.
    label->initText("saved");
    EXPECT_EQ(obj->transform().parent(), &platform::UiSystem::topLayer().transform());
}

}  // namespace

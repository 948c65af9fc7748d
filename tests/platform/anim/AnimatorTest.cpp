#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

struct Journal : AnimationEventReceiver {
    std::vector<std::string> events;
    std::function<void(std::string_view)> react;
    void onAnimationEvent(std::string_view name) override {
        events.emplace_back(name);
        if (react) react(name);
    }
};

// Move 0 (looping walk), Attack 1 (hit at 0.3, end at 0.5), Die 2; driven by the int "State".
std::shared_ptr<AnimatorController> enemyController() {
    auto c = std::make_shared<AnimatorController>();
    c->params = {{"State", ParamType::Int, 0}, {"MoveSpeed", ParamType::Float, 1.f}};
    c->states = {
        AnimClip{"Move", 0.4f, true, Pose::Walk, 1.f, "MoveSpeed", {{0.2f, "step"}}},
        AnimClip{"Attack", 0.5f, false, Pose::Lunge, 1.f, "", {{0.3f, "attackMakeDamage"}, {0.5f, "attackAnimEnd"}}},
        AnimClip{"Die", 0.6f, false, Pose::Fall, 1.f, "", {}},
    };
    for (int s = 0; s < 3; ++s)
        c->transitions.push_back({AnimTransition::kAnyState, s, {{"State", AnimCondition::Op::Equals, float(s)}}});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        Animator::install();
        SceneObject& root = SceneObject::create("enemy");
        model = &SceneObject::create("model", &root.transform());
        anim = &root.addComponent<Animator>();
        anim->setController(enemyController());
        anim->setPoseTarget(&model->transform());
        anim->setReceiver(&journal);
    }
    void TearDown() override { Engine::reset(); }
    void runFor(float seconds) {
        const float until = GameTime::time() + seconds;
        while (GameTime::time() < until - 1e-6f) Engine::runFrame(1.f / 60.f);
    }
    SceneObject* model = nullptr;
    Animator* anim = nullptr;
    Journal journal;
};

TEST_F(AnimatorTest, AttackClipRaisesItsEventsInOrderOnce) {
    anim->setInteger("State", 1);
    EXPECT_EQ(anim->currentClipName(), "Attack");
    runFor(0.25f);
    EXPECT_TRUE(journal.events.empty());
    runFor(0.5f);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"attackMakeDamage", "attackAnimEnd"}));
    runFor(1.f);
    EXPECT_EQ(journal.events.size(), 2u) << "a finished clip raises nothing more";
}

TEST_F(AnimatorTest, SettingAStateAndSettingItBackInOneFrameRestartsTheClip) {
    // The attack's end event returns to Move and the game starts the next attack at once.
    journal.react = [&](std::string_view e) {
        if (e == "attackAnimEnd") {
            anim->setInteger("State", 0);
            anim->setInteger("State", 1);
        }
    };
    anim->setInteger("State", 1);
    runFor(1.05f);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"attackMakeDamage", "attackAnimEnd", "attackMakeDamage",
                                                        "attackAnimEnd"}));
}

TEST_F(AnimatorTest, LoopingClipsRaiseTheirEventsEveryLoop) {
    runFor(1.0f);  // 2.5 loops of 0.4 s
    EXPECT_EQ(std::count(journal.events.begin(), journal.events.end(), "step"), 3);
}

TEST_F(AnimatorTest, ClipsFreezeAtTimeScaleZero) {
    anim->setInteger("State", 1);
    runFor(0.1f);
    const float t = anim->clipTime();
    GameTime::setTimeScale(0.f);
    for (int i = 0; i < 120; ++i) Engine::runFrame(1.f / 60.f);
    EXPECT_FLOAT_EQ(anim->clipTime(), t);
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnored) {
    anim->setInteger("Sate", 2);
    anim->setBool("State", true);
    EXPECT_EQ(anim->currentClipName(), "Move");
    EXPECT_EQ(anim->getInteger("State"), 0);
}

TEST_F(AnimatorTest, ThePoseMovesTheModelAndTheSpeedParameterScalesIt) {
    anim->setInteger("State", 1);
    runFor(0.25f);  // half way through the lunge
    EXPECT_GT(model->transform().localPosition().z, 0.3f);
    anim->setInteger("State", 0);
    anim->setFloat("MoveSpeed", 0.f);
    runFor(0.1f);
    EXPECT_FLOAT_EQ(model->transform().localPosition().y, 0.f) << "no bob at speed 0";
    anim->setFloat("MoveSpeed", 1.f);
    runFor(0.05f);  // a quarter into the step cycle
    EXPECT_GT(model->transform().localPosition().y, 0.05f);
}

TEST_F(AnimatorTest, AnInactiveAnimatorDoesNotAdvance) {
    anim->setInteger("State", 1);
    anim->object().setActive(false);
    runFor(1.f);
    EXPECT_TRUE(journal.events.empty());
    anim->object().setActive(true);
    runFor(1.f);
    EXPECT_EQ(journal.events.size(), 2u);
}

// Conditions on several parameters, own-state transitions listed among others, a transition with
// two conditions and one on a parameter the controller lacks: each condition must read its own
// parameter (they are looked up once, when the controller is set).
TEST(AnimatorConditions, EachConditionReadsItsOwnParameter) {
    Engine::reset();
    Animator::install();
    auto c = std::make_shared<AnimatorController>();
    c->params = {{"Speed", ParamType::Float, 0.f}, {"Armed", ParamType::Bool, 0.f}, {"Mode", ParamType::Int, 0.f}};
    c->states = {AnimClip{"Idle", 1.f, true}, AnimClip{"Run", 1.f, true}, AnimClip{"Aim", 1.f, true},
                 AnimClip{"Never", 1.f, true}};
    using Op = AnimCondition::Op;
    c->transitions = {
        {1, 0, {{"Speed", Op::Less, 0.5f}}},
        {0, 1, {{"Speed", Op::Greater, 0.5f}, {"Armed", Op::IsFalse}}},
        {AnimTransition::kAnyState, 3, {{"Missing", Op::IsFalse}}},
        {0, 2, {{"Armed", Op::IsTrue}, {"Mode", Op::Equals, 2.f}}},
        {2, 0, {{"Mode", Op::NotEquals, 2.f}}},
        {AnimTransition::kAnyState, 1, {{"Mode", Op::Equals, 7.f}}},
    };
    SceneObject& o = SceneObject::create("runner");
    Animator& a = o.addComponent<Animator>();
    a.setController(c);
    struct Step {
        const char* param;
        float value;
        const char* clip;
    };
    const Step steps[] = {
        {"Speed", 1.f, "Run"},  {"Speed", 0.f, "Idle"}, {"Armed", 1.f, "Idle"}, {"Speed", 1.f, "Idle"},
        {"Mode", 2.f, "Aim"},   {"Speed", 0.f, "Aim"},  {"Mode", 3.f, "Idle"},  {"Armed", 0.f, "Idle"},
        {"Speed", 2.f, "Run"},  {"Armed", 1.f, "Run"},  {"Speed", 0.f, "Idle"}, {"Speed", 1.f, "Idle"},
        {"Mode", 7.f, "Run"},
    };
    for (const Step& s : steps) {
        const std::string name = s.param;
        if (name == "Speed") a.setFloat(name, s.value);
        if (name == "Armed") a.setBool(name, s.value != 0.f);
        if (name == "Mode") a.setInteger(name, static_cast<int>(s.value));
        Engine::runFrame(1.f / 60.f);
        EXPECT_EQ(a.currentClipName(), s.clip) << "after " << s.param << " = " << s.value;
    }
    Engine::reset();
}

}  // namespace

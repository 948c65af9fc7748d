/*
 * Drives an Animator through engine frames and checks which clip is current, which events are
 * raised and how the model's transform moves. A controller holds parameters, states and
 * transitions: setting a parameter may take a transition at once, and a frame moves the clip on,
 * raises the events it passes and writes the pose. The first tests share a fixture with one enemy,
 * whose events land in a journal. The condition and pose tests build their own controllers and
 * reset the engine themselves. Animator::install has to follow Engine::reset, and objects made
 * before a reset must not be used after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

// Keeps event names in the order they arrive, as strings of its own because they come in as views.
// A test may set react to call back into the animator from inside an event; left empty, it is
// skipped.
struct Journal : AnimationEventReceiver {
    std::vector<std::string> events;
    std::function<void(std::string_view)> react;
    void onAnimationEvent(std::string_view name) override {
        events.emplace_back(name);
        // The name is stored first, so the journal stays in order even if react sets off further
        // events.
        if (react) react(name);
    }
};

// Move 0 (looping walk), Attack 1 (hit at 0.3, end at 0.5), Die 2; driven by the int "State".
std::shared_ptr<AnimatorController> enemyController() {
    auto c = std::make_shared<AnimatorController>();
    c->params = {{"State", ParamType::Int, 0}, {"MoveSpeed", ParamType::Float, 1.f}};
    // A state's place in this list is the number the transitions below use for it.
    c->states = {
        AnimClip{"Move", 0.4f, true, Pose::Walk, 1.f, "MoveSpeed", {{0.2f, "step"}}},
        AnimClip{"Attack",
                 0.5f,
                 false,
                 Pose::Lunge,
                 1.f,
                 "",
                 {{0.3f, "attackMakeDamage"}, {0.5f, "attackAnimEnd"}}},
        AnimClip{"Die", 0.6f, false, Pose::Fall, 1.f, "", {}},
    };
    // One transition from any state to each clip, so State alone picks the clip: State 1 makes
    // "State equals 1" hold and leads to Attack. The condition goes on holding while Attack plays,
    // so a transition into the current state must not restart it, or the clip would never reach
    // 0.3 s.
    for (int s = 0; s < 3; ++s)
        c->transitions.push_back(
            {AnimTransition::kAnyState, s, {{"State", AnimCondition::Op::Equals, float(s)}}});
    return c;
}

// One enemy object carrying the animator, with a child model that takes the pose, so the root
// stays put while the model moves. The two pointers refer to objects of the engine's world and are
// good until the next reset; the journal belongs to the fixture and outlives the reset in
// TearDown.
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
    // Runs frames of 1/60 s until the game clock has moved on by the given time. The small
    // allowance keeps rounding in the summed clock from costing one more frame: 0.5 s should be 30
    // frames even if the sum ends a hair below. It needs a running clock, as a clock standing
    // still would never end the loop.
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
    // No frame has run yet, so the setter itself must have taken the transition.
    EXPECT_EQ(anim->currentClipName(), "Attack");
    runFor(0.25f);
    EXPECT_TRUE(journal.events.empty());
    // Now 0.75 s in, past both event times (0.3 and 0.5), the second of which lies exactly on the
    // clip's end and must not be lost.
    runFor(0.5f);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"attackMakeDamage", "attackAnimEnd"}));
    runFor(1.f);
    EXPECT_EQ(journal.events.size(), 2u) << "a finished clip raises nothing more";
}

TEST_F(AnimatorTest, SettingAStateAndSettingItBackInOneFrameRestartsTheClip) {
    // The attack's end event returns to Move and the game starts the next attack at once.
    journal.react = [&](std::string_view e) {
        if (e == "attackAnimEnd") {
            // State is 1 before this, so setting 1 alone would change nothing. Going through 0
            // enters Move and then Attack again within one event call, which works only because
            // each setter takes its transition at once.
            anim->setInteger("State", 0);
            anim->setInteger("State", 1);
        }
    };
    anim->setInteger("State", 1);
    // The first attack raises its events at 0.3 and 0.5 s, the restarted one at about 0.8 and 1.0
    // s; a third would not hit before 1.3 s.
    runFor(1.05f);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"attackMakeDamage", "attackAnimEnd",
                                                        "attackMakeDamage", "attackAnimEnd"}));
}

TEST_F(AnimatorTest, LoopingClipsRaiseTheirEventsEveryLoop) {
    runFor(1.0f);  // 2.5 loops of 0.4 s
    // The step sits 0.2 s into the loop, so it falls due at 0.2, 0.6 and 1.0 s: three times, the
    // last in the unfinished third loop.
    EXPECT_EQ(std::count(journal.events.begin(), journal.events.end(), "step"), 3);
}

TEST_F(AnimatorTest, ClipsFreezeAtTimeScaleZero) {
    anim->setInteger("State", 1);
    runFor(0.1f);
    const float t = anim->clipTime();
    GameTime::setTimeScale(0.f);
    // Counted in frames, because runFor waits for the game clock to move. At scale 1 these two
    // seconds would carry the attack past both its events.
    for (int i = 0; i < 120; ++i) Engine::runFrame(1.f / 60.f);
    EXPECT_FLOAT_EQ(anim->clipTime(), t);
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnored) {
    // One name the controller does not have, then a right name with the wrong setter for an Int.
    // Neither may throw, add a parameter or write a value: had the second stored 1, State would
    // read 1 and Attack would play.
    anim->setInteger("Sate", 2);
    anim->setBool("State", true);
    EXPECT_EQ(anim->currentClipName(), "Move");
    EXPECT_EQ(anim->getInteger("State"), 0);
}

TEST_F(AnimatorTest, ThePoseMovesTheModelAndTheSpeedParameterScalesIt) {
    anim->setInteger("State", 1);
    runFor(0.25f);  // half way through the lunge
    // Half way, the lunge curve is at its top: 0.5 * sin(pi / 2) = 0.5, well over the bound.
    EXPECT_GT(model->transform().localPosition().z, 0.3f);
    anim->setInteger("State", 0);
    anim->setFloat("MoveSpeed", 0.f);
    runFor(0.1f);
    EXPECT_FLOAT_EQ(model->transform().localPosition().y, 0.f) << "no bob at speed 0";
    anim->setFloat("MoveSpeed", 1.f);
    runFor(0.05f);  // a quarter into the step cycle
    // Whether the clip stood at 0 or ran on during the 0.1 s at speed 0, it is now 0.05 or 0.15 s
    // into its 0.4 s. Both give a bob of 0.12 * 0.707, about 0.085.
    EXPECT_GT(model->transform().localPosition().y, 0.05f);
}

TEST_F(AnimatorTest, AnInactiveAnimatorDoesNotAdvance) {
    anim->setInteger("State", 1);
    anim->object().setActive(false);
    // The game clock runs on while the object is inactive, or this call would not return. The
    // attack must not catch up on that second later: its two events come in the second run.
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
    c->params = {
        {"Speed", ParamType::Float, 0.f}, {"Armed", ParamType::Bool, 0.f}, {"Mode", ParamType::Int, 0.f}};
    c->states = {AnimClip{"Idle", 1.f, true}, AnimClip{"Run", 1.f, true}, AnimClip{"Aim", 1.f, true},
                 AnimClip{"Never", 1.f, true}};
    using Op = AnimCondition::Op;
    // The conditions of one transition must all hold. The one on "Missing" must count as not
    // holding, although IsFalse might seem true of something absent; otherwise the any-state
    // transition would pull the animator into "Never" on the first check.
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
    // Each row builds on the values left by the rows before. With Armed at 1, Speed 1 stays in
    // Idle because the way to Run also wants Armed false; Mode 2 then leads to Aim, which Speed 0
    // does not leave, and Mode 3 does. The last row reaches Run through Mode 7 although Armed
    // still bars the usual way.
    const Step steps[] = {
        {"Speed", 1.f, "Run"}, {"Speed", 0.f, "Idle"}, {"Armed", 1.f, "Idle"}, {"Speed", 1.f, "Idle"},
        {"Mode", 2.f, "Aim"},  {"Speed", 0.f, "Aim"},  {"Mode", 3.f, "Idle"},  {"Armed", 0.f, "Idle"},
        {"Speed", 2.f, "Run"}, {"Armed", 1.f, "Run"},  {"Speed", 0.f, "Idle"}, {"Speed", 1.f, "Idle"},
        {"Mode", 7.f, "Run"},
    };
    for (const Step& s : steps) {
        const std::string name = s.param;
        if (name == "Speed") a.setFloat(name, s.value);
        if (name == "Armed") a.setBool(name, s.value != 0.f);
        if (name == "Mode") a.setInteger(name, static_cast<int>(s.value));
        // A frame after the setter checks that the clip also stays right when the conditions are
        // looked at again.
        Engine::runFrame(1.f / 60.f);
        EXPECT_EQ(a.currentClipName(), s.clip) << "after " << s.param << " = " << s.value;
    }
    Engine::reset();
}

// A controller with more parameters and conditions than an animator keeps inside itself: every
// condition still reads its own parameter, and every parameter keeps its own value.
TEST(AnimatorConditions, LargeControllersReadEveryParameterRight) {
    Engine::reset();
    Animator::install();
    constexpr int kStates = 6;
    auto c = std::make_shared<AnimatorController>();
    for (int s = 0; s < kStates; ++s) {
        c->params.push_back({"P" + std::to_string(s), ParamType::Int, 0.f});
        c->states.push_back(AnimClip{"S" + std::to_string(s), 1.f, true});
    }
    using Op = AnimCondition::Op;
    // S_s when P_s is 1 and none of the next three parameters is 9.
    for (int s = 0; s < kStates; ++s) {
        // Parameter numbers wrap round at six: S4 wants P4 to be 1 and P5, P0 and P1 not to be 9.
        AnimTransition t{AnimTransition::kAnyState, s, {{"P" + std::to_string(s), Op::Equals, 1.f}}};
        for (int j = 1; j <= 3; ++j)
            t.conditions.push_back({"P" + std::to_string((s + j) % kStates), Op::NotEquals, 9.f});
        c->transitions.push_back(t);
    }
    SceneObject& o = SceneObject::create("many");
    Animator& a = o.addComponent<Animator>();
    a.setController(c);
    struct Step {
        int param, value;
        const char* clip;
    };
    // When several transitions hold, the first in the list wins. After {4, 0} both S3 and S5 hold
    // and S3 is taken; it must also be kept in the frame that follows, though S5 still holds. A 9
    // bars entry but does not push the animator out: {2, 9} leaves it in S5, as no other
    // transition holds.
    const Step steps[] = {
        {5, 1, "S5"}, {2, 9, "S5"}, {4, 9, "S5"}, {3, 1, "S5"}, {2, 0, "S5"}, {4, 0, "S3"},
        {0, 1, "S0"}, {3, 9, "S5"}, {1, 9, "S5"}, {3, 1, "S3"}, {5, 9, "S3"}, {1, 0, "S0"},
    };
    int expected[kStates] = {};
    for (const Step& st : steps) {
        const std::string name = "P" + std::to_string(st.param);
        a.setInteger(name, st.value);
        expected[st.param] = st.value;
        Engine::runFrame(1.f / 60.f);
        EXPECT_EQ(a.currentClipName(), st.clip) << "after " << name << " = " << st.value;
        // All six are read back after each change, so a write that lands in another parameter's
        // place shows up at that step.
        for (int p = 0; p < kStates; ++p) EXPECT_EQ(a.getInteger("P" + std::to_string(p)), expected[p]);
    }
    Engine::reset();
}

// Setting a parameter takes one transition at once; a transition out of the state it entered
// that already holds is taken by the next frame, and later frames stay put.
TEST(AnimatorConditions, ATransitionHoldingOnEntryIsTakenByTheNextFrame) {
    Engine::reset();
    Animator::install();
    auto c = std::make_shared<AnimatorController>();
    c->params = {{"Seen", ParamType::Bool, 0.f}, {"Scared", ParamType::Bool, 0.f}};
    c->states = {AnimClip{"Idle", 1.f, true}, AnimClip{"Alert", 1.f, true}, AnimClip{"Flee", 1.f, true}};
    using Op = AnimCondition::Op;
    c->transitions = {
        {0, 1, {{"Seen", Op::IsTrue}}},
        {1, 2, {{"Scared", Op::IsTrue}}},
        {2, 0, {{"Seen", Op::IsFalse}}},
    };
    SceneObject& o = SceneObject::create("deer");
    Animator& a = o.addComponent<Animator>();
    a.setController(c);
    struct Step {
        const char* param;
        bool value;
        const char* clipAtOnce;
        const char* clipNextFrame;
    };
    // Seen with Scared already true gives Alert at once and Flee a frame later. Flee is left when
    // Seen goes false, so Scared going false keeps it there. In the last row Scared is false and
    // Alert has no way on.
    const Step steps[] = {
        {"Scared", true, "Idle", "Idle"}, {"Seen", true, "Alert", "Flee"},   {"Seen", false, "Idle", "Idle"},
        {"Seen", true, "Alert", "Flee"},  {"Scared", false, "Flee", "Flee"}, {"Seen", false, "Idle", "Idle"},
        {"Seen", true, "Alert", "Alert"},
    };
    for (const Step& s : steps) {
        a.setBool(s.param, s.value);
        EXPECT_EQ(a.currentClipName(), s.clipAtOnce) << "on " << s.param << " = " << s.value;
        // Three frames, so that a clip which is right after the first and then moves on again is
        // caught too.
        for (int f = 0; f < 3; ++f) {
            Engine::runFrame(1.f / 60.f);
            EXPECT_EQ(a.currentClipName(), s.clipNextFrame)
                << f + 1 << " frames after " << s.param << " = " << s.value;
        }
    }
    Engine::reset();
}

// Every procedural pose, at several points of its clip, with an unturned and a turned rest
// pose, against the pose written out plainly: the rest values moved by the clip's curve, the
// turn composed after the rest rotation.
TEST(AnimatorPoses, EachPoseMatchesItsCurveOverTheClip) {
    Engine::reset();
    constexpr float tau = 2.f * std::numbers::pi_v<float>;
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        Pose pose;
        float amount;
        float at;  // seconds into a 1.2 s clip
    };
    // The points cover the parts where a curve changes its behaviour: Walk at 0.9 s has a negative
    // sine, so the model leans the other way while the bob stays upward, and Fall at 1.0 s is past
    // the point where its turn stops growing.
    const Case cases[] = {
        {Pose::Idle, 1.f, 0.3f},     {Pose::Walk, 1.f, 0.1f},   {Pose::Walk, 2.f, 0.45f},
        {Pose::Walk, 0.5f, 0.9f},    {Pose::Walk, 1.f, 1.1f},   {Pose::Lunge, 0.8f, 0.5f},
        {Pose::Squash, 1.2f, 0.4f},  {Pose::Hop, 1.f, 0.7f},    {Pose::Spin, 1.f, 0.2f},
        {Pose::Spin, 1.f, 1.15f},    {Pose::Fall, 1.f, 0.3f},   {Pose::Fall, 0.7f, 1.f},
        {Pose::Wobble, 1.5f, 0.25f}, {Pose::Wobble, 1.f, 0.8f}, {Pose::None, 1.f, 0.5f},
    };
    const Quat rests[] = {Quat{1.f, 0.f, 0.f, 0.f},
                          glm::angleAxis(0.7f, glm::normalize(Vec3{0.3f, 1.f, -0.2f}))};
    const float len = 1.2f;
    for (const Quat& rest : rests) {
        for (const Case& c : cases) {
            SceneObject& root = SceneObject::create("posed");
            SceneObject& model = SceneObject::create("model", &root.transform());
            const Vec3 restPos{0.1f, 0.2f, -0.3f}, restScale{1.5f, 1.5f, 1.5f};
            // The rest pose is set before the transform is handed over as the pose target, since
            // the pose is expected to be built on these values.
            model.transform().setLocalPose(restPos, rest, restScale);
            auto ctl = std::make_shared<AnimatorController>();
            ctl->states = {AnimClip{"Clip", len, true, c.pose, c.amount, "", {}}};
            Animator& a = root.addComponent<Animator>();
            a.setController(ctl);
            a.setPoseTarget(&model.transform());
            // One direct step from the clip's start, with no engine frame, so the clip time is
            // exactly the case's value and the pose must be written within this call.
            a.advance(c.at);

            const float u = c.at / len, k = c.amount;
            Vec3 pos = restPos, scale = restScale;
            // The quaternion constructor takes w first, so this is no turn at all.
            Quat turn{1.f, 0.f, 0.f, 0.f};
            switch (c.pose) {
                case Pose::None:
                    break;
                case Pose::Idle:
                    scale.y *= 1.f + 0.03f * k * std::sin(tau * u);
                    break;
                case Pose::Walk:
                    // The absolute value gives two bobs a loop, while the lean below keeps the
                    // sign and swings to both sides once.
                    pos.y += 0.12f * k * std::abs(std::sin(tau * u));
                    turn = glm::angleAxis(glm::radians(6.f * k * std::sin(tau * u)), kForward);
                    break;
                case Pose::Lunge:
                    pos.z += 0.5f * k * std::sin(pi * u);
                    break;
                case Pose::Squash:
                    scale.y *= 1.f - 0.3f * k * std::sin(pi * u);
                    scale.x *= 1.f + 0.15f * k * std::sin(pi * u);
                    scale.z *= 1.f + 0.15f * k * std::sin(pi * u);
                    break;
                case Pose::Hop:
                    pos.y += k * 4.f * u * (1.f - u);
                    break;
                case Pose::Spin:
                    turn = glm::angleAxis(glm::radians(360.f * u), kUp);
                    break;
                case Pose::Fall:
                    // The turn is complete two thirds through the clip and then holds: at 0.3 s it
                    // is 90 * 0.375 = 33.75 degrees, at 1.0 s the full 90 times the amount 0.7, so
                    // 63.
                    turn = glm::angleAxis(glm::radians(-90.f * std::min(1.f, 1.5f * u) * k), kRight);
                    break;
                case Pose::Wobble:
                    turn = glm::angleAxis(glm::radians(12.f * k * std::sin(2.f * tau * u)), kForward);
                    break;
            }
            // The turn goes on the right, so it is about the model's own axes. With the unturned
            // rest both orders give the same result, which is why a turned rest is tested as well.
            const Quat rot = rest * turn;
            const Transform& t = model.transform();
            const std::string what = "pose " + std::to_string(static_cast<int>(c.pose)) + " at " +
                                     std::to_string(c.at) +
                                     (rest == rests[0] ? ", unturned rest" : ", turned rest");
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(t.localPosition()[i], pos[i], 1e-6f) << what;
                EXPECT_NEAR(t.localScale()[i], scale[i], 1e-6f) << what;
            }
            // Compared part by part, so the sign counts: a quaternion and its negative are the
            // same rotation but would fail here.
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.localRotation()[i], rot[i], 1e-6f) << what;
        }
    }
    Engine::reset();
}

}  // namespace

// The character's damage intake, shield, healing, immunity, death and formulas.
#include <gtest/gtest.h>

#include <cmath>
#include "PlayerFixture.h"

#include "enemies/EnemyStates.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/vibration/VibrationBridge.h"
#include "player/PlayerAnimCtl.h"
#include "player/PlayerEffects.h"

namespace playertest {
namespace {

using game::FlyTextType;
using game::PlayerStates;
using game::SkillEffectType;

// One blow on a fresh character with 100 hit points: shield before, damage, then the shield, hit
// points and number expected after it.
struct HitCase {
    const char* what;
    float shield;
    float hit;
    float shieldAfter;
    float hpAfter;
    const char* text;
};

// A hit of 8 on a shield of 5 empties the shield and passes on 3, leaving 97. The number shown is
// the whole hit, shield included, with its fraction cut off: 12.9 reads "-12".
TEST_F(PlayerTest, ShieldAbsorbsFirstAndOnlyTheOverflowReachesHitPoints) {
    const HitCase cases[] = {
        {"no shield", 0.f, 12.9f, 0.f, 87.1f, "-12"},
        {"shield 5, hit 3", 5.f, 3.f, 2.f, 100.f, "-3"},
        {"shield 5, hit 8", 5.f, 8.f, 0.f, 97.f, "-8"},
        {"shield equal to the hit", 5.f, 5.f, 0.f, 100.f, "-5"},
        {"a fraction reads -0", 0.f, 0.5f, 0.f, 99.5f, "-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& p = makePlayer();
        if (c.shield > 0.f) p.addHudun(c.shield);
        // Granting the shield shows a text of its own, so the list is emptied here to leave the
        // hurt number as the single entry.
        texts().clear();
        p.beAttacked(c.hit, SkillEffectType::Empty);
        EXPECT_FLOAT_EQ(p.nowHudun, c.shieldAfter);
        EXPECT_FLOAT_EQ(p.nowHp, c.hpAfter);
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_EQ(texts()[0].text, c.text);
        EXPECT_EQ(texts()[0].type, FlyTextType::HurtText);
        // The hurt number jitters round the character: x by 0.1, z by 0.2, y unchanged.
        const platform::Vec3 d = texts()[0].pos - root_->transform().position();
        EXPECT_LE(std::abs(d.x), 0.1f);
        EXPECT_FLOAT_EQ(d.y, 0.f);
        EXPECT_LE(std::abs(d.z), 0.2f);
        // Both bars are scaled by their share of the maximum hit points, 100 here: 87.1 left gives
        // an x scale of 0.871, and a shield of 2 gives 0.02.
        EXPECT_NEAR(p.hpImg->transform().localScale().x, c.hpAfter / 100.f, 1e-5f);
        EXPECT_NEAR(p.hudunImg->transform().localScale().x, c.shieldAfter / 100.f, 1e-5f);
        platform::SceneObject::destroy(*root_);
        platform::Engine::runFrame(0.02f);
    }
}

// From 70 hit points a heal of 50 stops at 100 yet reads "+50". Shields of 70 and 70.5 would make
// 140.5 and stop at 100, while the second still reads "+70", its fraction cut off.
TEST_F(PlayerTest, HealingAndShieldAreCappedAtTheMaximumButShowTheFullAmount) {
    auto& p = makePlayer();
    p.beAttacked(30.f, SkillEffectType::Empty);
    texts().clear();
    p.addHp(50.f);
    EXPECT_FLOAT_EQ(p.nowHp, 100.f);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "+50");
    EXPECT_EQ(texts()[0].type, FlyTextType::AddHp);
    EXPECT_TRUE(p.playerAddHp->object().activeSelf());  // the heal effect shows

    p.addHudun(70.f);
    p.addHudun(70.5f);
    EXPECT_FLOAT_EQ(p.nowHudun, 100.f);  // shields add up to the maximum hit points
    EXPECT_EQ(texts().back().text, "+70");
    EXPECT_EQ(texts().back().type, FlyTextType::AddHudun);
    EXPECT_FLOAT_EQ(p.hudunImg->transform().localScale().x, 1.f);
}

// The check at 3.0 s is past the first heal's two seconds but 1.5 s after the second, so the
// effect must still show. Another 0.6 s makes 2.1 s after the second heal, and it is gone.
TEST_F(PlayerTest, HealEffectHidesTwoSecondsAfterTheLastHeal) {
    auto& p = makePlayer();
    p.addHp(1.f);
    runSeconds(1.5f);
    p.addHp(1.f);  // restarts the hide delay
    runSeconds(1.5f);
    EXPECT_TRUE(p.playerAddHp->object().activeSelf());
    runSeconds(0.6f);
    EXPECT_FALSE(p.playerAddHp->object().activeSelf());
}

// The boundary case: 100 damage on 100 hit points leaves exactly 0, which already counts as dead.
// Death also hides the hit point bar and disables the collider.
TEST_F(PlayerTest, HitPointsReachingExactlyZeroKillTheCharacterAndLaterHitsChangeNothing) {
    auto& p = makePlayer();
    p.beAttacked(100.f, SkillEffectType::Empty);
    EXPECT_EQ(p.playerState, PlayerStates::Die);
    EXPECT_FLOAT_EQ(p.nowHp, 0.f);
    EXPECT_FALSE(p.hpGroup->activeSelf());
    EXPECT_FALSE(root_->getComponent<platform::Collider>()->enabled());

    texts().clear();
    p.beAttacked(5.f, SkillEffectType::Empty);
    // With no stick pushed this step puts a living character in Idle, so it must not bring a dead
    // one out of Die.
    p.doFixedUpdate();
    EXPECT_FLOAT_EQ(p.nowHp, 0.f);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(p.playerState, PlayerStates::Die);
}

// The shield takes 10 of the 150 and the other 140 meet 100 hit points. The result is held at 0
// and not -40, which also keeps the bar's scale from going negative.
TEST_F(PlayerTest, AKillingBlowLargerThanTheHitPointsLeavesZero) {
    auto& p = makePlayer();
    p.addHudun(10.f);
    p.beAttacked(150.f, SkillEffectType::Empty);
    EXPECT_EQ(p.playerState, PlayerStates::Die);
    EXPECT_FLOAT_EQ(p.nowHudun, 0.f);
    EXPECT_FLOAT_EQ(p.nowHp, 0.f);
    EXPECT_FLOAT_EQ(p.hpImg->transform().localScale().x, 0.f);
}

// An ignored hit shows no number at all, so the texts are checked as well as the hit points. They
// are cleared after the grant, leaving just what the hit itself might add.
TEST_F(PlayerTest, HitsWhileImmuneAreIgnoredEntirely) {
    auto& p = makePlayer();
    p.getImmune(5.f);
    EXPECT_TRUE(p.immuneEff->activeSelf());
    texts().clear();
    p.beAttacked(50.f, SkillEffectType::Empty);
    EXPECT_TRUE(texts().empty());
    EXPECT_FLOAT_EQ(p.nowHp, 100.f);
}

// The second grant is shorter on purpose: it ends at 1 + 2 = 3 s. If the longer remaining time
// won, the character would still be immune at 3.1 s.
TEST_F(PlayerTest, ASecondImmunityGrantRestartsThePeriodWithItsOwnLength) {
    auto& p = makePlayer();
    p.getImmune(5.f);
    runSeconds(1.f);
    p.getImmune(2.f);
    runSeconds(1.9f);
    EXPECT_TRUE(p.isImmune);  // 2.9 s after the first grant
    runSeconds(0.2f);
    EXPECT_FALSE(p.isImmune);  // 3.1 s: the second grant's 2 s are over, not the first's 5
    EXPECT_FALSE(p.immuneEff->activeSelf());
}

// initPlayer must end an immunity that still has most of its 10 s to run and hide its effect, as
// well as empty the shield and put the character back at the origin.
TEST_F(PlayerTest, NewLevelResetsHitPointsShieldImmunityAndPlacement) {
    auto& p = makePlayer();
    p.addHudun(20.f);
    p.getImmune(10.f);
    p.beAttacked(10.f, SkillEffectType::Empty);
    root_->transform().setPosition({5.f, 0.f, 3.f});
    p.initPlayer();
    EXPECT_FLOAT_EQ(p.nowHp, 100.f);
    EXPECT_FLOAT_EQ(p.nowHudun, 0.f);
    EXPECT_FALSE(p.isImmune);
    EXPECT_FALSE(p.immuneEff->activeSelf());
    EXPECT_EQ(root_->transform().position(), platform::Vec3(0.f));
    // The model's own turn is reset too: 180 degrees about y is its starting pose, the same one a
    // win returns it to.
    EXPECT_NEAR(p.playerTransCtl->transform().localEulerAngles().y, 180.f, 1e-3f);
    EXPECT_EQ(p.playerState, PlayerStates::Idle);
}

// Three sources of attack speed points and the interval in seconds they should give together.
struct CdCase {
    float roleAttackSpeed;
    float attriValue;    // attribute skill 3, 0: not held
    float specialParam;  // special skill 5, 0: not held
    float expected;
};

TEST_F(PlayerTest, AttackIntervalFollowsAttackSpeedPoints) {
    const CdCase cases[] = {
        {0.f, 0.f, 0.f, 1.f},
        {25.f, 0.f, 0.f, 0.8f},
        {100.f, 0.f, 0.f, 0.5f},
        {20.f, 30.f, 50.f, 0.5f},
        {20.f, 0.f, 50.9f, 100.f / 170.f},  // Param1 counts as a whole number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack speed " << c.roleAttackSpeed);
        Tables t = standardTables();
        t.roleLevels = {roleLevel(1, 1, 100.f, 10.f, c.roleAttackSpeed)};
        t.attri = {attri(3, 5)};
        t.attriUpdate = {attriLevel(3, 1, c.attriValue)};
        t.special = {special(5)};
        t.specialUpdate = {specialLevel1(5, c.specialParam)};
        auto& p = makePlayer(t);
        // The rows are in the tables for every case; a value of 0 means the skill is not added, so
        // the bonus depends on holding it and not on the row.
        if (c.attriValue > 0.f) skills().addPlayerSkill(game::SkillType::Attribute, 3);
        if (c.specialParam > 0.f) skills().addPlayerSkill(game::SkillType::Special, 5);
        EXPECT_NEAR(p.getAttackCd(), c.expected, 1e-5f);
        platform::SceneObject::destroy(*root_);
        platform::Engine::runFrame(0.02f);
    }
}

// Attribute 1 and special 7 raise damage, attribute 4 and special 6 raise speed. Bonuses of one
// sort are added before the multiplication: 20 + 15 = 35 percent for damage, with 15.7 cut to 15,
// and 10 + 20 = 30 percent for speed.
TEST_F(PlayerTest, DamageAndMoveSpeedBonusesUseWholeSpecialParameters) {
    Tables t = standardTables();
    t.attri = {attri(1, 3), attri(4, 3)};
    t.attriUpdate = {attriLevel(1, 1, 20.f), attriLevel(4, 1, 10.f)};
    t.special = {special(6), special(7)};
    t.specialUpdate = {specialLevel1(6, 20.f), specialLevel1(7, 15.7f)};
    auto& p = makePlayer(t);
    EXPECT_FLOAT_EQ(skills().getAttackAttributeValue(), 10.f);
    EXPECT_FLOAT_EQ(p.getSpeed(), 5.f);
    skills().addPlayerSkill(game::SkillType::Attribute, 1);
    skills().addPlayerSkill(game::SkillType::Special, 7);
    skills().addPlayerSkill(game::SkillType::Attribute, 4);
    skills().addPlayerSkill(game::SkillType::Special, 6);
    EXPECT_FLOAT_EQ(skills().getAttackAttributeValue(), 13.5f);  // 10 x (1 + 0.01 x 35)
    EXPECT_FLOAT_EQ(p.getSpeed(), 6.5f);                         // 5 x 130 x 0.01
}

// A level's value replaces the one before it: level 2 gives 100 + 25 = 125 hit points, not 100 +
// 10 + 25. The same percentage rule widens the pick-up radius from 3 to 3 x 1.5 = 4.5.
TEST_F(PlayerTest, AttributeSkillsLevelUpToTheirMaximumAndApplyAtOnce) {
    Tables t = standardTables();
    t.attri = {attri(2, 2), attri(5, 1)};
    t.attriUpdate = {attriLevel(2, 1, 10.f), attriLevel(2, 2, 25.f), attriLevel(5, 1, 50.f)};
    auto& p = makePlayer(t);
    EXPECT_FLOAT_EQ(p.pickUpCollider->radius(), 3.f);

    // Down to 60 first, so the heal that comes with the higher maximum can be seen: 60 + 10 = 70
    // of 110.
    p.beAttacked(40.f, SkillEffectType::Empty);
    texts().clear();
    skills().addPlayerSkill(game::SkillType::Attribute, 2);
    EXPECT_FLOAT_EQ(p.maxHp, 110.f);
    EXPECT_FLOAT_EQ(p.nowHp, 70.f);  // healed by the gain
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "+10");

    skills().addPlayerSkill(game::SkillType::Attribute, 2);
    skills().addPlayerSkill(game::SkillType::Attribute, 2);  // at its Maxlv: stays
    const auto& held = skills().getNowAttriSkills().at(2);
    EXPECT_EQ(held.skillLv, 2);
    EXPECT_FLOAT_EQ(p.maxHp, 125.f);
    EXPECT_FLOAT_EQ(p.getNowMaxHp(), 125.f);

    skills().addPlayerSkill(game::SkillType::Attribute, 5);
    EXPECT_FLOAT_EQ(p.pickUpCollider->radius(), 4.5f);  // widened at once
}

// Adding a held special skill again sets its time back to the row's 8 and keeps a single entry, so
// the bonus is renewed and not doubled.
TEST_F(PlayerTest, SpecialSkillsRenewTheirTimeAndCoinChoicesAddNothing) {
    Tables t = standardTables();
    t.special = {special(4)};
    t.specialUpdate = {specialLevel1(4, 2.f, 8)};
    makePlayer(t);
    skills().addPlayerSkill(game::SkillType::Special, 4);
    EXPECT_EQ(skills().getAttackEnemyCountAdd(), 2);
    // Set by hand to stand for an expired skill. The entry stays in the map, and the bonus must
    // stop on the time alone.
    skills().specialSkills.at(4).lastTime = 0.f;
    EXPECT_EQ(skills().getAttackEnemyCountAdd(), 0);  // counts only while its time is above 0
    skills().addPlayerSkill(game::SkillType::Special, 4);
    EXPECT_FLOAT_EQ(skills().specialSkills.at(4).lastTime, 8.f);
    EXPECT_EQ(skills().getNowPlayerSkills().size(), 1u);

    skills().addPlayerSkill(game::SkillType::Coin, 0);
    EXPECT_EQ(skills().getNowPlayerSkills().size(), 1u);
    EXPECT_TRUE(skills().getNowAttriSkills().empty());
}

// The skill is still recorded as held, but at level 0, and a second choice does not raise it. Code
// that reads a held skill must therefore cope with having no level row.
TEST_F(PlayerTest, SkillsWithoutTheirRowsGiveNoBonusInsteadOfFailing) {
    makePlayer();
    skills().addPlayerSkill(game::SkillType::Attribute, 1);
    skills().addPlayerSkill(game::SkillType::Attribute, 1);
    skills().addPlayerSkill(game::SkillType::Special, 4);
    EXPECT_FLOAT_EQ(skills().getAttackAttributeValue(), 10.f);
    EXPECT_EQ(skills().getAttackEnemyCountAdd(), 0);
    EXPECT_EQ(skills().getNowAttriSkills().at(1).skillLv, 0);
}

// The save knows role 2 alone, while the character played is role 1. Level 1 is then assumed for
// the battle, giving the row with 100 hit points although a level 2 row exists.
TEST_F(PlayerTest, ASaveWithoutTheRolesLevelPlaysItAtLevelOne) {
    Tables t = standardTables();
    t.roleLevels.push_back(roleLevel(1, 2, 150.f, 12.f, 0.f));
    // Set before makePlayer, because the level is looked up while the character is being set up; a
    // later change takes effect at the next initPlayer, as below.
    game::PlayerData::Instance().setRoleInfo({{2, 3}});
    auto& p = makePlayer(t);
    ASSERT_NE(p.getPlayerUpdateCfg(), nullptr);
    EXPECT_EQ(p.getPlayerUpdateCfg()->Lv, 1);
    EXPECT_FLOAT_EQ(p.nowHp, 100.f);
    EXPECT_EQ(game::PlayerData::Instance().RoleInfo().find(1), nullptr);  // the save is untouched

    game::PlayerData::Instance().setRoleInfo({{1, 2}});
    p.initPlayer();
    EXPECT_FLOAT_EQ(p.maxHp, 150.f);  // the saved level picks its row
    EXPECT_FLOAT_EQ(p.getPlayerBaseDamage(), 12.f);
}

// Both lookups return null here, so callers must check them before reading a row.
TEST_F(PlayerTest, MissingRoleRowsAreReportedAndDoNotCrash) {
    Tables t;  // no role rows at all
    auto& p = makePlayer(t);
    EXPECT_EQ(p.playerCfg, nullptr);
    EXPECT_EQ(p.getPlayerUpdateCfg(), nullptr);
    EXPECT_EQ(p.playerState, PlayerStates::Die);  // no hit points: the battle ends, nothing breaks
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// A stick position with the facing and step speed it should give.
struct StickCase {
    platform::Vec2 axes;  // horizontal, vertical
    float facing;         // degrees about y
    float moveSpeed;      // the animation's "MoveSpeed"
};

// The facing is the stick's angle from straight up, growing clockwise, and the animation speed is
// the length of the push: (-0.5, 0.5) gives -45 degrees and sqrt(0.25 + 0.25), about 0.71.
TEST_F(PlayerTest, StickTurnsTheRoleModelAndDrivesTheRunAnimation) {
    auto& p = makePlayer();
    auto& stick = root_->addComponent<platform::Joystick>();
    p.joystick = &stick;
    const StickCase cases[] = {
        {{0.f, 1.f}, 0.f, 1.f},       // world forward
        {{1.f, 0.f}, 90.f, 1.f},      // world right
        {{0.f, -0.3f}, 180.f, 0.3f},  // a small push: same speed, slower steps
        {{-0.5f, 0.5f}, -45.f, std::sqrt(0.5f)},
    };
    auto* anim = p.playerAnimCtl->anim;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axes " << c.axes.x << "," << c.axes.y);
        // Scripted axes replace the real input, so the stick component needs no touch events.
        platform::Input::setScriptedAxes(c.axes);
        p.doFixedUpdate();
        EXPECT_EQ(p.playerState, PlayerStates::Move);
        EXPECT_NEAR(p.playerRotate.y, c.facing, 1e-3f);
        EXPECT_TRUE(anim->getBool("IsMove"));
        EXPECT_NEAR(anim->getFloat("MoveSpeed"), c.moveSpeed, 1e-4f);
    }
    // A centred stick has no direction, so letting go changes the state and leaves the last facing
    // and animation speed as the fourth case set them.
    platform::Input::setScriptedAxes({0.f, 0.f});
    p.doFixedUpdate();
    EXPECT_EQ(p.playerState, PlayerStates::Idle);
    EXPECT_FALSE(anim->getBool("IsMove"));
    EXPECT_NEAR(p.playerRotate.y, -45.f, 1e-3f);  // the facing stays
    EXPECT_NEAR(anim->getFloat("MoveSpeed"), std::sqrt(0.5f), 1e-4f);
    // The scripted axes are global and would otherwise carry over into later tests.
    platform::Input::clearScriptedAxes();
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// The hide delay counts from the second call at 1.3 s. At 1.94 s after it the effect still shows,
// though the first call is 3.24 s old; at 2.14 s it is hidden.
TEST_F(PlayerTest, LevelUpEffectRestartsWhileShownAndHidesTwoSecondsAfterTheLast) {
    auto& p = makePlayer();
    auto& eff = *p.playerUpLvEff;
    EXPECT_FALSE(eff.object().activeSelf());
    p.handleUpLv();
    EXPECT_TRUE(eff.object().activeSelf());
    runSeconds(1.3f);
    // Without this the check for live particles below would prove nothing, as they could be left
    // over from the first burst.
    ASSERT_EQ(eff.partis[0]->aliveCount(), 0u);  // the ring burst is over
    p.handleUpLv();                              // shown still: the burst plays again
    runSeconds(0.04f);
    EXPECT_GT(eff.partis[0]->aliveCount(), 0u);
    runSeconds(1.9f);
    EXPECT_TRUE(eff.object().activeSelf());
    runSeconds(0.2f);
    EXPECT_FALSE(eff.object().activeSelf());
}

// A state and the name of the clip the animator should then be playing.
struct AnimCase {
    PlayerStates state;
    const char* clip;
};

// Succ comes last in the table because the facing check after the loop looks at the pose it leaves
// behind. Die is reached through a real blow instead of a table entry, which also covers the way
// there from damage.
TEST_F(PlayerTest, StatesPlayTheirClips) {
    const AnimCase cases[] = {
        {PlayerStates::Move, "Run"},
        {PlayerStates::Idle, "Idle"},
        {PlayerStates::Succ, "Win"},
    };
    auto& p = makePlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // Clears what the previous case left in the animator, so each clip is reached from the
        // same start.
        p.playerAnimCtl->initPlayerStates();
        p.setPlayerState(c.state);
        // The state change just sets the animator's parameters; the clip is read after a frame has
        // let it act on them.
        platform::Engine::runFrame(0.02f);
        EXPECT_EQ(p.playerAnimCtl->anim->currentClipName(), c.clip);
    }
    // Winning turns the character to face the camera again.
    EXPECT_NEAR(p.playerTransCtl->transform().localEulerAngles().y, 180.f, 1e-3f);
    p.beAttacked(1000.f, SkillEffectType::Empty);
    platform::Engine::runFrame(0.02f);
    EXPECT_EQ(p.playerAnimCtl->anim->currentClipName(), "Die");
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// Adds a walkable area to the player fixture, so these tests can measure real movement and not
// just the state and facing.
class PlayerMoveTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        platform::NavMesh::install();
        platform::NavMesh::growBox(48.f, 48.f);
        // Built here, before any test creates its character, so the ground is ready from the first
        // step.
        platform::NavMesh::buildAllPending();
    }
    void TearDown() override {
        platform::Input::clearScriptedAxes();
        PlayerTest::TearDown();
        // Cleared after the base teardown, so the mesh outlives the base fixture's own cleanup.
        platform::NavMesh::clear();
    }
    // Physics steps as the battle controller drives them: one per 0.02 s frame.
    void steps(game::PlayerBase& p, int n) {
        // The fixed update turns the stick into a velocity and the frame then moves the character
        // by it, so a new stick position already counts in the same step.
        for (int i = 0; i < n; ++i) {
            p.doFixedUpdate();
            platform::Engine::runFrame(0.02f);
        }
    }
};

// The push sets the direction, not the speed: 50 steps of 0.02 s at speed 5 cover about 5 units
// for a push of 0.2 as for a full one.
TEST_F(PlayerMoveTest, ALittlePushMovesAsFastAsAFullOneAndReleasingStopsAtOnce) {
    for (float push : {1.f, 0.2f}) {
        SCOPED_TRACE(testing::Message() << "push " << push);
        auto& p = makePlayer();  // move speed 5
        auto& stick = root_->addComponent<platform::Joystick>();
        p.joystick = &stick;
        steps(p, 2);
        platform::Input::setScriptedAxes({push, 0.f});
        steps(p, 50);  // 1 s
        EXPECT_NEAR(root_->transform().position().x, 5.f, 0.25f);
        EXPECT_NEAR(p.rb->velocity().x, 5.f, 1e-3f);

        platform::Input::setScriptedAxes({0.f, 0.f});
        // One step must be enough to bring the velocity to zero. The position is noted after it,
        // and ten more steps check that nothing slides on.
        steps(p, 1);
        const platform::Vec3 at = root_->transform().position();
        EXPECT_EQ(p.rb->velocity(), platform::Vec3(0.f));
        steps(p, 10);
        EXPECT_LT(glm::length(root_->transform().position() - at), 1e-3f);
        EXPECT_NEAR(p.playerRotate.y, 90.f, 1e-3f);  // still facing where it went
        platform::SceneObject::destroy(*root_);
        platform::Engine::runFrame(0.02f);
    }
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// The vibration follows the same gate as the damage: a hit ignored through immunity does not
// vibrate either, even with the setting on.
TEST_F(PlayerTest, AHitVibratesThreeShortPulsesWhenTheSettingAllowsIt) {
    struct Case {
        const char* what;
        bool allowed;
        bool immune;
        std::size_t calls;
    };
    const Case cases[] = {
        {"allowed", true, false, 1},
        {"switched off", false, false, 0},
        {"immune", true, true, 0},
    };
    // The three entries of 80 are the pulses, with 5 between them. The whole sequence is compared,
    // so a change in length or order fails too.
    const std::vector<int64_t> pattern{0, 80, 5, 80, 5, 80, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& p = makePlayer();
        // Set in every case, because the player data is a shared instance and keeps the value of
        // the case before.
        game::PlayerData::Instance().setAllowVibrate(c.allowed);
        if (c.immune) p.getImmune(5.f);
        // The bridge is shared as well and keeps its recorded calls, so they are emptied just
        // before the hit to count that hit alone.
        platform::VibrationBridge::instance().clearCalls();
        p.beAttacked(5.f, SkillEffectType::Empty);
        const auto& calls = platform::VibrationBridge::instance().calls();
        // An assertion that stops the test on a mismatch, so the first call is not read below when
        // none was recorded.
        ASSERT_EQ(calls.size(), c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(calls[0].method, platform::VibrationBridge::kCustomVibrate);
            EXPECT_EQ(std::vector<int64_t>(calls[0].pattern().begin(), calls[0].pattern().end()), pattern);
        }
        platform::SceneObject::destroy(*root_);
        platform::Engine::runFrame(0.02f);
    }
}

}  // namespace
}  // namespace playertest

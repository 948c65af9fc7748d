// The bomber as its template builds it: the fuse starts on the first frame in range, the warning
// circle grows to the blast's reach, the blast at the end of the fuse clip hurts a player inside
// DamageRange once, and a bomber killed during its fuse never explodes.
#include <string>
#include <utility>

#include "content/enemies/EnemiesContent.h"
#include "content/enemies/ShooterContent.h"
#include "core/Consts.h"
#include "enemies/Enemy2.h"
#include "enemies/EnemyFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"

namespace enemytest {
namespace {

using game::EnemyStates;

constexpr float kReach = 3.f;

class BomberTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        platform::Animator::install();
        loadEnemyRows({EnemyRow{.id = 2,
                                .hp = 15.f,
                                .damage = 14.f,
                                .attackCd = 1.f,
                                .attackRange = 2.f,
                                .damageRange = kReach}});
        content::registerEnemiesContent();
        battle.group = &platform::SceneObject::create("GameObjGroup").transform();
    }
    void TearDown() override {
        platform::Templates::clearRegistry();
        EnemyTest::TearDown();
    }

    // A configured bomber from its template at z on the +z axis, the player at the origin.
    game::Enemy2& bomberAt(float z) {
        platform::SceneObject* obj =
            platform::Templates::instantiate(std::string(game::PathConst::EnemyPathBase) + "2");
        auto* e = obj->getComponent<game::Enemy2>();
        e->navigation->warp(Vec3{0.f, 0.f, z});
        e->initCfg(2, 1.f, 1.f);
        frame();
        e->transform().setPosition(Vec3{0.f, 0.f, z});
        player->transform().setPosition(Vec3{0.f});
        return *e;
    }

    int blastsShown() const {
        int n = 0;
        for (auto* c : battle.group->children())
            n += c->object().name() == game::NodePoolNameConst::Enemy_2_Boom ? 1 : 0;
        return n;
    }

    // Frames with the controller's step until the bomber has died or the time is up.
    void runUntilDead(game::Enemy2& e, float seconds) {
        const float until = platform::GameTime::time() + seconds;
        while (platform::GameTime::time() < until && battle.deaths.empty()) {
            frame();
            e.doUpdate();
        }
    }
};

TEST_F(BomberTest, TheWarningAtFullSizeShowsTheBlastsReachForBomberAndBoss) {
    // The boss row reaches further; its model is bigger, the warning must not be.
    loadEnemyRows({EnemyRow{.id = 2, .attackRange = 2.f, .damageRange = kReach},
                   EnemyRow{.id = 102, .attackRange = 2.5f, .damageRange = 4.5f, .isBoss = true}});
    const struct {
        int id;
        float reach;  // the row's damage range
    } cases[] = {{2, kReach}, {102, 4.5f}};
    for (auto [id, reach] : cases) {
        SCOPED_TRACE(id);
        platform::SceneObject* obj = platform::Templates::instantiate(
            std::string(game::PathConst::EnemyPathBase) + std::to_string(id));
        auto* e = obj->getComponent<game::Enemy2>();
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->attackNoticeGroup, nullptr);
        ASSERT_NE(e->noticeCircleTrans, nullptr);
        EXPECT_FALSE(e->attackNoticeGroup->activeSelf()) << "hidden outside the fuse";
        EXPECT_EQ(e->noticeCircleTrans->transform().localScale(), Vec3{0.f});
        auto* disc = e->noticeCircleTrans->getComponentInChildren<platform::MeshRenderer>(true);
        ASSERT_NE(disc, nullptr);
        // At the circle's scale 1 the disc (a unit-diameter cylinder) is as wide as the blast.
        const Vec3 full = e->attackNoticeGroup->transform().lossyScale() * disc->scale;
        EXPECT_NEAR(full.x, 2.f * reach, 1e-3f);
        EXPECT_NEAR(full.z, 2.f * reach, 1e-3f);
        EXPECT_FALSE(e->effPrefab.empty());
    }
}

struct DecisionCase {
    const char* name;
    float sqrDistance;  // attack range 2, so 4 is the border
    bool fuse;
};
// Listings and failure traces name the row.
void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << c.name;
}

class BomberDecision : public BomberTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(BomberDecision, InRangeTheFuseStartsAtOnceOutOfRangeThePlayerIsChasedEveryFrame) {
    const DecisionCase& c = GetParam();
    auto& e = bomberAt(10.f);
    e.judgeBehavior(c.sqrDistance);
    if (c.fuse) {
        EXPECT_EQ(e.enemyState, EnemyStates::Attack);
        EXPECT_TRUE(e.isAttacking);
        EXPECT_FALSE(e.navigation->enabled()) << "the bomber stands still during its fuse";
        EXPECT_TRUE(e.attackNoticeGroup->activeSelf());
        EXPECT_FLOAT_EQ(e.attackTimer, 0.f) << "no cooldown of its own";
        return;
    }
    EXPECT_EQ(e.enemyState, EnemyStates::Move);
    EXPECT_FALSE(e.attackNoticeGroup->activeSelf());
    // Twice in the same frame, the player moving in between: no refresh throttle.
    player->transform().setPosition(Vec3{1.f, 0.f, 2.f});
    e.judgeBehavior(c.sqrDistance);
    EXPECT_LT(glm::length(e.navigation->destination() - Vec3{1.f, 0.f, 2.f}), 1e-4f);
    player->transform().setPosition(Vec3{-1.f, 0.f, 3.f});
    e.judgeBehavior(c.sqrDistance);
    EXPECT_LT(glm::length(e.navigation->destination() - Vec3{-1.f, 0.f, 3.f}), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Bomber, BomberDecision,
                         ::testing::Values(DecisionCase{"JustInside", 3.999f, true},
                                           DecisionCase{"ExactlyAtRangeIsOut", 4.f, false},
                                           DecisionCase{"FarAway", 100.f, false}),
                         [](const ::testing::TestParamInfo<DecisionCase>& row) {
                             return std::string(row.param.name);
                         });

struct BlastCase {
    const char* name;
    Vec3 playerAtBlast;  // where the player stands when the fuse ends
    bool playerAlive;
    int hits;
};
void PrintTo(const BlastCase& c, std::ostream* os) {
    *os << c.name;
}

class BomberBlast : public BomberTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BomberBlast, TheFuseEndsInOneBlastAndTheBombersDeath) {
    const BlastCase& c = GetParam();
    auto& e = bomberAt(1.5f);
    e.doUpdate();
    ASSERT_EQ(e.enemyState, EnemyStates::Attack);
    const float lit = platform::GameTime::time();
    const Vec3 spot = e.transform().position();
    player->transform().setPosition(spot + c.playerAtBlast);
    battle.alive = c.playerAlive;

    // The warning grows to full size in 0.67 s, before the blast.
    runFor(0.7f);
    EXPECT_NEAR(e.noticeCircleTrans->transform().localScale().x, 1.f, 1e-3f);
    EXPECT_TRUE(battle.deaths.empty());
    runUntilDead(e, 1.f);

    ASSERT_EQ(battle.deaths.size(), 1u) << "the blast kills the bomber: the kill counts";
    EXPECT_GE(platform::GameTime::time() - lit, 0.95f) << "at the end of the fuse clip";
    EXPECT_EQ(static_cast<int>(battle.hits.size()), c.hits);
    if (c.hits > 0) {
        EXPECT_FLOAT_EQ(battle.hits[0], 14.f);
        EXPECT_EQ(battle.hitKinds[0], 2);
    }
    EXPECT_EQ(blastsShown(), 1) << "the explosion shows whether or not it hurt";
    for (auto* ch : battle.group->children())
        if (ch->object().name() == game::NodePoolNameConst::Enemy_2_Boom) {
            EXPECT_LT(glm::length(ch->position() - spot), 1e-3f);
        }
    EXPECT_EQ(e.enemyState, EnemyStates::Die);

    // The blast effect goes back to its pool once played; nothing hurts again.
    runFor(1.5f);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::Enemy_2_Boom), 1);
    EXPECT_EQ(static_cast<int>(battle.hits.size()), c.hits);
}

INSTANTIATE_TEST_SUITE_P(
    Bomber, BomberBlast,
    ::testing::Values(BlastCase{"PlayerStaysClose", {0.f, 0.f, -1.5f}, true, 1},
                      BlastCase{"PlayerJustInsideTheReach", {2.99f, 0.f, 0.f}, true, 1},
                      BlastCase{"PlayerExactlyAtTheReachIsMissed", {kReach, 0.f, 0.f}, true, 0},
                      BlastCase{"PlayerWalkedOut", {0.f, 0.f, -6.f}, true, 0},
                      BlastCase{"DeadPlayerIsNotHurt", {0.f, 0.f, -1.f}, false, 0}),
    [](const ::testing::TestParamInfo<BlastCase>& row) { return std::string(row.param.name); });

TEST_F(BomberTest, ABomberKilledInItsFuseNeverExplodesAndComesBackUnlit) {
    for (float killAt : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(killAt);
        battle.deaths.clear();
        battle.hits.clear();
        auto& e = bomberAt(1.5f);
        e.doUpdate();
        ASSERT_EQ(e.enemyState, EnemyStates::Attack);
        runFor(killAt);
        e.beAttacked(100.f, game::SkillEffectType::Empty);
        ASSERT_EQ(battle.deaths.size(), 1u);
        const float scaleAtDeath = e.noticeCircleTrans->transform().localScale().x;
        runFor(1.5f);
        EXPECT_TRUE(battle.hits.empty()) << "no blast";
        EXPECT_EQ(blastsShown(), 0);
        EXPECT_FLOAT_EQ(e.noticeCircleTrans->transform().localScale().x, scaleAtDeath)
            << "the warning stopped growing";

        // Reused from the pool: the warning is hidden and the circle back at 0.
        platform::SceneObject* again = game::GameObjectPool::Instance().GetObj("Enemy2");
        ASSERT_EQ(again, &e.object());
        EXPECT_FALSE(e.attackNoticeGroup->activeSelf());
        EXPECT_EQ(e.noticeCircleTrans->transform().localScale(), Vec3{0.f});
        e.initCfg(2, 1.f, 1.f);
        EXPECT_TRUE(e.navigation->enabled()) << "the fresh bomber walks again";
        game::GameObjectPool::Instance().RecycleObj(e.object());
        game::GameObjectPool::Instance().ClearAllPool();
    }
}

TEST_F(BomberTest, DuringItsFuseTheBomberMakesNoDecisionAndIsNotBroughtBack) {
    auto& e = bomberAt(1.5f);
    e.doUpdate();
    ASSERT_EQ(e.enemyState, EnemyStates::Attack);
    e.lastDizzTimer = 0.5f;
    player->transform().setPosition(Vec3{0.f, 0.f, 40.f});  // a straggler's distance
    const Vec3 before = e.transform().position();
    e.doUpdate();
    EXPECT_FLOAT_EQ(e.lastDizzTimer, 0.5f) << "not even the stun counts down";
    EXPECT_EQ(e.transform().position(), before);
    EXPECT_EQ(e.enemyState, EnemyStates::Attack);
}

}  // namespace
}  // namespace enemytest

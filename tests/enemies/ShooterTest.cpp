// The thief and the ninja: where they stand and when they fire, and their bullets (a straight
// flight of flyTime seconds, one hit on the player, the hit effect under the other shooter's
// pool name, back to the pool).
#include <cmath>
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "content/enemies/EnemiesContent.h"
#include "content/enemies/ShooterContent.h"
#include "core/Consts.h"
#include "enemies/DaozeiBullet.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy5.h"
#include "enemies/EnemyFixture.h"
#include "enemies/RenzheBullet.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Resources.h"

namespace enemytest {
namespace {

using game::EnemyStates;

// Builds the two shooters from their real templates and checks them at two levels. The decision
// tests call judgeBehavior directly with a squared distance of their choosing and read back state,
// facing, destination and timers. The bullet tests run frames instead, so that the attack clip,
// the physics and the pools do the work, and read the recorded hits and the pool counts.
// Everything loose, bullets and effects alike, is looked for under battle.group, which SetUp must
// create before anything is fired.
class ShooterTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        platform::Animator::install();
        loadEnemyRows({EnemyRow{.id = 3, .damage = 6.f, .attackCd = 2.5f, .attackRange = 8.f},
                       EnemyRow{.id = 5, .damage = 7.f, .attackCd = 2.2f, .attackRange = 9.f}});
        content::registerEnemiesContent();
        battle.group = &platform::SceneObject::create("GameObjGroup").transform();
    }
    // The template registry is shared beyond this object, so it is emptied here to keep the
    // registrations from reaching the next test.
    void TearDown() override {
        platform::Templates::clearRegistry();
        EnemyTest::TearDown();
    }

    // Builds the enemy from its path and id, configures it and runs one frame. That frame may
    // already move or turn it, so position and rotation are set again afterwards. It is left
    // facing +z with the player at the origin; a shooter placed on the +z side therefore starts
    // with its back to the player.
    template <typename Kind>
    Kind& shooterAt(int id, const Vec3& pos) {
        platform::SceneObject* obj = platform::Templates::instantiate(
            std::string(game::PathConst::EnemyPathBase) + std::to_string(id));
        auto* e = obj->getComponent<Kind>();
        e->navigation->warp(pos);
        e->initCfg(id, 1.f, 1.f);
        frame();
        e->transform().setPosition(pos);
        e->transform().setRotation(platform::Quat{1.f, 0.f, 0.f, 0.f});
        player->transform().setPosition(Vec3{0.f});
        return *e;
    }

    // Length of the difference between two unit vectors: 0 when facing the player, about 1.41 at a
    // right angle, 2 when turned away. Height is ignored. The two must not stand on the same
    // ground spot, as there would be no direction to normalize.
    float facingError(const game::EnemyBase& e) const {
        Vec3 want = player->transform().position() - e.transform().position();
        want.y = 0.f;
        return glm::length(glm::normalize(want) - e.transform().forward());
    }

    // Counts active and inactive children alike, unlike a pool count, which sees only what was
    // given back.
    int effectsUnder(std::string_view name) const {
        int n = 0;
        for (auto* c : battle.group->children()) n += c->object().name() == name ? 1 : 0;
        return n;
    }
};

// ---- the ninja's decision ------------------------------------------------------------------

enum class Expect { Fire, BackOff, Chase, Nothing };

struct NinjaCase {
    const char* name;
    float sqrDistance;  // safe distance 6 (36), attack range 9 (81)
    // Sets the ninja's next permitted attack one second ahead.
    bool coolingDown;
    Expect expect;
};
// Listings and failure traces name the row.
void PrintTo(const NinjaCase& c, std::ostream* os) {
    *os << c.name;
}

class NinjaDecision : public ShooterTest, public ::testing::WithParamInterface<NinjaCase> {};

// The decision follows the squared distance passed in, not the 5 units at which the ninja really
// stands, so each limit can be hit exactly. The real positions matter only for the facing and for
// the destination that is chosen.
TEST_P(NinjaDecision, FiresFromTheSafeDistanceBacksOffInsideItChasesOutOfRange) {
    const NinjaCase& c = GetParam();
    auto& ninja = shooterAt<game::Enemy5>(5, Vec3{0.f, 0.f, 5.f});
    EXPECT_FLOAT_EQ(ninja.safeDisSqrMag, 36.f);
    // No stopping distance: the ninja walks all the way to the spot it picked instead of halting
    // short of it.
    EXPECT_FLOAT_EQ(ninja.navigation->stoppingDistance(), 0.f);
    player->transform().setPosition(Vec3{0.f, 0.f, 0.f});
    ninja.transform().setRotation(glm::angleAxis(glm::radians(90.f), platform::kUp));  // looking away
    const float now = platform::GameTime::time();
    if (c.coolingDown) ninja.attackTimer = now + 1.f;
    // Remembered so that backing off can be shown to leave the attack cooldown untouched.
    const float timerBefore = ninja.attackTimer;

    ninja.judgeBehavior(c.sqrDistance);

    const float fromPlayer = glm::length(ninja.navigation->destination() - player->transform().position());
    switch (c.expect) {
        case Expect::Fire:
            EXPECT_EQ(ninja.enemyState, EnemyStates::Attack);
            EXPECT_TRUE(ninja.isAttacking);
            // The cooldown runs from the moment of the decision, not from the end of the attack.
            EXPECT_FLOAT_EQ(ninja.attackTimer, now + ninja.attackCd);
            EXPECT_LT(facingError(ninja), 1e-3f);
            break;
        case Expect::BackOff: {
            EXPECT_EQ(ninja.enemyState, EnemyStates::Move);
            EXPECT_FLOAT_EQ(ninja.attackTimer, timerBefore);
            EXPECT_LT(facingError(ninja), 1e-3f);
            // A spot 6 to 9 units from the player on the ninja's side (+z).
            EXPECT_GE(fromPlayer, 6.f - 1e-3f);
            EXPECT_LE(fromPlayer, 9.f + 1e-3f);
            // The ninja stands at z 5, so a destination beyond that proves it retreats rather than
            // sidesteps or crosses past the player.
            EXPECT_GT(ninja.navigation->destination().z, 5.f);
            // A retreat holds its spot half a second longer than a chase holds its destination,
            // which gives the ninja time to get there before it picks again.
            EXPECT_FLOAT_EQ(ninja.navTimer, now + ninja.navRefreshTime + 0.5f);
            break;
        }
        case Expect::Chase:
            EXPECT_EQ(ninja.enemyState, EnemyStates::Move);
            EXPECT_LT(fromPlayer, 1e-4f);
            EXPECT_FLOAT_EQ(ninja.navTimer, now + ninja.navRefreshTime);
            break;
        case Expect::Nothing:
            break;
    }
}

// Off cooldown the ninja fires from 36 up to but not including 81. Below 36, or while cooling down
// within range, it backs off; at 81 it chases.
INSTANTIATE_TEST_SUITE_P(
    Ninja, NinjaDecision,
    ::testing::Values(NinjaCase{"ExactlyAtTheSafeDistanceFires", 36.f, false, Expect::Fire},
                      NinjaCase{"JustInsideTheSafeDistanceBacksOff", 35.9f, false, Expect::BackOff},
                      NinjaCase{"CoolingDownBacksOff", 50.f, true, Expect::BackOff},
                      NinjaCase{"JustInsideTheRangeFires", 80.9f, false, Expect::Fire},
                      NinjaCase{"ExactlyAtTheRangeChases", 81.f, false, Expect::Chase}),
    [](const ::testing::TestParamInfo<NinjaCase>& row) { return std::string(row.param.name); });

// Calls the decision every frame with squared distance 9, well inside the safe 36, and notes when
// the destination changes. The gap between the first two changes is the refresh interval.
TEST_F(ShooterTest, ABackingNinjaPicksANewSpotAtMostEverySixTenthsOfASecond) {
    auto& ninja = shooterAt<game::Enemy5>(5, Vec3{0.f, 0.f, 3.f});
    int spots = 0;
    Vec3 last = ninja.navigation->destination();
    const float start = platform::GameTime::time();
    float firstAt = -1.f, secondAt = -1.f;
    // 1.3 s leaves room for two intervals of 0.6 s, whenever the first pick comes.
    while (platform::GameTime::time() - start < 1.3f) {
        ninja.judgeBehavior(9.f);
        if (ninja.navigation->destination() != last) {
            ++spots;
            last = ninja.navigation->destination();
            (firstAt < 0.f ? firstAt : secondAt) = platform::GameTime::time();
            if (spots == 2) break;
        }
        frame();
    }
    ASSERT_EQ(spots, 2);
    EXPECT_GE(secondAt - firstAt, 0.6f - 1e-4f);
    // The slack of 0.05 s allows for the pick landing on the first frame after the interval has
    // passed.
    EXPECT_LT(secondAt - firstAt, 0.6f + 0.05f);
    EXPECT_NE(ninja.enemyState, EnemyStates::Attack) << "too close: never fires";
}

// isAttacking is set by hand, and the distance of 200 lies beyond both ranges, 64 and 81 squared.
// Without the attack each shooter would chase, and with the player moved to z -30 that would
// change its destination.
TEST_F(ShooterTest, AnAttackingShooterOutOfRangeKeepsStill) {
    auto& ninja = shooterAt<game::Enemy5>(5, Vec3{0.f, 0.f, 5.f});
    auto& thief = shooterAt<game::Enemy3>(3, Vec3{4.f, 0.f, 0.f});
    for (game::EnemyBase* e :
         {static_cast<game::EnemyBase*>(&ninja), static_cast<game::EnemyBase*>(&thief)}) {
        e->isAttacking = true;
        const Vec3 before = e->navigation->destination();
        player->transform().setPosition(Vec3{0.f, 0.f, -30.f});
        e->judgeBehavior(200.f);
        EXPECT_EQ(e->navigation->destination(), before);
        // Puts the player back so that the second shooter starts from the same scene as the first.
        player->transform().setPosition(Vec3{0.f});
    }
}

// ---- the thief's decision ------------------------------------------------------------------

TEST_F(ShooterTest, TheThiefHaltsInsideItsRangeAndKeepsFacingThePlayerWhileCoolingDown) {
    auto& thief = shooterAt<game::Enemy3>(3, Vec3{5.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(thief.navigation->stoppingDistance(), 6.f) << "attack range 8 - 2";

    // Free in range: the attack starts, facing the player.
    thief.judgeBehavior(25.f);
    EXPECT_EQ(thief.enemyState, EnemyStates::Attack);
    EXPECT_LT(facingError(thief), 1e-3f);
    // 2.5 is the cooldown in the thief's row.
    EXPECT_FLOAT_EQ(thief.attackTimer, platform::GameTime::time() + 2.5f);

    // Back in Move and cooling down: it turns to the player every frame, nothing else changes.
    thief.attackAnimEnd();
    const Vec3 dest = thief.navigation->destination();
    const float timer = thief.attackTimer;
    // The two spots lie in different directions from the thief at x 5, so it has to turn again for
    // the second; a facing kept from the first would fail.
    for (const Vec3& p : {Vec3{5.f, 0.f, 4.f}, Vec3{2.f, 0.f, -3.f}}) {
        player->transform().setPosition(p);
        thief.judgeBehavior(25.f);
        EXPECT_LT(facingError(thief), 1e-3f);
        EXPECT_EQ(thief.enemyState, EnemyStates::Move);
        EXPECT_EQ(thief.navigation->destination(), dest) << "keeps its last destination";
        EXPECT_FLOAT_EQ(thief.attackTimer, timer);
    }

    // Out of range: a throttled chase.
    player->transform().setPosition(Vec3{-10.f, 0.f, 0.f});
    thief.judgeBehavior(225.f);
    // This first chase sets the destination and starts the refresh wait that the next call runs
    // into.
    EXPECT_LT(glm::length(thief.navigation->destination() - Vec3{-10.f, 0.f, 0.f}), 1e-4f);
    player->transform().setPosition(Vec3{-12.f, 0.f, 0.f});
    // No frame runs between the two calls, so no time has passed and the destination must stay at
    // -10 although the player is now at -12.
    thief.judgeBehavior(289.f);
    EXPECT_LT(glm::length(thief.navigation->destination() - Vec3{-10.f, 0.f, 0.f}), 1e-4f)
        << "within navRefreshTime of the last refresh";
}

// ---- the bullets ---------------------------------------------------------------------------

struct BulletCase {
    const char* name;
    int shooterId;
    std::string_view bulletPool;
    std::string_view effectPool;  // crossed: each shooter's hit effect under the other's name
    float damage;
};
void PrintTo(const BulletCase& c, std::ostream* os) {
    *os << c.name;
}

class ShooterBullets : public ShooterTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(ShooterBullets, TheAttackClipFiresOneBulletThatHurtsOnceAndGoesBackToItsPool) {
    const BulletCase& c = GetParam();
    // Both branches are brought to the base type, since the conditional needs one common pointer
    // type for the two kinds.
    game::EnemyBase* shooter =
        c.shooterId == 3 ? static_cast<game::EnemyBase*>(&shooterAt<game::Enemy3>(3, Vec3{0.f, 0.f, 7.f}))
                         : &shooterAt<game::Enemy5>(5, Vec3{0.f, 0.f, 7.f});
    // At 7 units the squared distance is 49: under the thief's 64, and between the ninja's 36 and
    // 81, so either one attacks on its first update.
    shooter->doUpdate();
    ASSERT_EQ(shooter->enemyState, EnemyStates::Attack);

    // The clip's damage moment launches the bullet; at 6 units per second it needs about a second.
    platform::SceneObject* bullet = nullptr;
    // Waits for the clip instead of assuming its length; 120 frames are the limit, and the check
    // below reports a bullet that never came.
    for (int i = 0; i < 120 && !bullet; ++i) {
        frame();
        for (auto* ch : battle.group->children())
            if (ch->object().name() == c.bulletPool && ch->object().activeSelf()) bullet = &ch->object();
    }
    ASSERT_NE(bullet, nullptr) << "fired at the damage moment, into the loose-object group";
    EXPECT_EQ(bullet->layer(), content::GameLayers::kEnemyBullet);
    auto* rb = bullet->getComponent<platform::RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_NEAR(glm::length(rb->velocity()), 6.f, 1e-3f);
    EXPECT_LT(rb->velocity().z, 0.f) << "towards the player";

    // Seven units at speed 6 take roughly 1.2 s, so 2 s covers the flight and the hit.
    runFor(2.f);
    ASSERT_EQ(battle.hits.size(), 1u);
    EXPECT_FLOAT_EQ(battle.hits[0], c.damage);
    EXPECT_EQ(battle.hitKinds[0], c.shooterId) << "the hurt counts for the shooter's kind";
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(c.bulletPool), 1);
    EXPECT_EQ(effectsUnder(c.effectPool), 1);
    runFor(1.f);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(c.effectPool), 1)
        << "the one-shot effect went back";
    EXPECT_EQ(battle.hits.size(), 1u);

    // The next shot reuses the pooled bullet.
    shooter->attackTimer = 0.f;
    // Cooldown, attack flag and state are all put back by hand, so that the next update can fire
    // at once without waiting for the clip to end.
    shooter->isAttacking = false;
    shooter->setEnemyState(EnemyStates::Move);
    shooter->doUpdate();
    // Long enough for the clip to launch the bullet, too short for it to reach the player as well;
    // that is why the bullet is expected active and its pool empty.
    runFor(1.f);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(c.bulletPool), 0);
    EXPECT_TRUE(bullet->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Shooter, ShooterBullets,
                         ::testing::Values(BulletCase{"Thief", 3, game::NodePoolNameConst::Enemy_3_Bullet,
                                                      game::NodePoolNameConst::Enemy_5_Bullet_Eff, 6.f},
                                           BulletCase{"Ninja", 5, game::NodePoolNameConst::Enemy_5_Bullet,
                                                      game::NodePoolNameConst::Enemy_3_Bullet_Eff, 7.f}),
                         [](const ::testing::TestParamInfo<BulletCase>& row) {
                             return std::string(row.param.name);
                         });

struct FlightCase {
    const char* name;
    const char* path;
    // Not of unit length, and zero in one row: the launch has to normalize it and cope with having
    // no direction.
    Vec3 direction;
    bool playerAlive;
    // A touch ends the bullet whether or not the player is alive; the hit needs both.
    bool touchesPlayer;
};
void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletFlight : public ShooterTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BulletFlight, ABulletThatHitsNothingIsRecycledThreeSecondsAfterLaunch) {
    const FlightCase& c = GetParam();
    platform::SceneObject* obj = platform::Templates::instantiate(c.path);
    // The bullet returns to the pool under its object's name, so a name of its own keeps this
    // count apart from any other bullet.
    obj->setName("TestBullet");
    auto* b = obj->getComponent<game::StraightEnemyBullet>();
    ASSERT_NE(b, nullptr);
    battle.alive = c.playerAlive;
    const Vec3 origin{0.f, 0.f, 4.f};
    b->initBullet(origin, c.direction, 5.f);
    EXPECT_EQ(obj->transform().parent(), battle.group);
    const float len = glm::length(c.direction);
    // The length is checked first because the expected velocity divides by it. For the thief's
    // direction of length 3 the speed is still 6, not 18.
    if (len > 0.f) {
        EXPECT_LT(glm::length(b->rb->velocity() - c.direction / len * 6.f), 1e-4f);
    }

    // Stops just short of the three seconds; the further 0.1 s below carries a bullet that hit
    // nothing past them. One aimed at the player needs well under a second for its 4 units and is
    // already gone.
    runFor(2.95f);
    if (!c.touchesPlayer) {
        EXPECT_TRUE(obj->activeSelf());
        if (len == 0.f) {
            EXPECT_EQ(obj->transform().position(), origin) << "a zero direction stands still";
        }
        runFor(0.1f);
    }
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("TestBullet"), 1) << "recycled once";
    EXPECT_EQ(battle.hits.size(), c.touchesPlayer && c.playerAlive ? 1u : 0u);
    // Outlasts the three-second lifetime once more. If a touch had left that wait running, it
    // would give the bullet back a second time and the count would rise.
    runFor(3.f);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("TestBullet"), 1)
        << "its lifetime wait was stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Bullet, BulletFlight,
    ::testing::Values(
        FlightCase{"ThiefAway", content::kDaozeiBulletPath, {0.f, 0.f, 3.f}, true, false},
        FlightCase{"NinjaZeroDirection", content::kRenzheBulletPath, {0.f, 0.f, 0.f}, true, false},
        FlightCase{"ThiefAtThePlayer", content::kDaozeiBulletPath, {0.f, 0.f, -1.f}, true, true},
        FlightCase{"NinjaAtADeadPlayer", content::kRenzheBulletPath, {0.f, 0.f, -2.f}, false, true}),
    [](const ::testing::TestParamInfo<FlightCase>& row) { return std::string(row.param.name); });

// Taken from the pool an effect is activated, and so bursts, before it is placed: its particles
// must follow it to where it is placed, not stay where it last played.
TEST_F(ShooterTest, APooledEffectBurstsWhereItIsPlacedNotWhereItLastPlayed) {
    for (const char* path : {content::kBomberBoomPath, content::kDaozeiHitPath, content::kRenzheHitPath}) {
        SCOPED_TRACE(path);
        platform::SceneObject* first = platform::Templates::instantiate(path);
        ASSERT_NE(first, nullptr);
        const std::string name = first->name();
        runFor(1.2f);  // played and back in its pool
        ASSERT_EQ(game::GameObjectPool::Instance().GetObjCount(name), 1);
        // Must be the very object that played before, otherwise its old particles could not show
        // the problem.
        platform::SceneObject* again = game::GameObjectPool::Instance().GetObj(name);
        ASSERT_EQ(again, first);
        // Nearly 14 units from the origin, far more than the 4 allowed around the spot, so
        // particles left behind there would be noticed.
        const Vec3 spot{12.f, 0.f, -7.f};
        again->transform().setPosition(spot);
        frame();
        std::vector<platform::ParticleEffect*> effects;
        again->getComponentsInChildren<platform::ParticleEffect>(effects);
        int particles = 0;
        for (auto* pe : effects) {
            for (const auto& p : pe->particles()) {
                ++particles;
                EXPECT_LT(glm::length(pe->worldPositionOf(p) - spot), 4.f);
            }
        }
        // The loop above checks nothing when there are no particles, so their number is checked
        // too.
        EXPECT_GT(particles, 0) << "the burst played again";
        runFor(1.2f);
        EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(name), 1) << "and went back to its pool";
    }
}

}  // namespace
}  // namespace enemytest

// The volley (targets, bullets per target, their timing and pierce) and the bullet's flight:
// pierce count, hit effects, what it ignores, and its return to the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerFixture.h"
#include "battle/BattleLinks.h"
#include "battle/GameController.h"
#include "content/GameLayers.h"
#include "core/Consts.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyStates.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Physics.h"
#include "player/WeaponBase.h"
#include "support/GameControllerAccess.h"

namespace playertest {
namespace {

namespace L = content::GameLayers;
using game::NodePoolNameConst;
using platform::SceneObject;
using platform::Vec3;

// A battle controller that is never started (its object stays inactive), so only its lists,
// its parent node and its queries are in play.
class BattleTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        SceneObject& holder = SceneObject::create("GameController");
        holder.setActive(false);
        controller_ = &holder.addComponent<game::GameController>();
        game::GameController::Instance = controller_;
        game::BattleLinks::install();
        group_ = &SceneObject::create("GameObjGroup");
        controller_->gameObjGroup = &group_->transform();
    }
    void TearDown() override {
        game::GameController::Instance = nullptr;
        game::BattleLinks::uninstall();
        PlayerTest::TearDown();
    }

    game::PlayerBase& makeBattlePlayer(const Tables& t = standardTables()) {
        auto& p = makePlayer(t);
        controller_->playerScript = &p;
        return p;
    }

    // An enemy the queries can see; inactive, so it neither moves nor is touched.
    game::EnemyBase& addListedEnemy(Vec3 at) {
        SceneObject& o = SceneObject::create("Enemy1");
        o.setActive(false);
        o.transform().setPosition(at);
        auto& e = o.addComponent<game::EnemyBase>();
        game::GameControllerTestAccess::enemyScripts(*controller_).push_back(&e);
        return e;
    }

    // A bare volume on the enemy layer (no EnemyBase): bullets still count it as a contact.
    static SceneObject& addEnemyVolume(Vec3 at) {
        SceneObject& o = SceneObject::create("EnemyVolume");
        o.setLayer(L::kEnemy);
        o.transform().setPosition(at);
        o.addComponent<platform::Collider>(platform::ShapeDef::capsule(0.5f, 2.f, {0.f, 1.f, 0.f}));
        return o;
    }

    std::vector<game::WeaponBase*> flyingBullets() const {
        std::vector<game::WeaponBase*> out;
        for (auto* c : group_->transform().children())
            if (auto* w = c->object().getComponent<game::WeaponBase>(); w && c->object().activeSelf())
                out.push_back(w);
        return out;
    }
    int hitEffectsMade() const {
        int n = 0;
        for (auto* c : group_->transform().children())
            n += c->object().name() == NodePoolNameConst::BaseBulletEffect ? 1 : 0;
        return n;
    }
    game::WeaponBase& launch(int pierce, Vec3 dir = {0.f, 0.f, 1.f}) {
        SceneObject* b = platform::Templates::instantiate(content::kBulletPath);
        auto* w = b->getComponent<game::WeaponBase>();
        w->initBullet(&group_->transform(), Vec3{0.f}, dir, 5.f, game::SkillEffectType::Empty, pierce);
        return *w;
    }

    game::GameController* controller_ = nullptr;
    SceneObject* group_ = nullptr;
};

struct VolleyCase {
    const char* what;
    int enemies;
    float power;  // sets the power level: extra targets, pierce and bullets
    int bulletsAtOnce;
    int bulletsLater;
    int pierceCount;  // lastColliCount of each bullet is this + 1
};

TEST_F(BattleTest, VolleyServesTheNearestEnemiesWithBulletsByPowerLevel) {
    const VolleyCase cases[] = {
        {"meter off: one bullet at the nearest", 6, 0.f, 1, 0, 0},
        {"level 1: three targets, one pierce", 6, 60.f, 3, 0, 1},
        {"level 2: five targets, two bullets each", 6, 120.f, 5, 5, 2},
        {"two enemies for three targets", 2, 60.f, 2, 0, 1},
        {"no enemy: nothing fired", 0, 60.f, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& p = makeBattlePlayer();
        game::GameControllerTestAccess::enemyScripts(*controller_).clear();
        for (int i = 0; i < c.enemies; ++i) addListedEnemy({0.f, 0.f, 3.f + static_cast<float>(i)});
        if (c.power >= 60.f) skills().setNowPower(60.f);
        skills().setNowPower(c.power);

        skills().doBaseAttack(1.f);
        auto now = flyingBullets();
        EXPECT_EQ(static_cast<int>(now.size()), c.bulletsAtOnce);
        for (auto* b : now) {
            EXPECT_EQ(b->lastColliCount, c.pierceCount + 1);
            EXPECT_FLOAT_EQ(b->damage, 10.f);
        }
        runSeconds(0.3f);  // the second bullets leave after 1 x 0.5 / 2 s
        EXPECT_EQ(static_cast<int>(flyingBullets().size()), c.bulletsAtOnce + c.bulletsLater);

        skills().onGameOver();
        platform::SceneObject::destroy(p.object());
        for (auto* c2 : group_->transform().children()) platform::SceneObject::destroy(c2->object());
        platform::Engine::runFrame(0.02f);
        game::GameObjectPool::Instance().ClearAllPool();
    }
}

TEST_F(BattleTest, BulletsForOneTargetAreSpreadOverHalfTheAttackInterval) {
    Tables t = standardTables();
    t.roleLevels = {roleLevel(1, 1, 100.f, 10.f, 25.f)};  // attack interval 0.8 s
    t.special = {special(1)};
    t.specialUpdate = {specialLevel1(1, 2.f)};  // two extra bullets per target
    auto& p = makeBattlePlayer(t);
    skills().addPlayerSkill(game::SkillType::Special, 1);
    addListedEnemy({0.f, 0.f, 5.f});

    skills().doBaseAttack(p.getAttackCd());
    EXPECT_EQ(flyingBullets().size(), 1u);  // at once
    runSeconds(0.12f);
    EXPECT_EQ(flyingBullets().size(), 1u);
    runSeconds(0.02f);  // 2/15 s
    EXPECT_EQ(flyingBullets().size(), 2u);
    runSeconds(0.12f);
    EXPECT_EQ(flyingBullets().size(), 2u);
    runSeconds(0.02f);  // 4/15 s
    EXPECT_EQ(flyingBullets().size(), 3u);
}

TEST_F(BattleTest, PendingBulletsAreCancelledAtGameOver) {
    makeBattlePlayer();
    skills().setNowPower(60.f);
    skills().setNowPower(120.f);  // two bullets per target
    addListedEnemy({0.f, 0.f, 5.f});
    skills().doBaseAttack(1.f);
    skills().onGameOver();
    runSeconds(0.6f);
    EXPECT_EQ(hitEffectsMade(), 0);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(NodePoolNameConst::BaseBullet) +
                  static_cast<int>(flyingBullets().size()),
              1);
}

// Game over cancels the waiting bullets only: the other routines on the player's object, such
// as the one that ends immunity, still run, so the hero is not left immune behind the result page.
TEST_F(BattleTest, GameOverKeepsThePlayersOtherRoutinesRunning) {
    auto& p = makeBattlePlayer();
    skills().setNowPower(60.f);
    skills().setNowPower(120.f);  // two bullets per target: the second one waits
    addListedEnemy({0.f, 0.f, 5.f});
    p.getImmune(0.5f);
    skills().doBaseAttack(1.f);
    const int firedAtOnce = static_cast<int>(flyingBullets().size());
    p.gameOver();
    runSeconds(0.6f);
    EXPECT_FALSE(p.isImmune) << "the immunity routine ran out";
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(NodePoolNameConst::BaseBullet) +
                  static_cast<int>(flyingBullets().size()),
              firedAtOnce)
        << "the waiting bullet never left";
}

TEST_F(BattleTest, VolleyAimsWhereTheTargetStoodAndBulletsClimbTowardIt) {
    makeBattlePlayer();
    addListedEnemy({3.f, 4.f, 0.f});
    skills().doBaseAttack(1.f);
    auto bullets = flyingBullets();
    ASSERT_EQ(bullets.size(), 1u);
    const Vec3 v = bullets[0]->rb->velocity();
    EXPECT_NEAR(v.x, 6.f, 1e-4f);  // (3, 4, 0) / 5 x 10
    EXPECT_NEAR(v.y, 8.f, 1e-4f);
    EXPECT_NEAR(v.z, 0.f, 1e-4f);
}

TEST_F(BattleTest, CharacterFiresOnItsAttackTimerInGameTime) {
    Tables t = standardTables();
    t.roleLevels = {roleLevel(1, 1, 100.f, 10.f, 100.f)};  // a volley every 0.5 s
    auto& p = makeBattlePlayer(t);
    addListedEnemy({0.f, 0.f, 20.f});  // out of reach: bullets expire before arriving
    int volleys = 0;
    int before = 0;
    // The first volley comes on the first frame after one second of game time.
    for (int frame = 0; frame < 100; ++frame) {  // 2 s of 0.02 s frames
        platform::Engine::runFrame(0.02f);
        p.doUpdate();
        const int now = static_cast<int>(flyingBullets().size()) +
                        game::GameObjectPool::Instance().GetObjCount(NodePoolNameConst::BaseBullet);
        if (now > before) {
            ++volleys;
            if (volleys == 1) {
                EXPECT_GT(platform::GameTime::time(), 1.f);
                EXPECT_LT(platform::GameTime::time(), 1.03f);
            }
        }
        before = now;
    }
    EXPECT_EQ(volleys, 2);  // after 1.0 s and 1.5 s; the next is due after 2.0 s
    EXPECT_GT(p.attackTimer, platform::GameTime::time());
    EXPECT_LE(p.attackTimer, platform::GameTime::time() + 0.5f);

    // Dead, the character fires no more.
    p.beAttacked(1000.f, game::SkillEffectType::Empty);
    const int spent = static_cast<int>(flyingBullets().size());
    runSeconds(1.f);
    p.doUpdate();
    EXPECT_LE(static_cast<int>(flyingBullets().size()), spent);
}

TEST_F(BattleTest, DeathAsksTheBattleToFailAndGameOverReturnsTheCharacterToTheOrigin) {
    auto& p = makeBattlePlayer();
    root_->transform().setPosition({4.f, 0.f, -2.f});
    p.gameOver();
    EXPECT_FALSE(p.canMove);
    EXPECT_EQ(root_->transform().position(), Vec3(0.f));

    p.beAttacked(100.f, game::SkillEffectType::Empty);
    EXPECT_EQ(controller_->gameState(), game::GameStates::Fail);
}

TEST_F(BattleTest, ChoicesReachTheBattleController) {
    Tables t = standardTables();
    t.attri = {attri(1, 1)};
    t.attriUpdate = {attriLevel(1, 1, 20.f)};
    makeBattlePlayer(t);
    game::GameControllerTestAccess::canUseAttriSkillIds(*controller_) = {1};
    skills().addPlayerSkill(game::SkillType::Coin, 0);
    EXPECT_EQ(controller_->getCoinCount(), 10);  // a coin choice pays 10 battle coins
    EXPECT_TRUE(skills().getNowAttriSkills().empty());
    skills().addPlayerSkill(game::SkillType::Attribute, 1);
    EXPECT_TRUE(controller_->canUseAttriSkillIds().empty());  // at its Maxlv it leaves the offer pool
}

struct PierceCase {
    int pierce;
    int contacts;  // of the four enemies in a row
};

TEST_F(BattleTest, BulletMakesPiercePlusOneContactsThenReturnsToThePool) {
    const PierceCase cases[] = {{0, 1}, {1, 2}, {2, 3}, {5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pierce " << c.pierce);
        std::vector<SceneObject*> row;
        for (float z : {2.f, 3.f, 4.f, 5.f}) row.push_back(&addEnemyVolume({0.f, 0.f, z}));
        auto& bullet = launch(c.pierce);
        runSeconds(0.7f);
        EXPECT_EQ(hitEffectsMade(), c.contacts);
        const bool spent = c.contacts == c.pierce + 1;
        EXPECT_EQ(bullet.object().activeSelf(), !spent);
        if (spent) {
            EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(NodePoolNameConst::BaseBullet), 1);
        }
        // The first hit effect sits one unit above the bullet's path.
        for (auto* ch : group_->transform().children()) {
            if (ch->object().name() != NodePoolNameConst::BaseBulletEffect) continue;
            EXPECT_NEAR(ch->position().y, 1.f, 1e-4f);
            break;
        }
        for (auto* o : row) platform::SceneObject::destroy(*o);
        for (auto* ch : group_->transform().children()) platform::SceneObject::destroy(ch->object());
        platform::Engine::runFrame(0.02f);
        game::GameObjectPool::Instance().ClearAllPool();
    }
}

TEST_F(BattleTest, BulletPassesThroughEverythingButEnemiesAndExpiresAfterItsFlightTime) {
    SceneObject& player = SceneObject::create("Player");
    player.setLayer(L::kPlayer);
    player.transform().setPosition({0.f, 0.f, 2.f});
    player.addComponent<platform::Collider>(platform::ShapeDef::capsule(0.5f, 2.f, {0.f, 1.f, 0.f}));
    for (int layer : {L::kDefault, L::kExp, L::kCoin, L::kProps}) {
        SceneObject& o = SceneObject::create("Thing");
        o.setLayer(layer);
        o.transform().setPosition({0.f, 0.f, 3.f + static_cast<float>(layer % 4)});
        o.addComponent<platform::Collider>(platform::ShapeDef::box({1.f, 2.f, 0.2f}));
    }
    auto& bullet = launch(0);
    runSeconds(1.1f);
    EXPECT_TRUE(bullet.object().activeSelf());
    EXPECT_EQ(hitEffectsMade(), 0);
    runSeconds(0.14f);
    EXPECT_FALSE(bullet.object().activeSelf());
    EXPECT_NEAR(bullet.transform().position().z, 12.f, 0.25f);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(NodePoolNameConst::BaseBullet), 1);
}

TEST_F(BattleTest, AZeroDirectionLeavesTheBulletWhereItWasPlaced) {
    auto& bullet = launch(0, Vec3{0.f});
    runSeconds(0.5f);
    EXPECT_EQ(bullet.transform().position(), Vec3(0.f));
    EXPECT_TRUE(bullet.object().activeSelf());
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

namespace L = content::GameLayers;
using platform::SceneObject;
using platform::Vec3;

// An enemy of the game's own kind: a body volume on the enemy layer and the enemy's damage
// intake, standing still.
game::EnemyBase& addRealEnemy(Vec3 at, float hp) {
    SceneObject& o = SceneObject::create("Enemy1");
    o.setActive(false);
    o.setLayer(L::kEnemy);
    o.transform().setPosition(at);
    o.addComponent<platform::Collider>(platform::ShapeDef::capsule(0.5f, 2.f, {0.f, 1.f, 0.f}));
    auto& e = o.addComponent<game::EnemyBase>();
    o.setActive(true);
    e.nowHp = hp;
    return e;
}

TEST_F(BattleTest, ABulletHurtsALiveEnemyWithItsEffectAndOnlyTouchesADeadOne) {
    makeBattlePlayer();
    game::EnemyBase& dead = addRealEnemy({0.f, 0.f, 2.5f}, 20.f);
    dead.enemyState = game::EnemyStates::Die;
    game::EnemyBase& live = addRealEnemy({0.f, 0.f, 4.5f}, 20.f);
    SceneObject* b = platform::Templates::instantiate(content::kBulletPath);
    auto* bullet = b->getComponent<game::WeaponBase>();
    texts().clear();
    bullet->initBullet(&group_->transform(), Vec3{0.f}, Vec3{0.f, 0.f, 1.f}, 5.f,
                       game::SkillEffectType::SlowDown, 1);
    runSeconds(0.6f);

    EXPECT_FLOAT_EQ(live.nowHp, 15.f);
    EXPECT_FLOAT_EQ(live.moveSpeedMul, 0.5f) << "the bullet's effect reaches the enemy";
    EXPECT_FLOAT_EQ(dead.nowHp, 20.f);
    EXPECT_FLOAT_EQ(dead.moveSpeedMul, 1.f);
    ASSERT_EQ(texts().size(), 1u) << "the dead enemy is not hit at all";
    EXPECT_EQ(texts()[0].text, "5");
    EXPECT_EQ(texts()[0].type, game::FlyTextType::DamageText);
    // Both contacts counted: the bullet is spent, and each left a hit effect facing its enemy.
    EXPECT_FALSE(b->activeSelf());
    std::vector<SceneObject*> effects;
    for (auto* c : group_->transform().children())
        if (c->object().name() == game::NodePoolNameConst::BaseBulletEffect) effects.push_back(&c->object());
    ASSERT_EQ(effects.size(), 2u);
    for (SceneObject* eff : effects) {
        const Vec3 at = eff->transform().position();
        const game::EnemyBase& hit = std::fabs(at.z - 2.5f) < std::fabs(at.z - 4.5f) ? dead : live;
        const Vec3 toEnemy = glm::normalize(hit.transform().position() - at);
        EXPECT_GT(glm::dot(eff->transform().forward(), toEnemy), 0.999f);
        EXPECT_NEAR(at.y, 1.f, 1e-4f);
    }
    // The game's hit effect takes itself back to its pool.
    runSeconds(0.5f);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::BaseBulletEffect), 2);
}

TEST_F(BattleTest, AWinningCharacterNeitherMovesNorFires) {
    auto& p = makeBattlePlayer();
    auto& stick = root_->addComponent<platform::Joystick>();
    p.joystick = &stick;
    addListedEnemy({0.f, 0.f, 5.f});
    platform::Input::setScriptedAxes({1.f, 0.f});
    p.setPlayerState(game::PlayerStates::Succ);
    runSeconds(1.2f);  // the first volley is due
    const float timer = p.attackTimer;
    p.doUpdate();
    p.doFixedUpdate();
    EXPECT_EQ(p.playerState, game::PlayerStates::Succ);
    EXPECT_FLOAT_EQ(p.attackTimer, timer);
    EXPECT_TRUE(flyingBullets().empty());
    EXPECT_FLOAT_EQ(p.playerRotate.y, 0.f) << "not turned toward the stick";
    // Back in play the same steps move and fire.
    p.setPlayerState(game::PlayerStates::Idle);
    p.doFixedUpdate();
    EXPECT_EQ(p.playerState, game::PlayerStates::Move);
    p.doUpdate();
    EXPECT_EQ(flyingBullets().size(), 1u);
    platform::Input::clearScriptedAxes();
}

TEST_F(BattleTest, ALaterBulletOfAVolleyLeavesFromWhereTheCharacterIsThen) {
    makeBattlePlayer();
    skills().setNowPower(60.f);
    skills().setNowPower(120.f);  // two bullets per target, the second after 0.25 s
    addListedEnemy({0.f, 0.f, 6.f});
    skills().doBaseAttack(1.f);
    ASSERT_EQ(flyingBullets().size(), 1u);
    root_->transform().setPosition({6.f, 0.f, 0.f});
    runSeconds(0.3f);
    const auto bullets = flyingBullets();
    ASSERT_EQ(bullets.size(), 2u);
    int fromStart = 0, fromThere = 0;
    for (game::WeaponBase* w : bullets) {
        const Vec3 v = w->rb->velocity();
        fromStart += glm::length(v - Vec3{0.f, 0.f, 10.f}) < 1e-3f;
        // Aimed at where the target stood, from the character's new place.
        fromThere += glm::length(v - glm::normalize(Vec3{-6.f, 0.f, 6.f}) * 10.f) < 1e-3f;
    }
    EXPECT_EQ(fromStart, 1);
    EXPECT_EQ(fromThere, 1);
}

}  // namespace
}  // namespace playertest

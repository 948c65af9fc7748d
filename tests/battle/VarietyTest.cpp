// Runs that differ, in a battle without a window: when an enemy comes as an elite and what it is,
// what an elite leaves when it dies, its telegraphed extras, and the boss's second phase with its
// calls for company when it stands alone.
#include <cmath>

#include "BattleFixture.h"
#include "data/ConfigManagers.h"
#include "pickups/GamePropsController.h"
#include "pickups/Props.h"

namespace {

using game::EliteExtra;
using game::GameControllerTestAccess;
using platform::GameTime;

class VarietyTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        loadTables({}, {});
        // The boss of chapter 1 and its kind (1), whose ring it calls.
        platform::Templates::registerTemplate("Prefabs/Enemy/Enemy101",
                                              [](platform::Transform* parent) -> platform::SceneObject& {
                                                  auto& o = platform::SceneObject::create("boss", parent);
                                                  o.addComponent<game::TestEnemy>();
                                                  return o;
                                              });
        platform::Templates::registerTemplate("Prefabs/Props/Chest",
                                              [](platform::Transform* parent) -> platform::SceneObject& {
                                                  auto& o = platform::SceneObject::create("Chest", parent);
                                                  o.addComponent<game::Chest>();
                                                  return o;
                                              });
        // One template per kind of power-up, named from its type. The lambda copies the name,
        // because it runs long after the loop variable is gone.
        for (int i = 0; i < game::kPowerUpKinds; ++i) {
            const std::string name = std::string("PowerUp_") + game::propsTypeName(game::powerUpKind(i));
            platform::Templates::registerTemplate(
                "Prefabs/Props/" + name, [name](platform::Transform* parent) -> platform::SceneObject& {
                    auto& o = platform::SceneObject::create(name, parent);
                    o.addComponent<game::PropsBase>();
                    return o;
                });
        }
        auto& propsObj = platform::SceneObject::create("GamePropsController");
        props = &propsObj.addComponent<game::GamePropsController>();
        // The controller and its group are in place before the level starts, so that drops have
        // somewhere to go.
        gc->gamePropsController = props;
        propsGroup = &platform::SceneObject::create("GamePropsGroup");
        gc->gamePropsGroup = &propsGroup->transform();
        startLevel(1);
        GameControllerTestAccess::lvLastTime(*gc) = -1.f;  // the waves stay away: the test brings its enemies
        GameControllerTestAccess::initVariety(*gc, 1);
        // rules() dereferences this pointer, so a chapter without a row must stop the test here.
        ASSERT_NE(gc->chapterRules(), nullptr);
    }
    // The chapter's row, to try other values.
    data::ChapterRuleCfg& rules() { return const_cast<data::ChapterRuleCfg&>(*gc->chapterRules()); }
    // Fixed steps of a sixtieth of a second, so frames(60) is one second of game time.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::runFrame(1.f / 60.f);
    }
    // Dead enemies can still be in the list, so its size alone would count too many.
    int liveCount() const {
        int n = 0;
        for (const game::EnemyBase* e : gc->enemyScripts()) n += e->isNotAlive() ? 0 : 1;
        return n;
    }

    game::GamePropsController* props = nullptr;
    platform::SceneObject* propsGroup = nullptr;
};

// With a period of 60 s the first elite is due at 30 s. The boss at 31 s is passed over without
// using up the turn, so the enemy at 32 s gets it. The next period runs from that moment, not from
// 30 s: 32 + 60 = 92, which is why 91 s is too early and 93 s is not.
TEST_F(VarietyTest, AnEliteComesHalfAPeriodInAndThenOncePerPeriod) {
    rules().EliteEvery = 60.f;
    const float start = GameTime::time();
    struct Arrival {
        float at;  // seconds after the start
        int id;
        bool elite;
    };
    const Arrival arrivals[] = {
        {10.f, 1, false},    // too early
        {31.f, 101, false},  // due, but a boss is never made an elite
        {32.f, 1, true},     // the first elite
        {40.f, 2, false},    // the next is a whole period later
        {91.f, 2, false},   {93.f, 1, true},
    };
    int elites = 0;
    for (const Arrival& a : arrivals) {
        // Steps of a quarter second bring the clock to at least the wanted time, overshooting by
        // less than one step.
        SCOPED_TRACE(testing::Message() << "at " << a.at << " s, enemy " << a.id);
        while (GameTime::time() - start < a.at) platform::Engine::runFrame(0.25f);
        game::TestEnemy& e = addEnemy({5.f, 0.f, 0.f}, a.id);
        // The enemy is added directly instead of by a wave, so the test asks for the elite
        // decision itself.
        gc->considerElite(&e);
        EXPECT_EQ(e.isElite(), a.elite);
        elites += a.elite ? 1 : 0;
        EXPECT_EQ(gc->variety().elites, elites);
        kill(e);  // nothing for the hero to shoot at while the clock runs
    }
}

TEST_F(VarietyTest, AnEliteIsStrongerBiggerAndPlainAgainWhenItComesBack) {
    rules().EliteHpMul = 6.f;
    rules().EliteDamageMul = 1.5f;
    rules().EliteScale = 1.6f;
    game::TestEnemy& e = addEnemy({5.f, 0.f, 0.f});
    const float hp = e.nowHp;
    const float damage = e.damage;
    e.makeElite(rules().EliteHpMul, rules().EliteDamageMul, rules().EliteScale, EliteExtra::Dash);
    EXPECT_FLOAT_EQ(e.nowHp, hp * 6.f);
    // The maximum rises together with the current hit points, so a new elite starts at full
    // health.
    EXPECT_FLOAT_EQ(e.fullHp, hp * 6.f);
    EXPECT_FLOAT_EQ(e.damage, damage * 1.5f);
    EXPECT_FLOAT_EQ(e.transform().localScale().x, 1.6f);
    e.initCfg(1, 1.f, 1.f);  // back from the pool for the next wave
    EXPECT_FALSE(e.isElite());
    // If the multiplied values survived reuse, a pooled enemy would grow stronger each time it
    // became an elite.
    EXPECT_FLOAT_EQ(e.nowHp, hp);
    EXPECT_FLOAT_EQ(e.transform().localScale().x, 1.f);
}

TEST_F(VarietyTest, AnEliteLeavesAChestAndPerhapsAPowerUp) {
    struct Case {
        const char* what;
        bool elite;
        float powerUpRate;
        std::size_t chests, powerUps;
    };
    // Rates of 0 and 1 take chance out of the drop, so no seed is needed for these counts.
    const Case cases[] = {
        {"a plain enemy leaves neither", false, 1.f, 0, 0},
        {"an elite always leaves a chest", true, 0.f, 1, 0},
        {"and a power-up beside it at rate 1", true, 1.f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules().ElitePowerUpRate = c.powerUpRate;
        // The lists carry over from one case to the next, so only the difference made by this kill
        // is compared.
        const std::size_t chests = props->chestScripts.size();
        const std::size_t ups = props->powerUpScripts.size();
        game::TestEnemy& e = addEnemy({3.f, 0.f, 3.f});
        if (c.elite) e.makeElite(2.f, 1.f, 1.f, EliteExtra::Dash);
        kill(e);
        EXPECT_EQ(props->chestScripts.size() - chests, c.chests);
        EXPECT_EQ(props->powerUpScripts.size() - ups, c.powerUps);
        EXPECT_EQ(props->getNowPropsCount(), static_cast<int>(props->propScripts.size()))
            << "chests and power-ups are not counted among the battle props";
        // An index of 0 or more means the dropped type is one of the power-up kinds.
        for (const game::PropsBase* p : props->powerUpScripts) EXPECT_GE(game::powerUpIndex(p->pType), 0);
    }
}

// A chest gives one thing or the other, never both, and is counted as opened in either case. The
// rates 0 and 1 fix which one comes.
TEST_F(VarietyTest, AChestOpensIntoAPowerUpOrAFreeUpgrade) {
    struct Case {
        const char* what;
        float rate;
        std::size_t powerUps;
        std::size_t upgrades;
    };
    // No choice panel here: a free upgrade is given at once.
    const Case cases[] = {{"rate 1: a power-up", 1.f, 1, 0}, {"rate 0: an upgrade", 0.f, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules().ChestPowerUpRate = c.rate;
        const std::size_t ups = props->powerUpScripts.size();
        const std::size_t taken = gc->takenSkills().size();
        const int chests = gc->variety().chests;
        gc->openChest({1.f, 0.f, 1.f});
        EXPECT_EQ(gc->variety().chests, chests + 1);
        EXPECT_EQ(props->powerUpScripts.size() - ups, c.powerUps);
        EXPECT_EQ(gc->takenSkills().size() - taken, c.upgrades);
    }
}

// Follows one cycle of each extra: a rest, a warning, the act, then rest again. The waits are
// shifted by fractions of a second so that each check falls inside a stage instead of on its
// border.
TEST_F(VarietyTest, TheExtrasWindUpActAndRest) {
    struct Case {
        EliteExtra extra;
        float actSeconds;
    };
    for (const Case c : {Case{EliteExtra::Dash, game::EnemyBase::kDashSeconds},
                         Case{EliteExtra::Shield, game::EnemyBase::kShieldSeconds}}) {
        SCOPED_TRACE(static_cast<int>(c.extra));
        game::TestEnemy& e = addEnemy({5.f, 0.f, 0.f});
        e.makeElite(2.f, 1.f, 1.f, c.extra);
        const float hp = e.nowHp;
        // Runs frames of 0.05 s and steps the elite after each one. It can overrun by up to a
        // frame, so the margins below are wider than that.
        const auto stepFor = [&](float seconds) {
            const float until = GameTime::time() + seconds;
            while (GameTime::time() < until) {
                platform::Engine::runFrame(0.05f);
                e.eliteStep();
            }
        };
        stepFor(game::EnemyBase::kExtraEvery - 0.2f);
        EXPECT_FALSE(e.extraWarning());
        EXPECT_FALSE(e.dashing() || e.shieldUp()) << "resting";
        // Ends about 0.2 s into the warning: -0.2 + 0.4.
        stepFor(0.4f);
        EXPECT_TRUE(e.extraWarning()) << "the wind-up comes first";
        EXPECT_FALSE(e.dashing() || e.shieldUp());
        // A full warning length from there ends about 0.2 s into the act.
        stepFor(game::EnemyBase::kExtraWarnSeconds);
        EXPECT_EQ(e.dashing(), c.extra == EliteExtra::Dash);
        EXPECT_EQ(e.shieldUp(), c.extra == EliteExtra::Shield);
        // A hit of 1 in the middle of the act: the shield absorbs it whole, while a dashing elite
        // loses exactly 1.
        e.beAttacked(1.f, game::SkillEffectType::Empty);
        EXPECT_FLOAT_EQ(e.nowHp, c.extra == EliteExtra::Shield ? hp : hp - 1.f) << "the shield takes the hit";
        // The act was about 0.2 s old, so waiting its full length and 0.1 s more ends some 0.3 s
        // after it.
        stepFor(c.actSeconds + 0.1f);
        EXPECT_FALSE(e.dashing() || e.shieldUp() || e.extraWarning()) << "and rests again";
        kill(e);
    }
}

// Exactly half counts as reached: 0.5 sets the phase off and 0.51 does not. Phase 1 calls a ring
// of enemies, phase 2 enrages the boss.
TEST_F(VarietyTest, AtHalfItsHitPointsTheBossCallsItsKinOrFliesIntoARage) {
    struct Case {
        const char* what;
        int phase;
        float share;  // of its hit points left after the hit
        int ring;     // enemies it calls
        bool enraged;
    };
    const Case cases[] = {
        {"a ring: above half nothing yet", 1, 0.51f, 0, false},
        {"a ring: at half", 1, 0.5f, 6, false},
        {"rage: above half nothing yet", 2, 0.6f, 0, false},
        {"rage: below half", 2, 0.3f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules().BossPhase = c.phase;
        rules().BossRing = 6;
        // The boss also calls company when left alone; a wait this long keeps that rule out of the
        // count.
        rules().BossLonelySeconds = 1000.f;
        // Leaves the list empty, so that the company is entry 0, the boss entry 1, and the called
        // enemies start at 2.
        GameControllerTestAccess::clearEnemy(*gc);
        game::TestEnemy& company = addEnemy({9.f, 0.f, 0.f});  // not alone: only the phase can call
        game::TestEnemy& boss = addEnemy({4.f, 0.f, 0.f}, 101);
        ASSERT_TRUE(boss.enemyCfg && boss.enemyCfg->IsBoss);
        const float speed = boss.maxMoveSpeed;
        const int levelEnemies = spawner->maxEnemyCount;
        // The hit is the complement of the share to be left: for 0.3 it takes 70 percent of full
        // health.
        boss.beAttacked(boss.fullHp * (1.f - c.share), game::SkillEffectType::Empty);
        frames(2);
        EXPECT_EQ(liveCount(), 2 + c.ring);
        EXPECT_EQ(spawner->maxEnemyCount, levelEnemies + c.ring)
            << "the called ones must be killed to win too";
        // Boss 101 is of kind 1, so the enemies it calls must be of kind 1 as well.
        for (std::size_t i = 2; i < gc->enemyScripts().size(); ++i)
            EXPECT_EQ(gc->enemyScripts()[i]->kindNumber(), 1) << "its own kind";
        EXPECT_EQ(boss.isEnraged(), c.enraged);
        EXPECT_FLOAT_EQ(boss.maxMoveSpeed, c.enraged ? speed * 1.4f : speed);
        // The phase is recorded for a ring and a rage alike, and this record is separate from
        // isEnraged, which stays false after a ring.
        EXPECT_EQ(gc->bossPhased(&boss), c.share <= 0.5f);
        // The boss is still at or below half, so two more frames would bring a second ring if the
        // phase could repeat.
        frames(2);
        EXPECT_EQ(liveCount(), 2 + c.ring) << "the phase comes once";
        kill(company);
    }
}

TEST_F(VarietyTest, ABossAloneWithTheHeroCallsItsKinAfterTheChaptersSeconds) {
    rules().BossLonelySeconds = 8.f;
    rules().BossRing = 4;
    game::TestEnemy& boss = addEnemy({4.f, 0.f, 0.f}, 101);
    // The start of the stretch alone. The loop below also gives up after 30 s, so a call that
    // never comes fails the checks instead of hanging the test.
    const float start = GameTime::time();
    while (liveCount() == 1 && GameTime::time() - start < 30.f) frames(1);
    EXPECT_NEAR(GameTime::time() - start, 8.f, 0.1f) << "alone for the chapter's seconds, then company";
    // The boss and the four it called.
    EXPECT_EQ(liveCount(), 5);
    EXPECT_NEAR(gc->variety().bossAloneSeconds, 8.f, 0.1f);
    // Its company killed, it stands alone again: the longest stretch is kept, the clock restarts.
    for (std::size_t i = gc->enemyScripts().size(); i-- > 0;)
        if (gc->enemyScripts()[i] != &boss) kill(*gc->enemyScripts()[i]);
    frames(60 * 3);
    EXPECT_EQ(liveCount(), 1);
    // The current stretch is only 3 s old. The recorded value is the longest so far, so it stays
    // at 8 instead of following the running clock.
    EXPECT_NEAR(gc->variety().bossAloneSeconds, 8.f, 0.1f);
    // 3 + 6 = 9 s alone, past the 8 s limit, so a second ring of four has joined the boss.
    frames(60 * 6);
    EXPECT_EQ(liveCount(), 5) << "called again after another 8 s";
}

}  // namespace

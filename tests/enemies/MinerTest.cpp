// The miner: shells from afar, discs up close, backing off while cooling down; its volley, its
// disc group and a whole disc attack driven by its clip.
#include <map>
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "enemies/Enemy7.h"
#include "enemies/KuangSBullet.h"
#include "enemies/KuangshuFeipan.h"
#include "enemies/MultiPhaseFixture.h"
#include "support/LogCapture.h"

namespace enemytest {
namespace {

using game::Enemy7;
using game::EnemyStates;
using platform::GameTime;

// ---- decisions --------------------------------------------------------------------------------

enum class MinerSetup {
    // Free changes nothing. The cooling and throttled values push timers one second ahead, and
    // Busy raises the attacking flag.
    Free,
    DiscsCooling,
    ShellsCooling,
    ShellsCoolingThrottled,
    Busy,
    Throttled,
    // Sets only the state to Attack2 and leaves the timers alone, so the row shows that this state
    // by itself keeps the miner from deciding anything but its facing.
    DiscsOut
};
// BackOff and Chase both end in Move. They are told apart by the destination and by how long the
// navigation timer is set.
enum class Outcome { Shells, Discs, BackOff, Chase, Nothing };

// One row of the miner's table. As the squared distance goes straight into judgeBehavior, the
// limits of 36 and 100 can be hit exactly.
struct MinerCase {
    const char* name;
    float sqrDistance;  // safe distance 6 (36), attack range 10 (100)
    MinerSetup setup;
    Outcome outcome;
};
// Listings and failure traces name the row.
void PrintTo(const MinerCase& c, std::ostream* os) {
    *os << c.name;
}

class MinerDecision : public PhaseTest, public ::testing::WithParamInterface<MinerCase> {};

TEST_P(MinerDecision, DistanceAndCooldownsChooseShellsDiscsBackingOffOrTheChase) {
    const MinerCase& c = GetParam();
    auto& e = spawn<Enemy7>(Vec3{0.f, 0.f, 7.f}, 7);
    frame();
    frame();
    // Time stands still from here on, since no further frame runs, and the expected timers are
    // exact sums from this value.
    const float now = GameTime::time();
    if (c.setup == MinerSetup::DiscsCooling) e.feipanTimer = now + 1.f;
    if (c.setup == MinerSetup::ShellsCooling || c.setup == MinerSetup::ShellsCoolingThrottled)
        e.attackTimer = now + 1.f;
    if (c.setup == MinerSetup::Throttled || c.setup == MinerSetup::ShellsCoolingThrottled)
        e.navTimer = now + 1.f;
    if (c.setup == MinerSetup::Busy) e.isAttacking = true;
    if (c.setup == MinerSetup::DiscsOut) e.setEnemyState(EnemyStates::Attack2);
    const Vec3 target{2.f, 0.f, 3.f};
    // The miner stands at (0, 0, 7), about 4.5 units from here, in every row. Only the passed
    // distance varies, while this position gives the direction for chasing, backing off and
    // turning.
    player->transform().setPosition(target);
    // Read after the setup, so for DiscsOut the state to be kept is Attack2.
    const auto before = e.enemyState;
    const float attackTimer = e.attackTimer, feipanTimer = e.feipanTimer, navTimer = e.navTimer;
    const Vec3 destBefore = e.navigation->destination();

    e.judgeBehavior(c.sqrDistance);

    const Vec3 dest = e.navigation->destination();
    switch (c.outcome) {
        // The two attacks have separate cooldowns: shells restart theirs at 3 s and discs at 5 s,
        // and neither may touch the other's timer.
        case Outcome::Shells:
            EXPECT_EQ(e.enemyState, EnemyStates::Attack);
            EXPECT_TRUE(e.isAttacking);
            EXPECT_FLOAT_EQ(e.attackTimer, now + 3.f);
            EXPECT_FLOAT_EQ(e.feipanTimer, feipanTimer);
            break;
        case Outcome::Discs:
            EXPECT_EQ(e.enemyState, EnemyStates::Attack2);
            EXPECT_TRUE(e.isAttacking);
            EXPECT_FLOAT_EQ(e.feipanTimer, now + 5.f);
            EXPECT_FLOAT_EQ(e.attackTimer, attackTimer);
            break;
        // The throttle is set half a second longer than for a chase, so the miner keeps its
        // retreat point for longer before it may choose again.
        case Outcome::BackOff: {
            EXPECT_EQ(e.enemyState, EnemyStates::Move);
            EXPECT_FALSE(e.isAttacking);
            EXPECT_FLOAT_EQ(e.navTimer, now + e.navRefreshTime + 0.5f);
            // On the line from the player through the miner, 6 to 10 units from the player.
            const Vec3 out = dest - target;
            // The distance from the player is drawn between the safe distance and the attack
            // range. At 6 units, with the miner at (0, 0, 7), the point would be about (-0.7, 0,
            // 8.4).
            const float r = glm::length(out);
            EXPECT_GE(r, 6.f - 1e-3f);
            EXPECT_LE(r, 10.f + 1e-3f);
            const Vec3 away = glm::normalize(Vec3{0.f, 0.f, 7.f} - target);
            EXPECT_NEAR(glm::dot(out / r, away), 1.f, 1e-3f);
            break;
        }
        case Outcome::Chase:
            EXPECT_EQ(e.enemyState, EnemyStates::Move);
            EXPECT_NEAR(glm::length(dest - target), 0.f, 1e-4f);
            EXPECT_FLOAT_EQ(e.navTimer, now + e.navRefreshTime);
            break;
        // Applies to throttled, busy and discs-out rows. The destination is compared with its
        // earlier value because a new one could be set without any timer changing.
        case Outcome::Nothing:
            EXPECT_EQ(e.enemyState, before);
            EXPECT_FLOAT_EQ(e.attackTimer, attackTimer);
            EXPECT_FLOAT_EQ(e.feipanTimer, feipanTimer);
            EXPECT_FLOAT_EQ(e.navTimer, navTimer);
            EXPECT_NEAR(glm::length(dest - destBefore), 0.f, 1e-4f);
            break;
    }
    // This row expects Nothing as its outcome, yet the miner is not idle: its forward axis must
    // point from (0, 0, 7) to the player even though state, timers and destination stay the same.
    if (c.setup == MinerSetup::DiscsOut) {
        EXPECT_NEAR(glm::dot(e.transform().forward(), glm::normalize(target - Vec3{0.f, 0.f, 7.f})), 1.f,
                    1e-3f)
            << "while the discs are out the miner keeps facing the player";
    }
}

// 36 fires shells and 35.9 throws discs, so 6 units counts as outside; 99.9 fires and 100 chases,
// so the range itself is excluded. In the two cooling rows the other attack is free, yet the miner
// backs off: shells do not replace discs up close, nor discs shells farther out.
INSTANTIATE_TEST_SUITE_P(
    Miner, MinerDecision,
    ::testing::Values(
        MinerCase{"ExactlySixUnitsFiresShells", 36.f, MinerSetup::Free, Outcome::Shells},
        MinerCase{"JustInsideSixUnitsThrowsDiscs", 35.9f, MinerSetup::Free, Outcome::Discs},
        MinerCase{"InsideWithDiscsCoolingBacksOff", 35.9f, MinerSetup::DiscsCooling, Outcome::BackOff},
        MinerCase{"OutsideWithShellsCoolingBacksOff", 50.f, MinerSetup::ShellsCooling, Outcome::BackOff},
        MinerCase{"BackingOffIsThrottled", 50.f, MinerSetup::ShellsCoolingThrottled, Outcome::Nothing},
        MinerCase{"JustInsideRangeFiresShells", 99.9f, MinerSetup::Free, Outcome::Shells},
        MinerCase{"ExactlyAtRangeChases", 100.f, MinerSetup::Free, Outcome::Chase},
        MinerCase{"OutOfRangeThrottledWaits", 150.f, MinerSetup::Throttled, Outcome::Nothing},
        MinerCase{"InRangeBusyDoesNothing", 50.f, MinerSetup::Busy, Outcome::Nothing},
        MinerCase{"CloseBusyDoesNothing", 10.f, MinerSetup::Busy, Outcome::Nothing},
        MinerCase{"OutOfRangeBusyDoesNothing", 150.f, MinerSetup::Busy, Outcome::Nothing},
        MinerCase{"DiscsOutOnlyTurns", 10.f, MinerSetup::DiscsOut, Outcome::Nothing}),
    [](const ::testing::TestParamInfo<MinerCase>& row) { return std::string(row.param.name); });

TEST_F(PhaseTest, TheFirstDiscAttackOfAMinerIsAllowedAtOnceAndEveryReuseStartsAfresh) {
    auto& e = fromTemplate<Enemy7>(7, Vec3{0.f, 0.f, 4.f});
    EXPECT_FLOAT_EQ(e.feipanTimer, 0.f);
    frame();
    // 16 is 4 units squared, inside the safe distance, and the zero timer must allow the discs at
    // once.
    e.judgeBehavior(16.f);
    ASSERT_EQ(e.enemyState, EnemyStates::Attack2);
    e.preAttackEnd();
    ASSERT_TRUE(e.feipanAttackGroup->activeSelf());
    // The timer has to be running here, or finding it at zero after the reuse would prove nothing.
    EXPECT_GT(e.feipanTimer, 0.f);

    // Recycled with its discs out: the group goes with the deactivation, the timer with the reuse.
    e.RecycleEnemy();
    EXPECT_FALSE(e.feipanAttackGroup->activeSelf());
    // The same object must come back, so that the zero timer is the result of a reset and not of a
    // new miner.
    ASSERT_EQ(game::GameObjectPool::Instance().GetObj("Enemy7"), &e.object());
    EXPECT_FLOAT_EQ(e.feipanTimer, 0.f);
    EXPECT_FALSE(e.feipanAttackGroup->activeSelf());
}

// ---- the volley ---------------------------------------------------------------------------------

class MinerVolley : public PhaseTest {
protected:
    // Collects the shells currently in flight. The filter on the active flag and the name is
    // needed because the group can also hold recycled shells and other objects. The pointers are a
    // snapshot and do not own the shells.
    std::vector<game::KuangSBullet*> liveShells() const {
        std::vector<game::KuangSBullet*> out;
        for (platform::Transform* t : group->transform().children())
            if (t->object().activeSelf() && t->object().name() == "Enemy_7_Bullet")
                out.push_back(t->object().getComponent<game::KuangSBullet>());
        return out;
    }
    // Walks the snapshot from liveShells and not the group's child list, so recycling cannot
    // disturb the loop.
    void recycleShells() {
        for (auto* s : liveShells()) game::GameObjectPool::Instance().RecycleObj(s->object());
    }
};

// Fires 600 volleys in a row and counts the shells of each, clearing them in between so that one
// volley's shells are not counted with the next.
TEST_F(MinerVolley, AVolleyIsOneTwoOrThreeShellsWithEqualChanceNeverFour) {
    auto& e = fromTemplate<Enemy7>(7, Vec3{0.f, 0.f, 0.f});
    player->transform().setPosition(Vec3{0.f, 0.f, 8.f});
    e.setEnemyState(EnemyStates::Attack);
    std::map<int, int> sizes;
    for (int i = 0; i < 600; ++i) {
        // Called directly with the state left in Attack, so neither cooldown nor clip limits the
        // number of volleys.
        e.attackMakeDamage();
        ++sizes[static_cast<int>(liveShells().size())];
        recycleShells();
    }
    // Checked before the loop below, because indexing the map with a missing size would insert it
    // and change the count.
    EXPECT_EQ(sizes.size(), 3u);
    for (int n : {1, 2, 3}) {
        // Equal chance gives about 200 of each size with a standard deviation of about 11.5, so
        // the band from 150 to 250 is more than four deviations wide on either side.
        EXPECT_GT(sizes[n], 150) << n << " shells";
        EXPECT_LT(sizes[n], 250) << n << " shells";
    }
    // Uses count and not indexing, so that asking for a missing size does not add it to the map.
    EXPECT_EQ(sizes.count(0) + sizes.count(4), 0u);
    // A volley has at most three shells and is recycled before the next one, so three pooled
    // objects are enough for 600 volleys.
    EXPECT_LE(game::GameObjectPool::Instance().GetObjCount("Enemy_7_Bullet"), 3) << "shells are reused";
}

TEST_F(MinerVolley, ShellsLeaveTheMuzzleAlongItsForwardAxisFacingThePlayer) {
    auto& e = fromTemplate<Enemy7>(7, Vec3{1.f, 0.f, 1.f});
    // A value set only here, so finding 13 on a shell shows that its damage came from this miner's
    // field when it was fired.
    e.damage = 13.f;
    player->transform().setPosition(Vec3{1.f, 0.f, 9.f});
    e.transform().lookAt(Vec3{1.f, 0.f, 9.f});
    e.setEnemyState(EnemyStates::Attack);
    // Speed, direction and number of shells vary between volleys, so twenty of them are checked
    // against the ranges.
    for (int i = 0; i < 20; ++i) {
        e.attackMakeDamage();
        const auto& muzzle = e.bulletBornTransform->transform();
        // The tilt makes the test meaningful: it separates the shell's flight, which follows the
        // muzzle upwards, from its facing, which is level towards the player.
        ASSERT_GT(muzzle.forward().y, 0.05f) << "the muzzle points a little upwards";
        for (auto* s : liveShells()) {
            // The shells hang under the shared group and not under the miner, which is also where
            // liveShells looks for them.
            EXPECT_EQ(s->transform().parent(), &group->transform());
            EXPECT_NEAR(glm::length(s->transform().position() - muzzle.position()), 0.f, 1e-4f);
            const Vec3 v = s->rb->velocity();
            EXPECT_GE(glm::length(v), 9.f - 1e-3f);
            EXPECT_LE(glm::length(v), 11.f + 1e-3f);
            // The length of the difference between two unit vectors; 0.2 allows a spread of about
            // 11 degrees around the muzzle's axis.
            EXPECT_LT(glm::length(glm::normalize(v) - muzzle.forward()), 0.2f);
            // Miner and player share the same x and height, so facing the player is exactly the z
            // axis.
            EXPECT_NEAR(glm::dot(s->transform().forward(), Vec3{0.f, 0.f, 1.f}), 1.f, 1e-4f);
            EXPECT_FLOAT_EQ(s->damage, 13.f);
            EXPECT_EQ(s->bulletState, 1);
            EXPECT_EQ(s->sourceKind, 7) << "the tally puts its hurt on the miner";
        }
        recycleShells();
    }
}

// ---- the disc group -----------------------------------------------------------------------------

TEST_F(PhaseTest, TheDiscsComeOutAtTheWindUpsEndAndGoBackAtTheDamageMoment) {
    auto& e = fromTemplate<Enemy7>(7, Vec3{0.f, 0.f, 4.f});
    // Installed after the miner is built, so the counts below cover only what the calls in this
    // test log.
    LogCapture log;

    e.attackMakeDamage();  // in Move: a diagnostic, nothing else
    EXPECT_FALSE(e.feipanAttackGroup->activeSelf());
    EXPECT_EQ(activeInGroup("Enemy_7_Bullet"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "什么鬼 现在enemyStates： Move");

    // attackMakeDamage acts by state. In Attack2 it puts the discs away, and the line count at the
    // end must still be one, which shows that the diagnostic branch was not taken again.
    e.setEnemyState(EnemyStates::Attack2);
    e.preAttackEnd();
    EXPECT_TRUE(e.feipanAttackGroup->activeSelf());
    e.attackMakeDamage();
    EXPECT_FALSE(e.feipanAttackGroup->activeSelf());
    EXPECT_EQ(activeInGroup("Enemy_7_Bullet"), 0) << "the disc attack fires no shells";
    EXPECT_EQ(log.lines().size(), 1u);
}

// Lets the clip drive the attack and records when the discs appear, when they vanish and when the
// miner is free again.
TEST_F(PhaseTest, AWholeDiscAttackFromItsClipSweepsThePlayerAndEndsInMove) {
    auto& e = fromTemplate<Enemy7>(7, Vec3{0.f, 0.f, 0.f});
    player->transform().setPosition(Vec3{0.f, 0.f, 3.5f});
    frame();
    // At 3.5 units the squared distance is 12.25, under 36, so the first update must choose the
    // discs.
    e.doUpdate();
    ASSERT_EQ(e.enemyState, EnemyStates::Attack2);
    const float start = GameTime::time();
    // Negative means not seen yet, so each moment is recorded once. The loop ends when the miner
    // is back in Move or after 4 s.
    float shownAt = -1.f, hiddenAt = -1.f, moveAt = -1.f;
    // Measured in the group's own space, so it gives the discs' reach ahead of the miner wherever
    // the miner stands.
    float farthest = 0.f;
    while (GameTime::time() - start < 4.f && moveAt < 0.f) {
        frame();
        const bool shown = e.feipanAttackGroup->activeSelf();
        if (shown && shownAt < 0.f) shownAt = GameTime::time();
        if (!shown && shownAt > 0.f && hiddenAt < 0.f) hiddenAt = GameTime::time();
        if (shown) {
            for (platform::Transform* d : e.feipanAttackGroup->transform().children())
                farthest = std::max(farthest, d->localPosition().z);
        }
        // Checked before doUpdate, since a free miner may choose its next action in that very
        // call. State and flag must both be back.
        if (e.enemyState == EnemyStates::Move && !e.isAttacking) moveAt = GameTime::time();
        e.doUpdate();
    }
    ASSERT_GT(shownAt, 0.f);
    ASSERT_GT(hiddenAt, 0.f);
    ASSERT_GT(moveAt, 0.f);
    // 1.32 s is the full flight, 0.66 s out and 0.66 s back. Hiding the group sooner would cut the
    // return short.
    EXPECT_GE(hiddenAt - shownAt, 1.32f) << "the discs finish their flight before they go in";
    EXPECT_GE(moveAt, hiddenAt);
    EXPECT_NEAR(farthest, 5.f, 0.1f);
    ASSERT_FALSE(battle.hits.empty()) << "a player 3.5 units ahead is in the discs' path";
    // Within 1.32 s one disc can hurt at about 0, 0.5 and 1 s, three times at most, which makes
    // six for the two.
    EXPECT_LE(battle.hits.size(), 6u) << "two discs, each at most every 0.5 s";
    for (float h : battle.hits) EXPECT_FLOAT_EQ(h, 8.f);
    for (int k : battle.hitKinds) EXPECT_EQ(k, 7);
}

// ---- one disc -----------------------------------------------------------------------------------

class DiscTest : public PhaseTest {
protected:
    Enemy7* miner = nullptr;
    std::vector<game::KuangshuFeipan*> discs;

    // The base setup comes first because the spawn and the player depend on it. The miner stands
    // about 14 units away and only lends its damage to the discs.
    void SetUp() override {
        PhaseTest::SetUp();
        miner = &spawn<Enemy7>(Vec3{10.f, 0.f, 10.f}, 7);
        player->transform().setPosition(Vec3{0.f, 0.f, 0.f});
    }
    // A disc that hovers at the player's chest (its flight goes nowhere), inactive.
    game::KuangshuFeipan& makeDisc(float x = 0.f) {
        auto& obj = platform::SceneObject::create("Feipan");
        // Deactivated before the components and fields are added, so that the disc is first shown
        // only when a test activates it, with its miner and its path already set.
        obj.setActive(false);
        obj.setLayer(content::GameLayers::kEnemyBullet);
        obj.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.5f));
        auto& d = obj.addComponent<game::KuangshuFeipan>();
        d.ksScript = miner;
        // Start and end of the flight are the same point, so the disc stays in contact for as long
        // as the test wants. The x offset lets two discs hover side by side.
        d.originPos = d.localTargetPos = Vec3{x, 1.f, 0.f};
        discs.push_back(&d);
        return d;
    }
};

// How long a disc touches the player and how many hits that must give.
struct CadenceCase {
    float contactSeconds;
    int expectedHits;
};
void PrintTo(const CadenceCase& c, std::ostream* os) {
    *os << "contact_" << c.contactSeconds << "s";
}

class DiscCadence : public DiscTest, public ::testing::WithParamInterface<CadenceCase> {};

// The first hit comes on contact and later ones only once half a second has passed, counted in
// steps of 0.02 s.
TEST_P(DiscCadence, ADiscHurtsAPlayerInItsPathAtMostEveryHalfSecond) {
    auto& d = makeDisc();
    d.object().setActive(true);
    std::vector<float> times;
    const float start = GameTime::time();
    while (GameTime::time() - start < GetParam().contactSeconds) {
        // A change in the number of hits across one frame dates the hit, which gives the gaps
        // checked at the end.
        const size_t n = battle.hits.size();
        frame(0.02f);
        if (battle.hits.size() != n) times.push_back(GameTime::time());
    }
    d.object().setActive(false);
    // A whole second after the disc is switched off must add nothing to the count.
    runFor(1.f, 0.02f);
    EXPECT_EQ(static_cast<int>(battle.hits.size()), GetParam().expectedHits);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 0.5f - 1e-4f);
}

// Hits fall at about 0, 0.5, 1 and 1.5 s. The contact times end about 0.3 s after the last
// expected hit, so a delay of a few frames does not change the count.
INSTANTIATE_TEST_SUITE_P(Miner, DiscCadence,
                         ::testing::Values(CadenceCase{0.3f, 1}, CadenceCase{0.8f, 2}, CadenceCase{1.3f, 3},
                                           CadenceCase{1.8f, 4}));

TEST_F(DiscTest, ADiscHurtsWithItsMinersDamageAtTheMomentOfContactAndTwoDiscsHurtApart) {
    // Both discs have a radius of 0.5 and sit 0.2 to either side of the player, so they touch at
    // the same time. A shared timer would let only one of them hurt.
    auto& a = makeDisc(-0.2f);
    auto& b = makeDisc(0.2f);
    miner->damage = 8.f;
    a.object().setActive(true);
    b.object().setActive(true);
    frame(0.02f);
    ASSERT_EQ(battle.hits.size(), 2u) << "each disc hurts on its own";
    // Changed between the first and second hits. The later hits must show 20, so a disc has to
    // read the damage from its miner when it strikes and not keep the value from when it was
    // shown.
    miner->damage = 20.f;
    // 0.6 s holds exactly one more hit for each disc, since the next would be due only after about
    // a full second.
    runFor(0.6f, 0.02f);
    ASSERT_EQ(battle.hits.size(), 4u);
    EXPECT_FLOAT_EQ(battle.hits[0], 8.f);
    EXPECT_FLOAT_EQ(battle.hits[1], 8.f);
    EXPECT_FLOAT_EQ(battle.hits[2], 20.f);
    EXPECT_FLOAT_EQ(battle.hits[3], 20.f);

    battle.alive = false;
    // Long enough for each disc's next hit to fall due, so an unchanged count is the alive flag's
    // doing and not the timer's.
    runFor(0.6f, 0.02f);
    EXPECT_EQ(battle.hits.size(), 4u) << "a dead player is not hurt";
}

TEST_F(DiscTest, ShownAgainADiscFliesFromItsRestPositionWithItsHurtTimerCleared) {
    // The disc is shown and hidden through its parent, as the miner does with its group. The
    // disc's own flag stays on, and only the parent's changes.
    auto& parent = platform::SceneObject::create("Group");
    parent.setActive(false);
    parent.transform().setPosition(Vec3{0.f, 0.f, -3.f});
    auto& d = makeDisc();
    d.transform().setParent(&parent.transform(), false);
    d.object().setActive(true);
    // Replaces the hovering path from makeDisc with a real flight. With the group at z = -3, the
    // disc goes from world z = -2.2 to 2 and passes the player at the origin.
    d.originPos = Vec3{-0.6f, 0.8f, 0.8f};
    d.localTargetPos = Vec3{0.f, 0.8f, 5.f};
    d.transform().setLocalPosition(Vec3{3.f, 3.f, 3.f});  // wherever the designer left it

    parent.setActive(true);
    // No frame has run since the group was shown, so the jump to the rest position must happen on
    // activation itself.
    EXPECT_NEAR(glm::length(d.transform().localPosition() - Vec3{-0.6f, 0.8f, 0.8f}), 0.f, 1e-5f);
    runFor(0.66f, 0.02f);
    EXPECT_NEAR(glm::length(d.transform().localPosition() - Vec3{0.f, 0.8f, 5.f}), 0.f, 0.05f)
        << "out in 0.66 s";
    ASSERT_EQ(battle.hits.size(), 1u) << "the player 3 units ahead of the group is in the path";
    // A running timer here is what makes the zero after the second showing meaningful.
    EXPECT_GT(d.lastHurtPlayerTime, 0.f);

    parent.setActive(false);
    runFor(0.2f, 0.02f);
    parent.setActive(true);
    EXPECT_FLOAT_EQ(d.lastHurtPlayerTime, 0.f);
    EXPECT_NEAR(glm::length(d.transform().localPosition() - Vec3{-0.6f, 0.8f, 0.8f}), 0.f, 1e-5f);
    // Slightly more than the 1.32 s for the way out and back, so the disc should be at its rest
    // position again.
    runFor(1.34f, 0.02f);
    EXPECT_NEAR(glm::length(d.transform().localPosition() - Vec3{-0.6f, 0.8f, 0.8f}), 0.f, 0.05f)
        << "back at rest 1.32 s after the start";
    // At least two and not exactly two, because the way back also passes the player and may add a
    // hit once half a second has gone by.
    EXPECT_GE(battle.hits.size(), 2u) << "the cleared timer lets it hurt again at once";
}

}  // namespace
}  // namespace enemytest

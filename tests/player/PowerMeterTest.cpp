// The power meter: levels, bonuses, bars and effects by power, and its drain over time.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "player/PlayerPower.h"

namespace playertest {
namespace {

class PowerMeterTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        makePlayer();
    }
    // Reads a bar's fill from its horizontal scale, 0 for empty and 1 for full. The index runs
    // from 0 to 2 and is not checked.
    float bar(int i) const {
        const auto* meter = player_->playerSkillController->pPower;
        const platform::SceneObject* bars[3] = {meter->power1Trans, meter->power2Trans, meter->power3Trans};
        return bars[i]->transform().localScale().x;
    }
    int effectsShown() const {
        int n = 0;
        // Counts by each effect's own active flag, whatever the state of its parents.
        for (auto* e : player_->playerSkillController->pEffs) n += e->activeSelf() ? 1 : 0;
        return n;
    }
    // Drains frame by frame as the character's frame step does.
    void drain(float seconds) {
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // Moves the game clock and calls doUpdate directly, with no full engine frame, so
            // nothing but the power step changes the meter. Five seconds make 250 steps.
            platform::GameTime::beginFrame(0.02f);
            skills().doUpdate();
        }
    }
};

struct PowerCase {
    float power;
    bool on;
    int lv;
    int extraTargets, extraPierce, extraBullets;
    float bar1, bar2, bar3;
};

TEST_F(PowerMeterTest, PowerFromEmptySetsLevelBonusesBarsAndEffects) {
    // Each bar spans 60 points. At 54 the first stands at 54/60 = 0.9; at 90 the second holds the
    // 30 points above 60, which is 0.5; at 150 the third holds 30 above 120, again 0.5.
    const PowerCase cases[] = {
        {0.f, false, 0, 0, 0, 0, 0.f, 0.f, 0.f},
        {54.f, false, 0, 0, 0, 0, 0.9f, 0.f, 0.f},  // nine gems
        {60.f, true, 1, 2, 1, 0, 1.f, 0.f, 0.f},    // the tenth gem switches it on
        {90.f, true, 1, 2, 1, 0, 1.f, 0.5f, 0.f},
        {120.f, true, 2, 4, 2, 1, 1.f, 1.f, 0.f},
        {150.f, true, 2, 4, 2, 1, 1.f, 1.f, 0.5f},
        {180.f, true, 3, 4, 2, 1, 1.f, 1.f, 1.f},  // level 3 keeps the bonuses of level 2
        {400.f, true, 3, 4, 2, 1, 1.f, 1.f, 1.f},  // the third bar is capped at full
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power);
        // One character serves all rows, so the meter is emptied before each.
        skills().initLv();
        // The meter climbs in gem steps of 6, as in play, so level 3 is reached through level 2.
        for (float p = 0.f; p + 6.f <= c.power; p += 6.f) skills().addPower(6.f);
        // Sets the exact value of the row. The steps of 6 add up to 396 for the row of 400; for
        // the other rows they already reach it.
        skills().setNowPower(c.power);
        EXPECT_EQ(skills().isPowerUp, c.on);
        EXPECT_EQ(skills().nowPowerLv, c.lv);
        EXPECT_EQ(skills().getAttackEnemyCountAdd(), c.extraTargets);
        EXPECT_EQ(skills().getColliCount(), c.extraPierce);
        EXPECT_EQ(skills().getPerEnemyBulletCountAdd(), c.extraBullets);
        EXPECT_NEAR(bar(0), c.bar1, 1e-5f);
        EXPECT_NEAR(bar(1), c.bar2, 1e-5f);
        EXPECT_NEAR(bar(2), c.bar3, 1e-5f);
        EXPECT_EQ(effectsShown(), c.lv);
    }
}

TEST_F(PowerMeterTest, OnceOnAnyPositivePowerKeepsLevelOneUntilEmpty) {
    skills().setNowPower(60.f);
    // Switching on takes 60, but staying on takes just more than zero, so 0.5 must still count as
    // level 1 with its bonuses.
    skills().setNowPower(0.5f);
    EXPECT_TRUE(skills().isPowerUp);
    EXPECT_EQ(skills().nowPowerLv, 1);
    EXPECT_EQ(skills().getAttackEnemyCountAdd(), 2);
    skills().setNowPower(0.f);
    EXPECT_FALSE(skills().isPowerUp);
    EXPECT_EQ(skills().nowPowerLv, 0);
    EXPECT_EQ(skills().getAttackEnemyCountAdd(), 0);
    EXPECT_EQ(effectsShown(), 0);
    // Off again, it needs a full bar to come back.
    skills().setNowPower(59.f);
    EXPECT_FALSE(skills().isPowerUp);
}

struct DrainCase {
    const char* what;
    float start;
    float seconds;
    float expected;
    bool onAfter;
    int lvAfter;
};

TEST_F(PowerMeterTest, DrainsByLevelInGameTime) {
    // Expected values are start minus rate times seconds: 60 - 6 * 5 = 30, 200 - 21 * 0.5 = 189.5
    // and 250 - 42 * 0.2 = 241.6. The 10.04 seconds add two frames to the ten needed, so rounding
    // cannot leave a remainder. In the last row the 20 points above 180 take 20/21 of a second,
    // and the rest of the second drains at 6, ending near 179.7.
    const DrainCase cases[] = {
        {"below one bar it waits without draining", 54.f, 5.f, 54.f, false, 0},
        {"level 1 drains 6 per second", 60.f, 5.f, 30.f, true, 1},
        {"a full bar empties in ten seconds", 60.f, 10.04f, 0.f, false, 0},
        {"and is still on just before", 60.f, 9.9f, 0.6f, true, 1},
        {"level 2 drains 6 per second", 150.f, 2.f, 138.f, true, 2},
        {"level 3 from 180 drains 21 per second", 200.f, 0.5f, 189.5f, true, 3},
        {"level 3 from 240 drains 42 per second", 250.f, 0.2f, 241.6f, true, 3},
        {"below 180 the drain falls back to 6", 200.f, 1.f, 180.f - 6.f * (1.f - 20.f / 21.f), true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skills().initLv();
        // Switches the meter on first, so that rows from 60 upwards start in the on state.
        skills().setNowPower(60.f);  // on
        skills().setNowPower(c.start);
        // A row below 60 must start switched off. After the 60 above, the meter would stay on and
        // drain from 54, so it is emptied and set once more.
        if (c.start < 60.f) skills().initLv(), skills().setNowPower(c.start);
        drain(c.seconds);
        // Power falls in frame steps, and one step at 21 per second is 0.42, so the crossing of
        // 180 does not land exactly on it. The tolerance absorbs that overshoot.
        EXPECT_NEAR(skills().nowPower(), c.expected, 0.25f);
        EXPECT_EQ(skills().isPowerUp, c.onAfter);
        EXPECT_EQ(skills().nowPowerLv, c.lvAfter);
    }
}

TEST_F(PowerMeterTest, DrainingFromLevelTwoToOneDropsTheExtraBullet) {
    skills().setNowPower(60.f);
    // One point above the level 2 threshold of 120: a second at 6 per second leaves 115, which is
    // level 1.
    skills().setNowPower(121.f);
    ASSERT_EQ(skills().getPerEnemyBulletCountAdd(), 1);
    drain(1.f);
    EXPECT_EQ(skills().nowPowerLv, 1);
    EXPECT_EQ(skills().getPerEnemyBulletCountAdd(), 0);
    EXPECT_EQ(skills().getAttackEnemyCountAdd(), 2);
    EXPECT_EQ(skills().getColliCount(), 1);
}

TEST_F(PowerMeterTest, DrainStopsWhileTheGameIsPaused) {
    skills().setNowPower(100.f);
    // With a time scale of zero the 150 calls of doUpdate still happen, but each carries no game
    // time, so nothing may be taken off.
    platform::GameTime::setTimeScale(0.f);
    drain(3.f);
    platform::GameTime::setTimeScale(1.f);
    EXPECT_FLOAT_EQ(skills().nowPower(), 100.f);
}

TEST_F(PowerMeterTest, NewBattleResetsTheMeter) {
    // Well past one bar, so that initLv has a lit meter to clear.
    skills().setNowPower(200.f);
    skills().initLv();
    EXPECT_FALSE(skills().isPowerUp);
    EXPECT_EQ(skills().nowPowerLv, 0);
    EXPECT_FLOAT_EQ(skills().nowPower(), 0.f);
    EXPECT_FLOAT_EQ(bar(0), 0.f);
    EXPECT_EQ(effectsShown(), 0);
}

}  // namespace
}  // namespace playertest

// Power-ups: a special skill taken as a power-up runs down with game time and gives its bonus
// only while time is left; taking it again renews it to its full length, and different kinds run
// side by side.
#include <gtest/gtest.h>

#include "PlayerFixture.h"

namespace playertest {
namespace {

class PowerUpTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Tables t = standardTables();
        for (int id : {1, 3, 4, 5, 6, 7}) t.special.push_back(special(id));
        // Bullets +2 for 10 s, pierce +1 for 6 s, targets +2 for 8 s, attack speed +50 for 4 s.
        t.specialUpdate = {specialLevel1(1, 2.f, 10), specialLevel1(3, 1.f, 6),  specialLevel1(4, 2.f, 8),
                           specialLevel1(5, 50.f, 4), specialLevel1(6, 20.f, 5), specialLevel1(7, 30.f, 5)};
        makePlayer(t);
    }
    // Frames of the character's skill step, as the battle runs them.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            platform::GameTime::beginFrame(0.02f);
            skills().doUpdate();
        }
    }
};

struct TimerCase {
    const char* what;
    std::vector<std::pair<float, int>> takes;  // at second s, take skill id
    float at;                                  // then look at this second
    float bulletsLeft, pierceLeft, targetsLeft;
    int bullets, pierce, targets;  // the bonuses then
};

TEST_F(PowerUpTest, TimersRunDownRenewAndRunSideBySide) {
    const TimerCase cases[] = {
        {"one power-up, half way", {{0.f, 1}}, 5.f, 5.f, 0.f, 0.f, 2, 0, 0},
        {"one power-up, run out", {{0.f, 1}}, 12.f, 0.f, 0.f, 0.f, 0, 0, 0},
        {"taken again: renewed to its full length, not added",
         {{0.f, 1}, {6.f, 1}},
         8.f,
         8.f,
         0.f,
         0.f,
         2,
         0,
         0},
        {"renewed after it ran out", {{0.f, 3}, {9.f, 3}}, 10.f, 0.f, 5.f, 0.f, 0, 1, 0},
        {"two kinds side by side", {{0.f, 1}, {1.f, 4}}, 7.f, 3.f, 0.f, 2.f, 2, 0, 2},
        {"one of two ran out", {{0.f, 3}, {0.f, 4}}, 7.f, 0.f, 0.f, 1.f, 0, 0, 2},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.what);
        skills().initLv();
        float now = 0.f;
        for (const auto& [second, id] : c.takes) {
            run(second - now);
            now = second;
            skills().addPowerUp(id);
        }
        run(c.at - now);
        EXPECT_NEAR(skills().powerUpTimeLeft(1), c.bulletsLeft, 0.03f);
        EXPECT_NEAR(skills().powerUpTimeLeft(3), c.pierceLeft, 0.03f);
        EXPECT_NEAR(skills().powerUpTimeLeft(4), c.targetsLeft, 0.03f);
        EXPECT_EQ(skills().getPerEnemyBulletCountAdd(), c.bullets);
        EXPECT_EQ(skills().getColliCount(), c.pierce);
        EXPECT_EQ(skills().getAttackEnemyCountAdd(), c.targets);
    }
}

TEST_F(PowerUpTest, StatBonusesLastAsLongAsTheirTimers) {
    const float attackBefore = skills().getAttackAttributeValue();
    skills().addPowerUp(5);  // attack speed +50 for 4 s
    skills().addPowerUp(7);  // attack +30 % for 5 s
    EXPECT_FLOAT_EQ(skills().getAttackSpeedAddition(), 50.f);
    EXPECT_FLOAT_EQ(skills().getAttackAttributeValue(), attackBefore * 1.3f);
    run(4.5f);
    EXPECT_FLOAT_EQ(skills().getAttackSpeedAddition(), 0.f) << "the attack speed ran out at 4 s";
    EXPECT_FLOAT_EQ(skills().getAttackAttributeValue(), attackBefore * 1.3f) << "the attack runs to 5 s";
    EXPECT_FLOAT_EQ(skills().powerUpFullTime(7), 5.f);
    run(1.f);
    EXPECT_FLOAT_EQ(skills().getAttackAttributeValue(), attackBefore);
    EXPECT_FLOAT_EQ(skills().powerUpTimeLeft(7), 0.f) << "never below zero";
}

TEST_F(PowerUpTest, TimersStandStillWhileTheGameIsPaused) {
    skills().addPowerUp(1);
    platform::GameTime::setTimeScale(0.f);
    run(4.f);
    platform::GameTime::setTimeScale(1.f);
    EXPECT_FLOAT_EQ(skills().powerUpTimeLeft(1), 10.f);
    run(1.f);
    EXPECT_NEAR(skills().powerUpTimeLeft(1), 9.f, 0.03f);
}

}  // namespace
}  // namespace playertest

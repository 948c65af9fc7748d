// The battle HUD's timer, kill counter and boss bar read as the player sees them, against a
// stand-in battle whose numbers each case sets: whole seconds since the start (never rounded
// up), every kill counted as it comes, the bar only while a boss lives in a running battle.
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "ui/HudBattle.h"
#include "ui/UIBattleStatus.h"

namespace {

using platform::GameTime;

class StatusHud final : public game::NoHudBattle {
public:
    bool inBattle() override { return true; }
    bool isGameing() override { return gameing; }
    bool isPlaying() override { return gameing; }
    float battleStartTime() override { return start; }
    int32_t killCount() override { return kills; }
    game::HudBoss boss() override { return who ? game::HudBoss{who, bossHp, bossFullHp} : game::HudBoss{}; }
    game::HudHero hero() override { return {true, 100.f, 100.f, platform::Vec3{0.f}}; }

    bool gameing = true;
    float start = 0.f;
    int32_t kills = 0;
    const void* who = nullptr;
    float bossHp = 0.f, bossFullHp = 0.f;
};

class HudStatusTest : public HudTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    void SetUp() override {
        HudTest::SetUp();
        openHud();
        status_ = ui_->battleStatus;
        ASSERT_NE(status_, nullptr);
        game::HudBattle::install(&battle_);
        frame();
    }
    void TearDown() override {
        game::HudBattle::install(nullptr);
        HudTest::TearDown();
    }
    void frame() { frames(1, kFrame); }
    // The battle started `elapsed` seconds before the next frame's time.
    void startedAgo(float elapsed) { battle_.start = GameTime::time() + kFrame - elapsed; }

    StatusHud battle_;
    game::UIBattleStatus* status_ = nullptr;
};

TEST_F(HudStatusTest, TheTimerShowsWholeSecondsSinceTheStartNeverRoundedUp) {
    const struct {
        float elapsed;
        const char* shown;
    } cases[] = {
        {0.3f, "0:00"},     {0.95f, "0:00"},    {1.05f, "0:01"}, {1.6f, "0:01"},
        {9.5f, "0:09"},     {59.9f, "0:59"},    {60.2f, "1:00"}, {125.5f, "2:05"},
        {3599.5f, "59:59"}, {3600.5f, "60:00"}, {-0.5f, "0:00"},  // a start stamped a moment ahead of the
                                                                  // clock
    };
    for (const auto& c : cases) {
        startedAgo(c.elapsed);
        frame();
        EXPECT_EQ(status_->timerText->text(), c.shown) << c.elapsed << " s after the start";
    }
}

TEST_F(HudStatusTest, TheKillCounterFollowsEveryKill) {
    // One kill a frame, a frame without one, two in one frame, and back to a new battle's 0.
    const int32_t kills[] = {0, 1, 2, 2, 3, 5, 6, 7, 10, 11, 0};
    for (const int32_t k : kills) {
        battle_.kills = k;
        frame();
        EXPECT_EQ(status_->killText->text(), std::to_string(k));
    }
}

TEST_F(HudStatusTest, TheBossBarShowsOnlyWhileABossLivesInARunningBattle) {
    const int first = 0, second = 0;
    const struct {
        const char* step;
        bool gameing;
        const void* who;
        float hp, fullHp;
        bool shown;
        float share;  // of the bar's width, when shown
    } steps[] = {
        {"no boss yet", true, nullptr, 0.f, 0.f, false, 0.f},
        {"a boss comes", true, &first, 300.f, 300.f, true, 1.f},
        {"it is hit", true, &first, 120.f, 300.f, true, 0.4f},
        {"it falls", true, nullptr, 0.f, 0.f, false, 0.f},
        {"still none", true, nullptr, 0.f, 0.f, false, 0.f},
        {"the next boss", true, &second, 50.f, 100.f, true, 0.5f},
        {"the battle ends with it alive", false, &second, 50.f, 100.f, false, 0.f},
        {"a new battle without one", true, nullptr, 0.f, 0.f, false, 0.f},
    };
    for (const auto& s : steps) {
        battle_.gameing = s.gameing;
        battle_.who = s.who;
        battle_.bossHp = s.hp;
        battle_.bossFullHp = s.fullHp;
        frame();
        EXPECT_EQ(status_->bossBar->activeSelf(), s.shown) << s.step;
        if (s.shown) {
            EXPECT_NEAR(status_->bossFill->size().x, s.share * status_->bossFillWidth, 0.5f) << s.step;
        }
    }
}

}  // namespace

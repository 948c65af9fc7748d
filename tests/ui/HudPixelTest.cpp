// The HUD on a real (virtual) display: what a player sees during the battle and on its result
// page. Setting GAME_TEST_SHOTS to a folder keeps a PNG of each for a look.
#include <cstdlib>
#include <optional>
#include <vector>

#include "BattleHudFixture.h"
#include "battle/EnemyCreateController.h"
#include "support/FrameCapture.h"
#include "support/GameControllerAccess.h"
#include "support/TestWindow.h"
#include "support/VirtualDisplay.h"
#include "ui/UILv.h"

namespace {

using platform::SceneObject;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

// Call shot() before pixel() or share(): it stores the frame's size in w_ and h_, and pixel()
// needs the width to find a row.
class HudPixelTest : public BattleHudTest {
protected:
    void beforeScene() override {
        // The base fixture calls this before it loads the scene, so the window is there when the
        // HUD is built.
        REQUIRE_VIRTUAL_DISPLAY();
        window_.emplace();
    }
    void TearDown() override {
        window_.reset();
        BattleHudTest::TearDown();
    }
    std::vector<uint8_t> shot(const std::string& name) {
        frames(2);
        return captureFrame(name, w_, h_);
    }
    Vec3 pixel(const std::vector<uint8_t>& px, int x, int y) const { return pixelAt(px, w_, x, y); }
    // The share of a named HUD element's pixels for which test holds.
    template <typename F>
    float share(const std::vector<uint8_t>& px, std::string_view name, F test) {
        // The box is read when share() is called, not when the shot was taken, so measure before
        // changing the HUD again. Two pixels are left out on each side to avoid the element's
        // edges: a box from x 100 to 140 is read from 102 to 137.
        const platform::UiBox box = hudPart<UiRect>(name).screenBox();
        int n = 0, all = 0;
        for (int y = static_cast<int>(box.min.y) + 2; y < static_cast<int>(box.max.y) - 2; ++y)
            for (int x = static_cast<int>(box.min.x) + 2; x < static_cast<int>(box.max.x) - 2; ++x) {
                ++all;
                n += test(pixel(px, x, y)) ? 1 : 0;
            }
        // An element too small to have an inside gives 0, which fails every "greater than" check
        // instead of dividing by zero.
        return all > 0 ? static_cast<float>(n) / static_cast<float>(all) : 0.f;
    }

    int w_ = 0, h_ = 0;
    std::optional<UiTestWindow> window_;
};

// The green range separates orange from red below it and yellow above it, and the blue limit rules
// out white.
bool orange(const Vec3& c) {
    return c.x > 200.f && c.y > 120.f && c.y < 200.f && c.z < 90.f;
}

TEST_F(HudPixelTest, TheProgressBarFillsAndTheResultPageShowsItsButtons) {
    // The spawner keeps off the bar.
    gc->setGameState(game::GameStates::Playing_Pause);
    gc->enemyCreateController->object().setActive(false);
    ui_->uiLv->FreshLvProgress(0.5f);
    runUntil(platform::GameTime::time(), 0.3f);
    const auto battle = shot("hud_battle");
    ASSERT_FALSE(battle.empty());
    // The fill's left half is drawn in its colour, the track's right half is not.
    const platform::UiBox track = hudPart<UiRect>("UILv").screenBox();
    const float midY = track.centre().y;
    EXPECT_TRUE(orange(
        pixel(battle, static_cast<int>(track.min.x + track.size().x * 0.25f), static_cast<int>(midY))));
    EXPECT_FALSE(orange(
        pixel(battle, static_cast<int>(track.min.x + track.size().x * 0.75f), static_cast<int>(midY))));

    ui_->showBossTip();
    ui_->onClickPauseBtn();
    const auto paused = shot("hud_paused");
    EXPECT_GT(share(paused, "BossTip", [](const Vec3& c) { return c.x > 60.f && c.y < 40.f && c.z < 40.f; }),
              0.3f)
        << "the boss warning's band shows through the pause panel's shade";
    const float resume = share(paused, "ResumeBtn", [](const Vec3& c) { return c.x > 220.f && c.z < 80.f; });
    EXPECT_GT(resume, 0.4f) << "the pause panel's button is drawn";
    ui_->onClickResumeBtn();
    platform::GameTime::setTimeScale(1.f);

    game::GameControllerTestAccess::getCoinCount(*gc) = 17;
    gc->setGameState(game::GameStates::Fail);
    const auto result = shot("hud_result_fail");
    // "Try again" on its green, "Home" beside it.
    auto buttonColour = [](const Vec3& c) { return c.x < 130.f && c.y > 170.f && c.z > 80.f && c.z < 150.f; };
    auto dark = [](const Vec3& c) { return c.x < 90.f && c.y < 90.f; };
    for (const char* name : {"PlayAgainBtn", "ExitBtn"}) {
        SCOPED_TRACE(name);
        const float text = share(result, name, dark);
        EXPECT_GT(text, 0.01f) << "the caption is drawn";
        EXPECT_LT(text, 0.5f);
    }
    EXPECT_GT(share(result, "PlayAgainBtn", buttonColour), 0.4f);
    EXPECT_GT(share(result, "FailPanel", [](const Vec3& c) { return c.x > 200.f && c.y < 150.f; }), 0.01f)
        << "the failure title is drawn in red";
}

}  // namespace

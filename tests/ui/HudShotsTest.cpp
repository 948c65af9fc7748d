// What a player sees, on a real (virtual) display at 16:9 and 20:9, in both languages: the HUD
// over a crowd with a boss and the hero at low health, the level-up choice panel, and the result
// page's summary. GAME_TEST_SHOTS=<folder> keeps a PNG of each for a look.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "BattleHudFixture.h"
#include "battle/EnemyCreateController.h"
#include "core/BattleSettings.h"
#include "core/GlobalData.h"
#include "enemies/EnemyBase.h"
#include "player/PlayerBase.h"
#include "support/FrameCapture.h"
#include "support/GameControllerAccess.h"
#include "support/TestWindow.h"
#include "support/VirtualDisplay.h"
#include "ui/ResultPage.h"
#include "ui/UIBattleStatus.h"
#include "ui/UIChooseSkillPanel.h"
#include "ui/UIExp.h"
#include "ui/UIPausePanel.h"

namespace {

using platform::SceneObject;
using platform::UiRect;
using platform::Vec3;
using platform::Vec4;

// One row of the test's parameters. The height is fixed in beforeScene, so the width alone sets
// the aspect.
struct Screen {
    game::LanguageEnum lang;
    int width;  // 720 high: 1280 is 16:9, 1600 is 20:9
};

// Tags both the picture files and the test cases, e.g. EN at 1280 gives "en_16x9". Any width other
// than 1280 reads as 20:9, and two rows with the same tag would clash, as gtest needs unique case
// names.
std::string nameOf(const Screen& s) {
    return std::string(s.lang == game::LanguageEnum::EN ? "en" : "cn") +
           (s.width == 1280 ? "_16x9" : "_20x9");
}
// gtest finds this by argument lookup, so it must stay in Screen's namespace; without it a failing
// case prints the parameter as raw bytes.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << nameOf(s);
}

class HudShotsTest : public BattleHudTest, public testing::WithParamInterface<Screen> {
protected:
    HudShotsTest() : BattleHudTest(3) {}
    void beforeScene() override {
        REQUIRE_VIRTUAL_DISPLAY();
        platform::WindowOptions w;
        w.width = GetParam().width;
        w.height = 720;
        window_.emplace(w);
        game::GlobalData::Instance().language = GetParam().lang;
    }
    // The window goes before the base tears down; left to the member's destructor, it would
    // outlive the whole TearDown.
    void TearDown() override {
        window_.reset();
        BattleHudTest::TearDown();
    }
    // The two frames let a change made just before the call reach the picture. pixel() takes its
    // row width from w_, which is 0 until a shot is taken, so shoot first.
    std::vector<uint8_t> shot(const std::string& what) {
        frames(2);
        return captureFrame(what + "_" + nameOf(GetParam()), w_, h_);
    }
    Vec3 pixel(const std::vector<uint8_t>& px, int x, int y) const { return pixelAt(px, w_, x, y); }
    // The object must carry a UiRect: the result is used unchecked.
    platform::UiBox boxOf(SceneObject& o) const { return o.getComponent<UiRect>()->screenBox(); }
    // An enemy of the table id walking in from offset round the hero, as the spawner brings one.
    game::EnemyBase* bring(int id, Vec3 offset) {
        SceneObject* obj = platform::Templates::instantiate("Prefabs/Enemy/Enemy" + std::to_string(id));
        if (!obj) return nullptr;
        obj->setName("Enemy" + std::to_string(id));
        auto* e = obj->getComponent<game::EnemyBase>();
        if (!e) return nullptr;
        game::GameControllerTestAccess::enemyScripts(*gc).push_back(e);
        const Vec3 at = gc->playerScript->transform().position() + offset;
        // An enemy with navigation is placed through it; the plain position is the fallback when
        // it has none or the warp is refused.
        if (!e->navigation || !e->navigation->warp(at)) obj->transform().setPosition(at);
        obj->transform().setParent(gc->enemyGroup, true);
        e->initCfg(id, 1.f, 1.f);
        return e;
    }

    int w_ = 0, h_ = 0;
    std::optional<UiTestWindow> window_;
};

// Straight-line distance over the three channels on the 0 to 255 scale: a tolerance of 6 allows 6
// in one channel, but only about 3.4 in all three at once.
bool near(const Vec3& a, const Vec3& b, float tolerance) {
    return glm::length(a - b) <= tolerance;
}

// One battle runs through all the stages, so their order matters: each stage closes its panel
// before the next opens one.
TEST_P(HudShotsTest, TheCrowdTheChoiceAndTheSummary) {
    // A crowd gathers round a standing hero; level-ups are granted while it does.
    game::BattleSettings::setChooseUpgrades(false);
    // 360 frames of 1/30 s, about twelve seconds of battle.
    for (int i = 0; i < 12 * 30; ++i) platform::Engine::runFrame(1.f / 30.f);
    for (int i = 0; i < 14; ++i) {
        // Fourteen even steps round an ellipse, 7 units along x and 6 along z; i = 0 stands at (0,
        // 0, 6). The ids alternate between 1 and 2.
        const float a = 6.2831853f * static_cast<float>(i) / 14.f;
        ASSERT_NE(bring(1 + i % 2, Vec3{7.f * std::sin(a), 0.f, 6.f * std::cos(a)}), nullptr);
    }
    game::EnemyBase* boss = bring(101, Vec3{4.f, 0.f, 5.f});
    ASSERT_NE(boss, nullptr);
    // Cut after bring() has run initCfg, so the boss's bar has a lost part to show.
    boss->nowHp *= 0.6f;
    game::PlayerBase& hero = *gc->playerScript;
    hero.nowHp = hero.getNowMaxHp() * 0.2f;
    frames(20);
    const auto crowd = shot("hud_crowd");
    // Stop here without a picture: the pixel reads below need one.
    ASSERT_FALSE(crowd.empty());
    // Fifteen were brought, so the bound leaves room for some to have fallen.
    EXPECT_GE(gc->enemyScripts().size(), 5u) << "a crowd is on screen";
    EXPECT_NE(ui_->battleStatus->shownBoss(), nullptr) << "the boss's bar is up";
    EXPECT_TRUE(ui_->battleStatus->lowHpShown());
    // The top band stays at the top: below its bars nothing of the HUD but the boss's bar.
    const platform::UiBox band = boxOf(ui_->uiExp->object());
    EXPECT_LT(band.max.y, 56.f) << "the level bar ends within the top 56 pixels";
    const platform::UiBox bossBar = boxOf(*ui_->battleStatus->bossBar);
    EXPECT_LT(bossBar.max.y, 80.f);
    int redFill = 0;
    // One row through the bar's middle, three pixels clear of each end.
    for (int x = static_cast<int>(bossBar.min.x) + 3; x < static_cast<int>(bossBar.max.x) - 3; ++x) {
        const Vec3 c = pixel(crowd, x, static_cast<int>(bossBar.centre().y));
        redFill += c.x > 150.f && c.y < 80.f ? 1 : 0;
    }
    EXPECT_GT(redFill, 20) << "the boss's health is drawn";

    // The pause panel, its settings page and the question before leaving: opaque boxes.
    ui_->onClickPauseBtn();
    auto& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    // The order is a path: settings opens from the main page, and the question follows with
    // settings already open.
    for (const char* page : {"pause_panel", "pause_settings", "pause_leave"}) {
        SCOPED_TRACE(page);
        // Compared as strings, since == on two char pointers would compare addresses.
        if (std::string(page) == "pause_settings") pause.onClickSettings();
        if (std::string(page) == "pause_leave") pause.onClickLeave();
        const auto px = shot(page);
        SceneObject* box = std::string(page) == "pause_panel"      ? pause.mainPage
                           : std::string(page) == "pause_settings" ? pause.settingsPage
                                                                   : pause.confirmPage;
        const platform::UiBox b = boxOf(*box);
        // A spot 12 pixels in from the left edge at half height. The expected colour is about (33,
        // 38, 56), and a battle showing through would shift it.
        const Vec3 inside = pixel(px, static_cast<int>(b.min.x + 12.f), static_cast<int>(b.centre().y));
        EXPECT_TRUE(near(inside, Vec3{0.13f, 0.15f, 0.22f} * 255.f, 6.f)) << "the box hides the battle";
    }
    pause.onClickCancelLeave();
    ui_->onClickResumeBtn();
    // The pixels go unread; the call keeps the picture and runs the frames before the hint is
    // checked.
    const auto hint = shot("resume_hint");
    EXPECT_TRUE(ui_->battleStatus->resumeHint->activeSelf());
    (void)hint;
    // Full speed is set by hand, as the level bar's count-up below needs game time to move.
    platform::GameTime::setTimeScale(1.f);

    // A level-up with choosing on: the panel with three cards, the battle still behind it.
    game::BattleSettings::setChooseUpgrades(true);
    // Gems are added with no frame between them and stop at the first new level, so a single
    // level-up is pending.
    const int next = gc->battleLv() + 1;
    while (gc->battleLv() < next) gc->AddExp(6, nullptr);
    // 0.75 s at 60 frames a second, enough for the bar to count up one level and open the panel.
    frames(45);
    ASSERT_TRUE(ui_->chooseSkillPanel->isShown());
    const auto choice = shot("choice_panel");
    for (const auto& card : ui_->chooseSkillPanel->cards) {
        const platform::UiBox b = boxOf(card.button->object());
        // Left of the icon, above the name: the card's face only, opaque.
        const Vec3 face = pixel(choice, static_cast<int>(b.min.x + 24.f), static_cast<int>(b.min.y + 60.f));
        // Colours are stored from 0 to 1. Alpha is left out of the comparison: only an opaque face
        // gives its plain colour on screen.
        const Vec4 want = card.face->color * 255.f;
        EXPECT_TRUE(near(face, Vec3{want.x, want.y, want.z}, 6.f))
            << "nothing shows through the card: " << face.x << "," << face.y << "," << face.z;
    }
    // Taking a card closes the panel, so the result page comes up over a running battle.
    ui_->chooseSkillPanel->onClickChoice(0);
    frames(2);

    gc->setGameState(game::GameStates::Succ);
    const auto summary = shot("result_summary");
    const platform::UiBox page = boxOf(ui_->resultPage->object());
    // The box around the page's contents is reached as the fail panel's parent, which works on a
    // victory too.
    const platform::UiBox panel = boxOf(ui_->resultPage->failPanel->transform().parent()->object());
    int battle = 0, all = 0;
    // A sample every 16 pixels: a page of 1280 by 720 gives 80 columns and 45 rows, 3600 points
    // before the panel's are skipped.
    for (int y = 4; y < static_cast<int>(page.max.y) - 4; y += 16)
        for (int x = 4; x < static_cast<int>(page.max.x) - 4; x += 16) {
            const platform::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
            if (at.x >= panel.min.x && at.x <= panel.max.x && at.y >= panel.min.y && at.y <= panel.max.y)
                continue;
            ++all;
            // Counts the samples that are not the page's own backdrop colour.
            battle += near(pixel(summary, x, y), Vec3{18.f, 20.f, 31.f}, 4.f) ? 0 : 1;
        }
    // Without this, a panel covering the page would leave no samples and the next check would pass
    // on nothing.
    EXPECT_GT(all, 50);
    EXPECT_EQ(battle, 0) << "the result page is opaque: nothing of the battle around the panel";
    EXPECT_EQ(ui_->resultPage->killText->text(), std::to_string(gc->hasKilledEnemysCount()));
}

INSTANTIATE_TEST_SUITE_P(Screens, HudShotsTest,
                         testing::Values(Screen{game::LanguageEnum::CN, 1280},
                                         Screen{game::LanguageEnum::EN, 1280},
                                         Screen{game::LanguageEnum::CN, 1600},
                                         Screen{game::LanguageEnum::EN, 1600}),
                         [](const auto& row) { return nameOf(row.param); });

}  // namespace

// The references the game's scene builders set on its components: a complete battle sets them
// all (no line), a missing one is one error line naming the object when the component starts,
// and parts the HUD adds after its first activation are still seen.
#include <algorithm>
#include <string>
#include <vector>

#include "content/enemies/MultiPhaseContent.h"
#include "content/enemies/ShooterContent.h"
#include "core/Consts.h"
#include "enemies/Enemy9.h"
#include "platform/ui/Graphics.h"
#include "support/BattleWorldFixture.h"
#include "support/LogCapture.h"
#include "ui/GameUIController.h"
#include "ui/ResultPage.h"
#include "ui/UIBattleStatus.h"
#include "ui/UIChooseSkillPanel.h"
#include "ui/home/HomeUI.h"
#include "ui/home/NowUseRoleDetail.h"
#include "ui/home/UIFeelSettings.h"
#include "ui/home/UIManager.h"

namespace {

class SceneRefsTest : public BattleWorldTest {
protected:
    SceneRefsTest() : BattleWorldTest("scene-refs") {}

    // Keeps only the messages with this ending, in the order they were logged, one per line. An
    // empty result means no reference was reported missing, whatever else was logged.
    static std::string notSetLines(const LogCapture& log) {
        std::string all;
        for (const LogCapture::Line& l : log.lines())
            if (l.text.ends_with(" is not set")) all += l.text + "\n";
        return all;
    }
};

// A missing reference is reported when its component starts, not when it is built. So the test has
// to create or show each part and then run frames; a part that never starts would pass unseen.
TEST_F(SceneRefsTest, TheBattleSceneAndEveryEnemyTemplateSetAllTheirReferences) {
    // Capturing begins before the battle opens, so that the scene's own components are covered
    // too.
    LogCapture log;
    openBattle(false);
    for (int kind = 1; kind <= 10; ++kind) {
        // Each kind has two templates, for example 3 and 103, which makes twenty in all.
        for (int id : {kind, 100 + kind}) {
            SCOPED_TRACE(id);
            ASSERT_NE(
                platform::Templates::instantiate("Prefabs/Enemy/Enemy" + std::to_string(id), gc->enemyGroup),
                nullptr);
        }
    }
    for (std::string_view bullet : {std::string_view(content::kDaozeiBulletPath),
                                    std::string_view(content::kRenzheBulletPath), content::kMinerShellPath})
        ASSERT_NE(platform::Templates::instantiate(bullet, gc->gameObjGroup), nullptr) << bullet;
    // Gives everything created so far the frames it needs to start.
    runFor(1.f);
    // The parts built hidden start when they are first shown, the pooled texts when taken.
    game::GameUIController& ui = *gc->uiController;
    ui.onClickPauseBtn();
    ui.onClickResumeBtn();
    // An empty choice list will do, since the panel only has to be shown and started.
    ui.chooseSkillPanel->showChoices({}, 2);
    frames(2);
    for (const char* prop : {"Props_AddHp", "Props_GetExp", "Props_Boom", "Props_Shield", "Props_Immune"})
        ASSERT_NE(platform::Templates::instantiate(std::string(game::PathConst::PropsPathBase) + prop,
                                                   gc->gamePropsGroup),
                  nullptr)
            << prop;
    for (std::string_view path : {game::PathConst::DamageText, game::PathConst::FLY_LABEL})
        ASSERT_NE(platform::Templates::instantiate(path, gc->gameObjGroup), nullptr) << path;
    ui.showResult(game::ResultType::Fail, 0.5f);
    frames(2);
    // Without this check, a page that never opened would also leave the log empty.
    EXPECT_TRUE(ui.resultPage->isShown());
    EXPECT_EQ(notSetLines(log), "");
}

TEST_F(SceneRefsTest, TheHomeScreensSetAllTheirReferences) {
    LogCapture log;
    platform::Scenes::loadNow(std::string(game::StringConst::HomeSceneName));
    frames(2);
    // Each panel starts when its tab first shows it.
    platform::SceneObject* canvas = platform::SceneObject::find("HomeCanvas");
    ASSERT_NE(canvas, nullptr);
    // Passing true lets the search reach components on inactive objects, such as panels whose tab
    // has not been opened.
    auto* tabs = canvas->getComponentInChildren<game::UIManager>(true);
    ASSERT_NE(tabs, nullptr);
    // Home comes last, so it is the panel on show when its settings are opened below.
    for (game::HomePanel panel : {game::HomePanel::Role, game::HomePanel::Magic, game::HomePanel::Home}) {
        tabs->onClickPanelBtn(static_cast<int>(panel));
        frames(2);
    }
    auto* home = canvas->getComponentInChildren<game::HomeUI>(true);
    auto* feel = canvas->getComponentInChildren<game::UIFeelSettings>(true);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(feel, nullptr);
    home->onClickSettingPanel();
    feel->object().setActive(true);
    frames(2);
    // An object is active in the hierarchy only if its parents are too, so this also proves that
    // the settings panel round it was opened.
    ASSERT_TRUE(feel->object().activeInHierarchy());
    const auto* role = canvas->getComponentInChildren<game::NowUseRoleDetail>(true);
    ASSERT_NE(role, nullptr);
    // The text is filled in when the panel starts, so an empty one would mean its references were
    // never checked.
    EXPECT_NE(role->maxLvTips->text(), "") << "the role panel has started";
    EXPECT_EQ(notSetLines(log), "");
}

TEST_F(SceneRefsTest, AMissingReferenceIsOneLineNamingTheObjectWhenItStartsAndNotAgainFromThePool) {
    openBattle();
    // Capturing starts after the battle has opened, so the log holds only what this one enemy
    // adds.
    LogCapture log;
    platform::SceneObject* obj = platform::Templates::instantiate("Prefabs/Enemy/Enemy9", gc->enemyGroup);
    ASSERT_NE(obj, nullptr);
    // The reference must go before the next frame, because the component starts during the frames
    // that follow and checks it then.
    obj->getComponent<game::Enemy9>()->chongciParticle = nullptr;
    EXPECT_EQ(notSetLines(log), "") << "nothing before it starts";
    frames(2);
    const std::string line = "EnemyGroup/Enemy9: Enemy9.chongciParticle is not set";
    EXPECT_EQ(notSetLines(log), line + "\n");
    // notSetLines looks at the text alone; this count also requires the line to be logged as an
    // error.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [&](const LogCapture::Line& l) {
                                return l.text == line && l.level == platform::LogLevel::Error;
                            }),
              1);
    // Recycled and taken again, as the pool does: the component has started already.
    obj->setActive(false);
    frames(1);
    obj->setActive(true);
    frames(2);
    EXPECT_EQ(notSetLines(log), line + "\n");
}

// Every part has an opacity of its own, and the warning multiplies it by one shared strength. A
// part built at 0.8 shows 0.4 at strength 0.5.
TEST_F(SceneRefsTest, TheLowHealthWarningsPartsFadeWithItsStrength) {
    openBattle();
    game::UIBattleStatus& status = *gc->uiController->battleStatus;
    ASSERT_FALSE(status.lowHpParts.empty());
    // The built opacities are read before health drops, because afterwards the parts hold the
    // scaled values.
    std::vector<float> full;
    for (const platform::Image* part : status.lowHpParts) full.push_back(part->color.w);
    // A fifth of full health is low enough to bring the warning up.
    player->nowHp = player->getNowMaxHp() * 0.2f;
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        ASSERT_TRUE(status.lowHpShown());
        for (std::size_t p = 0; p < full.size(); ++p) {
            SCOPED_TRACE(p);
            EXPECT_NEAR(status.lowHpParts[p]->color.w, full[p] * status.lowHpStrength(), 1e-5f);
        }
        lowest = std::min(lowest, status.lowHpParts[0]->color.w);
        highest = std::max(highest, status.lowHpParts[0]->color.w);
    }
    // A strength that never changed would satisfy the product check above, so the movement is
    // tested separately.
    EXPECT_GT(highest - lowest, 0.2f) << "the edges pulse";
}

}  // namespace

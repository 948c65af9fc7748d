// Every battle screen keeps the rules of docs/STYLE.md (tests/support/ScreenRules.h): the HUD,
// the level-up choice, the pause panel with its settings page and the question before leaving,
// and the result page after a win and after a defeat; at 16:9, 20:9 and 4:3 on a phone 390 CSS px
// tall, at text size 100 % and 150 %, in both languages.
#include <functional>
#include <string>
#include <vector>

#include "BattleHudFixture.h"
#include "core/BattleSettings.h"
#include "core/GlobalData.h"
#include "screen/GameSettings.h"
#include "support/GameControllerAccess.h"
#include "support/ScreenRules.h"
#include "ui/UIChooseSkillPanel.h"
#include "ui/UIPausePanel.h"

namespace {

struct Aspect {
    const char* name;
    float width;  // at 1170 pixels high (a phone of 390 CSS px at three pixels each)
};
constexpr Aspect kAspects[] = {{"16:9", 2080.f}, {"20:9", 2600.f}, {"4:3", 1560.f}};

class BattleScreenRulesTest : public BattleHudTest, public testing::WithParamInterface<game::LanguageEnum> {
protected:
    void beforeScene() override { game::GlobalData::Instance().language = GetParam(); }
    void TearDown() override {
        game::GameSettings().apply();
        platform::Input::setScreen(platform::Vec2{1280.f, 720.f}, 1.f);
        BattleHudTest::TearDown();
    }
};

TEST_P(BattleScreenRulesTest, EveryScreenKeepsTheRules) {
    game::GameControllerTestAccess::lvLastTime(*gc) = -1.f;  // no enemies: the screens alone
    game::UIPausePanel& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    const std::vector<ScreenStep> screens{
        {"battle HUD", [] {}},
        {"pause", [this] { ui_->onClickPauseBtn(); }},
        {"pause settings", [&pause] { pause.onClickSettings(); }},
        {"leave question",
         [&pause] {
             pause.onClickBack();
             pause.onClickLeave();
         }},
        {"level-up",
         [this, &pause] {
             pause.onClickCancelLeave();
             ui_->onClickResumeBtn();
             platform::GameTime::setTimeScale(1.f);
             const int next = gc->battleLv() + 1;
             while (gc->battleLv() < next) gc->AddExp(6, nullptr);
             frames(45);
         }},
        {"victory",
         [this] {
             if (ui_->chooseSkillPanel->isShown()) ui_->chooseSkillPanel->cards[0].button->click();
             frames(2);
             ui_->showResult(game::ResultType::Success, 1.f);
         }},
        {"defeat",
         [this] {
             ui_->hideResult();
             ui_->showResult(game::ResultType::Fail, 0.5f);
         }},
    };
    for (const Aspect& aspect : kAspects) {
        platform::Input::setScreen(platform::Vec2{aspect.width, 1170.f}, 3.f);
        screenrules::TextSizeRecord atFull;
        for (int size : {100, 150}) {
            game::GameSettings::Instance().setTextSize(size);
            ui_->hideResult();
            for (const ScreenStep& screen : screens) {
                screen.open();
                frames(1);
                if (screen.name == "level-up") {
                    ASSERT_TRUE(ui_->chooseSkillPanel->isShown());
                }
                for (const std::string& broken : screenrules::brokenRules(screen.name, atFull))
                    ADD_FAILURE() << aspect.name << ", " << size << " %, " << screen.name << ": " << broken;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleScreenRulesTest,
                         testing::Values(game::LanguageEnum::CN, game::LanguageEnum::EN));

}  // namespace

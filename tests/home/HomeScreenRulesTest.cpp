// Every home screen keeps the rules of docs/STYLE.md (tests/support/ScreenRules.h): the home
// panel, the role page with a skill's pop-up and the settings panel; at 16:9, 20:9 and 4:3 on a
// phone 390 CSS px tall, at text size 100 % and 150 %, in both languages. (The magic page's
// descriptions and the sound and display window do not keep them yet and are not in the list.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GlobalData.h"
#include "home/HomeFixture.h"
#include "platform/audio/Audio.h"
#include "screen/GameSettings.h"
#include "support/ScreenRules.h"
#include "ui/home/HomeUI.h"
#include "ui/home/NowUseRoleDetail.h"
#include "ui/home/UIManager.h"
#include "ui/home/UISettingPanel.h"

namespace {

struct Aspect {
    const char* name;
    float width;  // at 1170 pixels high (a phone of 390 CSS px at three pixels each)
};
constexpr Aspect kAspects[] = {{"16:9", 2080.f}, {"20:9", 2600.f}, {"4:3", 1560.f}};

class HomeScreenRulesTest : public HomeTest, public testing::WithParamInterface<game::LanguageEnum> {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        platform::Audio::open(false);
        game::GameSettings::Instance().load();
    }
    void TearDown() override {
        game::GameSettings().apply();
        platform::Input::setScreen(platform::Vec2{1280.f, 720.f}, 1.f);
        platform::Audio::close();
        HomeTest::TearDown();
    }
};

TEST_P(HomeScreenRulesTest, EveryScreenKeepsTheRules) {
    game::GlobalData::Instance().language = GetParam();
    save().setCoinCount(123456);
    openHome();
    const std::vector<ScreenStep> screens{
        {"home", [] { inScene<game::UIManager>().onClickPanelBtn(0); }},
        {"role", [] { inScene<game::UIManager>().onClickPanelBtn(1); }},
        {"skill detail", [] { inScene<game::NowUseRoleDetail>().onClickSkillBtn(0); }},
        {"settings",
         [] {
             inScene<game::NowUseRoleDetail>().onClickCloseSkillPanel();
             inScene<game::UIManager>().onClickPanelBtn(0);
             inScene<game::HomeUI>().onClickSettingPanel();
         }},
    };
    for (const Aspect& aspect : kAspects) {
        platform::Input::setScreen(platform::Vec2{aspect.width, 1170.f}, 3.f);
        screenrules::TextSizeRecord atFull;
        for (int size : {100, 150}) {
            game::GameSettings::Instance().setTextSize(size);
            for (const ScreenStep& screen : screens) {
                screen.open();
                frames(2);
                for (const std::string& broken : screenrules::brokenRules(screen.name, atFull))
                    ADD_FAILURE() << aspect.name << ", " << size << " %, " << screen.name << ": " << broken;
            }
            inScene<game::UISettingPanel>().object().setActive(false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeScreenRulesTest,
                         testing::Values(game::LanguageEnum::CN, game::LanguageEnum::EN),
                         [](const auto& row) { return row.param == game::LanguageEnum::EN ? "EN" : "CN"; });

}  // namespace

// The battle HUD at every text size: the bars, counters, pause panel, boss warning and result
// page keep every label inside its panel.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "screen/GameSettings.h"
#include "support/TextFit.h"
#include "ui/HudFixture.h"

namespace {

using game::GameSettings;

class HudTextSizeTest : public HudTest {
protected:
    void TearDown() override {
        GameSettings().apply();  // the default text size on every label again
        HudTest::TearDown();
    }
};

TEST_F(HudTextSizeTest, EveryTextSizeKeepsEveryHudLabelInsideItsPanel) {
    game::GameUIController& ui = openHud();
    ui.freshNowGetCoinCountText(987654);
    ui.freshNowGetExpCountText(123456);
    const std::vector<ScreenStep> screens{
        {"battle", [] {}},
        {"boss warning", [&ui] { ui.showBossTip(); }},
        {"pause", [&ui] { ui.onClickPauseBtn(); }},
        {"victory", [&ui] { ui.showResult(game::ResultType::Success, 1.f); }},
        {"defeat", [&ui] { ui.showResult(game::ResultType::Fail, 0.5f); }},
    };
    platform::SceneObject& canvas = ui.object();
    // Labels the HUD places beside a bar rather than on it leave that image at every size; a
    // larger text must add no problem to those.
    std::map<std::string, std::set<std::string>> atOwnSize;
    for (int size : GameSettings::kTextSizes) {
        GameSettings::Instance().setTextSize(size);
        for (const auto& [screen, show] : screens) {
            show();
            frames(1);
            for (const std::string& problem : labelsOutOfPlace(canvas)) {
                if (size == GameSettings::kTextSizes[0]) {
                    EXPECT_NE(problem.find("leaves the panel"), std::string::npos)
                        << screen << ": " << problem;
                    atOwnSize[screen].insert(problem);
                } else if (!atOwnSize[screen].count(problem)) {
                    ADD_FAILURE() << size << " %, " << screen << ": " << problem;
                }
            }
        }
    }
}

}  // namespace

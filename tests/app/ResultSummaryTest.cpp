// The result page's summary and the run report tell the same story of a battle.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/BattleWatch.h"
#include "app/RunReport.h"
#include "core/BattleSettings.h"
#include "data/ConfigManagers.h"
#include "support/GameControllerAccess.h"
#include "ui/BattleHudFixture.h"
#include "ui/ResultPage.h"

namespace {

using nlohmann::json;

class ResultSummaryTest : public BattleHudTest {};

TEST_F(ResultSummaryTest, TheSummarysFiguresAreTheReports) {
    app::BattleWatch watch;
    // Runs at the end of every frame, so the watch follows the battle as the frames below play it.
    platform::Engine::addSystem(platform::Phase::EndOfFrame, "watch", [&watch] { watch.observe(); });
    // With the choice switched off a level-up does not wait for a pick, so the loop below can run
    // through several of them unattended.
    game::BattleSettings::setChooseUpgrades(false);
    game::GameControllerTestAccess::lvLastTime(*gc) =
        -1.f;  // no more enemies: the figures come from the test
    for (int i = 0; i < 20; ++i) {
        gc->AddExp(6, nullptr);
        frames(40);  // each pickup's count-up ends before the next gem
    }
    // Kills and coins get different figures, so a page that showed one in place of the other would
    // not match by chance.
    game::GameControllerTestAccess::hasKilledEnemysCount(*gc) = 23;
    game::GameControllerTestAccess::getCoinCount(*gc) = 14;
    gc->setGameState(game::GameStates::Fail);
    // These frames let the result page open and the watch see the Fail state before its battles
    // are read.
    frames(2);
    watch.finish();

    const json report = json::parse(app::RunReport().toJson(1, 0.0, 0.0, watch.battles()));
    ASSERT_EQ(report["battles"].size(), 1u);
    const json& b = report["battles"][0];
    const game::ResultPage& page = *ui_->resultPage;
    EXPECT_EQ(b["result"], "Fail");
    EXPECT_EQ(page.killText->text(), std::to_string(b["kills"].get<int>()));
    EXPECT_EQ(page.coinCountText->text(), std::to_string(b["payout"].get<int>()));
    EXPECT_GE(b["payout"].get<int>(), b["coins"].get<int>()) << "a loss pays at least the coins picked up";
    EXPECT_EQ(b["chapter"], gc->nowLevelId());
    EXPECT_EQ(b["replay"], page.replay());
    EXPECT_TRUE(b["new_records"].is_array());
    EXPECT_EQ(page.levelText->text(),
              game::GameUtils::getLanguageCommonString(2) + std::to_string(b["level_reached"].get<int>()));
    EXPECT_GE(b["level_reached"].get<int>(), 4) << "120 experience is several levels";

    // Every attribute skill the report lists shows with the level its choices add up to.
    std::map<int, int> levels;
    // Counts the choices per skill id: an id chosen three times must show on the page as Lv.3.
    // Choices of other types are passed over.
    for (const json& c : b["choices"])
        if (c["type"] == "Attribute") ++levels[c["id"].get<int>()];
    // Without this the loop below could pass by checking nothing.
    ASSERT_FALSE(levels.empty());
    const std::string upgrades = page.upgradesText->text();
    for (const auto& [id, lv] : levels) {
        const auto* row = data::AttriSkillCfgMgr::Instance().GetDataByID(id);
        ASSERT_NE(row, nullptr);
        const std::string entry = game::GameUtils::getLanguageString(row->Name) + " Lv." + std::to_string(lv);
        EXPECT_NE(upgrades.find(entry), std::string::npos) << entry << " in " << upgrades;
    }
}

}  // namespace

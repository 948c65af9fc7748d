#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

using nlohmann::json;

json playFlow(const TempDataDir& data, const std::string& lang, int battles) {
    const GameRun run =
        runGame("--headless --bot --seed 4 --lang " + lang + " --battles " + std::to_string(battles) +
                " --max-seconds 1500 --report - --data-dir " + data.path.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return json::parse(run.out);
}

std::string readLog(const TempDataDir& data) {
    std::ifstream in(data.path / "game.log");
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class GameFlowTest : public ::testing::TestWithParam<const char*> {};

// The bot gets through the whole game as a new player would: loading, login, (in Chinese the
// anti-addiction check and the consent), home, a battle, the result, home, the next battle.
TEST_P(GameFlowTest, TheBotPlaysTwoBattlesFromTheFirstStart) {
    const std::string lang = GetParam();
    TempDataDir data("game-flow-" + lang);
    const json report = playFlow(data, lang, 2);
    EXPECT_EQ(report["scenes"],
              json::array({"LoadingScene", "HomeScene", "BattleScene", "HomeScene", "BattleScene"}));
    ASSERT_EQ(report["battles"].size(), 2u);
    int wins = 0;
    for (const json& b : report["battles"]) {
        ASSERT_NE(b["result"], "Unfinished");
        wins += b["result"] == "Success" ? 1 : 0;
    }
    EXPECT_EQ(report["battles"][1]["level"], report["battles"][0]["result"] == "Success" ? 2 : 1);
    EXPECT_EQ(report["save"]["GameLv"], 1 + wins);
    // Chinese mode asks for the privacy consent and saves it; English mode never asks.
    if (lang == "cn") {
        EXPECT_EQ(report["save"]["HasAgreeYSXY"], 1);
    }
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();

    // A second start logs in silently with the stored account.
    const json again = playFlow(data, lang, 1);
    EXPECT_EQ(again["scenes"][1], "HomeScene");
    EXPECT_NE(readLog(data).find("已登录"), std::string::npos);
    EXPECT_TRUE(again["errors"].empty()) << again["errors"].dump();
}

INSTANTIATE_TEST_SUITE_P(Languages, GameFlowTest, ::testing::Values("cn", "en"));

}  // namespace

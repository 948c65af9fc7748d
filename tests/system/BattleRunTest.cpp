#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "GameProcess.h"

namespace {

using nlohmann::json;

json runBattle(const TempDataDir& data, const std::string& args) {
    const GameRun run =
        runGame("--headless --scene BattleScene --report - --data-dir " + data.path.string() + " " + args);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return json::parse(run.out);
}

// What two runs of the same seed must agree on: everything but the wall clock and the save's
// creation time (the real date).
json comparable(json report) {
    report.erase("wall_seconds");
    report.erase("frame_ms");
    report["save"].erase("CreateTime");
    return report;
}

TEST(BattleRunTest, ASeededHeadlessBattleEndsTheSameWayEveryTime) {
    // Separate folders keep the second run from starting on the save the first one left.
    TempDataDir first("battle-seed-a"), second("battle-seed-b");
    const json a = runBattle(first, "--bot --seed 9 --max-seconds 40");
    const json b = runBattle(second, "--bot --seed 9 --max-seconds 40");
    // Fatal, because the checks below index the first battle.
    ASSERT_EQ(a["battles"].size(), 1u);
    EXPECT_GT(a["battles"][0]["spawned"].get<int>(), 0) << "the battle really ran";
    EXPECT_GT(a["battles"][0]["kills"].get<int>(), 0);
    EXPECT_EQ(a["state_hash"], b["state_hash"]);
    EXPECT_EQ(comparable(a), comparable(b));

    TempDataDir third("battle-seed-c");
    const json c = runBattle(third, "--bot --seed 10 --max-seconds 40");
    EXPECT_NE(a["state_hash"], c["state_hash"]) << "another seed plays another battle";
}

// From a fresh save through the home screen (log-in, upgrades bought, the chapter chosen) and
// the result pages (payouts, records): two runs of one seed play the same battles, pay the same
// coins and leave the same save.
TEST(BattleRunTest, ASeededCampaignFromAFreshSavePlaysTheSameWayEveryTime) {
    TempDataDir first("campaign-seed-a"), second("campaign-seed-b");
    auto campaign = [](const TempDataDir& data) {
        const GameRun run =
            runGame("--headless --bot --seed 3 --battles 2 --max-seconds 1000 --report - --data-dir " +
                    data.path.string());
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return json::parse(run.out);
    };
    const json a = campaign(first);
    const json b = campaign(second);
    ASSERT_EQ(a["battles"].size(), 2u);
    EXPECT_GT(a["save"]["StatBattles"].get<int>(), 0) << "the totals were kept";
    for (const json& battle : a["battles"])
        EXPECT_GE(battle["payout"].get<int>(), battle["coins"].get<int>());
    EXPECT_EQ(a["state_hash"], b["state_hash"]);
    EXPECT_EQ(comparable(a), comparable(b));
}

}  // namespace

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

using nlohmann::json;

std::vector<json> analyticsEvents(const TempDataDir& data) {
    std::vector<json> events;
    std::ifstream in(data.path / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(json::parse(line));
    return events;
}

// The bot plays chapter 1 from a fresh save to its result, headless.
TEST(BotChapterTest, ChapterOneFromAFreshSaveKeepsTheReportsPromises) {
    TempDataDir data("bot-chapter-1");
    const GameRun run = runGame("--headless --bot --seed 1 --scene BattleScene --battles 1 --max-seconds 900 "
                                "--report - --data-dir " +
                                data.path.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json report = json::parse(run.out);
    ASSERT_EQ(report["battles"].size(), 1u) << run.out;
    const json& b = report["battles"][0];
    const std::string result = b["result"];
    ASSERT_TRUE(result == "Success" || result == "Fail") << "the battle reached its result: " << result;
    EXPECT_EQ(b["level"], 1);
    EXPECT_LE(b["kills"].get<int>(), b["spawned"].get<int>());
    EXPECT_LE(b["spawned"].get<int>(), b["level_enemies"].get<int>());
    if (result == "Success") {
        EXPECT_EQ(b["kills"], b["level_enemies"]) << "a won chapter has every enemy killed";
        EXPECT_DOUBLE_EQ(b["progress"].get<double>(), 1.0);
        EXPECT_EQ(report["save"]["GameLv"], 2) << "a win opens the next chapter";
    } else {
        EXPECT_LE(b["player_hp_end"].get<double>(), 0.0);
        EXPECT_EQ(report["save"]["GameLv"], 1);
    }
    EXPECT_EQ(report["save"]["CoinCount"], b["payout"]) << "the battle's payout is paid into a fresh save";
    EXPECT_GE(b["payout"].get<int>(), b["coins"].get<int>()) << "the coins picked up are part of it";
    if (result == "Success") {
        EXPECT_GT(b["payout"].get<int>(), b["coins"].get<int>()) << "a first win pays a bonus";
    }
    EXPECT_EQ(b["chapter"], 1);
    EXPECT_EQ(b["replay"], false) << "chapter 1 of a fresh save was never won";
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();

    std::vector<std::string> names;
    for (const json& e : analyticsEvents(data)) names.push_back(e["event"]);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "#startLv");
    EXPECT_EQ(names.back(), result == "Success" ? "#succ" : "#fail");
}

}  // namespace

// With choosing on (the default), the bot answers every level-up panel by its rule and wins
// chapter 1; the report lists the level reached and every upgrade taken.
TEST(BotChapterTest, TheBotChoosesUpgradesThroughChapterOne) {
    TempDataDir data("bot-chapter-1-choosing");
    const GameRun run = runGame("--headless --bot --seed 2 --scene BattleScene --battles 1 --max-seconds 900 "
                                "--report - --data-dir " +
                                data.path.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json report = json::parse(run.out);
    ASSERT_EQ(report["battles"].size(), 1u) << run.out;
    const json& b = report["battles"][0];
    EXPECT_EQ(b["result"], "Success");
    const int reached = b["level_reached"];
    EXPECT_GE(reached, 5) << "a chapter's gems raise the battle level several times";
    const json& choices = b["choices"];
    const int skips = b["skips"];
    const int fromChests = b["free_upgrades"];
    ASSERT_EQ(choices.size(), static_cast<std::size_t>(reached - 1 - skips + fromChests))
        << "one choice per level gained (bar the skipped ones) and one per chest that gave an upgrade: " << choices;
    int attributes = 0;
    for (const json& c : choices) {
        const std::string type = c["type"];
        ASSERT_TRUE(type == "Attribute" || type == "Coin") << c;
        if (type == "Attribute") {
            ++attributes;
            EXPECT_GE(c["id"].get<int>(), 1);
            EXPECT_LE(c["id"].get<int>(), 5);
        }
    }
    EXPECT_GT(attributes, 0) << "the bot prefers skills to coins";
    EXPECT_EQ(choices[0], json({{"type", "Attribute"}, {"id", 1}}))
        << "its rule takes the attack skill whenever a card offers it, and chapter 1 opens with it";
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

/*
 * Runs the game headless with the bot playing and checks the JSON report it prints. Each test uses
 * its own data folder, so every run starts from a fresh save, and checks the exit code before
 * parsing, since a failed run may print no valid report. The checks compare figures within the
 * report, such as kills with spawned enemies or payout with the saved coins, and the first test
 * also reads the analytics file the run leaves in the folder. The seeds are fixed, yet most checks
 * are bounds or relations rather than exact totals.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

using nlohmann::json;

// Reads one JSON object per line, in file order, skipping blank lines. A missing file gives an
// empty list; a malformed line throws and fails the test.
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
    const GameRun run = runGame(
        "--headless --bot --seed 1 --scene BattleScene --battles 1 --max-seconds 900 "
        "--report - --data-dir " +
        data.path.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json report = json::parse(run.out);
    // Fatal on purpose: the next line indexes the first battle, which must exist.
    ASSERT_EQ(report["battles"].size(), 1u) << run.out;
    const json& b = report["battles"][0];
    const std::string result = b["result"];
    ASSERT_TRUE(result == "Success" || result == "Fail") << "the battle reached its result: " << result;
    EXPECT_EQ(b["level"], 1);
    // Together with the next check this keeps kills <= spawned <= level_enemies, which holds for a
    // lost battle too, where part of the chapter may never have spawned.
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
    // The save began without coins, so its total must be exactly this one payout.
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
    // Two events at least, so that the first and the last are different entries and the list is
    // not empty when front() and back() are read.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "#startLv");
    EXPECT_EQ(names.back(), result == "Success" ? "#succ" : "#fail");
}

}  // namespace

// With choosing on (the default), the bot answers every level-up panel by its rule and wins
// chapter 1; the report lists the level reached and every upgrade taken.
TEST(BotChapterTest, TheBotChoosesUpgradesThroughChapterOne) {
    TempDataDir data("bot-chapter-1-choosing");
    const GameRun run = runGame(
        "--headless --bot --seed 2 --scene BattleScene --battles 1 --max-seconds 900 "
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
    // Level 1 is the start and brings no choice. Reaching level 6 with 1 skip and 2 chest upgrades
    // gives 6 - 1 - 1 + 2 = 6 entries.
    ASSERT_EQ(choices.size(), static_cast<std::size_t>(reached - 1 - skips + fromChests))
        << "one choice per level gained (bar the skipped ones) and one per chest that gave an upgrade: "
        << choices;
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
    // Compares the whole object, so an extra field in a choice entry would fail this as well.
    EXPECT_EQ(choices[0], json({{"type", "Attribute"}, {"id", 1}}))
        << "its rule takes the attack skill whenever a card offers it, and chapter 1 opens with it";
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

// Chapter 1 from a fresh save has its elites (each leaving a chest the bot walks over), and its
// boss never stands alone with the hero for long: the report counts all of it.
TEST(BotChapterTest, ChapterOneHasElitesChestsAndNoLonelyBoss) {
    TempDataDir data("bot-chapter-1-variety");
    const GameRun run = runGame(
        "--headless --bot --seed 1 --scene BattleScene --battles 1 --max-seconds 900 "
        "--report - --data-dir " +
        data.path.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The battle is copied out by value because the parsed report is a temporary that is gone
    // after this statement.
    const json b = json::parse(run.out)["battles"].at(0);
    EXPECT_FALSE(b["endless"].get<bool>());
    EXPECT_GE(b["elites"].get<int>(), 1) << "an elite about once a minute";
    EXPECT_LE(b["chests"].get<int>(), b["elites"].get<int>()) << "chests come from elites only";
    int powerUps = 0;
    for (const char* kind : {"Multi", "Through", "Split", "AttackSpeed", "MoveSpeed", "Attack"}) {
        // Each kind must be listed even when its count is 0. The check also guards the next line,
        // as reading a missing key from a const json object is not allowed.
        ASSERT_TRUE(b["power_ups"].contains(kind)) << b["power_ups"];
        powerUps += b["power_ups"][kind].get<int>();
    }
    // With 3 elites, for example, at most 6 power-ups may be counted over all six kinds.
    EXPECT_LE(powerUps, 2 * b["elites"].get<int>())
        << "one beside an elite's chest at most, and one from the chest";
    EXPECT_LT(b["boss_alone_seconds"].get<double>(), 20.0);
    EXPECT_LE(b["rerolls"].get<int>(), 1) << "chapter 1 allows one";
    EXPECT_LE(b["skips"].get<int>(), 1);
}

// Endless mode plays until the hero falls; the run's time and kills become the saved record.
TEST(BotChapterTest, AnEndlessRunEndsWhenTheHeroFallsAndIsKeptAsTheRecord) {
    TempDataDir data("bot-endless");
    const GameRun run = runGame(
        "--headless --bot --seed 1 --scene EndlessBattle --battles 1 --max-seconds 900 "
        "--report - --data-dir " +
        data.path.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const json report = json::parse(run.out);
    const json& b = report["battles"].at(0);
    EXPECT_TRUE(b["endless"].get<bool>());
    EXPECT_EQ(b["result"], "Fail") << "endless mode is never won";
    EXPECT_EQ(b["level"], 8) << "with the last chapter's rules";
    const json& save = report["save"];
    // The record and the report may differ by up to one second, so rounding in either does not
    // fail the test.
    EXPECT_NEAR(save["EndlessBestSeconds"].get<double>(), b["game_seconds"].get<double>(), 1.0);
    EXPECT_EQ(save["EndlessBestKills"], b["kills"]);
    // A fresh save stands at chapter 1, and the run must leave it there even though it was played
    // at level 8.
    EXPECT_EQ(save["GameLv"], 1) << "an endless run opens no chapter";
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

/*
 * Pins down how the game core reads and writes key and level lists, parses and formats numbers,
 * fills numbered marks and looks up texts by language, and also covers the list shuffle and the
 * vibration switch. The list, number and mark tests are plain calls over tables of inputs. The
 * lookup tests load small language tables and set the language in GlobalData, while the vibration
 * tests set a switch in PlayerData and read the calls the bridge recorded. Both work on
 * singletons, so a test has to set what it relies on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DictText.h"
#include "core/GameUtils.h"
#include "core/GlobalData.h"
#include "core/LanguageTables.h"
#include "core/NumberText.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "platform/files/Files.h"
#include "platform/random/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/vibration/VibrationBridge.h"
#include "support/EnumNames.h"
#include "support/FreshProcess.h"
#include "support/LogCapture.h"

using namespace game;

namespace {

TEST(DictText, ReadsEntriesInTextOrder) {
    const struct {
        const char* text;
        IntMap expected;
    } cases[] = {
        {"1,1;2,1;3,1;4,1;5,1", PlayerData::defaultMagicInfo()},
        {"5,2;1,3", IntMap{{5, 2}, {1, 3}}},
        {" 1 , 3 ", IntMap{{1, 3}}},
        {"+1,-2", IntMap{{1, -2}}},
        {"1,2,9", IntMap{{1, 2}}},  // further pieces are ignored
        {"-2147483648,2147483647", IntMap{{-2147483647 - 1, 2147483647}}},
    };
    for (const auto& [text, expected] : cases) {
        const IntMap read = GameUtils::GetRoleInfoDic(text);
        EXPECT_EQ(read, expected) << text;
        if (read.size() > 1) {
            // Order is checked separately through the first key: "5,2;1,3" has to start with 5, as
            // written, and not with the smaller 1.
            EXPECT_EQ(read.begin()->first, expected.begin()->first) << text;
        }
    }
}

TEST(DictText, RefusesTextsOutOfForm) {
    for (const char* text :
         {"", "1,1;", ";1,1", "1", "1,1;2", "a,1", "1,b", "1,1;1,2", "2147483648,1", "1,,2", "1 2,3"}) {
        // Refused are an empty entry (a stray ; at either end), a missing or non-numeric piece, a
        // repeated key, a value above 2147483647 and a blank inside a number. One bad entry fails
        // the whole text, even when a good "1,1" stands before it.
        EXPECT_THROW(readDictText(text), DictTextError) << '"' << text << '"';
    }
}

TEST(DictText, WritesKeysAndLevelsInMapOrder) {
    EXPECT_EQ(GameUtils::GetStringByDic(IntMap{{1, 3}, {2, 5}}), "1,3;2,5");
    EXPECT_EQ(GameUtils::GetStringByDic(IntMap{{9, 1}, {-1, 0}}), "9,1;-1,0");
    // An empty map gives a text that does not read back: readDictText throws on "", so the round
    // trip below holds for filled maps.
    EXPECT_EQ(GameUtils::GetStringByDic(IntMap{}), "");
    const IntMap m{{3, 2}, {1, 1}};
    EXPECT_EQ(readDictText(writeDictText(m)), m);
}

TEST(NumberText, ParsesDecimalIntegersWithSignAndBlanks) {
    EXPECT_EQ(parseInt64("638000000000000000"), 638000000000000000LL);
    EXPECT_EQ(parseInt64(" -42 "), -42);
    EXPECT_EQ(parseInt64("+7"), 7);
    EXPECT_EQ(parseInt64("9223372036854775807"), 9223372036854775807LL);
    // Written as a subtraction because 9223372036854775808 does not fit a long long, and a minus
    // sign would be applied only after the literal is read.
    EXPECT_EQ(parseInt64("-9223372036854775808"), -9223372036854775807LL - 1);
    // Blanks are allowed around a number but not inside it, and a value one past the range yields
    // no result instead of wrapping.
    for (const char* bad : {"", " ", "+", "-", "9223372036854775808", "1e5", "0x10", "12a", "1 2"})
        EXPECT_FALSE(parseInt64(bad)) << '"' << bad << '"';
    EXPECT_EQ(parseInt32("2147483647"), 2147483647);
    EXPECT_FALSE(parseInt32("2147483648"));
}

TEST(NumberText, FloatsInGeneralFormWithSevenDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {20.f, "20"},
        {0.5f, "0.5"},
        {1.f, "1"},
        {0.f, "0"},
        {-2.5f, "-2.5"},
        {1.f / 3.f, "0.3333333"},
        {0.1f, "0.1"},
        {123456.7f, "123456.7"},
        {1234567.f, "1234567"},
        {12345678.f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.75f, "0.75"},
        {2.f / 3.f, "0.6666667"},
    };
    // Seven significant digits, rounded: 12345678 becomes 1.234568E+07 while 1234567 still fits
    // plainly. On the small side 0.0001 stays plain and 0.00001 turns into 1E-05, with a two-digit
    // exponent.
    for (const auto& [value, text] : cases) EXPECT_EQ(formatFloat(value), text) << value;
}

TEST(Placeholders, FillNumberedMarksInOrder) {
    struct Case {
        const char* origin;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"Heal &1% of hit points", {"30"}, "Heal 30% of hit points"},
        {"&1 and &1 again", {"x"}, "x and x again"},
        {"&1 then &3", {"a", "b", "c"}, "a then &3"},  // no &2: filling stops there
        {"no marks", {"a"}, "no marks"},
        {"&1 of &2", {"a"}, "a of &2"},  // a mark beyond the arguments stays as written
        {"&2 only", {"a", "b"}, "&2 only"},
        {"&1", {}, "&1"},
        {"&1&2", {"&2", "z"}, "zz"},  // a filled text may hold the next mark
        {"", {"a"}, ""},
    };
    // Marks are filled number by number, each time in the text as it then stands: with {"&2",
    // "z"}, "&1&2" becomes "&2&2" and then "zz". The first number not found ends the work, so "&2
    // only" stays untouched although two arguments were given.
    for (const Case& c : cases)
        EXPECT_EQ(GameUtils::fillPlaceholders(c.origin, c.args), c.expected) << c.origin;
}

TEST(Placeholders, ArgumentsTakeTheirDefaultTextForm) {
    // Floats come out as formatFloat writes them, so 0.5f gives 0.5 and a third gives seven
    // digits; the % after a mark is plain text.
    EXPECT_EQ(GameUtils::getFormatString("&1 coins, &2 s, &3", 25, 0.5f, "ok"), "25 coins, 0.5 s, ok");
    EXPECT_EQ(GameUtils::getFormatStringByArr<float>("+&1% and +&2%", {20.f, 7.5f}), "+20% and +7.5%");
    const std::vector<float> values{0.3f, 150.f};
    EXPECT_EQ(GameUtils::getFormatStringByArr("&1 s, &2 hp", values), "0.3 s, 150 hp");
    const std::array<float, 1> arr{1.f / 3.f};
    EXPECT_EQ(GameUtils::getFormatStringByArr<float>("&1", std::span<const float>(arr)), "0.3333333");
}

TEST(ListRandom, MovesEveryElementIntoANewListAndEmptiesTheArgument) {
    std::vector<int> empty;
    EXPECT_TRUE(GameUtils::ListRandom(empty).empty());
    EXPECT_TRUE(empty.empty());

    std::vector<int> one{7};
    EXPECT_EQ(GameUtils::ListRandom(one), std::vector<int>{7});
    EXPECT_TRUE(one.empty());

    platform::Random::seed(11);
    std::vector<int> ids{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = GameUtils::ListRandom(ids);
    EXPECT_TRUE(ids.empty());
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // The same seed gives the same order; over many draws every element lands first somewhere.
    platform::Random::seed(11);
    std::vector<int> again{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(GameUtils::ListRandom(again), shuffled);
    std::array<int, 4> firsts{};
    for (int round = 0; round < 400; ++round) {
        std::vector<int> four{0, 1, 2, 3};
        ++firsts[static_cast<std::size_t>(GameUtils::ListRandom(four).front())];
    }
    // An even shuffle puts each of the four first about 100 times in 400 rounds; the floor of 50
    // catches only a strong bias, and the seed above keeps the draws repeatable.
    for (int n : firsts) EXPECT_GT(n, 50);
}

class TextLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::ConfigManager::LoadConfigBytes(
            languageTables({{"101", "攻击", "Attack"}, {"102", "生命", ""}},
                           {{"10", "设置", "Settings"}, {"15", "胜利", "Victory"}}));
    }
};

TEST_F(TextLookupTest, TheLanguageChoosesTheColumn) {
    const struct {
        LanguageEnum language;
        const char* text;    // LanguageCfg 101
        const char* common;  // LanguageCommonCfg 10
    } cases[] = {
        {.language = LanguageEnum::CN, .text = "攻击", .common = "设置"},
        {.language = LanguageEnum::EN, .text = "Attack", .common = "Settings"},
        // anything but EN reads Chinese
        {.language = static_cast<LanguageEnum>(7), .text = "攻击", .common = "设置"},
    };
    for (const auto& [language, text, common] : cases) {
        SCOPED_TRACE(testing::PrintToString(language));
        GlobalData::Instance().language = language;
        EXPECT_EQ(GameUtils::getLanguageString(101), text);
        EXPECT_EQ(GameUtils::getLanguageCommonString(10), common);
    }
    GlobalData::Instance().language = LanguageEnum::EN;
    // An id that exists with an empty cell is not a missing id: neither "#102" nor the Chinese
    // text steps in.
    EXPECT_EQ(GameUtils::getLanguageString(102), "") << "an empty English cell stays empty";
}

TEST_F(TextLookupTest, AMissingIdShowsHashAndTheIdWithOneLogLine) {
    LogCapture log;
    EXPECT_EQ(GameUtils::getLanguageString(999), "#999");
    // The second request for the same id still returns "#999" but adds no log line, which the
    // count of 1 below checks.
    EXPECT_EQ(GameUtils::getLanguageString(999), "#999");
    EXPECT_EQ(GameUtils::getLanguageCommonString(101), "#101") << "the tables are apart";
    EXPECT_EQ(log.count("text 999 is missing from LanguageCfg"), 1);
    EXPECT_EQ(log.count("text 101 is missing from LanguageCommonCfg"), 1);
}

// Vibration reads the switch of the process-wide save, kept in a folder of this test.
class VibrateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("vibrate-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        // Set once for the suite and before its tests first call PlayerData::Instance(), so that
        // the save is opened in this folder.
        platform::Files::setDataDir(dir_);
    }
    static void TearDownTestSuite() {
        testsupport::restartAsFreshProcess();  // the store lets go of the folder before it goes
        platform::Files::setDataDir({});
        std::filesystem::remove_all(dir_);
    }
    static inline std::filesystem::path dir_;
};

TEST_F(VibrateTest, SwitchedOffMakesNoBridgeCallAtAll) {
    PlayerData::Instance().setAllowVibrate(false);
    const std::array<int64_t, 3> pattern{0, 80, 5};
    GameUtils::Vibrate(10);
    GameUtils::Vibrate_Long(pattern);
    // The count is absolute, so the bridge must have recorded nothing before this test.
    EXPECT_EQ(platform::VibrationBridge::instance().callCount(), 0u);
}

TEST_F(VibrateTest, SwitchedOnPassesTheArgumentsToTheBridge) {
    PlayerData::Instance().setAllowVibrate(true);
    const std::array<int64_t, 7> pattern{0, 80, 5, 80, 5, 80, 5};
    GameUtils::Vibrate(60);
    GameUtils::Vibrate_Long(pattern);
    const auto& calls = platform::VibrationBridge::instance().calls();
    // An ASSERT, since with fewer calls the indexing below would run past the end.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "VibrateForGivenDuration");
    EXPECT_EQ(calls[0].milliseconds, 60);
    EXPECT_EQ(calls[1].method, "CustomVibrate");
    EXPECT_EQ(std::vector<int64_t>(calls[1].pattern().begin(), calls[1].pattern().end()),
              std::vector<int64_t>(pattern.begin(), pattern.end()));
}

}  // namespace

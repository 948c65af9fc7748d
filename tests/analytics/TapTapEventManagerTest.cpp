/*
 * Pins the event names and property texts that the event functions hand to the analytics service,
 * character by character. The fixture installs a service that records events in a vector, so the
 * first two tests compare what was sent without touching a file. The last test stands outside the
 * fixture: it clears the service, which brings the local one into play, and reads back the lines
 * written to its file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/TapTapEventManager.h"
#include "platform/files/Files.h"
#include "platform/services/Analytics.h"

using namespace game;

namespace {

struct Tracked {
    std::string event;
    std::string properties;
    bool operator==(const Tracked&) const = default;
};

// Copies both views into strings, since a string_view may point at text that is gone once the call
// returns.
class RecordingService : public platform::AnalyticsService {
public:
    explicit RecordingService(std::vector<Tracked>* out) : out_(out) {}
    void trackEvent(std::string_view e, std::string_view p) override {
        out_->push_back({std::string(e), std::string(p)});
    }

private:
    // Not owned: the vector belongs to the fixture, which takes the service out in TearDown before
    // its members are destroyed.
    std::vector<Tracked>* out_;
};

class TapTapEventTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Analytics::setService(std::make_unique<RecordingService>(&tracked)); }
    void TearDown() override { platform::Analytics::setService(nullptr); }
    std::vector<Tracked> tracked;
};

TEST_F(TapTapEventTest, EachEventCarriesItsPropertiesTextByteForByte) {
    struct Case {
        const char* what;
        std::function<void()> send;
        Tracked expected;
    };
    // Numbers travel as quoted text without padding zeros: a progress of 0 or 1 has no decimal
    // point, and one third comes out as 0.3333333.
    const Case cases[] = {
        {"battle of level 3 starts",
         [] { TapTapEventManager::TapTapEventStartLv(3); },
         {"#startLv", R"({"#lvId":"3"})"}},
        {"level 2 won", [] { TapTapEventManager::TapTapEventLvSucc(2); }, {"#succ", R"({"#lvId":"2"})"}},
        {"level 2 lost at half",
         [] { TapTapEventManager::TapTapEventLvFail(2, 0.5f); },
         {"#fail", R"({"#lvId":"2","#lvProgress":"0.5"})"}},
        {"level 8 lost at the start",
         [] { TapTapEventManager::TapTapEventLvFail(8, 0.f); },
         {"#fail", R"({"#lvId":"8","#lvProgress":"0"})"}},
        {"level 1 lost at the end",
         [] { TapTapEventManager::TapTapEventLvFail(1, 1.f); },
         {"#fail", R"({"#lvId":"1","#lvProgress":"1"})"}},
        {"level lost at a third",
         [] { TapTapEventManager::TapTapEventLvFail(4, 1.f / 3.f); },
         {"#fail", R"({"#lvId":"4","#lvProgress":"0.3333333"})"}},
        {"vibration switched off",
         [] { TapTapEventManager::TapTapEventSetVibrate(2); },
         {"#setVibrate", R"({"#vibrateSwitch":"2"})"}},
        {"vibration switched on",
         [] { TapTapEventManager::TapTapEventSetVibrate(1); },
         {"#setVibrate", R"({"#vibrateSwitch":"1"})"}},
        {"home upgrade",
         [] { TapTapEventManager::TapTapEventHomeUpdate(3, 2.f); },
         {"#homeUpdate", R"({"#homeUpdateId":"3","#homeUpdateLv":"2"})"}},
        {"negative level id",
         [] { TapTapEventManager::TapTapEventStartLv(-1); },
         {"#startLv", R"({"#lvId":"-1"})"}},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so the size check below proves that one call sends exactly one
        // event.
        tracked.clear();
        c.send();
        ASSERT_EQ(tracked.size(), 1u) << c.what;
        EXPECT_EQ(tracked[0], c.expected)
            << c.what << ": " << tracked[0].event << " " << tracked[0].properties;
    }
}

TEST_F(TapTapEventTest, ALostLevelTwoAtHalfProgressIsThirtyThreeCharacters) {
    TapTapEventManager::TapTapEventLvFail(2, 0.5f);
    ASSERT_EQ(tracked.size(), 1u);
    // The braces, colons and comma take 5 characters, the quoted keys 7 and 13, the quoted values
    // 3 and 5: 33 in all.
    EXPECT_EQ(tracked[0].properties.size(), 33u);
}

// The local service writes one JSON line per event in the data location.
TEST(AnalyticsFile, TheLocalServiceAppendsEachEventAsOneLine) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("analytics-test-" + std::to_string(::getpid()));
    // A directory left by an earlier run with the same process id could add old lines to the two
    // expected below.
    std::filesystem::remove_all(dir);
    platform::Files::setDataDir(dir);
    platform::Analytics::setService(nullptr);
    TapTapEventManager::TapTapEventStartLv(3);
    TapTapEventManager::TapTapEventLvFail(2, 0.5f);

    std::ifstream in(dir / "analytics.jsonl", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // The properties are JSON text stored as a string inside JSON, hence the escaped quotes; the
    // head stops where the time, which differs between runs, begins.
    const std::string head0 = R"({"event":"#startLv","properties":"{\"#lvId\":\"3\"}","time":")";
    const std::string head1 =
        R"({"event":"#fail","properties":"{\"#lvId\":\"2\",\"#lvProgress\":\"0.5\"}","time":")";
    EXPECT_EQ(lines[0].substr(0, head0.size()), head0) << lines[0];
    EXPECT_EQ(lines[1].substr(0, head1.size()), head1) << lines[1];
    // "time":"YYYY-MM-DDTHH:MM:SS.mmmZ"}
    EXPECT_EQ(lines[1].size(), head1.size() + 24 + 2) << lines[1];
    std::filesystem::remove_all(dir);
}

}  // namespace

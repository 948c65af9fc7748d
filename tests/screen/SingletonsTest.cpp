// The register of singletons puts every process-wide instance back as it was before first use,
// which the tests' main does before each test and the game does at its exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BattleSettings.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/GamePause.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "enemies/EnemyTally.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/log/Singletons.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/Account.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsUser.h"
#include "platform/services/AntiAddiction.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Graphics.h"
#include "platform/vibration/VibrationBridge.h"
#include "screen/GameSettings.h"
#include "support/FreshProcess.h"

namespace {

namespace fs = std::filesystem;
namespace Singletons = platform::Singletons;

// Checks the reset from three sides: many instances filled and put back by one resetAll, the order
// in which filed entries run, and a table of traces that must be gone after
// testsupport::restartAsFreshProcess. The fixture gives the tests a private data folder and resets
// the singletons before removing it, so an open store closes while its folder still exists. The
// register itself is process-wide too: callbacks filed by the order test remain in it, run again
// at later resets, and have to be skipped where the last test walks the names.
class SingletonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder for the whole process, shared in turn by the tests of this fixture, so it is
        // emptied before each of them as well as after.
        dir_ = fs::temp_directory_path() / ("singletons-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        platform::Files::setDataDir(dir_);
    }
    void TearDown() override {
        Singletons::resetAll();
        platform::Files::setDataDir({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(SingletonsTest, ResetAllPutsEveryInstanceBackAsBeforeFirstUse) {
    // Everything a run leaves behind.
    data::ConfigManager::LoadConfig(GAME_CONFIG_DATA);
    // Proves there is something to empty; if loading had failed, the later check for size 0 would
    // pass without testing anything.
    ASSERT_GT(data::LvConfigCfgMgr::Instance().size(), 0u);
    game::PlayerData::Instance().setCoinCount(500);
    ASSERT_NE(platform::SettingsStore::openInstance(), nullptr) << "the save wrote to the store";
    // The check after the reset only means something while 10 differs from kDefaultMusicVolume.
    game::GameSettings::Instance().setMusicVolume(10);
    game::GlobalData::Instance().language = game::LanguageEnum::EN;
    game::GlobalData::Instance().maxLv = 3;
    platform::SceneObject& coin = platform::SceneObject::create("coin");
    // The pool files the object under its name, which is why the count is asked for "coin".
    game::GameObjectPool::Instance().RecycleObj(coin);
    // Held as a reference that reads null once its object is gone, where a plain pointer would
    // dangle after the reset.
    const platform::ObjectRef leftOver = platform::SceneObject::create("left over").ref();
    ASSERT_EQ(game::GameObjectPool::Instance().GetObjCount("coin"), 1);
    platform::AnalyticsUser::set("player-1");
    platform::VibrationBridge::instance().VibrateForGivenDuration(30);
    ASSERT_EQ(platform::VibrationBridge::instance().callCount(), 1u);

    Singletons::resetAll();

    EXPECT_EQ(data::LvConfigCfgMgr::Instance().size(), 0u) << "tables emptied";
    // openInstance gives null when no store is open instead of opening one, so asking does not
    // disturb the answer.
    EXPECT_EQ(platform::SettingsStore::openInstance(), nullptr) << "store closed";
    EXPECT_EQ(game::PlayerData::Instance().CoinCount(), 0);
    EXPECT_EQ(game::GameSettings::Instance().musicVolume(), game::GameSettings::kDefaultMusicVolume);
    EXPECT_EQ(game::GlobalData::Instance().language, game::LanguageEnum::CN);
    // Compared with a newly constructed GlobalData, so the test keeps up if the starting value of
    // maxLv changes.
    EXPECT_EQ(game::GlobalData::Instance().maxLv, game::GlobalData().maxLv);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("coin"), 0);
    EXPECT_EQ(leftOver.get(), nullptr);
    EXPECT_EQ(platform::World::current(), nullptr) << "the scene world closed";
    EXPECT_EQ(platform::AnalyticsUser::current(), "");
    EXPECT_EQ(platform::VibrationBridge::instance().callCount(), 0u);
}

// The scene goes first (its objects' parts reach the save and the pools), the store after the
// game's state that writes to it, the tables last.
struct OrderCase {
    const char* first;
    // Has to come somewhere after first, not directly behind it.
    const char* then;
};

TEST_F(SingletonsTest, InstancesGoBackStageByStage) {
    const std::vector<std::string> names = Singletons::names();
    // Gives the position in the reset order, or names.size() for a name that is not filed.
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    const OrderCase cases[] = {
        {.first = "engine", .then = "GameObjectPool"},    {.first = "engine", .then = "PlayerData"},
        {.first = "PlayerData", .then = "SettingsStore"}, {.first = "GameSettings", .then = "SettingsStore"},
        {.first = "SettingsStore", .then = "tables"},
    };
    for (const OrderCase& c : cases) {
        // Both names must be found before their places are compared. A missing second name would
        // get the index names.size(), which is larger than any real one, and the order check would
        // pass by mistake.
        ASSERT_LT(at(c.first), static_cast<std::ptrdiff_t>(names.size())) << c.first << " is not filed";
        ASSERT_LT(at(c.then), static_cast<std::ptrdiff_t>(names.size())) << c.then << " is not filed";
        EXPECT_LT(at(c.first), at(c.then)) << c.first << " before " << c.then;
    }

    // Filed in any order, they still go back by stage.
    static std::vector<std::string> visited;
    // Static because the callbacks below capture nothing and stay filed after the test body ends:
    // the resetAll in TearDown runs them again, when a local vector would be gone.
    visited.clear();
    // Filed as tables, scene, store, game, which is not the stage order, so a register that merely
    // kept the order of filing would fail.
    Singletons::add(Singletons::Stage::Tables, "late tables", [] { visited.push_back("tables"); });
    Singletons::add(Singletons::Stage::Scene, "late scene", [] { visited.push_back("scene"); });
    Singletons::add(Singletons::Stage::Store, "late store", [] { visited.push_back("store"); });
    Singletons::add(Singletons::Stage::Game, "late game", [] { visited.push_back("game"); });
    Singletons::resetAll();
    // Comparing the whole list also catches a callback that was skipped or ran twice.
    EXPECT_EQ(visited, (std::vector<std::string>{"scene", "game", "store", "tables"}));
}

// What one test leaves behind in each registered instance is gone for the next: the tests' main
// runs testsupport::restartAsFreshProcess between them, as here between `leave` and `seen`.
struct LeftBehindCase {
    const char* instance;  // the name it is filed under
    const char* what;
    // Plain function pointers, so the lambdas cannot capture; what a pair shares lives in statics
    // such as leftObject and otherDir.
    void (*leave)();
    // True while the trace can still be found. It must hold right after leave and no longer hold
    // after the restart.
    bool (*seen)();
};

// The count is static because the service object itself is handed over to Analytics and may
// already be destroyed when the count is read.
struct CountingService final : platform::AnalyticsService {
    static inline int events = 0;
    void trackEvent(std::string_view, std::string_view) override { ++events; }
};

// Lets leave store the reference and seen read it later, though neither lambda can capture. The
// reference stays, but resolves to null once the scene has dropped the object.
platform::ObjectRef& leftObject() {
    static platform::ObjectRef r;
    return r;
}

// Does nothing, as its case only counts the listeners and never sends the event.
void onPauseEvent(void*, game::GameEventArgs&) {}

const game::GameEventHandler& pauseListener() {
    static const game::GameEventHandler h(&onPauseEvent);
    return h;
}

TEST_F(SingletonsTest, NothingOneTestLeavesBehindReachesTheNext) {
    static fs::path otherDir;
    // Assigned on its own line because a static is initialised only once, while dir_ belongs to
    // the current fixture.
    otherDir = dir_ / "next";
    static const LeftBehindCase cases[] = {
        {"engine", "a scene object", [] { leftObject() = platform::SceneObject::create("left over").ref(); },
         [] { return leftObject().get() != nullptr; }},
        {"engine", "a pause reason", [] { game::GamePause::hold(game::PauseReason::Upright); },
         [] { return game::GamePause::paused() || platform::GameTime::timeScale() != 1.f; }},
        {"EventManager listeners", "a listener",
         [] { game::EventManager::Instance().AddEvent(game::EventConst::OnGamePause, pauseListener()); },
         [] {
             return game::EventManager::Instance().pool().handlerCount(
                        static_cast<int32_t>(game::EventConst::OnGamePause)) > 0;
         }},
        {"Analytics service", "a service set in place of the events file",
         [] { platform::Analytics::setService(std::make_unique<CountingService>()); },
         [] {
             // Zeroed here, then one event is sent: the count rises only if the counting service
             // is still the one in place. A count kept from earlier events would prove nothing.
             CountingService::events = 0;
             platform::Analytics::trackEvent("#startLv", "{}");
             return CountingService::events > 0;
         }},
        {"SettingsStore", "a store value",
         [] { platform::SettingsStore::instance().setInt("LeftBehind", 7); },
         [] {
             // The value 7 may also be on disk under dir_, where a newly opened store could find
             // it again. Pointing to another folder first means only a store still open in memory
             // can answer 7: the one before the restart does, a new one falls back to 0.
             platform::Files::setDataDir(otherDir);
             return platform::SettingsStore::instance().getInt("LeftBehind", 0) == 7;
         }},
        {"SettingsStore", "the choose-upgrades setting",
         [] { game::BattleSettings::setChooseUpgrades(false); },
         [] {
             // The same change of folder, so that a setting saved under dir_ is not taken for one
             // left in memory.
             platform::Files::setDataDir(otherDir);
             return !game::BattleSettings::chooseUpgrades();
         }},
        {"tables", "a table loaded", [] { data::ConfigManager::LoadConfig(GAME_CONFIG_DATA); },
         [] { return data::LvConfigCfgMgr::Instance().size() > 0; }},
        {"PlayerData", "coins", [] { game::PlayerData::Instance().setCoinCount(500); },
         [] { return game::PlayerData::Instance().CoinCount() != 0; }},
        {"GlobalData", "the language", [] { game::GlobalData::Instance().language = game::LanguageEnum::EN; },
         [] { return game::GlobalData::Instance().language != game::LanguageEnum::CN; }},
        {"GameSettings", "the music volume", [] { game::GameSettings::Instance().setMusicVolume(10); },
         [] {
             // Compared with the default, not with 10, so any other leftover volume counts as a
             // trace too.
             return game::GameSettings::Instance().musicVolume() != game::GameSettings::kDefaultMusicVolume;
         }},
        {"GameObjectPool", "a pooled object",
         [] { game::GameObjectPool::Instance().RecycleObj(platform::SceneObject::create("coin")); },
         [] { return game::GameObjectPool::Instance().GetObjCount("coin") > 0; }},
        {"EnemyTally", "a kill", [] { game::EnemyTally::Instance().addKill(5); },
         [] { return game::EnemyTally::Instance().kills[5] != 0; }},
        {"AnalyticsUser", "the player", [] { platform::AnalyticsUser::set("player-1"); },
         [] { return !platform::AnalyticsUser::current().empty(); }},
        {"VibrationBridge calls", "a vibration",
         [] { platform::VibrationBridge::instance().VibrateForGivenDuration(30); },
         [] { return platform::VibrationBridge::instance().callCount() != 0; }},
        {"text scale", "a larger text size", [] { platform::Label::setTextScale(1.5f); },
         [] { return platform::Label::textScale() != 1.f; }},
        {"flash limit", "reduced flashing", [] { platform::ParticleEffect::setFlashLimit(0.3f); },
         [] { return platform::ParticleEffect::flashLimit() != 1.f; }},
        {"AccountService", "the platform set up",
         [] { platform::AccountService::instance().initPlatform({}); },
         [] { return platform::AccountService::instance().platformReady(); }},
        {"AntiAddictionKit", "the kit set up",
         [] {
             // Empty callbacks are enough, since the case asks only whether init has taken place.
             platform::AntiAddictionKit::instance().init(
                 {}, [](int) {}, [](const std::string&) {});
         },
         [] { return platform::AntiAddictionKit::instance().initialised(); }},
    };

    for (const LeftBehindCase& c : cases) {
        SCOPED_TRACE(std::string(c.instance) + ": " + c.what);
        // Set again for each row, because the store rows move the data folder to otherDir while
        // they look.
        platform::Files::setDataDir(dir_);
        c.leave();
        // Tests the probe itself: a seen that could never find its trace would make the check
        // after the restart pass for nothing.
        ASSERT_TRUE(c.seen()) << "the case leaves nothing behind";
        testsupport::restartAsFreshProcess();
        EXPECT_FALSE(c.seen()) << "left behind for the next test";
        // Looking can leave traces of its own, such as a store opened in otherDir, so the next row
        // gets a new start as well.
        testsupport::restartAsFreshProcess();
    }

    // Every filed instance has its case here. SaveNotice keeps only whether the save was behind,
    // which nothing outside it reads; "late ..." are filed by InstancesGoBackStageByStage.
    for (const std::string& name : Singletons::names()) {
        // Searching backwards from position 0 matches only at the very start of the name, so "late
        // scene" is skipped but a name with "late " further in is not.
        if (name == "SaveNotice" || name.rfind("late ", 0) == 0) continue;
        // One matching row is enough, and an instance such as "engine" or "SettingsStore" may have
        // several. A newly filed singleton fails here until a row with exactly its filed name is
        // added to cases.
        const bool covered = std::any_of(std::begin(cases), std::end(cases),
                                         [&](const LeftBehindCase& c) { return name == c.instance; });
        EXPECT_TRUE(covered) << name << " has no case of what it leaves behind";
    }
}

}  // namespace

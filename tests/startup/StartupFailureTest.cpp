/*
 * Damages the packaged file, the data folder or the save before start-up and checks what the
 * loading scene then reports. The failure table is run through one parameterised test: the
 * fixture's SetUp() builds good folders, the row's breakIt spoils one of them, and start() meets
 * the damage. The StartupTest cases after it cover damage that start-up survives, and call the
 * file copy directly. The anti-addiction rules and the platform settings are checked by plain
 * calls, without a loading scene.
 */
#include <ctime>

#include "StartupFixture.h"
#include "core/PlayerData.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

using namespace game;

namespace {

// A failed start-up step stops the sequence, says what failed on screen and in the log, and
// leaves the login button unconnected; the save is not touched.
// A data location under a plain file: nothing can be written there.
void blockDataDir(const std::filesystem::path& data) {
    // A path that runs through a regular file cannot be created by any user, so this also holds
    // where a permission change would not stop an administrator.
    std::filesystem::create_directories(data.parent_path());
    platform::Files::writeFile(data.parent_path() / "blocked", "a file, not a folder");
    // From here on the platform writes to a place other than the fixture's dataDir().
    platform::Files::setDataDir(data.parent_path() / "blocked" / "data");
}

struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get both
    // folders as arguments.
    void (*breakIt)(const std::filesystem::path& packaged, const std::filesystem::path& data);
    LanguageEnum language;
    // The complete first line of the notice, without the cause that follows it.
    const char* shown;
    StartupFailure::Kind kind;
};

using Kind = StartupFailure::Kind;

// Each kind of damage has a CN and an EN row with the same kind and its own wording. The names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
const FailureCase kFailures[] = {
    {"MissingDataFileCN",
     [](const std::filesystem::path& p, const std::filesystem::path&) {
         std::filesystem::remove(p / "Config" / "Config.data");
     },
     LanguageEnum::CN, "启动失败：无法复制游戏数据文件 Config.data，请重新安装游戏。", Kind::DataFileMissing},
    {"MissingDataFileEN",
     [](const std::filesystem::path& p, const std::filesystem::path&) {
         std::filesystem::remove(p / "Config" / "Config.data");
     },
     LanguageEnum::EN,
     "Start-up failed: the game data file Config.data could not be copied. Please reinstall the game.",
     Kind::DataFileMissing},
    {"BrokenDataFileCN",
     [](const std::filesystem::path& p, const std::filesystem::path&) {
         // 12 is the full length: four bytes, then a space and seven letters.
         platform::Files::writeFile(p / "Config" / "Config.data",
                                    std::string("\xff\xff\xff\x7f garbage", 12));
     },
     LanguageEnum::CN, "启动失败：游戏数据文件 Config.data 已损坏，请重新安装游戏。", Kind::DataFileBroken},
    {"BrokenDataFileEN",
     [](const std::filesystem::path& p, const std::filesystem::path&) {
         // The length keeps the zero bytes in; a plain C string would stop after the first byte.
         platform::Files::writeFile(p / "Config" / "Config.data", std::string("\x04\x00\x00\x00\x01", 5));
     },
     LanguageEnum::EN,
     "Start-up failed: the game data file Config.data is broken. Please reinstall the game.",
     Kind::DataFileBroken},
    {"DataLocationUnwritableCN",
     [](const std::filesystem::path&, const std::filesystem::path& d) { blockDataDir(d); }, LanguageEnum::CN,
     "启动失败：无法写入游戏数据目录，请检查存储空间与权限。", Kind::DataDirUnwritable},
    {"DataLocationUnwritableEN",
     [](const std::filesystem::path&, const std::filesystem::path& d) { blockDataDir(d); }, LanguageEnum::EN,
     "Start-up failed: the game's data folder cannot be written. Check the free space and the folder's "
     "permissions.",
     Kind::DataDirUnwritable},
};

// GoogleTest finds this by argument type and prints the row's name in its messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupFailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, TheLoadingScreenSaysWhatFailed) {
    const FailureCase& c = GetParam();
    // The language and the damage both have to be in place before start(), which runs the whole
    // sequence in its first frame.
    GlobalData::Instance().language = c.language;
    c.breakIt(packaged(), dataDir());
    start();
    EXPECT_FALSE(scene->startupSucceeded());
    EXPECT_EQ(scene->startupFailure(), c.shown);
    ASSERT_TRUE(scene->failedStep().has_value());
    EXPECT_EQ(scene->failedStep()->kind, c.kind);
    ASSERT_TRUE(scene->startupNotice->object().activeSelf());
    // The failure line is compared exactly above, but the notice only has to begin with it; the
    // next check asks for more text behind it.
    EXPECT_EQ(scene->startupNotice->text().rfind(c.shown, 0), 0u) << scene->startupNotice->text();
    EXPECT_GT(scene->startupNotice->text().size(), std::string(c.shown).size())
        << "the cause follows the line";
    // Exactly one log line: a sequence that went on and stopped a second time with the same text
    // would give two.
    EXPECT_EQ(log.countContaining(std::string("start-up stopped: ") + c.shown), 1);
    EXPECT_FALSE(static_cast<bool>(scene->tapLoginBtn->onClick)) << "the login button stays unconnected";
    // Clicking with no handler set must be harmless, and the frames after it give a panel time to
    // appear if one were opened.
    scene->tapLoginBtn->click();
    frames(3);
    EXPECT_EQ(panel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Steps, StartupFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(StartupTest, ASaveTheStoreSetAsideIsShownOnScreen) {
    // Written before start(), so the store meets a file it cannot open as a database.
    platform::Files::writeFile(dataDir() / platform::SettingsStore::kFileName, "not a database at all");
    start();
    ASSERT_TRUE(scene->startupSucceeded()) << scene->startupFailure();
    ASSERT_TRUE(scene->startupNotice->object().activeSelf());
    const std::string& text = scene->startupNotice->text();
    EXPECT_EQ(text.rfind("存档无法读取，已另存为", 0), 0u) << text;
    EXPECT_NE(text.find("settings.db.broken"), std::string::npos) << text;
    // The file set aside must hold the player's old bytes unchanged.
    EXPECT_EQ(platform::Files::readFile(dataDir() / "settings.db.broken"), "not a database at all");
}

TEST_F(StartupTest, SavedValuesSetAsideAreShownOnceOnScreen) {
    {
        // The block ends the store's life, so the values are written and the file is closed before
        // start-up opens it.
        platform::SettingsStore store(dataDir() / platform::SettingsStore::kFileName);
        store.setInt("Is20221010ver", 1);
        store.setString("CreateTime", "638000000000000000");
        // "x" stands where "1" has a number, so this value cannot be read, while CoinCount beside
        // it can; the two together show that recovery works value by value.
        store.setString("RoleInfo", "1,x");
        store.setInt("CoinCount", 120);
    }
    start();
    ASSERT_TRUE(scene->startupSucceeded()) << scene->startupFailure();
    ASSERT_FALSE(PlayerData::Instance().recoveryNotes().empty());
    ASSERT_TRUE(scene->startupNotice->object().activeSelf());
    const std::string& text = scene->startupNotice->text();
    EXPECT_EQ(text.rfind("部分存档数据无法读取，已备份并恢复为默认值：", 0), 0u) << text;
    // Each recovery note has to appear in the notice, not just the heading.
    for (const std::string& note : PlayerData::Instance().recoveryNotes())
        EXPECT_NE(text.find(note), std::string::npos) << note;
    EXPECT_EQ(PlayerData::Instance().CoinCount(), 120) << "the rest of the save is kept";
    // Unlike a failed step, a recovered save leaves login usable.
    EXPECT_TRUE(static_cast<bool>(scene->tapLoginBtn->onClick));
}

TEST_F(StartupTest, AHealthySaveShowsNoNotice) {
    // No save has been written, so this is a first start on an empty data folder.
    start();
    EXPECT_FALSE(scene->startupNotice->object().activeSelf());
}

// The copy: first start makes the folder and writes without a delete; later starts replace the
// old copy, even when it is unchanged or newer.
TEST_F(StartupTest, TheDataFileIsCopiedOnEveryStart) {
    using Copy = LoaingScene::CopyFiles;
    // start() is not called here, so nothing has made the Config folder yet and the first copy has
    // to create it.
    const auto dir = (dataDir() / "Config").string();
    const auto file = (dataDir() / "Config" / "Config.data").string();
    const auto first = Copy::DownloadFile(LoaingScene::kPackagedConfig, dir, file);
    EXPECT_TRUE(first.createdDirectory);
    EXPECT_FALSE(first.replacedOld);
    EXPECT_EQ(first.bytes, std::filesystem::file_size(packaged() / "Config" / "Config.data"));

    const auto again = Copy::DownloadFile(LoaingScene::kPackagedConfig, dir, file);
    EXPECT_FALSE(again.createdDirectory);
    EXPECT_TRUE(again.replacedOld);

    // The edit makes the target differ from the source, so equal contents afterwards prove that it
    // was really overwritten.
    platform::Files::writeFile(file, "an edited copy");
    Copy::DownloadFile(LoaingScene::kPackagedConfig, dir, file);
    EXPECT_EQ(platform::Files::readFile(file),
              platform::Files::readFile(packaged() / "Config" / "Config.data"));
}

TEST_F(StartupTest, AFailedReadLeavesTheOldCopyAlone) {
    const auto dir = (dataDir() / "Config").string();
    const auto file = (dataDir() / "Config" / "Config.data").string();
    LoaingScene::CopyFiles::DownloadFile(LoaingScene::kPackagedConfig, dir, file);
    // The source goes missing after one good copy. The old file can survive the second call only
    // while DownloadFile reads the source before it deletes the target.
    std::filesystem::remove(packaged() / "Config" / "Config.data");
    EXPECT_THROW(LoaingScene::CopyFiles::DownloadFile(LoaingScene::kPackagedConfig, dir, file),
                 platform::FileError);
    EXPECT_TRUE(std::filesystem::exists(file));
}

// The kit's local rules.
std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // -1 lets mktime work out daylight saving itself; the result is in the machine's own time
    // zone.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST(AntiAddictionRules, CodesFollowRealNameAgeAndTheMinorsHour) {
    using K = platform::AntiAddictionKit;
    struct Case {
        bool verified, adult;
        int day, hour, minute;  // December 2026: the 25th is a Friday, the 28th a Monday
        int code;
    };
    // The real name is judged first: unverified players are refused even at 20:30 on Friday, when
    // a verified minor may play. The minors' hour includes 20:00 and excludes 21:00, as the rows
    // for 19:59, 20:00 and 21:00 show; at 20:30 on Monday it does not apply. The adult row is a
    // Monday morning, outside that hour.
    const Case cases[] = {
        {true, true, 28, 9, 0, K::kCanPlay},          {false, true, 25, 20, 30, K::kNeedRealName},
        {false, false, 25, 20, 30, K::kNeedRealName}, {true, false, 25, 20, 30, K::kCanPlay},
        {true, false, 27, 20, 0, K::kCanPlay},        {true, false, 25, 19, 59, K::kTimeLimited},
        {true, false, 25, 21, 0, K::kTimeLimited},    {true, false, 28, 20, 30, K::kTimeLimited},
    };
    for (const Case& c : cases)
        EXPECT_EQ(K::evaluate({c.verified, c.adult}, localTime(2026, 12, c.day, c.hour, c.minute)), c.code)
            << "verified " << c.verified << " adult " << c.adult << " day " << c.day << " " << c.hour << ":"
            << c.minute;
}

TEST_F(StartupTest, TheKitMakesItsSettingsFileWithTheDefaults) {
    auto& kit = platform::AntiAddictionKit::instance();
    // Makes sure that the file found at the end was made by loadRules() and not left by something
    // earlier.
    ASSERT_FALSE(std::filesystem::exists(kit.settingsFile()));
    const auto rules = kit.loadRules();
    EXPECT_TRUE(rules.realNameVerified);
    EXPECT_TRUE(rules.adult);
    EXPECT_TRUE(std::filesystem::exists(kit.settingsFile()));
}

TEST(PlatformSettingsForm, TheBuildsRegistrationHasTheRegisteredForm) {
    EXPECT_EQ(platform::PlatformSettings::checkForm(platform::PlatformSettings::china()), "");
    EXPECT_EQ(platform::PlatformSettings::checkForm(platform::PlatformSettings::international()), "");
    // The two regions must not share a client id.
    EXPECT_NE(platform::PlatformSettings::china().clientId,
              platform::PlatformSettings::international().clientId);
    // A copy of settings that passed above with one field changed, so the different answer comes
    // from clientId alone.
    platform::RegionSettings bad = platform::PlatformSettings::china();
    bad.clientId = "UPPERCASE000000000";
    EXPECT_NE(platform::PlatformSettings::checkForm(bad), "");
}

}  // namespace

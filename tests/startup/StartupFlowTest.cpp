/*
 * Plays the game's start-up from the loading scene to the home scene, with the login,
 * anti-addiction and consent steps between them. start() brings up the scene, pressLogin() begins
 * a login flow, and confirmLogin() or panel()->cancel() gives the player's answer. In Chinese mode
 * the flow passes from the login to the kit's check, then to the consent box, then home; English
 * mode goes home straight after the login. Results are read from log lines, toasts, the login
 * line, stored settings and files. The language must be chosen before start(), and kit rules
 * written before the press or confirmation that reaches the kit.
 */
#include <sys/stat.h>
#include <algorithm>

#include <fstream>

#include "StartupFixture.h"
#include "core/PlayerData.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

using namespace game;
using platform::AccountService;
using platform::AntiAddictionKit;

namespace {

// Reads in binary mode so that files can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole first start in Chinese mode: a new save, the platform's login panel, the kit's
// clearance, the consent unticked and then ticked.
TEST_F(StartupTest, FirstStartInChineseGoesThroughLoginKitAndConsent) {
    start();
    ASSERT_TRUE(scene->startupSucceeded()) << scene->startupFailure();
    EXPECT_EQ(log.count("config done"), 1);
    EXPECT_EQ(log.count("新号初始化"), 1);
    // The working copy of the design tables must equal the packaged file byte for byte.
    EXPECT_EQ(readAll(configCopy()), readAll(packaged() / "Config" / "Config.data"));
    EXPECT_TRUE(scene->CNGroup->activeSelf());
    EXPECT_EQ(scene->loginBtnImg->picture(), platform::Pictures::get("Test/LoginCN"));
    EXPECT_FALSE(scene->ysxyToggle->isOn());
    EXPECT_EQ(scene->loginResult->text(), "");
    EXPECT_EQ(scene->loginCaption->text(), "登录");  // common text 33, once the tables are in
    EXPECT_EQ(AccountService::instance().config().analyticsChannel, "taptapCN");
    EXPECT_FALSE(AccountService::instance().notChina());

    pressLogin();
    ASSERT_NE(panel(), nullptr);
    // This line belongs to the silent login, which needs a login kept from before; a new save has
    // none, so the panel opens instead.
    EXPECT_EQ(log.count("已登录"), 0);
    confirmLogin();
    // count() matches whole lines, so the longer "TapTap 登录成功 profile: " lines, counted further
    // down, do not add to this one.
    EXPECT_EQ(log.count("TapTap 登录成功"), 1);
    EXPECT_TRUE(scene->hasLogin);
    EXPECT_EQ(AntiAddictionKit::instance().initCount(), 1);
    EXPECT_EQ(AntiAddictionKit::instance().config().gameIdentifier,
              platform::PlatformSettings::china().clientId);
    EXPECT_EQ(log.count("玩家登录后判断当前玩家可以进行游戏"), 1);
    EXPECT_TRUE(AntiAddictionKit::instance().inGame());
    EXPECT_TRUE(scene->FangChenMiSucc);

    // The box is not ticked: a toast, still on the loading scene, nothing saved as refused.
    EXPECT_EQ(RecordingToast::shown, std::vector<std::string>{"请先同意隐私协议"});
    EXPECT_FALSE(atHome());
    EXPECT_FALSE(PlayerData::Instance().HasAgreeYSXY());
    // The raw setting is checked beside the getter: HasAgreeYSXY() is false here, but only the -1
    // shows that no answer was written.
    EXPECT_EQ(platform::SettingsStore::instance().getInt("HasAgreeYSXY"), -1);

    scene->ysxyToggle->setIsOn(true);
    EXPECT_EQ(platform::SettingsStore::instance().getInt("HasAgreeYSXY"), -1)
        << "ticking alone saves nothing";
    // No confirmLogin() follows: the player is already logged in, so this press alone passes the
    // consent check, saves it and goes home.
    pressLogin();
    EXPECT_EQ(log.count("直接进游戏"), 1);
    EXPECT_TRUE(atHome());
    EXPECT_EQ(platform::SettingsStore::instance().getInt("HasAgreeYSXY"), 1);
    EXPECT_EQ(log.countContaining("TapTap 登录成功 profile: "),
              2);  // the kit's check and the analytics binding
    EXPECT_FALSE(platform::AnalyticsUser::current().empty());
}

TEST_F(StartupTest, TheStoredLoginIsOwnerOnlyAndTheTokenNeverReachesTheLog) {
    start();
    pressLogin();
    confirmLogin();
    const auto file = AccountService::instance().tokenFile();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: a regular file's 0100600
    // becomes 0600, read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string stored = readAll(file);
    const auto at = stored.find("\"access_token\":\"");
    ASSERT_NE(at, std::string::npos);
    // The marker found above is 16 characters long, quotes and colon included, so at + 16 is the
    // token's first character.
    const std::string token = stored.substr(at + 16, 40);
    // substr() stops at the end of the text, so a file cut short would give fewer than 40
    // characters. An empty token would also be found in any line, which would make the search
    // below meaningless.
    ASSERT_EQ(token.size(), 40u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    EXPECT_EQ(scene->loginResult->text().find(token), std::string::npos);
}

TEST_F(StartupTest, ASecondStartPassesThroughTheSilentLogin) {
    start();
    pressLogin();
    confirmLogin();
    scene->ysxyToggle->setIsOn(true);
    pressLogin();
    ASSERT_TRUE(atHome());

    restart();
    EXPECT_EQ(log.count("老号初始化"), 1);
    EXPECT_TRUE(scene->ysxyToggle->isOn()) << "the tick shown at start is the saved consent";
    // Drops what the start-up logged, so the counts below belong to this press alone.
    log.clear();
    pressLogin();
    EXPECT_EQ(panel(), nullptr) << "a player still logged in never sees the login panel";
    EXPECT_EQ(log.count("已登录"), 1);
    // The success line comes from the panel's route, which a silent login does not take.
    EXPECT_EQ(log.count("TapTap 登录成功"), 0);
    EXPECT_TRUE(atHome());
}

TEST_F(StartupTest, CancellingTheLoginReportsItAndPressingAgainStartsOver) {
    start();
    pressLogin();
    ASSERT_NE(panel(), nullptr);
    panel()->cancel();
    settle();
    // One cancel leaves several traces: the log gets the code and the developer's wording, while
    // the login line and the toast get texts meant for the player.
    EXPECT_EQ(log.count("encounter exception:80002 message:登录已取消"), 1);
    EXPECT_EQ(log.count("登录取消"), 1);
    EXPECT_EQ(log.count("login Err1: 登录已取消"), 1) << "the developer's line goes to the log";
    EXPECT_EQ(scene->loginResult->text(), "登录已取消，请再次点击登录。");
    EXPECT_EQ(RecordingToast::shown, std::vector<std::string>{"登录已取消"});
    EXPECT_FALSE(scene->hasLogin);
    EXPECT_FALSE(std::filesystem::exists(AccountService::instance().tokenFile()));
    // The kit comes after a successful login, so a cancelled one must not reach it.
    EXPECT_EQ(AntiAddictionKit::instance().initCount(), 0);

    pressLogin();
    EXPECT_NE(panel(), nullptr) << "a second press shows the login panel again";
    confirmLogin();
    EXPECT_TRUE(scene->hasLogin);
    EXPECT_EQ(scene->loginResult->text(), "登录已取消，请再次点击登录。") << "the line stays after a login";
}

TEST_F(StartupTest, ALoginThatCannotBeStoredIsANetworkErrorNotACrash) {
    start();
    pressLogin();
    // A folder where the stored login belongs, made while the login panel is open: the
    // platform cannot keep the login.
    std::filesystem::create_directories(AccountService::instance().tokenFile());
    confirmLogin();
    EXPECT_FALSE(scene->hasLogin);
    EXPECT_EQ(scene->loginResult->text(), "登录没有成功，请检查网络后再试。");
    EXPECT_EQ(RecordingToast::shown, std::vector<std::string>{"网络异常"});
    EXPECT_FALSE(atHome());
}

TEST_F(StartupTest, APlayerNotRealNameVerifiedIsHeldAtTheLoadingScene) {
    start();
    writeKitRules(R"({"realNameVerified": false, "adult": true})");
    // Ticked beforehand, so that a missing consent cannot be what keeps the player on the loading
    // scene.
    scene->ysxyToggle->setIsOn(true);
    pressLogin();
    confirmLogin();
    // The login itself succeeded; the hold comes from the kit alone.
    EXPECT_TRUE(scene->hasLogin);
    EXPECT_EQ(scene->loginResult->text(), "需要通过实名制");
    EXPECT_FALSE(scene->FangChenMiSucc);
    EXPECT_FALSE(atHome());
    EXPECT_FALSE(AntiAddictionKit::instance().inGame());

    // Pressing again goes back through the kit, which now clears the verified player.
    writeKitRules(R"({"realNameVerified": true, "adult": true})");
    pressLogin();
    // The count goes from 1 to 2 because the second press runs the kit's check again, though the
    // login is kept and no panel has to be confirmed.
    EXPECT_EQ(AntiAddictionKit::instance().initCount(), 2);
    EXPECT_TRUE(atHome());
}

// A broken settings file of the kit is kept aside, the defaults take its place and check the
// player, and the player hears of it; nothing grows on the login line.
TEST_F(StartupTest, ABrokenKitSettingsFileIsKeptAsideAndTheDefaultsCheckThePlayer) {
    start();
    // The bare word maybe is not valid JSON. The text is held in a variable so that the file put
    // aside can be compared with exactly what was written.
    const std::string broken = "{\"realNameVerified\": maybe}";
    writeKitRules(broken);
    scene->ysxyToggle->setIsOn(true);
    pressLogin();
    confirmLogin();
    const auto file = AntiAddictionKit::instance().settingsFile();
    EXPECT_EQ(readAll(file.string() + ".broken"), broken);
    // Read after the broken file was replaced, so these are the defaults: verified and adult,
    // which is why the player gets home.
    const auto rules = AntiAddictionKit::instance().loadRules();
    EXPECT_TRUE(rules.realNameVerified);
    EXPECT_TRUE(rules.adult);
    EXPECT_TRUE(atHome());
    const std::string line = "防沉迷设置文件已损坏，已另存为 anti_addiction.json.broken 并恢复默认设置。";
    // Searched for rather than compared with the whole list, so other toasts may appear beside it.
    EXPECT_NE(std::find(RecordingToast::shown.begin(), RecordingToast::shown.end(), line),
              RecordingToast::shown.end());
    // Still one after loadRules() was called again above: the replaced file is not reported a
    // second time.
    EXPECT_EQ(log.countContaining("on screen: " + line), 1);
}

TEST_F(StartupTest, EnglishModeSkipsTheKitAndTheConsent) {
    // Set before start(), which picks the login picture, caption, region and analytics channel by
    // language.
    GlobalData::Instance().language = LanguageEnum::EN;
    start();
    ASSERT_TRUE(scene->startupSucceeded()) << scene->startupFailure();
    EXPECT_FALSE(scene->CNGroup->activeSelf());
    // True without any check having run; the kit's counts are still 0 at the end of the test.
    EXPECT_TRUE(scene->FangChenMiSucc);
    EXPECT_EQ(scene->loginBtnImg->picture(), platform::Pictures::get("Test/LoginEN"));
    EXPECT_EQ(scene->loginCaption->text(), "Log in");
    const auto& account = AccountService::instance();
    EXPECT_EQ(account.config().analyticsChannel, "taptapIO");
    EXPECT_EQ(account.config().region, platform::TapRegion::International);
    EXPECT_TRUE(account.notChina());
    EXPECT_FALSE(scene->ysxyToggle->isOn());

    pressLogin();
    confirmLogin();
    EXPECT_TRUE(atHome()) << "no consent check in English mode, even with the box unticked";
    EXPECT_EQ(AntiAddictionKit::instance().initCount(), 0);
    EXPECT_EQ(AntiAddictionKit::instance().startupCount(), 0);
    EXPECT_TRUE(RecordingToast::shown.empty());
}

TEST_F(StartupTest, EnglishCancelShowsThePlatformsEnglishMessage) {
    GlobalData::Instance().language = LanguageEnum::EN;
    start();
    pressLogin();
    panel()->cancel();
    settle();
    EXPECT_EQ(scene->loginResult->text(), "Login cancelled. Tap Login to try again.");
    EXPECT_EQ(RecordingToast::shown, std::vector<std::string>{"Login cancelled"});
}

TEST_F(StartupTest, EnteringWhileAlreadyHomeDoesNotLoadHomeAgain) {
    start();
    // The kit's clearance and the consent are set by hand, so neither check can be what stops
    // enterGameScene(); only being home already can.
    scene->FangChenMiSucc = true;
    scene->ysxyToggle->setIsOnWithoutNotify(true);
    // Loading another scene would otherwise destroy the loading scene's object, and scene is still
    // used after the load.
    platform::SceneObject::dontDestroyOnLoad(scene->object());
    platform::Scenes::loadNow("HomeScene");
    // Taken after the load by hand, so the baseline already includes it and any further load shows
    // as a larger number.
    const auto loads = platform::Scenes::history().size();
    scene->enterGameScene();
    frames(2);
    EXPECT_EQ(platform::Scenes::history().size(), loads);
}

TEST_F(StartupTest, ThePrivacyPanelOpensAndCloses) {
    start();
    // The handlers are called directly and the panel's state is read at once, with no frame run
    // between.
    scene->onClickShowYSXYBtn();
    EXPECT_TRUE(scene->ysxyPanel->activeSelf());
    scene->onClickCloseYSXYBtn();
    EXPECT_FALSE(scene->ysxyPanel->activeSelf());
}

TEST_F(StartupTest, GuestLoginGoesHomeWithoutAnyCheck) {
    start();
    // The consent box is left unticked and no login panel is answered, yet the guest arrives home.
    scene->guestLogin();
    frames(1);
    EXPECT_TRUE(atHome());
    EXPECT_EQ(AntiAddictionKit::instance().initCount(), 0);
}

}  // namespace

namespace {

// Two presses before the panel shows start two flows; both get the one answer the player gives.
TEST_F(StartupTest, TwoQuickPressesShareOneLoginPanel) {
    start();
    // The clicks follow each other with no settle() between them, so the second comes before the
    // first flow has brought up the panel.
    scene->tapLoginBtn->click();
    scene->tapLoginBtn->click();
    settle();
    ASSERT_NE(panel(), nullptr);
    confirmLogin();
    EXPECT_EQ(log.count("登录取消"), 0) << "nobody cancelled";
    // Each flow logs its own success, so one confirmation gives two lines.
    EXPECT_EQ(log.count("TapTap 登录成功"), 2);
    EXPECT_TRUE(scene->hasLogin);
}

}  // namespace

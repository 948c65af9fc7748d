/*
 * Runs the loading scene from start-up through login, consent and the privacy agreement, checking
 * first its state, then the pixels it draws, then the layout rules at several screen shapes.
 * LoadingScreenTest puts the registered start-up content on top of StartupTest, and the pixel and
 * rules fixtures build on it. A test changes the language, the save or the packaged files first
 * and calls startReal() afterwards, because that call loads the scene and runs its start-up. After
 * that, taps go through screen positions, while click() and the handlers reach the scene directly.
 */
#include <cstdlib>
#include <optional>

#include "StartupFixture.h"
#include "content/startup/StartupContent.h"
#include "core/PlayerData.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "screen/GameSettings.h"
#include "startup/ToastText.h"
#include "support/FrameCapture.h"
#include "support/ScreenRules.h"
#include "support/TestWindow.h"
#include "support/VirtualDisplay.h"

using namespace game;
using platform::SceneObject;
using platform::UiRect;
using platform::Vec2;

namespace {

// The game's own loading scene, driven by taps on the screen as a player would.
class LoadingScreenTest : public StartupTest {
protected:
    void SetUp() override {
        // Has to come first: it registers a "LoadingScene" of its own, which would otherwise be
        // the later registration.
        StartupTest::SetUp();
        // Replaces the fixture's stand-in scene; the recording toast stays registered.
        content::registerStartupContent();
    }
    // The fixture fills `scene` in its own builder, which does not run for the registered content,
    // so the component is looked up on "Canvas" here. A failed ASSERT ends only this function, not
    // the test that called it.
    void startReal() {
        start();
        SceneObject* canvas = SceneObject::find("Canvas");
        ASSERT_NE(canvas, nullptr);
        scene = canvas->getComponent<LoaingScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(LoaingScene::current, scene);
        frames(1);
    }
    // ASSERT needs a void function, so a missing name is recorded with EXPECT and answered with a
    // negative point, which lets the test run on to its other checks.
    static Vec2 centreOf(std::string_view name) {
        SceneObject* o = SceneObject::find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return Vec2{-1.f};
        // Brings the boxes up to date with changes made since the last frame, so the tap does not
        // aim at an old position.
        platform::UiSystem::layoutNow();
        return o->getComponent<UiRect>()->screenBox().centre();
    }
    // The tap goes to a position, so whatever lies on top there receives it; that is what lets a
    // test notice one element covering another.
    void tapOn(std::string_view name) {
        tap(centreOf(name));
        settle();
    }
};

// Login comes before consent on purpose: the first confirmed login passes the play check but stops
// at a toast asking for consent. Once the toggle is on, the second tap on the button reaches home
// with no further confirmation.
TEST_F(LoadingScreenTest, APlayerTapsThroughLoginConsentAndIntoHome) {
    startReal();
    ASSERT_TRUE(scene->startupSucceeded()) << scene->startupFailure();
    ASSERT_NE(scene->loadingCaption, nullptr);
    EXPECT_FALSE(scene->loadingCaption->object().activeSelf()) << "the loading line goes once loaded";

    tapOn("tapLoginBtn");
    ASSERT_NE(panel(), nullptr);
    tapOn(platform::TapLoginPanel::kConfirmName);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(scene->FangChenMiSucc);
    // The whole list is compared, so a second toast, or a repeat of this one, fails too.
    EXPECT_EQ(RecordingToast::shown, std::vector<std::string>{"请先同意隐私协议"});

    tapOn("ShowYSXYBtn");
    EXPECT_TRUE(scene->ysxyPanel->activeSelf());
    tapOn("CloseYSXYBtn");
    EXPECT_FALSE(scene->ysxyPanel->activeSelf());

    tapOn("ysxyToggle");
    EXPECT_TRUE(scene->ysxyToggle->isOn());
    tapOn("tapLoginBtn");
    // The loading scene is gone from here on, so the checks below use static and shared state and
    // must not touch `scene`.
    EXPECT_TRUE(atHome());
    EXPECT_EQ(LoaingScene::current, nullptr) << "gone with its scene";
    EXPECT_TRUE(PlayerData::Instance().HasAgreeYSXY());
}

TEST_F(LoadingScreenTest, TheLoginPanelKeepsTapsOffTheScreenBelow) {
    startReal();
    tapOn("tapLoginBtn");
    ASSERT_NE(panel(), nullptr);
    // The toggle's centre is still worked out while the panel covers it, so the tap lands on the
    // panel at that point.
    tapOn("ysxyToggle");
    EXPECT_FALSE(scene->ysxyToggle->isOn()) << "the consent box under the panel took the tap";
    tapOn(platform::TapLoginPanel::kCancelName);
    EXPECT_EQ(scene->loginResult->text(), "登录已取消，请再次点击登录。");
}

TEST_F(LoadingScreenTest, AFailedStartShowsItsLineAndTheButtonDoesNothing) {
    // Must happen before startReal(), whose start-up copies this file.
    std::filesystem::remove(packaged() / "Config" / "Config.data");
    startReal();
    SceneObject* notice = SceneObject::find("StartupNotice");
    ASSERT_TRUE(notice && notice->activeInHierarchy());
    // rfind(text, 0) == 0 means "starts with": the notice may carry more after the failure line.
    EXPECT_EQ(notice->getComponent<platform::Label>()->text().rfind(scene->startupFailure(), 0), 0u);
    tapOn("tapLoginBtn");
    EXPECT_EQ(panel(), nullptr);
}

// The screens on a real (virtual) display: what a player sees at each step. Setting
// GAME_TEST_SHOTS to a folder keeps a PNG of each for a look.
class LoadingPixelTest : public LoadingScreenTest {
protected:
    // The window is opened only after the display check, and it is optional so that it can be
    // built here and closed in TearDown(), ahead of the base class.
    void SetUp() override {
        LoadingScreenTest::SetUp();
        REQUIRE_VIRTUAL_DISPLAY();
        window_.emplace();
    }
    void TearDown() override {
        window_.reset();
        LoadingScreenTest::TearDown();
    }
    // The frame as drawn; also saved when asked for.
    std::vector<uint8_t> shot(const std::string& name) {
        // Frames are run first so that changes made just before the call are in the picture. The
        // capture sets w_ and h_, which start at 0, so pixel() is of use only after a shot.
        frames(2);
        return captureFrame(name, w_, h_);
    }
    // Positions are cut to whole pixels, 100.7 becoming 100. The row width is that of the latest
    // shot, so `px` should come from it.
    platform::Vec3 pixel(const std::vector<uint8_t>& px, Vec2 at) const {
        return pixelAt(px, w_, static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // Pixels of a named element's box that are mostly red (an error line's text).
    int reddish(const std::vector<uint8_t>& px, std::string_view name) const {
        // The named element must exist, as the lookup is used without a check.
        const auto box = SceneObject::find(name)->getComponent<UiRect>()->screenBox();
        int n = 0;
        for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
            for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
                const auto c = pixel(px, Vec2{static_cast<float>(x), static_cast<float>(y)});
                // (230, 90, 90) counts; amber such as (230, 180, 60) does not, because its green
                // is too high.
                if (c.x > 200.f && c.y < 140.f && c.z < 140.f) ++n;
            }
        return n;
    }
    int w_ = 0, h_ = 0;
    std::optional<UiTestWindow> window_;
};

TEST_F(LoadingPixelTest, ChineseScreensShowTheButtonThePanelAndTheAgreement) {
    startReal();
    auto px = shot("loading_cn");
    // An empty capture has no pixels to index, so the test stops here.
    ASSERT_FALSE(px.empty());
    // The point 120 px left of centre has to lie on the button's face, clear of its caption, for
    // the colour bounds to hold.
    const auto button = pixel(px, centreOf("tapLoginBtn") + Vec2{-120.f, 0.f});
    EXPECT_GT(button.y, 120.f);  // the teal Chinese button, not the night sky
    EXPECT_LT(button.x, 60.f);

    scene->tapLoginBtn->click();
    settle();
    px = shot("login_panel_cn");
    const auto confirm = pixel(px, centreOf(platform::TapLoginPanel::kConfirmName) + Vec2{-90.f, 0.f});
    EXPECT_GT(confirm.y, 150.f);
    EXPECT_GT(confirm.z, 150.f);
    EXPECT_LT(confirm.x, 60.f);
    // The login panel is closed so that the agreement below is pictured without it.
    panel()->cancel();
    settle();
    shot("login_cancelled_cn");

    scene->onClickShowYSXYBtn();
    px = shot("privacy_cn");
    // A corner point that the agreement itself must not cover. A sum under 90 means an average
    // below 30 for each channel.
    const auto dimmed = pixel(px, Vec2{40.f, 40.f});
    EXPECT_LT(dimmed.x + dimmed.y + dimmed.z, 90.f) << "the agreement dims the screen behind it";
}

TEST_F(LoadingPixelTest, EnglishScreensShowTheBlueButtonAndNoConsent) {
    GlobalData::Instance().language = LanguageEnum::EN;
    startReal();
    auto px = shot("loading_en");
    ASSERT_FALSE(px.empty());
    const auto button = pixel(px, centreOf("tapLoginBtn") + Vec2{-120.f, 0.f});
    EXPECT_GT(button.z, 150.f);
    // A teal such as (30, 180, 170) passes the bound above but fails here, since 170 is not over
    // 180 + 30.
    EXPECT_GT(button.z, button.y + 30.f);  // blue, not teal
    scene->tapLoginBtn->click();
    settle();
    shot("login_panel_en");
}

TEST_F(LoadingPixelTest, NoticesOfTheSaveAndTheKitShowOnScreen) {
    {
        // The block closes the store before start-up opens the same file.
        platform::SettingsStore store(dataDir() / platform::SettingsStore::kFileName);
        store.setInt("Is20221010ver", 1);
        store.setString("CreateTime", "638000000000000000");
        // The second entry lacks the pair form of the first; the notice asserted below is expected
        // from this save.
        store.setString("MagicInfo", "1,1;2");
    }
    // Without a verified real name the kit refuses play whatever the age, which gives the status
    // line checked below.
    writeKitRules(R"({"realNameVerified": false, "adult": true})");
    startReal();
    ASSERT_TRUE(scene->startupNotice->object().activeSelf());
    scene->tapLoginBtn->click();
    settle();
    panel()->confirm();
    settle();
    ASSERT_EQ(scene->loginResult->text(), "需要通过实名制");
    const auto px = shot("notices_cn");
    ASSERT_FALSE(px.empty());
    const auto box = SceneObject::find("loginResult")->getComponent<UiRect>()->screenBox();
    // Only the row through the middle of the label is scanned. (255, 200, 80) counts; white fails
    // on blue and a red error text fails on green.
    int lit = 0;  // the status line's amber text
    for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
        const auto c = pixel(px, Vec2{static_cast<float>(x), box.centre().y});
        if (c.x > 200.f && c.y > 150.f && c.z < 150.f) ++lit;
    }
    EXPECT_GT(lit, 5);
}

TEST_F(LoadingPixelTest, TheFailureLineIsReadableOnScreen) {
    std::filesystem::remove(packaged() / "Config" / "Config.data");
    startReal();
    const auto px = shot("startup_failed_cn");
    ASSERT_FALSE(px.empty());
    // Counting reddish pixels over the whole box leaves the wording and the glyph shapes free to
    // change.
    EXPECT_GT(reddish(px, "StartupNotice"), 200);
}

TEST_F(LoadingPixelTest, TheEnglishFailureLineIsReadableOnScreen) {
    GlobalData::Instance().language = LanguageEnum::EN;
    // The length is passed because the data holds zero bytes; without it the string would end
    // after its first byte.
    platform::Files::writeFile(packaged() / "Config" / "Config.data", std::string("\x04\x00\x00\x00\x01", 5));
    startReal();
    const auto px = shot("startup_failed_en");
    ASSERT_FALSE(px.empty());
    EXPECT_GT(reddish(px, "StartupNotice"), 200);
}

}  // namespace

namespace {

TEST_F(LoadingScreenTest, ThePlainToastRisesOverEveryCanvasAndReturnsToThePool) {
    using namespace platform;
    Image& strip = UiSystem::makeImage("Toast", UiSystem::topLayer().transform(), Vec4{0.f, 0.f, 0.f, 0.8f});
    // The same name is asked of the pool at the end of the test.
    strip.object().setName(NodePoolNameConst::FLY_LABEL);
    Label& text = UiSystem::makeLabel("Text", strip.object().transform(), "", 28.f);
    auto& toast = strip.object().addComponent<ToastText>();
    toast.text = &text;
    toast.strip = strip.object().getComponent<UiRect>();
    frames(1);
    toast.initText("请先同意隐私协议");
    EXPECT_EQ(text.text(), "请先同意隐私协议");
    EXPECT_EQ(strip.object().transform().parent(), &UiSystem::topLayer().transform());
    // Half a second has to fall inside showSeconds for the toast to be still active here; the
    // second wait then carries the total past its end.
    runFor(0.5f);
    EXPECT_GT(toast.strip->anchoredPosition().y, 0.f) << "it rises";
    EXPECT_TRUE(strip.object().activeSelf());
    runFor(toast.showSeconds);
    EXPECT_FALSE(strip.object().activeSelf());
    // Getting the same address back shows that the toast was recycled and not destroyed.
    EXPECT_EQ(GameObjectPool::Instance().GetObj(NodePoolNameConst::FLY_LABEL), &strip.object());
}

}  // namespace

namespace {

// The privacy text tells the player how to remove what the game keeps where it keeps it: a data
// folder on a desktop or phone, the site's data in a browser, which has no such folder.
TEST(PrivacyText, NamesWhereTheDataIsKept) {
    // A text must contain `says` and lack `never`. In the browser row `never` is part of the
    // desktop row's `says`, so a text giving both pieces of advice fails there.
    struct Case {
        bool browser;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {false, "删除游戏数据目录", "浏览器"},
        {true, "清除本网站的数据", "数据目录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browser ? "browser" : "desktop");
        const std::string text = content::privacyText(c.browser);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << text;
    }
}

}  // namespace

namespace {

// The loading screen with its login button and consent line, and the privacy agreement over it,
// keep the rules of docs/STYLE.md at 16:9, 20:9 and 4:3 on a phone 390 CSS px tall, at text
// size 100 % and 150 %, in both languages.
class LoadingScreenRulesTest : public LoadingScreenTest, public testing::WithParamInterface<LanguageEnum> {
protected:
    // Text size and screen are set outside the scene, so both are put back for the tests that
    // follow in this process.
    void TearDown() override {
        game::GameSettings().apply();
        platform::Input::setScreen(Vec2{1280.f, 720.f}, 1.f);
        LoadingScreenTest::TearDown();
    }
};

TEST_P(LoadingScreenRulesTest, TheLoginAndPrivacyScreensKeepTheRules) {
    GlobalData::Instance().language = GetParam();
    startReal();
    ASSERT_TRUE(scene->startupSucceeded()) << scene->startupFailure();
    // The steps run in this order on one loaded scene; the first opens nothing and looks at the
    // screen as it stands.
    const std::vector<ScreenStep> screens{
        {"login", [] {}},
        {"privacy agreement", [this] { scene->onClickShowYSXYBtn(); }},
    };
    const struct {
        const char* name;
        float width;
    } aspects[] = {{"16:9", 2080.f}, {"20:9", 2600.f}, {"4:3", 1560.f}};
    for (const auto& aspect : aspects) {
        // 1170 px at scale 3 gives the 390 CSS px height, and each width is 1170 times its ratio:
        // 1170 × 16 / 9 = 2080.
        platform::Input::setScreen(Vec2{aspect.width, 1170.f}, 3.f);
        // One record serves both text sizes of an aspect and is fresh for the next one; size 100
        // runs before 150.
        screenrules::TextSizeRecord atFull;
        for (int size : {100, 150}) {
            game::GameSettings::Instance().setTextSize(size);
            for (const ScreenStep& screen : screens) {
                screen.open();
                frames(1);
                for (const std::string& broken : screenrules::brokenRules(screen.name, atFull))
                    ADD_FAILURE() << aspect.name << ", " << size << " %, " << screen.name << ": " << broken;
            }
            // Closes the agreement so that the next round's login step sees the bare screen again.
            scene->onClickCloseYSXYBtn();
        }
    }
}

// GoogleTest needs a unique name for each value. The naming function gives "CN" to whatever is not
// EN, so a third language needs a branch of its own.
INSTANTIATE_TEST_SUITE_P(Languages, LoadingScreenRulesTest,
                         testing::Values(LanguageEnum::CN, LanguageEnum::EN),
                         [](const auto& row) { return row.param == LanguageEnum::EN ? "EN" : "CN"; });

}  // namespace

// The sound and display settings: each control, tapped on the screen, saves its key and applies
// at once; a new start reads them back; saved values out of range come back into range; and
// every text size keeps every label of every home screen inside its panel.
#include <gtest/gtest.h>

#include "platform/render/Render.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/BattleSettings.h"
#include "home/HomeFixture.h"
#include "platform/audio/Audio.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Graphics.h"
#include "screen/GameSettings.h"
#include "support/TextFit.h"
#include "ui/home/HomeUI.h"
#include "ui/home/NowUseRoleDetail.h"
#include "ui/home/UIFeelSettings.h"
#include "ui/home/UIManager.h"
#include "ui/home/UISettingPanel.h"

namespace {

using game::GameSettings;
using game::GameSettingsKey;

// Drives the settings as a player would: openFeelSettings walks from the home screen to the
// window, and tap sends real pointer events through the UI. Each change is then read at three
// ends: the saved key in store(), the platform value it controls, and a second GameSettings that
// loads the same keys as a new start would. Loading also applies the values, so tests can write
// keys first and look at the sound or render system afterwards. The last test walks through the
// home screens at each text size.
class FeelSettingsTest : public HomeTest {
protected:
    // The sound system is opened before the settings load, because loading applies the saved
    // volumes to it.
    void SetUp() override {
        HomeTest::SetUp();
        platform::Audio::open(false);
        GameSettings::Instance().load();
    }
    void TearDown() override {
        // Text size and volumes live in the platform, outside the fixture, and would carry over
        // into the next test. This has to happen while the sound system is still open.
        GameSettings().apply();  // the default volumes and text size applied again
        platform::Audio::close();
        HomeTest::TearDown();
    }
    // Opens the settings panel and its sound and display window.
    void openFeelSettings() {
        openHome();
        inScene<game::HomeUI>().onClickSettingPanel();
        frames(1);
        ASSERT_TRUE(tap("FeelSettingsBtn"));
        frames(1);
        ASSERT_TRUE(platform::SceneObject::find("FeelSettings")->activeInHierarchy());
    }
    // A finger's tap on the middle of the shown object of that name; false when the object is
    // not there or something else takes the tap.
    static bool tap(const std::string& name) {
        // Boxes may be out of date after a window was just shown, so the layout is brought up to
        // date before a centre is taken from one.
        platform::UiSystem::layoutNow();
        std::vector<platform::UiRect*> rects;
        platform::SceneObject::find("HomeCanvas")->getComponentsInChildren(rects);
        for (platform::UiRect* r : rects) {
            // Several objects may share a name, for instance on different pages; the first one
            // that is visible counts.
            if (r->object().name() != name || !r->object().activeInHierarchy()) continue;
            const platform::Vec2 at = r->screenBox().centre();
            // The same hit test decides who would receive the finger. If another object lies on
            // top, the tap is refused rather than forced through.
            if (platform::UiSystem::hitTest(at) != &r->object()) return false;
            // Press and release are both queued before the frame, which then handles them as one
            // tap.
            platform::Input::feedPointer({platform::PointerPhase::Down, 0, at});
            platform::Input::feedPointer({platform::PointerPhase::Up, 0, at});
            frames(1);
            return true;
        }
        return false;
    }
};

// The steps build on one another and must stay in order: the volumes start from the defaults 70
// and 100 and move by 10, and the display controls can be tapped only after PageTab1. Switches are
// saved as 1 for on and -1 for off.
TEST_F(FeelSettingsTest, EachControlSavesItsKeyAndAppliesAtOnce) {
    openFeelSettings();
    struct Step {
        const char* control;
        // Empty for a step that only changes the page; such a step saves nothing.
        std::string_view key;
        int stored;
        std::function<bool()> applied;
    } steps[] = {
        {"Up0", GameSettingsKey::MusicVolume, 80,
         [] { return std::abs(platform::Audio::musicVolume() - 0.8f) < 1e-5f; }},
        {"Down1", GameSettingsKey::SoundVolume, 90,
         [] { return std::abs(platform::Audio::soundVolume() - 0.9f) < 1e-5f; }},
        {"Toggle2", GameSettingsKey::ScreenShake, -1, [] { return !GameSettings::Instance().screenShake(); }},
        {"Toggle3", GameSettingsKey::DamageNumbers, -1,
         [] { return !GameSettings::Instance().damageNumbers(); }},
        {"PageTab1", {}, 0, nullptr},  // the display page: its controls are hidden until then
        {"Toggle4", GameSettingsKey::ReducedFlashing, 1,
         [] { return platform::ParticleEffect::flashLimit() == GameSettings::kReducedFlashShare; }},
        {"TextSize150", GameSettingsKey::TextSize, 150, [] { return platform::Label::textScale() == 1.5f; }},
        {"TextSize125", GameSettingsKey::TextSize, 125, [] { return platform::Label::textScale() == 1.25f; }},
        {"RenderScale50", GameSettingsKey::RenderScale, 50,
         [] { return platform::Render::renderScaleSetting() == 0.5f; }},
        {"RenderScale100", GameSettingsKey::RenderScale, 100,
         [] { return platform::Render::renderScaleSetting() == 1.f; }},
        {"RenderScale0", GameSettingsKey::RenderScale, 0,
         [] { return platform::Render::renderScaleSetting() == 0.f; }},
        {"RenderScale75", GameSettingsKey::RenderScale, 75,
         [] { return platform::Render::renderScaleSetting() == 0.75f; }},
        {"FrameRate30", GameSettingsKey::FrameRate, 30, [] { return platform::Render::frameRate() == 30; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.control);
        ASSERT_TRUE(tap(s.control));
        // Leaves before applied is called, as it holds no function for a page change.
        if (s.key.empty()) continue;
        EXPECT_EQ(store().findInt(std::string(s.key)), s.stored);
        EXPECT_TRUE(s.applied());
    }
    // The value labels follow.
    ASSERT_TRUE(tap("PageTab0"));
    // The label is on the sound page, so the test went back to that page before reading it.
    auto* value = platform::SceneObject::find("Value0")->getComponent<platform::Label>();
    EXPECT_EQ(value->text(), "80%");

    // The next start reads every one back.
    GameSettings next;
    // A separate object, so the values can come only from the saved keys and not from what the
    // shared instance still holds.
    next.load();
    EXPECT_EQ(next.musicVolume(), 80);
    EXPECT_EQ(next.soundVolume(), 90);
    EXPECT_FALSE(next.screenShake());
    EXPECT_FALSE(next.damageNumbers());
    EXPECT_TRUE(next.reducedFlashing());
    // Text size and render scale were tapped several times; the last choice is the one kept.
    EXPECT_EQ(next.textSize(), 125);
    EXPECT_EQ(next.renderScale(), 75);
    EXPECT_EQ(next.frameRate(), 30);
}

// At start the saved volumes reach the sound system, each on its own bus: music and sounds are
// saved apart and never take each other's value.
TEST_F(FeelSettingsTest, TheSavedVolumesApplyAtStartEachToItsOwnSounds) {
    const struct {
        const char* name;
        std::optional<int> music, sound;  // saved; none: never changed
        float musicApplied, soundApplied;
    } cases[] = {
        {"Both", 30, 80, 0.3f, 0.8f},
        {"MusicOff", 0, 100, 0.f, 1.f},
        {"SoundsOff", 100, 0, 1.f, 0.f},
        {"NeverChanged", std::nullopt, std::nullopt, 0.7f, 1.f},
        {"OnlyMusic", 40, std::nullopt, 0.4f, 1.f},
        {"OnlySounds", std::nullopt, 20, 0.7f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [k, v] : {std::pair{GameSettingsKey::MusicVolume, c.music},
                                   std::pair{GameSettingsKey::SoundVolume, c.sound}}) {
            // An earlier case may have written the key, so a case without a value has to delete it
            // to look like a player who never changed it.
            if (v)
                store().setInt(std::string(k), *v);
            else
                store().deleteKey(std::string(k));
        }
        // Whatever was playing before: the start sets both.
        platform::Audio::setMusicVolume(0.55f);
        // No case expects 0.55, so a volume the load failed to set cannot pass by chance.
        platform::Audio::setSoundVolume(0.55f);
        GameSettings next;
        next.load();
        EXPECT_NEAR(platform::Audio::musicVolume(), c.musicApplied, 1e-5f);
        EXPECT_NEAR(platform::Audio::soundVolume(), c.soundApplied, 1e-5f);
    }
}

// The battle's level-up setting sits with the display settings: on by default, saved by a tap.
TEST_F(FeelSettingsTest, TheChooseUpgradesSwitchIsSavedAndShownAgain) {
    openFeelSettings();
    auto* toggle = platform::SceneObject::find("Toggle6")->getComponent<platform::Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn()) << "choosing is the default";
    ASSERT_TRUE(tap("Toggle6"));
    // The off state is saved as -1 rather than by removing the key, since a missing key means the
    // default, which is on.
    EXPECT_EQ(store().findInt(game::BattleSettings::kChooseUpgradeKey), -1);
    EXPECT_FALSE(game::BattleSettings::chooseUpgrades());
    // Opened a second time, the switch has to show the saved choice and not its default.
    openFeelSettings();
    EXPECT_FALSE(platform::SceneObject::find("Toggle6")->getComponent<platform::Toggle>()->isOn());
}

TEST_F(FeelSettingsTest, VolumesStopAtTheirEndsAndTheWindowShowsTheSavedState) {
    // Both values are set before the window opens, so its controls must pick them up as they are
    // shown.
    GameSettings::Instance().setMusicVolume(100);
    GameSettings::Instance().setScreenShake(false);
    openFeelSettings();
    ASSERT_TRUE(tap("Up0"));
    EXPECT_EQ(store().findInt(std::string(GameSettingsKey::MusicVolume)), 100);
    auto* shake = platform::SceneObject::find("Toggle2")->getComponent<platform::Toggle>();
    EXPECT_FALSE(shake->isOn());
    // From 100 in steps of 10, ten taps reach 0; the last two must leave it there.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(tap("Down1"));
    EXPECT_EQ(GameSettings::Instance().soundVolume(), 0);
    EXPECT_EQ(platform::Audio::soundVolume(), 0.f);
}

// Writes the bad values straight to the store, past the setters, so that load alone has to correct
// them. A number above or below the range goes to the nearer end, as 300 to 100 and -5 to 0, and a
// text size between the offered ones becomes one of them, as 130 to 125.
TEST_F(FeelSettingsTest, SavedValuesOutOfRangeComeBackIntoRange) {
    store().setInt(std::string(GameSettingsKey::MusicVolume), 300);
    store().setInt(std::string(GameSettingsKey::SoundVolume), -5);
    store().setInt(std::string(GameSettingsKey::TextSize), 130);
    store().setInt(std::string(GameSettingsKey::ReducedFlashing), 7);
    // 0 is a render scale of its own, but 30 is not taken as that: it rises to 50.
    store().setInt(std::string(GameSettingsKey::RenderScale), 30);
    store().setInt(std::string(GameSettingsKey::FrameRate), 144);
    GameSettings s;
    s.load();
    EXPECT_EQ(s.renderScale(), 50) << "below half is no choice";
    EXPECT_EQ(s.frameRate(), 60);
    EXPECT_EQ(platform::Render::renderScaleSetting(), 0.5f) << "the value kept is the one applied";
    EXPECT_EQ(s.musicVolume(), 100);
    EXPECT_EQ(s.soundVolume(), 0);
    EXPECT_EQ(s.textSize(), 125);
    EXPECT_TRUE(s.reducedFlashing());
    EXPECT_TRUE(s.screenShake()) << "an absent key keeps its default";
}

// Every home screen at every text size, in both languages: no label's text leaves its box, no
// box its panel.
class FeelSettingsLanguageTest : public FeelSettingsTest,
                                 public ::testing::WithParamInterface<game::LanguageEnum> {};

TEST_P(FeelSettingsLanguageTest, EveryTextSizeKeepsEveryHomeLabelInsideItsPanel) {
    // Set before the home screen opens, so that its labels are built in this language.
    game::GlobalData::Instance().language = GetParam();
    // Six digits make the coin label wide, a harder fit than a small number.
    save().setCoinCount(123456);
    openHome();
    platform::SceneObject& canvas = *platform::SceneObject::find("HomeCanvas");
    // The order matters: the skill step presses a button on the role screen that the step before
    // it opened, and the sound and display window opens on top of the settings panel.
    const std::vector<ScreenStep> screens{
        {"home", [] { inScene<game::UIManager>().onClickPanelBtn(0); }},
        {"role", [] { inScene<game::UIManager>().onClickPanelBtn(1); }},
        {"skill", [] { inScene<game::NowUseRoleDetail>().onClickSkillBtn(0); }},
        {"magic", [] { inScene<game::UIManager>().onClickPanelBtn(2); }},
        {"settings",
         [] {
             inScene<game::UIManager>().onClickPanelBtn(0);
             inScene<game::HomeUI>().onClickSettingPanel();
         }},
        {"sound and display", [] { inScene<game::UIFeelSettings>().object().setActive(true); }},
    };
    for (int size : GameSettings::kTextSizes) {
        GameSettings::Instance().setTextSize(size);
        for (const auto& [screen, show] : screens) {
            show();
            // Gives the newly shown screen time to lay out its labels at the new size before they
            // are measured.
            frames(2);
            for (const std::string& problem : labelsOutOfPlace(canvas))
                ADD_FAILURE() << size << " %, " << screen << ": " << problem;
        }
        // Closes both windows, so that the next size starts again with an uncovered home screen.
        inScene<game::UIFeelSettings>().object().setActive(false);
        inScene<game::UISettingPanel>().object().setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FeelSettingsLanguageTest,
                         ::testing::Values(game::LanguageEnum::CN, game::LanguageEnum::EN),
                         [](const auto& row) { return row.param == game::LanguageEnum::EN ? "EN" : "CN"; });

}  // namespace

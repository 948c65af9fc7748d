/*
 * Gives each test its own folder tree, points the platform's file layer at it and registers the
 * scenes by name without loading any. That leaves a gap between SetUp() and start() in which a
 * test can change files, the save or the language. Loading "LoadingScene" runs buildLoading(),
 * which wires the controller and fills `scene`; the next frame runs the start-up sequence.
 * TearDown() drops the in-memory state, restores the packaged folder and deletes the tree.
 */
#pragma once
// A loading scene like the game's (controller, login button, result line, consent group,
// privacy panel, notice line, toast and scene services) on a fresh data folder and a packaged
// folder holding the real Config.data, with a "HomeScene" to arrive at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/GlobalData.h"
#include "core/SceneController.h"
#include "data/ConfigManager.h"
#include "platform/files/Files.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/services/Account.h"
#include "platform/services/AnalyticsUser.h"
#include "platform/services/AntiAddiction.h"
#include "platform/services/TapLoginPanel.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiFixture.h"
#include "screen/GlobalController.h"
#include "startup/LoaingScene.h"
#include "support/FreshProcess.h"
#include "support/LogCapture.h"

// Records every toast instead of drawing it.
class RecordingToast : public game::ToastLabel {
public:
    // Shared by all tests in the process, so SetUp() clears it.
    static inline std::vector<std::string> shown;
    void initText(std::string_view text) override {
        shown.emplace_back(text);
        // Goes back to the pool at once, since there is no animation to wait for.
        game::GameObjectPool::Instance().RecycleObj(object());
    }
};

class StartupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id and the test name keep parallel runs apart. The name of a parameterised
        // test contains a slash, which makes root_ one level deeper; create_directories copes with
        // that.
        root_ = std::filesystem::temp_directory_path() /
                ("startup-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(packaged() / "Config");
        // Tests delete or overwrite this copy, never the real file. The copy and the saved path
        // must both be taken before setPackagedDir() changes what packagedDir() returns.
        std::filesystem::copy_file(platform::Files::packagedDir() / "Config" / "Config.data",
                                   packaged() / "Config" / "Config.data");
        savedPackaged_ = platform::Files::packagedDir();
        platform::Files::setPackagedDir(packaged());
        platform::Files::setDataDir(dataDir());
        RecordingToast::shown.clear();
        registerScenes();
    }
    void TearDown() override {
        UiTest::TearDown();
        testsupport::restartAsFreshProcess();  // the store lets go of the folder before it goes
        // Without this the next SetUp() would look for the real file in a deleted folder.
        platform::Files::setPackagedDir(savedPackaged_);
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path packaged() const { return root_ / "package"; }
    // Not created in SetUp(), so a test can see the game make it.
    std::filesystem::path dataDir() const { return root_ / "data"; }
    std::filesystem::path configCopy() const { return dataDir() / "Config" / "Config.data"; }

    void registerScenes() {
        // Toasts made from this template are recorders, so the texts shown can be read from
        // RecordingToast::shown.
        platform::Templates::registerTemplate(
            game::PathConst::FLY_LABEL, [](platform::Transform* parent) -> platform::SceneObject& {
                platform::SceneObject& o = platform::SceneObject::create("Toast", parent);
                o.addComponent<RecordingToast>();
                return o;
            });
        platform::Scenes::registerScene("HomeScene", [] { platform::SceneObject::create("HomeMarker"); });
        // The builder holds this fixture's pointer; each test's SetUp() registers it again with
        // its own.
        platform::Scenes::registerScene("LoadingScene", [this] { buildLoading(); });
    }

    void buildLoading() {
        using namespace platform;
        // The scene can be loaded several times in one test, and the services must exist only
        // once.
        if (!game::GlobalController::ins) {
            SceneObject& services = SceneObject::create("GlobalController");
            services.addComponent<game::GlobalController>();
            services.addComponent<game::SceneController>();
        }
        Canvas& canvas = UiSystem::makeCanvas("Canvas");
        canvas.object().setTag(Canvas::kMainTag);
        Transform& root = canvas.object().transform();
        // Added before its fields are set, which works because its start-up waits for the first
        // frame, after this builder has returned.
        scene = &canvas.object().addComponent<game::LoaingScene>();
        // One-pixel pictures stand for the artwork: red for EN, green for CN, listed in that
        // order.
        Pictures::registerPicture("Test/LoginEN", [] { return Picture{1, 1, {255, 0, 0, 255}}; });
        Pictures::registerPicture("Test/LoginCN", [] { return Picture{1, 1, {0, 255, 0, 255}}; });
        scene->loginBtnTextures = {"Test/LoginEN", "Test/LoginCN"};
        Image& btn = UiSystem::makeImage("tapLoginBtn", root, Vec4{1.f}, Vec2{360.f, 96.f});
        scene->loginBtnImg = &btn;
        scene->tapLoginBtn = &btn.object().addComponent<Button>();
        scene->loginCaption = &UiSystem::makeLabel("Text", btn.object().transform(), "?", 30.f);
        scene->loginResult = &UiSystem::makeLabel("loginResult", root, "", 20.f);
        scene->startupNotice = &UiSystem::makeLabel("StartupNotice", root, "", 20.f);
        // Starts hidden, so a visible notice means that start-up showed it.
        scene->startupNotice->object().setActive(false);
        SceneObject& group = SceneObject::create("CNGroup", &root);
        group.addComponent<UiRect>();
        scene->CNGroup = &group;
        scene->ysxyToggle = &UiSystem::makeToggle("ysxyToggle", group.transform(), Vec2{40.f}, false, {});
        SceneObject& panel = SceneObject::create("ysxyPanel", &root);
        panel.addComponent<UiRect>();
        panel.setActive(false);
        scene->ysxyPanel = &panel;
    }

    // Loads the loading scene and runs its start-up sequence (its first frame).
    void start() {
        platform::Scenes::loadNow("LoadingScene");
        frames(1);
    }
    // A fresh process on the same data folder: everything in memory is gone.
    void restart() {
        // The restart also drops the installed input, drawing and UI, so they are set up again
        // before the scenes are registered and loaded. The files under root_ stay, and start()
        // gives `scene` its new value.
        testsupport::restartAsFreshProcess();
        platform::Input::reset();
        platform::Input::install();
        platform::Render::install();
        platform::UiSystem::install();
        registerScenes();
        start();
    }

    // Calls the button directly, so an element lying over it does not matter here.
    void pressLogin() {
        scene->tapLoginBtn->click();
        settle();
    }
    // Runs frames until the platform's answers have arrived (they come a frame or two later).
    static void settle() { frames(30); }
    bool atHome() const { return platform::Scenes::current() == "HomeScene"; }
    platform::TapLoginPanel* panel() const { return platform::TapLoginPanel::current(); }
    void confirmLogin() {
        ASSERT_NE(panel(), nullptr) << "the login panel is not open";
        panel()->confirm();
        settle();
    }
    // Replaces the whole settings file, so the JSON should hold both realNameVerified and adult.
    static void writeKitRules(const std::string& json) {
        platform::Files::writeFile(platform::AntiAddictionKit::instance().settingsFile(), json);
    }

    // Owned by the loaded scene: null before start(), and stale once another scene has been
    // loaded.
    game::LoaingScene* scene = nullptr;
    LogCapture log;

private:
    std::filesystem::path root_;
    std::filesystem::path savedPackaged_;
};

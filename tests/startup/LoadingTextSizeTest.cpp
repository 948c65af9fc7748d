// The loading screen at every text size: the loading line, the login button, the agreement
// and its panel, and the platform's login panel keep every label inside its panel.
#include <functional>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "content/startup/StartupContent.h"
#include "platform/services/TapLoginPanel.h"
#include "platform/ui/Ui.h"
#include "screen/GameSettings.h"
#include "startup/LoaingScene.h"
#include "support/TextFit.h"

namespace {

using game::GameSettings;

class LoadingTextSizeTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // Registered after the base set-up, so that this content takes the place of the fixture's
        // own loading scene.
        content::registerStartupContent();
    }
};

TEST_F(LoadingTextSizeTest, EveryTextSizeKeepsEveryLoadingScreenLabelInsideItsPanel) {
    for (int size : GameSettings::kTextSizes) {
        SCOPED_TRACE(size);
        GameSettings::Instance().setTextSize(size);
        // The scene is loaded again for each size, with the size already in force. Pointers from
        // the previous round are stale, which is why the canvas is looked up inside the loop.
        start();
        frames(1);
        platform::SceneObject* canvas = platform::SceneObject::find("Canvas");
        ASSERT_NE(canvas, nullptr);
        // The top layer is a tree apart from the canvas, so both are searched for labels.
        auto check = [&](const char* screen) {
            for (const std::string& problem : labelsOutOfPlace(*canvas))
                ADD_FAILURE() << size << " %, " << screen << ": " << problem;
            for (const std::string& problem : labelsOutOfPlace(platform::UiSystem::topLayer().object()))
                ADD_FAILURE() << size << " %, " << screen << " (top layer): " << problem;
        };
        check("loading");
        game::LoaingScene* loadingScene = canvas->getComponent<game::LoaingScene>();
        ASSERT_NE(loadingScene, nullptr);
        // A scene without this panel skips the agreement check. The panel is switched on directly
        // and needs a frame before it is measured.
        if (loadingScene->ysxyPanel) {
            loadingScene->ysxyPanel->setActive(true);
            frames(1);
            check("agreement");
            loadingScene->ysxyPanel->setActive(false);
        }
        loadingScene->OnLoginClicked();
        frames(2);
        // If no panel has opened, its check is skipped; an open one is cancelled so that it does
        // not reach into the next round.
        if (panel()) {
            check("login panel");
            panel()->cancel();
            settle();
        }
    }
}

}  // namespace

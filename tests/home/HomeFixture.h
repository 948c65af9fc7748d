#pragma once
// The home scene as the game builds it, in the game's test world; toasts are recorded too.
#include <stdexcept>
#include <string>
#include <vector>

#include "content/home/HomeContent.h"
#include "core/Consts.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"
#include "screen/GlobalController.h"
#include "support/EnumNames.h"
#include "support/GameWorldFixture.h"

inline std::vector<std::string>& recordedToasts() {
    static std::vector<std::string> toasts;
    return toasts;
}

// Stands in for the battle HUD's floating label: keeps the text and goes back to the pool.
class RecordingToast : public game::ToastLabel {
public:
    void initText(std::string_view text) override {
        recordedToasts().emplace_back(text);
        game::GameObjectPool::Instance().RecycleObj(object());
    }
};

class HomeTest : public GameWorldTest {
protected:
    HomeTest() : GameWorldTest("home-test") {}

    void SetUp() override {
        GameWorldTest::SetUp();
        recordedToasts().clear();
        platform::Templates::registerTemplate(
            game::PathConst::FLY_LABEL, [](platform::Transform* parent) -> platform::SceneObject& {
                platform::SceneObject& o = platform::SceneObject::create("FlyLabel", parent);
                o.addComponent<RecordingToast>();
                return o;
            });
    }

    // Builds the home scene on the save as it stands and lets its objects start.
    void openHome() {
        content::registerHomeContent();
        platform::Scenes::loadNow(content::kHomeSceneName);
        frames(2);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::runFrame(1.f / 60.f);
    }
    // The component of that type on the home canvas, shown or hidden.
    template <typename T>
    static T& inScene() {
        platform::SceneObject* canvas = platform::SceneObject::find("HomeCanvas");
        if (!canvas) throw std::runtime_error("the home scene has no HomeCanvas");
        T* c = canvas->getComponentInChildren<T>(true);
        if (!c) throw std::runtime_error("the home scene lacks a component it needs");
        return *c;
    }
    static platform::SettingsStore& store() { return platform::SettingsStore::instance(); }
};

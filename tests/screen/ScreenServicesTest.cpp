// The screen services: the main canvas lookup, the toasts and the language labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/LanguageTables.h"
#include "data/ConfigManager.h"
#include "platform/core/EngineFixture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "screen/GlobalController.h"
#include "screen/LanguageUtils.h"
#include "support/LogCapture.h"

using namespace game;
using platform::SceneObject;

namespace {

class SceneServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builders are empty, so a loaded scene holds no more than what the test puts into it.
        // Two names are needed to have a real scene change.
        platform::Scenes::registerScene("Home", [] {});
        platform::Scenes::registerScene("Battle", [] {});
        platform::Scenes::loadNow("Home");
    }
};

TEST_F(SceneServicesTest, TheCanvasIsSearchedOncePerScene) {
    SceneObject& holder = SceneObject::create("GlobalController");
    auto& gc = holder.addComponent<GlobalController>();
    // One frame lets the component's hooks run before the static pointer is checked.
    frames(1);
    EXPECT_EQ(GlobalController::ins, &gc);

    SceneObject& first = SceneObject::create("Canvas A");
    auto& canvasA = first.addComponent<platform::Canvas>();
    first.setTag("MainCanvas");
    EXPECT_EQ(gc.getCanvasRT(), &canvasA.rect());
    // With the tag gone a new search would find nothing, so the unchanged answer can come only
    // from the stored canvas.
    first.setTag("Untagged");
    EXPECT_EQ(gc.getCanvasRT(), &canvasA.rect()) << "cached within the scene";

    // The test goes on using gc after this load, so the controller has to outlive the scene it was
    // created in.
    platform::Scenes::loadNow("Battle");
    SceneObject& second = SceneObject::create("Canvas B");
    auto& canvasB = second.addComponent<platform::Canvas>();
    second.setTag("MainCanvas");
    EXPECT_EQ(gc.getCanvasRT(), &canvasB.rect()) << "searched again after the scene change";
    // Taking the tag off and changing the scene leaves nothing to find, and the answer must be
    // null, not the canvas of the scene before.
    second.setTag("Untagged");
    platform::Scenes::loadNow("Home");
    EXPECT_EQ(gc.getCanvasRT(), nullptr) << "a scene without a canvas";
    // Added after a null answer in the same scene, and still found by the next lookup: a failed
    // search is not stored, only a canvas is. The tagged object has no Canvas component, which
    // gives null again, this time with a log line.
    SceneObject::create("Not a canvas").setTag("MainCanvas");
    // The capture starts right before the call, so the single line counted belongs to this lookup.
    LogCapture log;
    EXPECT_EQ(gc.getCanvasRT(), nullptr);
    EXPECT_EQ(log.countContaining("has no canvas"), 1);
}

// A toast label that records its texts and returns itself to the pool when told.
class RecordingLabel : public ToastLabel {
public:
    std::vector<std::string> texts;
    // Copies the text, since the view may not outlive the call. Texts add up over reuse, so back()
    // is the latest one.
    void initText(std::string_view text) override { texts.emplace_back(text); }
};

TEST_F(SceneServicesTest, ToastsTakeLabelsFromThePoolOrTheTemplate) {
    int built = 0;
    // The builder refers to the local counter, so it must not be called once the test has ended;
    // clearRegistry below drops it.
    platform::Templates::registerTemplate(
        PathConst::FLY_LABEL, [&built](platform::Transform* p) -> SceneObject& {
            ++built;
            SceneObject& o = SceneObject::create("FlyLabelPrefab(Clone)", p);
            o.addComponent<RecordingLabel>();
            return o;
        });
    SceneObject& holder = SceneObject::create("GlobalController");
    auto& gc = holder.addComponent<GlobalController>();
    // An empty pool forces the first toast to build its label from the template.
    GameObjectPool::Instance().ClearAllPool();

    gc.showToast("请先同意隐私协议");
    ASSERT_EQ(built, 1);
    // The template names its object "FlyLabelPrefab(Clone)", so finding it under the pool name
    // shows that showToast renamed it. The pool hands objects out by that name.
    SceneObject* label = SceneObject::find(NodePoolNameConst::FLY_LABEL);
    ASSERT_NE(label, nullptr) << "a new label carries the pool name";
    EXPECT_EQ(label->getComponent<RecordingLabel>()->texts, (std::vector<std::string>{"请先同意隐私协议"}));

    // Puts the label back by hand, as a toast does when it ends. The next toast must take this
    // same object, switch it on again and leave the build count at 1.
    GameObjectPool::Instance().RecycleObj(*label);
    gc.showToast("Login Fail");
    EXPECT_EQ(built, 1) << "the pooled label is used again";
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(label->getComponent<RecordingLabel>()->texts.back(), "Login Fail");

    // With the registry and the pool both empty there is no source left for a label, and the toast
    // must end in a log line instead of a crash.
    platform::Templates::clearRegistry();
    GameObjectPool::Instance().ClearAllPool();
    LogCapture log;
    gc.showToast("lost");
    EXPECT_EQ(log.countContaining("toast \"lost\" not shown"), 1);
}

TEST_F(SceneServicesTest, LanguageUtilsFillsTheLabelsOfItsScene) {
    // Each row holds a text id, the Chinese text and the English one. The texts expected below
    // come from the Chinese column.
    data::ConfigManager::LoadConfigBytes(languageTables({}, {{"10", "设置", "Settings"},
                                                             {"11", "震动", "Vibration"},
                                                             {"12", "点击关闭", "Tap to close"},
                                                             {"14", "失败", "Failed"},
                                                             {"15", "胜利", "Victory"},
                                                             {"16", "继续", "Continue"},
                                                             {"17", "退出", "Exit"}}));
    SceneObject& ui = SceneObject::create("ui");
    auto label = [&ui] {
        return &SceneObject::create("label", &ui.transform()).addComponent<platform::Label>();
    };
    struct Panel {
        LanguageUtils* utils;
        std::vector<platform::Label*> home, battle;
    };
    auto makePanel = [&](LanguageUtils::LuaguageSceneType type) {
        Panel p;
        p.utils = &SceneObject::create("LanguageUtils", &ui.transform()).addComponent<LanguageUtils>();
        p.home = {label(), label(), label()};
        // Each panel gets both groups of labels, whatever its scene type, so the test can also see
        // that the group of the other scene stays blank.
        p.battle = {label(), label(), label(), label()};
        // The order in the two vectors has to match the expected lists at the end: setting,
        // vibration and exit tip for home; failure, victory, continue and exit for battle.
        p.utils->settingBtn = p.home[0];
        p.utils->vibrateBtn = p.home[1];
        p.utils->settingExitTip = p.home[2];
        p.utils->resultFailTitle = p.battle[0];
        p.utils->resultSuccTitle = p.battle[1];
        p.utils->continueBtn = p.battle[2];
        p.utils->resultExitBtn = p.battle[3];
        // Set after the component is added but before the first frame, which is when the labels
        // are filled.
        p.utils->scene = type;
        return p;
    };
    auto texts = [](const std::vector<platform::Label*>& labels) {
        std::vector<std::string> out;
        for (auto* l : labels) out.push_back(l->text());
        return out;
    };
    Panel home = makePanel(LanguageUtils::LuaguageSceneType::Home);
    Panel battle = makePanel(LanguageUtils::LuaguageSceneType::Battle);
    // A type that is neither Home nor Battle must leave both groups untouched.
    Panel other = makePanel(static_cast<LanguageUtils::LuaguageSceneType>(2));
    frames(1);
    // The labels keep their own texts, so the tables can go before the checks, and no later test
    // finds them loaded.
    data::ConfigManager::Clear();
    EXPECT_EQ(texts(home.home), (std::vector<std::string>{"设置", "震动", "点击关闭"}));
    EXPECT_EQ(texts(home.battle), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(texts(battle.battle), (std::vector<std::string>{"失败", "胜利", "继续", "退出"}));
    EXPECT_EQ(texts(battle.home), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(texts(other.home), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(texts(other.battle), (std::vector<std::string>{"", "", "", ""}));
}

}  // namespace

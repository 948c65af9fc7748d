#pragma once
// The home panel: chapter name and progress, the coins owned, the start and settings buttons.
#include "core/EventConst.h"
#include "platform/scene/Component.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

namespace game {

class HomeUI : public platform::Component {
public:
    // Set by the scene.
    platform::SceneObject* settingPanel = nullptr;
    platform::Label* chapterName = nullptr;
    platform::Label* chapterProcess = nullptr;
    platform::Label* nowCoinText = nullptr;
    // Endless mode's button and its caption (with the best run); shown once it is open.
    platform::SceneObject* endlessBtn = nullptr;
    platform::Label* endlessText = nullptr;
    // "Continue the battle" and where it stood; shown while a battle cut short can go on.
    platform::SceneObject* resumeBtn = nullptr;
    platform::Label* resumeText = nullptr;
    static constexpr int kTextResumeBattle = 710;
    static constexpr int kTextResumeWhere = 711;

    // The chapter is the same forest in every language.
    // The chapter's name is LanguageCfg text kChapterNameTextBase + chapter.
    static constexpr int kChapterNameTextBase = 4000;

    void initHome();
    void onClickStartBtn();
    void onClickEndlessBtn();
    void onClickResumeBtn();
    void onClickSettingPanel();
    void freshCoinCountEvent(void* sender, GameEventArgs& args);

protected:
    void onActivated() override;
    void onStart() override;
    void onDestroyed() override;

private:
    void freshCoinCount();
    void freshResume();
    bool registered_ = false;
};

}  // namespace game

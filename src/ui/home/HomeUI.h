#pragma once
// The home panel: chapter name and progress, the coins owned, the start and settings buttons.
#include <string>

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
    // The chapter choice: the previous and next buttons (hidden at the ends of the chapters
    // open) and the chosen chapter's records. Optional.
    platform::SceneObject* prevChapterBtn = nullptr;
    platform::SceneObject* nextChapterBtn = nullptr;
    platform::Label* chapterRecord = nullptr;
    // The statistics page and its text. Optional.
    platform::SceneObject* statsPanel = nullptr;
    platform::Label* statsText = nullptr;

    // The chapter is the same forest in every language.
    // The chapter's name is LanguageCfg text kChapterNameTextBase + chapter.
    static constexpr int kChapterNameTextBase = 4000;

    void initHome();
    // The chapter the start button plays: from 1 to the saved chapter, the saved one at first.
    int chosenChapter() const;
    // Moves the choice by step chapters, kept within the chapters open.
    void onClickChapterStep(int step);
    void onClickStatsBtn();
    void onClickCloseStats();
    // The statistics page's text, from the saved totals.
    static std::string statsPageText();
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
    void freshChapter();
    bool registered_ = false;
    int chosen_ = 0;  // 0: the saved chapter
};

}  // namespace game

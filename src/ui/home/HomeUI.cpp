/*
 * Drives the home panel: it fills the labels from the saved progress and turns button clicks into
 * scene loads. Each activation runs initHome, which drops the player's chapter choice and redraws
 * the chapter, the coins and the resume and endless buttons. In between, a chapter step redraws
 * only the chapter part and the coin event only the coin label. chosenChapter turns chosen_ and
 * the save into the chapter to play, and both the display and the start button go through it.
 */
#include "ui/home/HomeUI.h"

#include <optional>
#include <string>
#include <utility>

#include <utility>
#include "core/BattleCheckpoint.h"

#include "core/Campaign.h"
#include "core/Consts.h"
#include "core/EndlessRecord.h"
#include "core/EventManager.h"
#include "core/GameUtils.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Graphics.h"
#include "ui/home/HomeActions.h"

namespace game {

namespace {
// The common texts of the endless button (the battle's screens share them).
constexpr int kTextEndless = 463;
constexpr int kTextBest = 465;
// The campaign's texts.
constexpr int kTextRecords = 601;
constexpr int kTextNoRecord = 602;
constexpr int kTextBattles = 610;
constexpr int kTextWins = 611;
constexpr int kTextCoinsEarned = 612;
constexpr int kTextCoinsSpent = 613;
constexpr int kTextTimePlayed = 614;
constexpr int kTextKillsByKind = 615;
constexpr int kTextKindBase = 620;  // kinds 1 to 10

// m:ss, or h:mm:ss past an hour.
std::string clock(int32_t seconds) {
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // A negative time counts as 0 and shows as 0:00.
    const int s = seconds > 0 ? seconds : 0;
    // 3725 seconds give 1, 62 % 60 = 2 and 5, shown as 1:02:05; 125 seconds fall through to 2:05.
    if (s >= 3600) return std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
    return std::to_string(s / 60) + ":" + two(s % 60);
}
}  // namespace

void HomeUI::onStart() {
    // Checked, not relied on: activation runs while the scene is still setting them.
    platform::checkSceneRefs(
        *this, "HomeUI",
        {SCENE_REF(settingPanel), SCENE_REF(chapterName), SCENE_REF(chapterProcess), SCENE_REF(nowCoinText)});
    EventManager::Instance().AddEvent(EventConst::OnCoinCountChange, {this, &HomeUI::freshCoinCountEvent});
    // Set only after the registration, so that a component destroyed before it started takes
    // nothing off the bus.
    registered_ = true;
}

void HomeUI::onDestroyed() {
    // The bus outlives the scene: take back exactly what was registered.
    if (registered_)
        EventManager::Instance().RemoveEvent(EventConst::OnCoinCountChange,
                                             {this, &HomeUI::freshCoinCountEvent});
    registered_ = false;
}

void HomeUI::onActivated() {
    initHome();
}

void HomeUI::initHome() {
    // Must come before freshChapter, which reads it through chosenChapter. A choice made on an
    // earlier visit ends here and the saved chapter shows again.
    chosen_ = 0;
    freshChapter();
    freshCoinCount();
    freshResume();
    const bool endless = EndlessRecord::isOpen();
    if (endlessBtn && endlessBtn->activeSelf() != endless) endlessBtn->setActive(endless);
    if (endless && endlessText) {
        std::string caption = GameUtils::getLanguageCommonString(kTextEndless);
        if (const int32_t best = EndlessRecord::bestSeconds(); best > 0) {
            // A best of 125 seconds gives 2 minutes and ss = 5, padded to 2:05. Hours are not
            // split off as in clock: 3725 seconds show as 62:05.
            const std::string ss = std::to_string(best % 60);
            caption += "  " + GameUtils::getLanguageCommonString(kTextBest) + " " +
                       std::to_string(best / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
        }
        endlessText->setText(caption);
    }
}

int HomeUI::chosenChapter() const {
    const int saved = PlayerData::Instance().GameLv();
    // A chosen_ of 0 stands for the saved chapter. The choice is clamped at every read, not just
    // when it is made, so it follows a change of the save or of maxLv.
    return Campaign::clampChapter(chosen_ > 0 ? chosen_ : saved, saved, GlobalData::Instance().maxLv);
}

void HomeUI::onClickChapterStep(int step) {
    const int saved = PlayerData::Instance().GameLv();
    // Steps from the chapter on show, not from the raw chosen_, which may still be 0: with chapter
    // 5 saved and nothing chosen, a step of -1 asks for 4.
    chosen_ = Campaign::clampChapter(chosenChapter() + step, saved, GlobalData::Instance().maxLv);
    freshChapter();
}

void HomeUI::freshChapter() {
    const int chapter = chosenChapter();
    // Clamping maxLv itself yields the last chapter open to the player, the end at which the next
    // button disappears.
    const int top = Campaign::clampChapter(GlobalData::Instance().maxLv, PlayerData::Instance().GameLv(),
                                           GlobalData::Instance().maxLv);
    // Chapter 3 reads its name from text 4003 and shows 1-3 below as its progress.
    if (chapterName) chapterName->setText(GameUtils::getLanguageString(kChapterNameTextBase + chapter));
    if (chapterProcess) chapterProcess->setText("1-" + std::to_string(chapter));
    if (prevChapterBtn && prevChapterBtn->activeSelf() != (chapter > 1))
        prevChapterBtn->setActive(chapter > 1);
    if (nextChapterBtn && nextChapterBtn->activeSelf() != (chapter < top))
        nextChapterBtn->setActive(chapter < top);
    if (chapterRecord) {
        const Campaign::ChapterRecord r = Campaign::record(chapter);
        if (r.wins + r.losses == 0) {
            chapterRecord->setText(GameUtils::getLanguageCommonString(kTextNoRecord));
        } else {
            // A best time of 0 counts as none and shows as a dash, not as 0:00.
            chapterRecord->setText(GameUtils::getFormatString(
                GameUtils::getLanguageCommonString(kTextRecords),
                r.bestSeconds > 0 ? clock(r.bestSeconds) : "-", r.mostKills, r.wins, r.losses));
        }
    }
}

std::string HomeUI::statsPageText() {
    const Campaign::Totals t = Campaign::totals();
    const auto text = [](int id) { return GameUtils::getLanguageCommonString(id); };
    std::string out = text(kTextBattles) + "  " + std::to_string(t.battles) + "\n" + text(kTextWins) + "  " +
                      std::to_string(t.wins) + "\n" + text(kTextCoinsEarned) + "  " +
                      std::to_string(t.coinsEarned) + "\n" + text(kTextCoinsSpent) + "  " +
                      std::to_string(t.coinsSpent) + "\n" + text(kTextTimePlayed) + "  " +
                      clock(t.secondsPlayed) + "\n" + text(kTextKillsByKind) + ":";
    if (t.killsByKind.size() == 0) out += "  0";
    // Three kinds a line, so that all ten fit the page.
    int shown = 0;
    for (const auto& [kind, n] : t.killsByKind) {
        // Kinds 1 to 10 have names from kTextKindBase on, so kind 7 reads text 626. Another kind
        // is listed by its number, such as #12, instead of reading a text that belongs to
        // something else.
        const bool named = kind >= 1 && kind <= 10;
        // shown counts entries, not kind numbers: entries 0, 3, 6 and 9 open a new line, so ten
        // kinds take four lines.
        out += (shown++ % 3 == 0 ? "\n  " : "    ") +
               (named ? text(kTextKindBase + kind - 1) : "#" + std::to_string(kind)) + " " +
               std::to_string(n);
    }
    return out;
}

void HomeUI::onClickStatsBtn() {
    if (statsText) statsText->setText(statsPageText());
    if (statsPanel) statsPanel->setActive(true);
}

void HomeUI::onClickCloseStats() {
    if (statsPanel) statsPanel->setActive(false);
}

void HomeUI::freshResume() {
    const std::optional<BattleCheckpoint> checkpoint = BattleCheckpoint::load();
    // The empty case is tested first, so the chapter is read only from a checkpoint that exists,
    // and a true show also covers the reads for the text below. A battle in a chapter beyond the
    // saved one is not offered.
    const bool show = checkpoint && checkpoint->chapter <= PlayerData::Instance().GameLv();
    if (resumeBtn && resumeBtn->activeSelf() != show) resumeBtn->setActive(show);
    if (show && resumeText)
        resumeText->setText(GameUtils::getLanguageCommonString(kTextResumeBattle) + "\n" +
                            GameUtils::getFormatString(GameUtils::getLanguageCommonString(kTextResumeWhere),
                                                       checkpoint->chapter, checkpoint->wave));
}

void HomeUI::onClickResumeBtn() {
    // Loaded again because the checkpoint can be gone since the button was drawn. Then freshResume
    // hides the button and no scene is loaded.
    if (!BattleCheckpoint::load()) {
        freshResume();
        return;
    }
    platform::Scenes::SceneArgs args;
    // Only a mark to resume is passed; the checkpoint just loaded is not handed over.
    args.values.emplace(StringConst::ResumeBattleArg, 1);
    HomeActions::loadScene(StringConst::BattleSceneName, std::move(args));
}

void HomeUI::freshCoinCount() {
    if (nowCoinText) nowCoinText->setText(std::to_string(PlayerData::Instance().CoinCount()));
}

// Ignores the event's data and reads the balance from PlayerData, so the label follows the save
// whoever sent the event.
void HomeUI::freshCoinCountEvent(void*, GameEventArgs&) {
    freshCoinCount();
}

void HomeUI::onClickEndlessBtn() {
    // Asked again at the click, so a button still on screen does not start the mode while it is
    // closed.
    if (EndlessRecord::isOpen()) HomeActions::loadScene(StringConst::EndlessSceneName);
}

void HomeUI::onClickStartBtn() {
    // The chosen chapter; the battle plays it only while it is open (at most the saved one).
    platform::Scenes::SceneArgs args;
    // Passed even when the player chose nothing; it is then the saved chapter.
    args.values.emplace(StringConst::ReplayLevelArg, chosenChapter());
    HomeActions::loadScene(StringConst::BattleSceneName, std::move(args));
}

void HomeUI::onClickSettingPanel() {
    if (settingPanel) settingPanel->setActive(true);
}

}  // namespace game

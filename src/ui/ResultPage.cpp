/*
 * Settles a finished battle and fills the page that reports it. showResult works out the payout,
 * adds it to the savings and submits records before it writes the labels, because they print
 * payout_, replay_ and newRecords_. shown_ stops a second call while the page is up and is cleared
 * by hideResult, but paid_ stays set, so a page shown again redraws without paying or opening a
 * chapter. returnHome and playAgain both hide the page before they ask for a scene.
 */
#include "ui/ResultPage.h"

#include "core/Campaign.h"
#include "core/EndlessRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "analytics/TapTapEventManager.h"
#include "core/Consts.h"
#include "core/GameUtils.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "core/SceneController.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/scene/Scenes.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Graphics.h"
#include "ui/BattleTexts.h"
#include "ui/HudBattle.h"

namespace game {

namespace {

// Savings never wrap round to a debt, however many coins a run collects.
int32_t addCoins(int32_t saved, int32_t earned) {
    // Added in 64 bits, since signed 32-bit overflow is undefined. 2147483600 saved and 100 earned
    // make 2147483700, so the 32-bit maximum 2147483647 comes back.
    const int64_t sum = static_cast<int64_t>(saved) + static_cast<int64_t>(earned);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    // A negative total leaves the savings as they were: 50 saved and -80 earned returns 50.
    if (sum < 0) return saved;
    return static_cast<int32_t>(sum);
}

}  // namespace

// The references listed are those used without a null test; the optional labels and buttons are
// tested where they are used.
void ResultPage::onStart() {
    platform::checkSceneRefs(
        *this, "ResultPage",
        {SCENE_REF(failPanel), SCENE_REF(succPanel), SCENE_REF(coinCountText), SCENE_REF(chapterText),
         SCENE_REF(timeText), SCENE_REF(killText), SCENE_REF(levelText), SCENE_REF(upgradesText)});
}

void ResultPage::showResult(ResultType type, float progress) {
    if (shown_) return;
    shown_ = true;
    object().setActive(true);
    HudBattle& battle = HudBattle::current();
    const int32_t coins = battle.coinCount();
    const bool won = type != ResultType::Fail;
    // A battle pays and reports once, whatever is asked of the page later.
    const bool pay = !paid_;
    paid_ = true;
    PlayerData& data = PlayerData::Instance();
    const int32_t lv = data.GameLv();
    // Outside a battle the saved level stands in, so playedLevel_ equals lv and a win still opens
    // the next chapter.
    playedLevel_ = battle.inBattle() ? battle.levelId() : lv;
    const bool endless = battle.endless();
    if (pay) {
        // Kept in a field because the saved level may have moved on by a later showing, when
        // asking again could give another answer.
        replay_ = !endless &&
                  Campaign::isReplay(playedLevel_, lv, GlobalData::Instance().maxLv, EndlessRecord::isOpen());
        // Endless battles pay just the coins picked up; a chapter's payout also depends on the
        // result, the replay and the progress.
        payout_ =
            endless ? coins : Campaign::payout(Campaign::ruleOf(playedLevel_), won, replay_, progress, coins);
        data.setCoinCount(addCoins(data.CoinCount(), payout_));
        const float seconds = battle.inBattle() ? platform::GameTime::time() - battle.battleStartTime() : 0.f;
        data::IntMap kinds;
        for (const auto& [kind, n] : battle.killsByKind()) kinds.set(kind, n);
        Campaign::addBattle(won, seconds, payout_, kinds);
        if (!endless && battle.inBattle())
            newRecords_ = Campaign::submit(playedLevel_, won, seconds, battle.killCount());
        // The first battle's hints are over.
        Campaign::closeHints();
    }
    coinCountText->setText(std::to_string(payout_));
    showSummary();
    if (!endless) showCampaign(won, progress, coins, newRecords_.any());
    showChoices(type);
    if (type == ResultType::Fail) {
        if (pay) TapTapEventManager::TapTapEventLvFail(lv, progress);
        succPanel->setActive(false);
        failPanel->setActive(true);
        return;
    }
    succPanel->setActive(true);
    failPanel->setActive(false);
    // What follows reports the win and advances the save, so it belongs to the paying call alone.
    if (!pay) return;
    // A chapter played again after it was won opens nothing new.
    if (playedLevel_ != lv) {
        TapTapEventManager::TapTapEventLvSucc(playedLevel_);
        return;
    }
    TapTapEventManager::TapTapEventLvSucc(lv);
    // With maxLv at 10, winning chapter 9 saves 10, while winning chapter 10 leaves the level
    // alone.
    if (lv < GlobalData::Instance().maxLv) data.setGameLv(lv + 1);
}

void ResultPage::showCampaign(bool won, float progress, int32_t picked, bool newRecord) {
    (void)picked;
    const Campaign::PayoutRule rule = Campaign::ruleOf(playedLevel_);
    // The bonus alone, while coinCountText shows the whole payout.
    const int32_t extra = Campaign::bonus(rule, won, replay_, progress);
    const auto text = [](int id) { return GameUtils::getLanguageCommonString(id); };
    // Whole percent, rounded down: 0.999 prints 99. The finite test comes first because clamp lets
    // NaN through, and converting NaN to int is undefined.
    const auto pct = [](float p) {
        return std::to_string(
            static_cast<int>(std::floor(std::clamp(std::isfinite(p) ? p : 0.f, 0.f, 1.f) * 100.f)));
    };
    // One text for each mix of won or lost and first time or replay. The arguments must keep
    // matching the text they are passed to.
    if (payoutText) {
        std::string line;
        if (won && !replay_)
            line = GameUtils::getFormatString(text(603), extra);
        else if (won)
            line = GameUtils::getFormatString(text(604), extra, rule.replayPercent);
        else if (!replay_)
            line =
                GameUtils::getFormatString(text(605), extra, rule.winCoins, rule.lossPercent, pct(progress));
        else
            line = GameUtils::getFormatString(text(617), extra, rule.winCoins, rule.lossPercent,
                                              pct(progress), rule.replayPercent);
        payoutText->setText(line);
    }
    if (recordText) {
        // Read after showResult has submitted the battle; in the other order a new record's line
        // could carry the old figures.
        const Campaign::ChapterRecord r = Campaign::record(playedLevel_);
        // Zero seconds counts as no best time yet and prints a dash.
        const std::string best =
            r.bestSeconds > 0 ? BattleTexts::clock(static_cast<float>(r.bestSeconds)) : std::string("-");
        // A new record leads the line, with the records alone.
        const std::string line =
            newRecord ? text(606) + " · " + GameUtils::getFormatString(text(616), best, r.mostKills)
                      : GameUtils::getFormatString(text(601), best, r.mostKills, r.wins, r.losses);
        recordText->setText(line);
    }
}

void ResultPage::showChoices(ResultType type) {
    const bool won = type != ResultType::Fail;
    if (playAgainLabel)
        playAgainLabel->setText(
            GameUtils::getLanguageCommonString(won ? BattleTexts::PlayAgain : BattleTexts::TryAgain));
    if (continueButton) continueButton->setActive(won);
    if (exitButton) exitButton->setActive(!won);
    if (exitLabel) exitLabel->setText(GameUtils::getLanguageCommonString(BattleTexts::GoHome));
}

void ResultPage::showSummary() {
    HudBattle& battle = HudBattle::current();
    // Without a battle the summary labels keep the text they had.
    if (!battle.inBattle()) return;
    const int32_t chapter = battle.levelId();
    if (battle.endless())
        chapterText->setText(GameUtils::getLanguageCommonString(BattleTexts::Endless) + "  " +
                             GameUtils::getLanguageCommonString(BattleTexts::Best) + " " +
                             BattleTexts::clock(static_cast<float>(EndlessRecord::bestSeconds())) + "  " +
                             std::to_string(EndlessRecord::bestKills()));
    else
        chapterText->setText(GameUtils::getLanguageCommonString(1) + std::to_string(chapter) + "  " +
                             BattleTexts::chapterName(chapter));
    timeText->setText(BattleTexts::clock(platform::GameTime::time() - battle.battleStartTime()));
    killText->setText(std::to_string(battle.killCount()));
    levelText->setText(GameUtils::getLanguageCommonString(BattleTexts::LevelPrefix) +
                       std::to_string(battle.battleLv()));
    const std::vector<std::string> taken = upgradesTaken(battle.takenSkills(), battle.heroSkills());
    std::string text;
    // The gap goes in only once text holds something, so the line does not start with spaces.
    for (const std::string& t : taken) text += (text.empty() ? "" : "   ") + t;
    upgradesText->setText(text.empty() ? GameUtils::getLanguageCommonString(BattleTexts::None) : text);
}

// Both panels go off too, so neither is left on until showResult picks one.
void ResultPage::hideResult() {
    shown_ = false;
    object().setActive(false);
    failPanel->setActive(false);
    succPanel->setActive(false);
}

void ResultPage::returnHome() {
    hideResult();
    loadHomeScene();
}

void ResultPage::playAgain() {
    if (HudBattle::current().endless()) {
        hideResult();
        if (SceneController::ins)
            SceneController::ins->loadScene(StringConst::EndlessSceneName, {});
        else
            platform::Scenes::load(StringConst::EndlessSceneName);
        return;
    }
    // playedLevel_ is 0 until a result has been shown.
    const int level = playedLevel_ > 0 ? playedLevel_ : PlayerData::Instance().GameLv();
    hideResult();
    platform::Scenes::SceneArgs args;
    // The chapter travels as an argument because a win may have raised the saved level: after
    // winning 9 the save says 10, yet 9 is loaded.
    args.values.emplace(StringConst::ReplayLevelArg, level);
    if (SceneController::ins) {
        SceneController::ins->loadScene(StringConst::BattleSceneName, std::move(args));
        // args has been moved from by now, so control must not reach the load below.
        return;
    }
    platform::Scenes::load(StringConst::BattleSceneName, std::move(args));
}

}  // namespace game

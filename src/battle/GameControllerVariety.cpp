// Runs that differ: timed power-ups from elites and chests, an elite about once a minute, the
// level-up panel's reroll and skip, and the boss's second phase (a ring of its kind or rage at
// half its hit points, and a ring of its kind whenever it has stood alone with the hero for the
// chapter's BossLonelySeconds). The numbers come from the chapter's ChapterRuleCfg row.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "core/BattleSettings.h"
#include "core/EventManager.h"
#include "core/GameUtils.h"
#include "data/ConfigManagers.h"
#include "enemies/EnemyBase.h"
#include "pickups/GamePropsController.h"
#include "pickups/Props.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "ui/BattleTexts.h"
#include "ui/GameUIController.h"
#include "ui/UIExp.h"

namespace game {

namespace {
// The first elite comes half a period in, the next ones a whole period apart.
constexpr float kFirstEliteShare = 0.5f;
constexpr float kRageSpeedMul = 1.4f;
constexpr float kRageAttackCdMul = 0.6f;
constexpr float kRingRadius = 4.f;

bool liveEnemy(const EnemyBase* e) {
    return e && !e->isNotAlive();
}
}  // namespace

// Clears what the last battle left. A null rules_ stays legal afterwards: the code below tests it
// and falls back to no elites, no rerolls and no skips. With EliteEvery at 60, the first elite is
// due 30 s from now. A negative aloneSince_ means the boss's lonely clock is not running.
void GameController::initVariety() {
    rules_ = data::ChapterRuleCfgMgr::Instance().GetDataByID(nowLevelId_);
    if (!rules_)
        platform::logWarn("chapter {} has no row in ChapterRuleCfg; no elites, rerolls or skips",
                          nowLevelId_);
    variety_ = VarietyStats{};
    rerollsUsed_ = 0;
    skipsUsed_ = 0;
    freeChoice_ = false;
    elites_.clear();
    phasedBosses_.clear();
    aloneSince_ = -1.f;
    lonelyCallAt_ = -1.f;
    nextEliteTime_ = platform::GameTime::time() + (rules_ ? rules_->EliteEvery * kFirstEliteShare : 0.f);
}

void GameController::takePowerUp(PropsType kind) {
    const int index = powerUpIndex(kind);
    // A negative index marks a kind that is no power-up. Past this point the index picks the
    // counter, the skill id and the text, so those three must keep the same order.
    if (index < 0 || !playerScript || !playerScript->playerSkillController) return;
    variety_.powerUps[static_cast<std::size_t>(index)] += 1;
    playerScript->playerSkillController->addPowerUp(kPowerUpSkillIds[index]);
    ShowDamageTextData text(playerPosition(),
                            GameUtils::getLanguageCommonString(BattleTexts::PowerUpBase + index),
                            FlyTextType::AddHudun);
    EventManager::Instance().SendEvent(this, EventConst::ShowDamageText, text);
}

void GameController::openChest(const platform::Vec3& pos) {
    if (!isGameing()) return;
    variety_.chests += 1;
    // Without a rules row the rate of 1 favours the power-up over the free upgrade.
    const float rate = rules_ ? rules_->ChestPowerUpRate : 1.f;
    if (platform::Random::value() < rate) {
        if (gamePropsController)
            gamePropsController->createPowerUp(powerUpKind(platform::Random::range(0, kPowerUpKinds)), pos);
        return;
    }
    variety_.freeUpgrades += 1;
    offerFreeChoice();
}

void GameController::offerFreeChoice() {
    if (!playerScript || !playerScript->playerSkillController || !isGameing()) return;
    const bool panel = uiController && uiController->chooseSkillPanel;
    if (panel && BattleSettings::chooseUpgrades()) {
        pendingChoices_ += 1;
        // A choice already on the panel keeps its own freeChoice_ value; this one just waits in
        // pendingChoices_.
        if (choosing_) return;  // it follows the choice on the panel now
        // Set before the offer because showChoicePanel copies it to the panel; undone below when
        // no offer could be made, and the upgrade is then granted directly.
        freeChoice_ = true;
        if (offerSkillChoice()) return;
        freeChoice_ = false;
        pendingChoices_ = 0;
    }
    const std::vector<SkillLvUpInfo> draw = getNewSkillsIdToChoose();
    // Without a panel choice the first Attribute upgrade in the draw wins, even behind other
    // types; if there is none, the first entry is taken.
    const auto pick = std::find_if(
        draw.begin(), draw.end(), [](const SkillLvUpInfo& c) { return c.skillType == SkillType::Attribute; });
    const SkillLvUpInfo grant = pick != draw.end() ? *pick : draw.front();
    takenSkills_.push_back(grant);
    playerScript->playerSkillController->addPlayerSkill(grant.skillType, grant.skillId);
}

// Callers must have checked uiController and its panel, as rerollChoices does; only uiExp may be
// missing, and the level then shows as 1.
void GameController::showChoicePanel(const std::vector<SkillLvUpInfo>& choices) {
    ChoicePanelExtras extras;
    extras.rerollsLeft = rerollsLeft();
    extras.skipsLeft = skipsLeft();
    extras.skipCoins = rules_ ? rules_->SkipCoins : 0;
    extras.freeChoice = freeChoice_;
    uiController->chooseSkillPanel->showChoices(
        choices, uiController->uiExp ? uiController->uiExp->nowShowLv : 1, extras);
}

int GameController::rerollsLeft() const {
    return std::max((rules_ ? rules_->Rerolls : 0) - rerollsUsed_, 0);
}

int GameController::skipsLeft() const {
    return std::max((rules_ ? rules_->Skips : 0) - skipsUsed_, 0);
}

bool GameController::rerollChoices() {
    if (!choosing_ || rerollsLeft() <= 0 || !uiController || !uiController->chooseSkillPanel) return false;
    // Spent before the panel is shown again, so that rerollsLeft already gives it the lower
    // number. The pending choice stays open.
    ++rerollsUsed_;
    variety_.rerolls += 1;
    showChoicePanel(getNewSkillsIdToChoose());
    return true;
}

bool GameController::skipChoice() {
    if (!choosing_ || skipsLeft() <= 0 || !isGameing()) return false;
    ++skipsUsed_;
    variety_.skips += 1;
    if (rules_ && rules_->SkipCoins > 0) AddCoin(rules_->SkipCoins, nullptr);
    // A skip uses up one waiting choice. With two pending, one remains and is offered at once;
    // when none remains or the offer fails, the choosing ends. Either way the skip is spent and
    // the result is true.
    pendingChoices_ = std::max(pendingChoices_ - 1, 0);
    freeChoice_ = false;
    if (pendingChoices_ > 0 && offerSkillChoice()) return true;
    endSkillChoice();
    return true;
}

void GameController::showBattleTip(int textId) {
    if (uiController) uiController->showBattleTip(textId);
}

void GameController::considerElite(EnemyBase* enemy, bool at) {
    if (!rules_ || !enemy || !liveEnemy(enemy) || (enemy->enemyCfg && enemy->enemyCfg->IsBoss)) return;
    const float now = platform::GameTime::time();
    // The flag at passes over the clock but not over the checks above.
    if (now < nextEliteTime_ && !at) return;
    // Counted from now, not from the due time: due at 30 with EliteEvery 60, an enemy arriving at
    // 34 becomes the elite and the next is due at 94.
    nextEliteTime_ = now + rules_->EliteEvery;
    enemy->makeElite(rules_->EliteHpMul, rules_->EliteDamageMul, rules_->EliteScale,
                     static_cast<EliteExtra>(rules_->EliteExtra));
    elites_.push_back(enemy);
    variety_.elites += 1;
    showBattleTip(BattleTexts::EliteComing);
}

bool GameController::bossPhased(const EnemyBase* boss) const {
    return std::find(phasedBosses_.begin(), phasedBosses_.end(), boss) != phasedBosses_.end();
}

// Must run before an enemy's pointer goes stale: varietyStep calls through elites_ unchecked, and
// a later boss at the same address would count as already phased.
void GameController::enemyGone(EnemyBase* enemy) {
    std::erase(elites_, enemy);
    std::erase(phasedBosses_, enemy);
}

void GameController::varietyStep() {
    for (std::size_t i = 0; i < elites_.size(); ++i) elites_[i]->eliteStep();
    // The boss's phase, and how long it has stood as the only enemy alive.
    EnemyBase* boss = liveBoss();
    if (!boss) {
        aloneSince_ = -1.f;
        return;
    }
    bossPhaseStep(*boss);
    // considerElite turns bosses away, so an enraged boss is not in elites_ and needs its step
    // here.
    if (boss->isEnraged()) boss->eliteStep();
    // Counting stops at two, since only "exactly one" matters; that one is then the boss itself.
    int live = 0;
    for (const EnemyBase* e : enemyScripts_)
        if (liveEnemy(e) && ++live > 1) break;
    const float now = platform::GameTime::time();
    if (live != 1) {
        aloneSince_ = -1.f;
        return;
    }
    if (aloneSince_ < 0.f) {
        aloneSince_ = now;
        // With BossLonelySeconds at 20, a boss alone from 100 calls at 120. The clock is then
        // reset, so one still alone at the next step begins a fresh wait.
        lonelyCallAt_ = now + (rules_ ? rules_->BossLonelySeconds : 0.f);
    }
    variety_.bossAloneSeconds = std::max(variety_.bossAloneSeconds, now - aloneSince_);
    if (rules_ && now >= lonelyCallAt_) {
        summonRing(*boss, rules_->BossRing);
        aloneSince_ = -1.f;
    }
}

void GameController::bossPhaseStep(EnemyBase& boss) {
    // A boss with 1000 full hit points passes at 500 or less.
    if (!rules_ || bossPhased(&boss) || !(boss.nowHp <= boss.fullHp * 0.5f)) return;
    // Noted before the phase acts, so each boss goes through it once, even if its hit points rise
    // again.
    phasedBosses_.push_back(&boss);
    if (rules_->BossPhase == 2) {
        boss.enrage(kRageSpeedMul, kRageAttackCdMul);
        showBattleTip(BattleTexts::BossEnraged);
    } else {
        summonRing(boss, rules_->BossRing);
    }
}

void GameController::summonRing(EnemyBase& boss, int count) {
    if (!enemyCreateController || !boss.enemyCfg || count <= 0) return;
    // The last two digits of a boss's ID name its common kind: boss 101 calls enemies of kind 1.
    const int kind = boss.enemyCfg->ID % 100;
    const platform::Vec3 at = boss.transform().position();
    for (int i = 0; i < count; ++i) {
        // Even steps round the circle; a count of 4 puts them at +x, +z, -x and -z, each
        // kRingRadius away. Since i stays below count, no place is used twice.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        enemyCreateController->CreateEnemyAt(
            kind, at + platform::Vec3{std::cos(a), 0.f, std::sin(a)} * kRingRadius);
    }
    showBattleTip(BattleTexts::BossCallsKin);
}

}  // namespace game

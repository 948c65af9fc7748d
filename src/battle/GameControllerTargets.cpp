// The battle controller's targeting queries and kill drops. Distances are 3-D; the queries
// compare squared distances (getEnemysInRange the distance itself); every range is strict.
#include <algorithm>
#include <string>

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "core/Consts.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/GameUtils.h"
#include "data/ConfigManagers.h"
#include "data/ConfigRecords.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyEffects.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "pickups/GamePropsController.h"
#include "pickups/Props.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "ui/GameUIController.h"

namespace game {

namespace {

// Tests for Die alone, while isLiveBoss goes by the wider isNotAlive.
bool isDying(const EnemyBase& enemy) {
    return enemy.enemyState == EnemyStates::Die;
}
// An enemy without its table row yet counts as no boss, which is why arrivals are sorted out later
// and not in addEnemy.
bool isBoss(const EnemyBase& enemy) {
    return enemy.enemyCfg && enemy.enemyCfg->IsBoss;
}
bool isLiveBoss(const EnemyBase& enemy) {
    return isBoss(enemy) && !enemy.isNotAlive();
}
bool isGone(const Exp& exp) {
    return exp.state == ExpStates::Pool;
}

platform::Vec3 positionOf(const platform::Component& c) {
    return c.transform().position();
}

}  // namespace

// Compares squared distances, which order the same way and save the root. Returns null when the
// list is empty or holds only dying enemies.
EnemyBase* GameController::getNearestEnemy() {
    EnemyBase* nearest = nullptr;
    float best = 0.f;
    for (std::size_t i = 0; i < enemyScripts_.size(); ++i) {
        EnemyBase* enemy = enemyScripts_[i];
        if (isDying(*enemy)) continue;
        const float d = sqrDistanceToPlayer(*enemy);
        if (!nearest || d < best) {
            nearest = enemy;
            best = d;
        }
    }
    return nearest;
}

std::vector<EnemyBase*> GameController::getNearestEnemys(int count) {
    std::vector<EnemyBase*> out;
    getNearestEnemys(count, out);
    return out;
}

void GameController::getNearestEnemys(int count, std::vector<EnemyBase*>& out) {
    out.clear();
    if (enemyScripts_.empty()) return;
    // A single target is found by a plain scan, which leaves the list's order alone and skips
    // dying enemies, unlike the sort below.
    if (count == 1) {
        if (EnemyBase* nearest = getNearestEnemy()) out.push_back(nearest);
        return;
    }
    // Sort the live list itself by distance; the frame loop updates in this order from now on.
    // Each distance is computed once; equal distances keep their list order.
    sortKeys_.clear();
    for (std::size_t i = 0; i < enemyScripts_.size(); ++i)
        sortKeys_.emplace_back(sqrDistanceToPlayer(*enemyScripts_[i]), static_cast<uint32_t>(i));
    // Pairs compare by distance, then by index, so the plain sort keeps ties in list order. Keys
    // (4, 2), (9, 0), (25, 1) put the third enemy first, then the first, then the second.
    std::sort(sortKeys_.begin(), sortKeys_.end());
    sortScratch_.assign(enemyScripts_.begin(), enemyScripts_.end());
    // Reads from the copy, since writing the list in place would overwrite entries still to be
    // moved.
    for (std::size_t i = 0; i < sortKeys_.size(); ++i) enemyScripts_[i] = sortScratch_[sortKeys_[i].second];
    // A count of zero or less still sorts the list but returns nothing. The check must come before
    // the cast below, where a negative count would turn into a huge one.
    if (count <= 0) return;
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(count), enemyScripts_.size());
    out.assign(enemyScripts_.begin(), enemyScripts_.begin() + static_cast<std::ptrdiff_t>(take));
}

std::vector<EnemyBase*> GameController::getEnemysInRange(float range) {
    std::vector<EnemyBase*> out;
    const platform::Vec3 player = playerPosition();
    for (EnemyBase* enemy : enemyScripts_)
        if (!isDying(*enemy) && glm::length(positionOf(*enemy) - player) < range) out.push_back(enemy);
    return out;
}

std::vector<EnemyBase*> GameController::getEnemysByRangeAndPos(float range, const platform::Vec3& pos) {
    std::vector<EnemyBase*> out;
    getEnemysByRangeAndPos(range, pos, out);
    return out;
}

void GameController::getEnemysByRangeAndPos(float range, const platform::Vec3& pos,
                                            std::vector<EnemyBase*>& out) {
    out.clear();
    // A range of 5 is compared as 25. The sign is lost in squaring, so a negative range acts like
    // its positive value here, while getEnemysInRange would find nothing.
    const float r2 = range * range;
    for (EnemyBase* enemy : enemyScripts_)
        if (!isDying(*enemy) && platform::sqrMagnitude(positionOf(*enemy) - pos) < r2) out.push_back(enemy);
}

// Skips gems already in the pool state, and returns null when no other gem is listed.
Exp* GameController::getNearExp(const platform::Vec3& pos) {
    Exp* nearest = nullptr;
    float best = 0.f;
    for (Exp* exp : expScripts_) {
        if (isGone(*exp)) continue;
        const float d = platform::sqrMagnitude(positionOf(*exp) - pos);
        if (!nearest || d < best) {
            nearest = exp;
            best = d;
        }
    }
    return nearest;
}

// The limit of 100 is the square of 10 units. With no gem that close the search falls back to the
// nearest anywhere, which may still be null if every listed gem is pooled.
Exp* GameController::getPlayerNearExp(const platform::Vec3& pos) {
    if (expScripts_.empty()) return nullptr;
    std::vector<Exp*> candidates;
    for (Exp* exp : expScripts_)
        if (!isGone(*exp) && platform::sqrMagnitude(positionOf(*exp) - pos) < 100.f)
            candidates.push_back(exp);
    if (candidates.empty()) return getNearExp(pos);
    std::vector<Exp*> shuffled = GameUtils::ListRandom(candidates);
    // The index is used as drawn, so this relies on range leaving out its upper bound.
    const int index = platform::Random::range(0, static_cast<int>(shuffled.size()));
    return shuffled[static_cast<std::size_t>(index)];
}

// Off the list first, then recycled, so the targeting queries no longer meet a gem that has gone
// back.
void GameController::loseExp(Exp* exp) {
    if (!exp) return;
    std::erase(expScripts_, exp);
    exp->RecycleObj();
}

// Reuses a pooled gem or copies the template at expPrefab. If that fails there is no gem, and the
// kill goes on without it.
void GameController::CreateEnemyExp(const platform::Vec3& pos) {
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(NodePoolNameConst::EXP);
    if (!obj) {
        obj = platform::Templates::instantiate(expPrefab);
        if (!obj) return;
        obj->setName(NodePoolNameConst::EXP);
    }
    obj->transform().setParent(gameObjGroup, true);
    const float a = platform::Random::range(-0.1f, 0.1f);
    const float b = platform::Random::range(-0.1f, 0.1f);
    // Shifted by up to 0.1 on x and z, so that gems dropped at one spot do not lie exactly on each
    // other; the height is kept.
    obj->transform().setPosition(pos + platform::Vec3{a, 0.f, b});
    if (Exp* exp = obj->getComponent<Exp>()) expScripts_.push_back(exp);
}

void GameController::CreateCoin(const platform::Vec3& pos, int coinCount) {
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(NodePoolNameConst::Coin);
    if (!obj) {
        obj = platform::Templates::instantiate(PathConst::Coin);
        if (!obj) return;
        obj->setName(NodePoolNameConst::Coin);
    }
    Coin* coin = obj->getComponent<Coin>();
    if (!coin) return;
    coin->initCoinCount(pos, coinCount);
    // Listed only once it has its place and value; an object without a Coin component never gets
    // this far.
    coinScripts_.push_back(coin);
}

// Coin is null when the coins come from an upgrade choice; then nothing leaves the list, but the
// text, the count and the HUD follow as for a picked-up coin.
void GameController::AddCoin(int count, Coin* coin) {
    if (coin) std::erase(coinScripts_, coin);
    ShowDamageTextData text(playerPosition(), std::string(StringConst::Symbol_ADD) + std::to_string(count),
                            FlyTextType::GetCoin);
    EventManager::Instance().SendEvent(this, EventConst::ShowDamageText, text);
    getCoinCount_ += count;
    if (uiController) uiController->freshNowGetCoinCountText(getCoinCount_);
}

void GameController::handleEnemyDie(EnemyBase* enemy) {
    if (!enemy) return;
    const auto it = std::find(enemyScripts_.begin(), enemyScripts_.end(), enemy);
    // An enemy no longer listed drops nothing and is not counted, so reporting the same kill twice
    // does no harm as long as it was listed once.
    if (it == enemyScripts_.end()) {
        platform::logInfo(" {}  为啥敌人不在enemyScripts {}", std::string(71, '?'), enemy->object().name());
        return;
    }
    const platform::Vec3 pos = positionOf(*enemy);
    // 1. Every kill drops a gem.
    CreateEnemyExp(pos);
    // 2. A prop, less likely while many lie about.
    const int props = gamePropsController ? gamePropsController->getNowPropsCount() : 0;
    // With up to five props about, a roll above 0.9 drops one, about one kill in ten; from six on
    // it takes more than 0.96, about one in twenty-five.
    const float roll = platform::Random::value();
    if ((props > 5 ? roll > 0.96f : roll > 0.9f) && gamePropsController)
        gamePropsController->createNewProps(pos);
    // An elite leaves a chest, and perhaps a power-up beside it.
    if (enemy->isElite() && gamePropsController) {
        gamePropsController->createChest(pos);
        // A rate of 0.25 gives a power-up for about one elite in four, and a rate of 0 gives none.
        // Without chapter rules there is only the chest.
        if (rules_ && platform::Random::value() < rules_->ElitePowerUpRate)
            gamePropsController->createPowerUp(powerUpKind(platform::Random::range(0, kPowerUpKinds)), pos);
    }
    // 3. The burst in the enemy's colour.
    static const std::vector<float> kWhite{1.f, 1.f, 1.f};
    showEnemyDieParticle(enemy->enemyCfg ? enemy->enemyCfg->DiePartical : kWhite, pos);
    // 4. Off the list, counted; the level is won at the first kill after which the test holds.
    enemyScripts_.erase(std::find(enemyScripts_.begin(), enemyScripts_.end(), enemy));
    // Must follow the erase above: forgetBoss looks through the live list to see whether another
    // entry of this enemy is left.
    forgetBoss(enemy);
    enemyGone(enemy);
    hasKilledEnemysCount_ += 1;
    // Asked after the count has gone up, so that the kill being handled is included.
    if (enemyCreateController && enemyCreateController->checkFinishLv(hasKilledEnemysCount_))
        setGameState(GameStates::Succ);
}

// Moves arrivals that are bosses into bosses_, each at most once. The arrivals are then emptied,
// so an enemy must have its table row by the time this runs; one without it is not looked at again
// unless the list is marked stale.
void GameController::sortOutBosses() {
    const auto file = [this](EnemyBase* e) {
        if (e && isBoss(*e) && std::find(bosses_.begin(), bosses_.end(), e) == bosses_.end())
            bosses_.push_back(e);
    };
    if (bossesStale_) {
        bossesStale_ = false;
        bosses_.clear();
        // The live list already contains the arrivals, so they need no separate pass here.
        for (EnemyBase* e : enemyScripts_) file(e);
    } else {
        for (EnemyBase* e : arrivals_) file(e);
    }
    arrivals_.clear();
}

// The enemy also leaves the arrivals, or the next sortOutBosses would still look at one that is
// gone.
void GameController::forgetBoss(EnemyBase* enemy) {
    std::erase(arrivals_, enemy);
    const auto it = std::find(bosses_.begin(), bosses_.end(), enemy);
    // An enemy listed twice stays a boss of the list while its other entry is there.
    if (it != bosses_.end() &&
        std::find(enemyScripts_.begin(), enemyScripts_.end(), enemy) == enemyScripts_.end())
        bosses_.erase(it);
}

EnemyBase* GameController::liveBoss() {
    sortOutBosses();
    EnemyBase* first = nullptr;
    int live = 0;
    for (EnemyBase* b : bosses_) {
        if (!isLiveBoss(*b)) continue;
        if (!first) first = b;
        ++live;
    }
    // With one live boss or none the order does not matter, so the walk through the whole crowd is
    // spared.
    if (live <= 1) return first;
    // Several at once: the first of them in the live list's own order (a volley's sort moves it).
    for (EnemyBase* e : enemyScripts_)
        if (e && isLiveBoss(*e)) return e;
    // Reached only if bosses_ holds several live bosses but the live list has none of them.
    return first;
}

void GameController::showEnemyDieParticle(const std::vector<float>& color, const platform::Vec3& pos) {
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(NodePoolNameConst::EnemyDieParticle);
    if (!obj) {
        obj = platform::Templates::instantiate(PathConst::EnemyDieParticle);
        if (!obj) return;
        obj->setName(NodePoolNameConst::EnemyDieParticle);
    }
    // A colour list shorter than three entries is a data error; the missing channels stay full.
    auto channel = [&](std::size_t i) { return i < color.size() ? color[i] : 1.f; };
    // The burst is always opaque. A colour list of just 0.5 shows as 0.5, 1, 1.
    if (auto* particle = obj->getComponent<EnemyDieParticle>())
        particle->showParticle(platform::Vec4{channel(0), channel(1), channel(2), 1.f}, pos);
}

}  // namespace game

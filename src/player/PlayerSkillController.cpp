/*
 * Keeps the character's skills and power meter for a battle and turns them into bonuses and
 * volleys of bullets. Skills sit in two maps by id, and the getters read them on each call, so a
 * change counts from the next call. Power changes run through setNowPower, which derives the
 * level, the bonuses, the effects and the bars from the new value. A volley picks its targets at
 * once and leaves one routine per bullet to wait and launch. initLv must come before a new battle,
 * to clear what the last one left.
 */
#include "player/PlayerSkillController.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/Hittable.h"
#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "player/PlayerBattle.h"
#include "player/PlayerPower.h"
#include "player/WeaponBase.h"

namespace game {

namespace {
// Bullets come from one pool name and one template: "Prefabs/Weapon/Weapon" + "Base".
// The volley's waiting bullets share one routine name, so game over can stop just them.
constexpr std::string_view kBaseBulletRoutine = "baseBullet";

// The path is built on the first call and then shared by reference, so a launch makes no new
// string for it.
const std::string& bulletTemplatePath() {
    static const std::string path = std::string(PathConst::WeaponPathBase) + std::string(StringConst::Base);
    return path;
}
}  // namespace

void PlayerSkillController::onStart() {
    targets_.reserve(32);
}

// May return nullptr when there is neither a battle character nor a PlayerBase on this object, so
// callers check it.
PlayerBase* PlayerSkillController::player() const {
    if (PlayerBase* p = PlayerBattle::current().battlePlayer()) return p;
    return object().getComponent<PlayerBase>();
}

void PlayerSkillController::addPlayerSkill(SkillType type, int id) {
    if (type == SkillType::Special) {
        if (specialSkills.contains(id))
            skillUpLv(SkillType::Special, id);
        else
            specialSkills.emplace(id, SpecialSkillIns(id));
    } else if (type == SkillType::Attribute) {
        if (attriSkills.contains(id))
            skillUpLv(SkillType::Attribute, id);
        else
            attriSkills.emplace(id, AttriSkillIns(id));
        // Runs after the map has changed, because the character works these values out from the
        // bonuses. Ids 5 and 2 are the ones getPickUpAdd and getMaxHpAdd read; the other
        // attributes need no push here.
        if (PlayerBase* p = player()) {
            if (id == 5)
                p->setPickUpRange();
            else if (id == 2)
                p->addMaxHp();
        }
    }
    // Sent for each type, also one that adds no skill above.
    PlayerBattle::current().skillApplied(type, id);
}

// Raising differs by type: a special skill gets its time renewed, an attribute skill goes up a
// level. An unknown id does nothing.
void PlayerSkillController::skillUpLv(SkillType type, int id) {
    if (type == SkillType::Special) {
        if (auto it = specialSkills.find(id); it != specialSkills.end()) it->second.freshLastTime();
    } else if (type == SkillType::Attribute) {
        if (auto it = attriSkills.find(id); it != attriSkills.end()) it->second.upLv();
    }
}

float PlayerSkillController::attriValue(int32_t id) const {
    auto it = attriSkills.find(id);
    if (it == attriSkills.end() || !it->second.attriSkillUpdateCfg) return 0.f;
    return it->second.attriSkillUpdateCfg->Value;
}

// A special skill stays in the map after its time has run out, so lastTime decides whether it
// still counts. The fraction is dropped: a Param1 of 12.7 gives 12.
float PlayerSkillController::specialParam(int32_t id) const {
    auto it = specialSkills.find(id);
    if (it == specialSkills.end() || !(it->second.lastTime > 0.f) || !it->second.specialSkillUpdateCfg)
        return 0.f;
    return std::trunc(it->second.specialSkillUpdateCfg->Param1);
}

float PlayerSkillController::getAttackSpeedAddition() const {
    return attriValue(3) + specialParam(5);
}

// Base and bonus are points on top of 100: a base of 0 with a bonus of 25 gives 100 / 125 = 0.8 s.
// The sum must stay above 0.
float PlayerSkillController::getAttackCd(float attackSpeedBase) const {
    return 100.f / (attackSpeedBase + 100.f + getAttackSpeedAddition());
}

float PlayerSkillController::getAttackAttributeValue() const {
    const PlayerBase* p = player();
    const float base = p ? p->getPlayerBaseDamage() : 0.f;
    // The two percentages add up before they multiply: base 10 with 20 and 30 gives 10 * 1.5 = 15.
    return base * (1.f + 0.01f * (attriValue(1) + specialParam(7)));
}

float PlayerSkillController::getMaxHpAdd() const {
    return attriValue(2);
}
float PlayerSkillController::getPickUpAdd() const {
    return attriValue(5);
}
float PlayerSkillController::getSpeedAdd() const {
    return attriValue(4) + specialParam(6);
}

// The timed skill and the meter's level add up here, as in the two getters below.
int32_t PlayerSkillController::getAttackEnemyCountAdd() const {
    return static_cast<int32_t>(specialParam(4)) + powerUpMulAdd;
}
int32_t PlayerSkillController::getPerEnemyBulletCountAdd() const {
    return static_cast<int32_t>(specialParam(1)) + powerUpBulletCountAdd;
}
int32_t PlayerSkillController::getColliCount() const {
    return static_cast<int32_t>(specialParam(3)) + powerUpColliAdd;
}

void PlayerSkillController::doBaseAttack(float attackCd) {
    const int32_t t = getAttackEnemyCountAdd();
    const int32_t b = getPerEnemyBulletCountAdd();
    targets_.clear();
    // The bonus counts extra targets, so one is added: at power level 1, with no special skill, 2
    // + 1 = 3 enemies are asked for. Fewer may come back.
    PlayerBattle::current().nearestEnemies(t + 1, targets_);
    // With nobody to shoot at there is no shot sound either.
    if (targets_.empty()) return;
    platform::Audio::play(SoundConst::Shot);

    const float damage = getAttackAttributeValue();
    const int32_t n = b + 1;
    for (Hittable* target : targets_) {
        for (int32_t i = 0; i < n; ++i) {
            const platform::Vec3 pos = target->hitPosition();
            // The delays split half the interval evenly: with 1 s and two bullets they are 0 and
            // 0.25 s, so the last bullet leaves before the half is over.
            const float delay = attackCd * 0.5f / static_cast<float>(n) * static_cast<float>(i);
            startRoutineAlongside(kBaseBulletRoutine, baseBullet(delay, pos, damage, SkillEffectType::Empty));
        }
    }
}

// The target comes as a copied position, not a pointer, since the enemy may be gone when the wait
// ends. Damage is likewise fixed when the volley starts.
platform::Routine PlayerSkillController::baseBullet(float delay, platform::Vec3 targetPos, float damage,
                                                    SkillEffectType effect) {
    // The first bullet of each target leaves at once.
    if (delay > 0.f) co_await platform::waitSeconds(delay);

    platform::SceneObject* bullet = GameObjectPool::Instance().GetObj(NodePoolNameConst::BaseBullet);
    if (!bullet) {
        bullet = platform::Templates::instantiate(bulletTemplatePath());
        if (!bullet) co_return;
        bullet->setName(NodePoolNameConst::BaseBullet);
    }
    auto* weapon = bullet->getComponent<WeaponBase>();
    if (!weapon) {
        platform::logError("the bullet template {} has no WeaponBase", bulletTemplatePath());
        co_return;
    }
    // Read after the wait, so a delayed bullet starts where this object stands now and flies
    // towards the point where the target was. The pierce count below is also taken at launch.
    const platform::Vec3 origin = transform().position();
    platform::Transform* parent = PlayerBattle::current().gameObjGroup();
    weapon->initBullet(parent, origin, targetPos - origin, damage, effect, getColliCount());
}

void PlayerSkillController::addPower(float powerCount) {
    setNowPower(nowPower() + powerCount);
}

void PlayerSkillController::setNowPower(float value) {
    _nowPower = value;
    handleSetPower(value);
}

// The meter switches on at perLvPowerCount but off only at powerUpMinPower. Rising to 30 from
// empty gives no level, while draining from 70 to 30 keeps level 1 until the power reaches 0.
void PlayerSkillController::handleSetPower(float p) {
    if (!isPowerUp) {
        if (p < perLvPowerCount) {
            freshPowerUpAttribute();
            if (pPower) pPower->setPower(p);
            return;
        }
        isPowerUp = true;
    } else if (p <= powerUpMinPower) {
        isPowerUp = false;
        nowPowerLv = 0;
        freshPowerUpAttribute();
        if (pPower) pPower->setPower(p);
        return;
    }
    nowPowerLv = std::min(static_cast<int32_t>(std::trunc(p / perLvPowerCount)), 3);
    // While on, a value under one full level would truncate to 0, yet level 1 has to last until
    // the meter is empty.
    if (nowPowerLv == 0) nowPowerLv = 1;
    freshPowerUpAttribute();
    if (pPower) pPower->setPower(p);
}

void PlayerSkillController::freshPowerUpAttribute() {
    switch (nowPowerLv) {
        case 0:
            powerUpMulAdd = 0;
            powerUpColliAdd = 0;
            powerUpBulletCountAdd = 0;
            break;
        case 1:
            powerUpMulAdd = 2;
            powerUpColliAdd = 1;
            powerUpBulletCountAdd = 0;
            break;
        case 2:
            powerUpMulAdd = 4;
            powerUpColliAdd = 2;
            powerUpBulletCountAdd = 1;
            break;
        default:
            break;  // level 3 keeps the bonuses of level 2
    }
    for (std::size_t i = 0; i < pEffs.size(); ++i) {
        if (!pEffs[i]) continue;
        const bool show = static_cast<int32_t>(i) < nowPowerLv;
        // The drain brings this code here each frame while the meter is on, so an effect is
        // touched only when its state has to change.
        if (pEffs[i]->activeSelf() != show) pEffs[i]->setActive(show);
    }
}

// Level 3 drains faster the further the power lies above it: 200 points lose 6 * 1 * 3.5 = 21 per
// second, 250 lose 6 * 2 * 3.5 = 42. Below 180 the level drops and the rate is 6 again.
void PlayerSkillController::countPowerUpLastTime() {
    if (!isPowerUp) return;
    const float p = nowPower();
    const float dt = platform::GameTime::deltaTime();
    float drain = 0.f;
    if (nowPowerLv == 3)
        drain =
            dt * powerLoseSpeed * (std::trunc((p - 3.f * perLvPowerCount) / perLvPowerCount) + 1.f) * 3.5f;
    else
        drain = dt * powerLoseSpeed;
    // Stopping at 0 lets handleSetPower see the empty meter and switch it off.
    setNowPower(std::max(p - drain, 0.f));
}

void PlayerSkillController::doUpdate() {
    countPowerUpLastTime();
    const float dt = platform::GameTime::deltaTime();
    // These timers run whether the meter is on or off.
    for (auto& [id, skill] : specialSkills) skill.countDown(dt);
}

// Takes the same path as a level-up choice, so the battle gets skillApplied for it too.
void PlayerSkillController::addPowerUp(int32_t skillId) {
    addPlayerSkill(SkillType::Special, skillId);
}

float PlayerSkillController::powerUpTimeLeft(int32_t skillId) const {
    const auto it = specialSkills.find(skillId);
    return it == specialSkills.end() ? 0.f : it->second.lastTime;
}

float PlayerSkillController::powerUpFullTime(int32_t skillId) const {
    const auto it = specialSkills.find(skillId);
    if (it == specialSkills.end() || !it->second.specialSkillUpdateCfg) return 0.f;
    return static_cast<float>(it->second.specialSkillUpdateCfg->LastTime);
}

void PlayerSkillController::initLv() {
    specialSkills.clear();
    attriSkills.clear();
    // Comes before setNowPower, because the bars divide by this count when they are redrawn.
    if (pPower) pPower->setPerLvPowerCount(perLvPowerCount);
    setNowPower(0.f);
    isPowerUp = false;
    nowPowerLv = 0;
}

void PlayerSkillController::onGameOver() {
    // Only the volley's waiting bullets: the player's other routines share this object (the one
    // that ends immunity among them) and must run on.
    stopRoutine(kBaseBulletRoutine);
}

}  // namespace game

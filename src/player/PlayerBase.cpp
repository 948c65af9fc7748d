/*
 * Runs the hero: sets up its numbers from the save and the config rows, moves it by the joystick,
 * fires its base attack on a timer and applies damage, healing and immunity. Changes to hit points
 * go through setNowHp, which clamps them, scales the bar and switches to Die at zero. playerState
 * gates the two update methods, which do nothing in Die or Succ. Bonuses come from the skill
 * controller as percentages and are worked out when asked for, except the maximum hit points and
 * the pick-up radius, which are stored and need a fresh call after a change.
 */
#include "player/PlayerBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Consts.h"
#include "core/EventManager.h"
#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "platform/audio/Audio.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "player/PlayerAnimCtl.h"
#include "player/PlayerBattle.h"
#include "player/PlayerEffects.h"
#include "player/PlayerSkillController.h"
#include "screen/GameSettings.h"

namespace game {

namespace {
// One key for both stopping and starting, so getImmune replaces a running routine.
constexpr const char* kImmuneRoutine = "setImmuneOff";
constexpr float kMinDirection = 0.00001f;
const platform::Vec3 kFacingOnReset{0.f, 180.f, 0.f};
}  // namespace

void PlayerBase::onStart() {
    // Filled in before the check below, so a NavAgent on the same object does not count as a
    // missing reference.
    if (!rb) rb = object().getComponent<platform::NavAgent>();
    // The joystick is optional: a scene without one (the attack showcases) leaves the hero still.
    platform::checkSceneRefs(
        *this, "PlayerBase",
        {SCENE_REF(playerAnimCtl), SCENE_REF(playerAddHp), SCENE_REF(playerUpLvEff),
         SCENE_REF(playerTransCtl), SCENE_REF(immuneEff), SCENE_REF(rb), SCENE_REF(playerSkillController),
         SCENE_REF(hpImg), SCENE_REF(hpGroup), SCENE_REF(pickUpCollider), SCENE_REF(hudunImg)});
}

void PlayerBase::initPlayer() {
    auto& save = PlayerData::Instance();
    const int32_t roleId = save.RoleId();
    const auto& roleInfo = save.RoleInfo();
    const int32_t* savedLv = roleInfo.find(roleId);
    // A save without a level for its role plays the role at level 1 (the save is left as it is).
    if (!savedLv) platform::logWarn("the save has no level for role {}; it plays at level 1", roleId);
    const int32_t roleLv = savedLv ? *savedLv : 1;

    // The rows must be in place before setPickUpRange and resetPlayer, which read them for the
    // radius and the maximum hit points.
    playerCfg = data::PlayerConfigCfgMgr::Instance().GetDataByID(roleId);
    playerUpdateCfg = data::PlayerUpdateCfgMgr::Instance().GetDataByIDAndLv(roleId, roleLv);
    // A data file without the role's rows must not crash the battle: the character then keeps
    // its defaults (with no hit points it falls at once), and the log says why.
    if (!playerCfg) platform::logError("no PlayerConfigCfg row for role {}", roleId);
    if (!playerUpdateCfg)
        platform::logError("no PlayerUpdateCfg row for role {} at level {}", roleId, roleLv);

    if (playerCfg) speed = playerCfg->MoveSpeed;
    setPickUpRange();
    resetPlayer();
    isImmune = false;
    if (immuneEff) immuneEff->setActive(false);
}

void PlayerBase::resetPlayer() {
    if (playerAnimCtl) playerAnimCtl->initPlayerStates();
    setPlayerState(PlayerStates::Idle);
    setBodyColliderEnabled(true);
    if (playerTransCtl) playerTransCtl->transform().setLocalEulerAngles(kFacingOnReset);
    placeAtOrigin();
    setPlayerState(PlayerStates::Idle);
    // The maximum comes first because setNowHp and setNowHudun both clamp to it; with an old value
    // the hero would start at the wrong hit points.
    maxHp = countMaxHp();
    setNowHp(maxHp);
    setNowHudun(0.f);
    if (hpGroup) hpGroup->setActive(true);
}

void PlayerBase::gameStart() {
    canMove = true;
}

void PlayerBase::gameOver() {
    canMove = false;
    placeAtOrigin();
    // Bullets still waiting in a volley would fly out of the origin over the result page.
    if (playerSkillController) playerSkillController->onGameOver();
}

void PlayerBase::placeAtOrigin() {
    const platform::Vec3 origin{0.f};
    // The agent follows its object when the object is moved from outside.
    if (rb) rb->setVelocity(origin);
    transform().setPosition(origin);
}

void PlayerBase::setBodyColliderEnabled(bool on) {
    if (auto* body = object().getComponent<platform::Collider>()) body->setEnabled(on);
}

void PlayerBase::doFixedUpdate() {
    if (playerState == PlayerStates::Die || playerState == PlayerStates::Succ) return;
    if (!rb) rb = object().getComponent<platform::NavAgent>();
    const float v = joystick ? joystick->vertical() : 0.f;
    const float h = joystick ? joystick->horizontal() : 0.f;
    // Only an exact zero on both axes counts as no input and stops the agent.
    if (v == 0.f && h == 0.f) {
        setPlayerState(PlayerStates::Idle);
        if (rb) rb->setVelocity(platform::Vec3{0.f});
        return;
    }
    const platform::Vec3 raw{h, 0.f, v};
    const float len = glm::length(raw);
    // Normalised, so tilt does not change the speed: h 0.3 and v 0.4 have length 0.5 and give the
    // direction (0.6, 0, 0.8) at full getSpeed(). The tilt only reaches the animation, through
    // magnitude() below. A tiny input gives a zero direction instead of a division by almost
    // nothing.
    const platform::Vec3 dir = len > kMinDirection ? raw / len : platform::Vec3{0.f};
    if (rb) rb->setVelocity(dir * getSpeed());

    // With h as the first argument the angle is measured from +z towards +x, so a stick pushed
    // straight up gives 0.
    playerRotate.y = std::atan2(h, v) * 180.f * minusPi;
    if (playerTransCtl) playerTransCtl->transform().setLocalEulerAngles(playerRotate);

    setPlayerState(PlayerStates::Move);
    setAnimSpeedParam(joystick ? joystick->magnitude() : 0.f);
}

void PlayerBase::doUpdate() {
    if (playerState == PlayerStates::Die || playerState == PlayerStates::Succ) return;
    if (playerSkillController) playerSkillController->doUpdate();
    if (platform::GameTime::time() > attackTimer) {
        // Read anew for each attack, so a changed bonus takes effect from the next attack and not
        // during the current wait. attackTimer holds the game time after which that attack may
        // come.
        const float cd = getAttackCd();
        if (playerSkillController) playerSkillController->doBaseAttack(cd);
        attackTimer = platform::GameTime::time() + cd;
    }
}

// The previous state is not compared, so effects under a case run on each call. Idle and Move
// arrive on every fixed tick and must stay cheap; Die plays the sound and reports the death each
// time, and the early return in beAttacked keeps further hits from repeating it.
void PlayerBase::setPlayerState(PlayerStates state) {
    playerState = state;
    if (playerAnimCtl) playerAnimCtl->setPlayerState(state);
    switch (state) {
        case PlayerStates::Succ:
            if (playerTransCtl) playerTransCtl->transform().setLocalEulerAngles(kFacingOnReset);
            break;
        case PlayerStates::Die:
            platform::Audio::play(SoundConst::HeroDie);
            // resetPlayer turns the collider and the hit point bar back on.
            setBodyColliderEnabled(false);
            if (hpGroup) hpGroup->setActive(false);
            PlayerBattle::current().playerDied();
            break;
        case PlayerStates::Idle:
        case PlayerStates::Move:
            break;
    }
}

void PlayerBase::sendFlyText(const platform::Vec3& pos, std::string_view symbol, float amount,
                             FlyTextType type) {
    // Whole numbers toward zero: 12.9 reads 12, 0.5 reads 0.
    std::string text(symbol);
    text += std::to_string(static_cast<long long>(std::trunc(amount)));
    ShowDamageTextData payload(pos, std::move(text), type);
    EventManager::Instance().SendEvent(this, EventConst::ShowDamageText, payload);
}

void PlayerBase::beAttacked(float damage, SkillEffectType /*eff*/) {
    if (playerState == PlayerStates::Die || isImmune) return;

    platform::Vec3 pos = transform().position();
    pos.x += platform::Random::range(-0.1f, 0.1f);
    pos.z += platform::Random::range(-0.2f, 0.2f);
    // The text shows the full damage, including the part nowHudun absorbs below.
    sendFlyText(pos, StringConst::Symbol_MINUS, damage, FlyTextType::HurtText);

    GameUtils::Vibrate_Long(beAttacked_V_Long);
    platform::Audio::play(SoundConst::HeroHurt);
    GameSettings::Instance().shakeCamera(kHurtShake, kHurtShakeSeconds);

    // Copied first because setNowHudun changes the field. Damage 30 against 20 leaves nowHudun at
    // 0 and takes 30 - 20 = 10 hit points; reading the field again would take all 30.
    const float s = nowHudun;
    if (s > 0.f) setNowHudun(s - std::min(s, damage));
    if (damage - s > 0.f) setNowHp(nowHp - (damage - s));
}

// The text shows the amount asked for, not the amount gained: at 95 of 100, adding 20 reads 20 and
// ends at 100.
void PlayerBase::addHp(float hp) {
    if (playerAddHp) playerAddHp->showAddHp();
    sendFlyText(transform().position(), StringConst::Symbol_ADD, hp, FlyTextType::AddHp);
    setNowHp(nowHp + hp);
}

void PlayerBase::restoreHp(float hp) {
    // Zero or less is ignored, since passing it on would put the hero into Die. Unlike addHp, this
    // shows no text or effect.
    if (hp > 0.f) setNowHp(hp);
}

void PlayerBase::addHudun(float hudun) {
    sendFlyText(transform().position(), StringConst::Symbol_ADD, hudun, FlyTextType::AddHudun);
    setNowHudun(nowHudun + hudun);
}

// The gain in maximum is also healed: when it goes from 100 to 120, a hero at 50 ends at 70. maxHp
// has to change before addHp, which clamps to it.
void PlayerBase::addMaxHp() {
    const float old = maxHp;
    maxHp = countMaxHp();
    addHp(maxHp - old);
}

// Sets the field alone; the bar and the current hit points follow at the next setNowHp. Call it
// before restoreHp, or the restored value is cut to the old maximum. resetPlayer and addMaxHp
// overwrite it with the computed value.
void PlayerBase::setMaxHp(float hp) {
    maxHp = hp;
}

void PlayerBase::getImmune(float time) {
    newImmuneTime = time;
    // Without this the earlier routine would end the new immunity too soon. The new time replaces
    // what is left and is not added: 2 seconds asked for with 3 left ends in 2.
    stopRoutine(kImmuneRoutine);
    if (immuneEff) immuneEff->setActive(true);
    isImmune = true;
    startRoutine(kImmuneRoutine, setImmuneOff());
}

platform::Routine PlayerBase::setImmuneOff() {
    co_await platform::waitSeconds(newImmuneTime);
    isImmune = false;
    if (immuneEff) immuneEff->setActive(false);
}

void PlayerBase::setNowHp(float hp) {
    // Hit points stay within 0 to the maximum: a killing blow larger than what is left reads 0.
    nowHp = std::max(std::min(hp, maxHp), 0.f);
    if (nowHp <= 0.f) {
        hpScaleTemp.x = 0.f;
        if (hpImg) hpImg->transform().setLocalScale(hpScaleTemp);
        setPlayerState(PlayerStates::Die);
        return;
    }
    // maxHp is above zero here, because nowHp is positive and never exceeds it.
    hpScaleTemp.x = std::clamp(nowHp / maxHp, 0.f, 1.f);
    if (hpImg) hpImg->transform().setLocalScale(hpScaleTemp);
}

void PlayerBase::setNowHudun(float hudun) {
    // Capped at the maximum hit points, so a positive value below also means a positive divisor.
    nowHudun = std::min(hudun, maxHp);
    if (nowHudun <= 0.f) {
        nowHudun = 0.f;
        hudunScaleTemp.x = 0.f;
    } else {
        hudunScaleTemp.x = std::clamp(nowHudun / maxHp, 0.f, 1.f);
    }
    if (hudunImg) hudunImg->transform().setLocalScale(hudunScaleTemp);
}

float PlayerBase::countMaxHp() const {
    const float hp = playerUpdateCfg ? playerUpdateCfg->Hp : 0.f;
    const float add = playerSkillController ? playerSkillController->getMaxHpAdd() : 0.f;
    // The bonus is a percentage: Hp 200 with 15 gives 200 * 115 * 0.01 = 230. Without a row the
    // result is 0.
    return hp * (add + 100.f) * 0.01f;
}

float PlayerBase::getNowMaxHp() const {
    return countMaxHp();
}

float PlayerBase::getSpeed() const {
    const float add = playerSkillController ? playerSkillController->getSpeedAdd() : 0.f;
    return speed * (add + 100.f) * 0.01f;
}

float PlayerBase::getAttackCd() const {
    const float base = playerUpdateCfg ? playerUpdateCfg->AttackSpeed : 0.f;
    const float add = playerSkillController ? playerSkillController->getAttackSpeedAddition() : 0.f;
    // Seconds between attacks, with both values as percentages on top of one attack per second: 0
    // and 0 give 1, 50 and 50 give 0.5. Their sum must stay above -100, or the divisor reaches
    // zero or turns negative.
    return 100.f / (base + 100.f + add);
}

void PlayerBase::setPickUpRange() {
    if (!pickUpCollider || !playerCfg) return;
    const float add = playerSkillController ? playerSkillController->getPickUpAdd() : 0.f;
    // The radius is kept in the collider, so this must run again when the pick-up bonus changes;
    // getSpeed, by contrast, is worked out on each moving tick.
    pickUpCollider->setRadius(playerCfg->PickUpRange * (add + 100.f) * 0.01f);
}

float PlayerBase::getPlayerBaseDamage() const {
    return playerUpdateCfg ? playerUpdateCfg->Damage : 0.f;
}

void PlayerBase::handleUpLv() {
    if (playerUpLvEff) playerUpLvEff->showUpLvEff();
}

void PlayerBase::setAnimSpeedParam(float value) {
    if (playerAnimCtl) playerAnimCtl->setSpeedParam(value);
}

}  // namespace game

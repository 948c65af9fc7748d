/*
 * Turns a touch by the character into the effect of a prop or the opening of a chest.
 * onTriggerEnter checks the layer, getProps switches on pType and acts through PickupBattle, and
 * RecycleObj first takes the object off the controller's list and then gives it to the pool. The
 * bomb leaves that path: its getBoom starts a tween on the object, and doBoom recycles it after
 * the blast. Activation turns the trigger back on, which getBoom and the chest switch off.
 */
#include "pickups/Props.h"

#include <string>

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/Hittable.h"
#include "core/PlayerData.h"
#include "core/SkillTypes.h"
#include "core/SoundConst.h"
#include "data/ConfigRecords.h"
#include "pickups/Exp.h"
#include "pickups/GamePropsController.h"
#include "pickups/PickupBattle.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "screen/GameSettings.h"

namespace game {

int32_t powerUpSkillId(PropsType kind) {
    const int i = powerUpIndex(kind);
    return i < 0 ? 0 : kPowerUpSkillIds[i];
}

int powerUpIndex(PropsType kind) {
    // Split is 7 and Multi 5, giving 2; Immune is 4, giving -1, and fails the lower bound.
    const int k = static_cast<int>(kind) - static_cast<int>(PropsType::Multi);
    return k >= 0 && k < kPowerUpKinds ? k : -1;
}

// Inverse of powerUpIndex without a range check: the caller must keep to 0 to 5, since 6 would
// give 11, a value outside the enumerators.
PropsType powerUpKind(int index) {
    return static_cast<PropsType>(static_cast<int>(PropsType::Multi) + index);
}

const char* propsTypeName(PropsType kind) {
    // The order must follow the enumerators, because the kind's number is the index.
    static constexpr const char* kNames[] = {"ADD_HP",      "GET_EXP",   "BOOM",    "Shield",
                                             "Immune",      "Multi",     "Through", "Split",
                                             "AttackSpeed", "MoveSpeed", "Attack"};
    // A negative kind becomes a huge unsigned value here, so the one upper bound below covers it
    // too.
    const auto i = static_cast<std::size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : "?";
}

void PropsBase::onCreated() {
    if (!colli) colli = object().getComponent<platform::Collider>();
}

void PropsBase::onActivated() {
    // A bomb rides on the character with its trigger off; a reused prop must be catchable again.
    if (colli) colli->setEnabled(true);
}

float PropsBase::strength() const {
    if (!cfg) return 0.f;
    const int lv = PlayerData::Instance().MagicInfo().get(cfg->ID, 1);
    // Levels count from 1: level 3 reads Params[2]. Level 0 wraps to a huge index, but lv >= 1 is
    // tested first.
    const auto index = static_cast<std::size_t>(lv - 1);
    return lv >= 1 && index < cfg->Params.size() ? cfg->Params[index] : 0.f;
}

void PropsBase::onTriggerEnter(platform::SceneObject& other) {
    if (other.layer() == LayerConst::PLAYER()) getProps();
}

void PropsBase::RecycleObj() {
    if (GamePropsController* props = PickupBattle::current().gamePropsController())
        props->handleGetProps(this);
    GameObjectPool::Instance().RecycleObj(object());
}

void PropsBase::getBoom(float) {}

void PropsBase::getProps() {
    PickupBattle& battle = PickupBattle::current();
    platform::SceneObject* player = battle.playerObject();
    if (!player) return;
    platform::Audio::play(SoundConst::Prop);
    const float v = strength();
    switch (pType) {
        case PropsType::ADD_HP:
            // v is a percentage: with 200 maximum hit points and v = 30 the heal is 60.
            battle.addPlayerHp(battle.playerMaxHp() * v * 0.01f);
            RecycleObj();
            break;
        case PropsType::GET_EXP: {
            static const int expLayer = platform::Layers::nameToLayer(LayerConst::Exp_str);
            // An unknown layer gives an empty mask, since shifting by a negative number is
            // undefined.
            const uint32_t mask = expLayer >= 0 ? 1u << expLayer : 0u;
            found_.clear();
            // For the magnet v is the search radius, measured around the character and not around
            // the prop.
            platform::Physics::overlapSphere(player->transform().position(), v, mask, found_);
            for (platform::SceneObject* o : found_)
                if (Exp* exp = o->getComponent<Exp>()) exp->flyToPlayer(*player);
            RecycleObj();
            break;
        }
        case PropsType::BOOM:
            // No RecycleObj here: the bomb must live through its countdown.
            getBoom(v);
            break;
        case PropsType::Shield:
            battle.addPlayerShield(battle.playerMaxHp() * v * 0.01f);
            RecycleObj();
            break;
        case PropsType::Immune:
            battle.makePlayerImmune(v);
            RecycleObj();
            break;
        default:
            if (powerUpIndex(pType) >= 0) {
                battle.takePowerUp(pType);
                RecycleObj();
            }
            break;
    }
}

void Chest::onCreated() {
    if (!colli) colli = object().getComponent<platform::Collider>();
}

void Chest::onActivated() {
    if (colli) colli->setEnabled(true);
}

void Chest::onTriggerEnter(platform::SceneObject& other) {
    if (other.layer() != LayerConst::PLAYER()) return;
    PickupBattle& battle = PickupBattle::current();
    if (!battle.playerObject()) return;
    // Off at once: the same touch must not open it twice before it is back in the pool.
    if (colli) colli->setEnabled(false);
    platform::Audio::play(SoundConst::Prop);
    // Read before RecycleObj, since the object belongs to the pool afterwards.
    const platform::Vec3 at = transform().position();
    RecycleObj();
    battle.openChest(at);
}

void Chest::RecycleObj() {
    if (GamePropsController* props = PickupBattle::current().gamePropsController())
        props->handleGetChest(this);
    GameObjectPool::Instance().RecycleObj(object());
}

void Props_Boom::onStart() {
    platform::checkSceneRefs(*this, "Props_Boom", {SCENE_REF(boomTimerText)});
}

void Props_Boom::getBoom(float damageMulti) {
    platform::SceneObject* hero = PickupBattle::current().playerObject();
    if (!hero) return;
    // Off while it rides on the character, so the touch cannot start a second countdown.
    if (colli) colli->setEnabled(false);
    boomTimerText->setText("3");
    boomTimerText->object().setActive(true);
    platform::Transform& player = hero->transform();
    transform().setParent(&player, true);
    transform().setPosition(player.position() + platform::kUp * 1.5f);
    auto setText = [this](const char* text) {
        boomTimerText->setText(text);
        platform::Audio::play(SoundConst::BombTick);
    };
    platform::Audio::play(SoundConst::BombTick);
    // The label shows 3 at once, 2 after one second and 1 after two; the blast comes at three.
    platform::Tweens::sequence(object())
        .appendInterval(1.f)
        .appendCallback([setText] { setText("2"); })
        .appendInterval(1.f)
        .appendCallback([setText] { setText("1"); })
        .appendInterval(1.f)
        .appendCallback([this, damageMulti] {
            boomTimerText->object().setActive(false);
            // Leaves the character before the blast, so the bomb is no longer its child when it is
            // recycled.
            if (platform::Transform* group = PickupBattle::current().gamePropsGroup())
                transform().setParent(group, true);
            doBoom(damageMulti);
        });
}

void Props_Boom::doBoom(float damageMulti) {
    PickupBattle& battle = PickupBattle::current();
    if (!battle.inBattle()) return;
    platform::Transform* group = battle.gamePropsGroup();
    const platform::Vec3 pos = transform().position();
    platform::Audio::play(SoundConst::BombBlast);
    GameSettings::Instance().shakeCamera(kBlastShake, kBlastShakeSeconds);
    if (platform::SceneObject* eff = GameObjectPool::Instance().GetOrCreate(
            NodePoolNameConst::Props_Eff_Boom, PathConst::Prop_Boom_Eff, group)) {
        if (group) eff->transform().setParent(group, true);
        // The bomb hangs 1.5 above the character, so the effect is set at height 0 instead.
        eff->transform().setPosition({pos.x, 0.f, pos.z});
    }
    battle.enemiesInRange(kBlastRange, pos, inRange_);
    // An attack of 20 and a strength of 5 give 100 to each victim, whatever its distance.
    const float damage = battle.playerAttack() * damageMulti;
    for (Hittable* e : inRange_)
        if (!e->isDying()) e->takeHit(damage, SkillEffectType::Empty);
    RecycleObj();
}

}  // namespace game

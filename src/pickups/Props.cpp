#include "pickups/Props.h"

#include <string>

#include "battle/GameController.h"
#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/PlayerData.h"
#include "data/ConfigRecords.h"
#include "enemies/EnemyBase.h"
#include "pickups/Exp.h"
#include "pickups/GamePropsController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "platform/audio/Audio.h"
#include "core/SoundConst.h"
#include "core/GameSettings.h"

namespace game {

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
    const auto index = static_cast<std::size_t>(lv - 1);
    return lv >= 1 && index < cfg->Params.size() ? cfg->Params[index] : 0.f;
}

void PropsBase::onTriggerEnter(platform::SceneObject& other) {
    if (other.layer() == LayerConst::PLAYER()) getProps();
}

void PropsBase::RecycleObj() {
    if (GameController* gc = GameController::Instance; gc && gc->gamePropsController)
        gc->gamePropsController->handleGetProps(this);
    GameObjectPool::Instance().RecycleObj(object());
}

void PropsBase::getBoom(float) {}

void PropsBase::getProps() {
    GameController* gc = GameController::Instance;
    PlayerBase* player = gc ? gc->playerScript : nullptr;
    if (!player) return;
    platform::Audio::play(SoundConst::Prop);
    const float v = strength();
    switch (pType) {
        case PropsType::ADD_HP:
            player->addHp(player->getNowMaxHp() * v * 0.01f);
            RecycleObj();
            break;
        case PropsType::GET_EXP: {
            static const int expLayer = platform::Layers::nameToLayer(LayerConst::Exp_str);
            const uint32_t mask = expLayer >= 0 ? 1u << expLayer : 0u;
            found_.clear();
            platform::Physics::overlapSphere(player->transform().position(), v, mask, found_);
            for (platform::SceneObject* o : found_)
                if (Exp* exp = o->getComponent<Exp>()) exp->flyToPlayer(player->object());
            RecycleObj();
            break;
        }
        case PropsType::BOOM: getBoom(v); break;
        case PropsType::Shield:
            player->addHudun(player->getNowMaxHp() * v * 0.01f);
            RecycleObj();
            break;
        case PropsType::Immune:
            player->getImmune(v);
            RecycleObj();
            break;
        default: break;  // the other kinds have no effect yet
    }
}

void Props_Boom::getBoom(float damageMulti) {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->playerScript) return;
    // Off while it rides on the character, so the touch cannot start a second countdown.
    if (colli) colli->setEnabled(false);
    if (boomTimerText) {
        boomTimerText->setText("3");
        boomTimerText->object().setActive(true);
    }
    platform::Transform& player = gc->playerScript->transform();
    transform().setParent(&player, true);
    transform().setPosition(player.position() + platform::kUp * 1.5f);
    auto setText = [this](const char* text) {
        if (boomTimerText) boomTimerText->setText(text);
        platform::Audio::play(SoundConst::BombTick);
    };
    platform::Audio::play(SoundConst::BombTick);
    platform::Tweens::sequence(object())
        .appendInterval(1.f)
        .appendCallback([setText] { setText("2"); })
        .appendInterval(1.f)
        .appendCallback([setText] { setText("1"); })
        .appendInterval(1.f)
        .appendCallback([this, damageMulti] {
            if (boomTimerText) boomTimerText->object().setActive(false);
            if (GameController* c = GameController::Instance; c && c->gamePropsGroup)
                transform().setParent(c->gamePropsGroup, true);
            doBoom(damageMulti);
        });
}

void Props_Boom::doBoom(float damageMulti) {
    GameController* gc = GameController::Instance;
    if (!gc) return;
    const platform::Vec3 pos = transform().position();
    platform::Audio::play(SoundConst::BombBlast);
    GameSettings::Instance().shakeCamera(kBlastShake, kBlastShakeSeconds);
    if (platform::SceneObject* eff = GameObjectPool::Instance().GetOrCreate(
            NodePoolNameConst::Props_Eff_Boom, PathConst::Prop_Boom_Eff, gc->gamePropsGroup)) {
        if (gc->gamePropsGroup) eff->transform().setParent(gc->gamePropsGroup, true);
        eff->transform().setPosition({pos.x, 0.f, pos.z});
    }
    gc->getEnemysByRangeAndPos(kBlastRange, pos, inRange_);
    const float damage =
        gc->playerScript && gc->playerScript->playerSkillController
            ? gc->playerScript->playerSkillController->getAttackAttributeValue() * damageMulti
            : 0.f;
    for (EnemyBase* e : inRange_)
        if (e->enemyState != EnemyStates::Die) e->beAttacked(damage, SkillEffectType::Empty);
    RecycleObj();
}

}  // namespace game

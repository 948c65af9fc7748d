/*
 * Runs an enemy that chases the player and blows itself up. judgeBehavior starts the fuse through
 * doBoom, and the end of the clip reaches boom through attackAnimEnd. While judgeIsAttacking
 * holds, doUpdate skips the base update, so the clip's end is what moves things on. The growing
 * circle is a tween on noticeCircleTrans, stopped on death and on deactivation.
 */
#include "enemies/Enemy2.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "enemies/EnemyBattle.h"
#include "platform/audio/Audio.h"
#include "platform/nav/Nav.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "platform/tween/Tween.h"
#include "screen/GameSettings.h"

namespace game {

using platform::GameTime;

void Enemy2::onActivated() {
    attackNoticeGroup->setActive(false);
    // The growth starts from the current scale, so a reused circle must go back to zero first.
    noticeCircleTrans->transform().setLocalScale(platform::Vec3{0.f});
}

void Enemy2::onStart() {
    platform::checkSceneRefs(
        *this, "Enemy2", {SCENE_REF(attackNoticeGroup), SCENE_REF(noticeCircleTrans), SCENE_REF(effPrefab)});
}

void Enemy2::onDeactivated() {
    stopNoticeGrowth();
}

void Enemy2::stopNoticeGrowth() {
    platform::Tweens::kill(*noticeCircleTrans);
}

void Enemy2::doUpdate() {
    // Nothing at all during the fuse: no stun countdown, no decision, no bring-back.
    if (judgeIsAttacking()) return;
    EnemyBase::doUpdate();
}

void Enemy2::judgeBehavior(float distance) {
    if (distance < attackRange * attackRange) {
        // The bomber has no cooldown of its own: attackTimer stays 0, so the fuse starts at once.
        if (judgeIsAttacking() || GameTime::time() <= attackTimer) return;
        // The agent goes off before the fuse is lit, so navigation does not carry the bomber along
        // while it burns.
        setAgentEnabled(false);
        faceTo(targetPosition());
        doBoom();
        return;
    }
    // Out of range it re-targets the player every frame, without the refresh throttle.
    navTimer = GameTime::time() + navRefreshTime;
    resetNavMove();
}

void Enemy2::doBoom() {
    // A second call during the fuse would restart the sound and add another growth tween.
    if (enemyState == EnemyStates::Attack) return;
    setEnemyState(EnemyStates::Attack);
    isAttacking = true;
    platform::Audio::play(SoundConst::BomberFuse);
    attackNoticeGroup->setActive(true);
    platform::Tweens::sequence(*noticeCircleTrans)
        .append(platform::Tweens::scale(*noticeCircleTrans, 1.f, kNoticeGrowSeconds));
}

// A living bomber passes briefly through Move before boom sets Die. A dead one skips both, as boom
// makes the same alive check.
void Enemy2::attackAnimEnd() {
    if (!isNotAlive()) {
        setEnemyState(EnemyStates::Move);
        isAttacking = false;
    }
    boom();
}

void Enemy2::boom() {
    if (isNotAlive()) return;
    EnemyBattle& battle = EnemyBattle::current();
    const platform::Vec3 pos = transform().position();
    // Without a config row the blast falls back to the attack range. With a reach of 3, a player 2
    // units away is hit, since 4 is below 9.
    const float reach = enemyCfg ? enemyCfg->DamageRange : attackRange;
    platform::Audio::play(SoundConst::BombBlast);
    GameSettings::Instance().shakeCamera(kBlastShake, kBlastShakeSeconds);
    if (battle.playerAlive() && platform::sqrMagnitude(battle.playerPosition() - pos) < reach * reach)
        battle.hitPlayer(damage, SkillEffectType::Empty, kindNumber());

    platform::Transform* group = battle.gameObjGroup();
    if (platform::SceneObject* eff =
            GameObjectPool::Instance().GetOrCreate(NodePoolNameConst::Enemy_2_Boom, effPrefab, group)) {
        eff->transform().setPosition(pos);
        const platform::Vec3 player = battle.playerPosition();
        if (platform::sqrMagnitude(player - pos) > 1e-10f) eff->transform().lookAt(player);
    }
    setEnemyState(EnemyStates::Die);
}

void Enemy2::setEnemyState(EnemyStates state) {
    EnemyBase::setEnemyState(state);
    // Covers death in mid-fuse as well as the blast itself.
    if (state == EnemyStates::Die) stopNoticeGrowth();
}

}  // namespace game

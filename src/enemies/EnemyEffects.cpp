#include "enemies/EnemyEffects.h"

#include "core/GameObjectPool.h"
#include "enemies/EnemyBattle.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace game {

void CircleNotice::showNotice(float scale, float time) {
    showTime = time;
    stopRoutine("autoRecycle");
    transform().setLocalScale(platform::Vec3{scale});
    object().setActive(true);
    startRoutine("autoRecycle", autoRecycle());
}

platform::Routine CircleNotice::autoRecycle() {
    co_await platform::waitSeconds(showTime);
    GameObjectPool::Instance().RecycleObj(object());
}

void EnemyDieParticle::showParticle(const platform::Vec4& color, const platform::Vec3& pos) {
    if (!mh) mh = object().getComponentInChildren<platform::Renderable>(true);
    if (mh) mh->material.color = color;
    if (platform::Transform* group = EnemyBattle::current().gameObjGroup()) transform().setParent(group);
    transform().setPosition(pos);
    object().setActive(true);
    if (ps) ps->play();
    startRoutine("AutoDestroy", AutoDestroy());
}

platform::Routine EnemyDieParticle::AutoDestroy() {
    co_await platform::waitSeconds(0.5f);
    GameObjectPool::Instance().RecycleObj(object());
}

void OnceParticleBase::onActivated() {
    // Hierarchy order: the object's own effect first, then its descendants depth-first. The own
    // one starts by itself on activation; the others are restarted here.
    found_.clear();
    object().getComponentsInChildren<platform::ParticleEffect>(found_);
    for (std::size_t i = 1; i < found_.size(); ++i) found_[i]->restart();
    startRoutine("AutoDestroy", AutoDestroy());
}

platform::Routine OnceParticleBase::AutoDestroy() {
    // A template sets autoDestroyTime right after adding this component, and adding it to an
    // active object already started this wait: the time is read as the wait goes on, so a new
    // copy keeps its template's time and not the default.
    const float start = platform::GameTime::time();
    while (platform::GameTime::time() - start < autoDestroyTime) co_await platform::nextFrame();
    if (onlyHide) {
        object().setActive(false);
    } else if (useNodePool) {
        GameObjectPool::Instance().RecycleObj(object());
    } else {
        platform::SceneObject::destroy(object());
    }
}

}  // namespace game

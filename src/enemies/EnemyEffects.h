#pragma once
// Short-lived battle effects that clean up after themselves: the ground warning circle, the
// tinted death burst and the general one-shot effect. All live on pooled objects and go back
// to the pool under their object name.
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class ParticleEffect;
class Renderable;
class SceneObject;
}  // namespace platform

namespace game {

// A ground warning circle shown for a given time, then recycled.
class CircleNotice : public platform::Component {
public:
    // Shows the circle where it stands at uniform scale for time seconds; a second call while
    // it shows restarts it with the new values.
    void showNotice(float scale, float time);

    platform::SceneObject* noticeTrans = nullptr;  // the visual part
    float showTime = 3.f;

private:
    platform::Routine autoRecycle();
};

// The burst where an enemy died, tinted with its row's colour, recycled after half a second.
class EnemyDieParticle : public platform::Component {
public:
    void showParticle(const platform::Vec4& color, const platform::Vec3& pos);

    // The first renderer of the object and its descendants; found on first use.
    platform::Renderable* mh = nullptr;
    platform::ParticleEffect* ps = nullptr;

private:
    platform::Routine AutoDestroy();
};

// A one-shot effect: on every activation it restarts its particle effects and after
// autoDestroyTime hides itself, goes back to the pool or is destroyed.
class OnceParticleBase : public platform::Component {
public:
    float autoDestroyTime = 1.f;  // [Limit: >= 0]
    bool useNodePool = false;
    bool onlyHide = false;  // takes precedence over useNodePool
    std::vector<platform::SceneObject*> hideObjs;

protected:
    void onActivated() override;

private:
    platform::Routine AutoDestroy();
    std::vector<platform::ParticleEffect*> found_;
};

}  // namespace game

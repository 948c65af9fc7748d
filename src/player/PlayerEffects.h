#pragma once
// The character's small companions on child objects: the pick-up sphere, the heal effect and
// the level-up effect.
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class ParticleEffect;
}  // namespace platform

namespace game {

// Calls gems and coins in when they touch the pick-up sphere.
class ExpCollector : public platform::Component {
public:
    // The character's root object; gems and coins fly to it.
    platform::SceneObject* playerTrans = nullptr;

protected:
    void onStart() override;
    void onTriggerEnter(platform::SceneObject& other) override;
};

// Shown for 2 s on each heal; plays its effect each time it is activated.
class PlayerAddHp : public platform::Component {
public:
    void showAddHp();

    platform::ParticleEffect* parti = nullptr;

protected:
    // Activation also runs while the scene is still setting the effect.
    void onActivated() override;
    void onStart() override;

private:
    platform::Routine hideLater();
};

// Shown for 2 s on each level-up; a second level-up while shown restarts its effects.
class PlayerUpLvEff : public platform::Component {
public:
    void showUpLvEff();

    std::vector<platform::ParticleEffect*> partis;

protected:
    void onStart() override;

private:
    platform::Routine hideLater();
};

}  // namespace game

#pragma once
// The benchmarks' crowd: Enemy1s stood round a hero at the origin, as a big pack would stand.
#include <algorithm>
#include <cmath>

#include "battle/GameController.h"
#include "core/GameObjectPool.h"
#include "enemies/EnemyBase.h"
#include "platform/nav/Nav.h"
#include "platform/scene/SceneObject.h"

namespace bench {

// Enemy i of n: evenly round the hero, 8 to 30 units out; a pack too big to stand side by side
// in that ring (about 1.2 enemies a square unit) gets a wider one. faceHero turns it to the
// hero; it never dies (1e7 hit points) and does no harm.
inline void spawnEnemy1(game::GameController& gc, int i, int n, bool faceHero) {
    platform::SceneObject* obj =
        game::GameObjectPool::Instance().GetOrCreate("Enemy1", "Prefabs/Enemy/Enemy1");
    if (!obj) return;
    auto* enemy = obj->getComponent<game::EnemyBase>();
    gc.addEnemy(enemy);
    const float outer = std::max(30.f, std::sqrt(64.f + static_cast<float>(n) / (1.2f * 3.14159265f)));
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const float r = 8.f + (outer - 8.f) * static_cast<float>((i * 7919) % n) / static_cast<float>(n);
    const platform::Vec3 pos{r * std::cos(a), 0.f, r * std::sin(a)};
    if (!enemy->navigation || !enemy->navigation->warp(pos)) obj->transform().setPosition(pos);
    obj->transform().setParent(gc.enemyGroup, true);
    if (faceHero) obj->transform().lookAt({0.f, obj->transform().position().y, 0.f});
    enemy->initCfg(1, 1e7f, 0.f);
}

}  // namespace bench

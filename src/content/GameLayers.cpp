#include "content/GameLayers.h"

#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"

namespace content::GameLayers {

void define() {
    namespace Layers = platform::Layers;
    using platform::Physics;
    Layers::define(kDefault, "Default");
    Layers::define(kPlayer, "Player");
    Layers::define(kEnemy, "Enemy");
    Layers::define(kExp, "exp");
    Layers::define(kCoin, "coin");
    Layers::define(kProps, "props");
    Layers::define(kPlayerBullet, "PlayerBullet");
    Layers::define(kEnemyBullet, "EnemyBullet");
    Physics::setAllLayersCollide();
    const int pickups[] = {kExp, kCoin, kProps};
    for (int a : pickups) {
        for (int b : pickups) Physics::setLayerCollision(a, b, false);
        // Only the character picks things up; enemies walking over gems would flood contacts.
        Physics::setLayerCollision(a, kEnemy, false);
        Physics::setLayerCollision(a, kPlayerBullet, false);
        Physics::setLayerCollision(a, kEnemyBullet, false);
    }
    Physics::setLayerCollision(kEnemy, kEnemy, false);
    // Thousands of enemies: they live in the crowd grid, where no pair of two is ever looked at.
    Physics::setCrowdLayers(1u << kEnemy);
    // Bullets hit their targets only: a volley fired from one point would touch itself.
    Physics::setLayerCollision(kPlayerBullet, kPlayerBullet, false);
    Physics::setLayerCollision(kPlayerBullet, kPlayer, false);
    Physics::setLayerCollision(kPlayerBullet, kEnemyBullet, false);
    Physics::setLayerCollision(kEnemyBullet, kEnemyBullet, false);
    Physics::setLayerCollision(kEnemyBullet, kEnemy, false);
}

}  // namespace content::GameLayers

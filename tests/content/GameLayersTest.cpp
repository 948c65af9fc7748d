/*
 * Checks the game's layer table after define() has run: the names of the layers and which pairs
 * may touch. The fixture resets the engine and switches every collision pair off first, so a pair
 * that meets can only have been switched on by define(). One test looks names up in both
 * directions, the other compares chosen pairs with the collision matrix.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameLayers.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"

namespace {

namespace L = content::GameLayers;
namespace Layers = platform::Layers;
using platform::Physics;

class GameLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::reset();
        // Start from a matrix where nothing meets, so every pair below is set by define().
        for (int a = 0; a < Layers::kCount; ++a)
            for (int b = 0; b < Layers::kCount; ++b) Physics::setLayerCollision(a, b, false);
        // Must come after the loop, which would otherwise wipe out the pairs it sets.
        L::define();
    }
    // Names and matrix are engine-wide, so they are reset for whatever test runs next.
    void TearDown() override { platform::Engine::reset(); }
};

TEST_F(GameLayersTest, EveryLayerHasItsName) {
    struct Named {
        int layer;
        const char* name;
    };
    const Named layers[] = {{L::kDefault, "Default"},
                            {L::kPlayer, "Player"},
                            {L::kEnemy, "Enemy"},
                            {L::kExp, "exp"},
                            {L::kCoin, "coin"},
                            {L::kProps, "props"},
                            {L::kPlayerBullet, "PlayerBullet"},
                            {L::kEnemyBullet, "EnemyBullet"}};
    for (const Named& n : layers) {
        // The lookup is tested both ways, by name and by number. The comparison is exact, so "exp"
        // and "Exp" would be different names.
        EXPECT_EQ(Layers::nameToLayer(n.name), n.layer) << n.name;
        EXPECT_EQ(Layers::layerToName(n.layer), n.name);
    }
}

TEST_F(GameLayersTest, TheMatrixLetsOnlyTheGamesPairsMeet) {
    struct Pair {
        int a, b;
        bool meet;
    };
    // A sample of pairs, not the whole matrix. Bullets reach only the opposite side, pickups only
    // the player, and enemies do not collide with each other.
    const Pair pairs[] = {
        {L::kPlayerBullet, L::kEnemy, true},
        {L::kEnemyBullet, L::kPlayer, true},
        {L::kPlayer, L::kExp, true},
        {L::kPlayer, L::kCoin, true},
        {L::kPlayer, L::kProps, true},
        {L::kPlayer, L::kEnemy, true},
        {L::kDefault, L::kPlayerBullet, true},
        {L::kEnemy, L::kEnemy, false},
        {L::kExp, L::kCoin, false},
        {L::kCoin, L::kCoin, false},
        {L::kProps, L::kExp, false},
        {L::kEnemy, L::kExp, false},
        {L::kPlayerBullet, L::kCoin, false},
        {L::kEnemyBullet, L::kProps, false},
        {L::kPlayerBullet, L::kPlayerBullet, false},
        {L::kPlayerBullet, L::kPlayer, false},
        {L::kPlayerBullet, L::kEnemyBullet, false},
        {L::kEnemyBullet, L::kEnemyBullet, false},
        {L::kEnemyBullet, L::kEnemy, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(Layers::layerToName(p.a) + " / " + Layers::layerToName(p.b));
        EXPECT_EQ(Physics::layersCollide(p.a, p.b), p.meet);
        EXPECT_EQ(Physics::layersCollide(p.b, p.a), p.meet) << "the matrix is symmetric";
    }
}

}  // namespace

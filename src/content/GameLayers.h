#pragma once
// The game's collision layers and which of them meet, defined in one place. The numbers are
// stable so that scenes and tests may use them; game code looks them up by name
// (platform::Layers::nameToLayer, game::LayerConst).
namespace content::GameLayers {

inline constexpr int kDefault = 0;
inline constexpr int kPlayer = 8;
inline constexpr int kEnemy = 9;
inline constexpr int kExp = 10;
inline constexpr int kCoin = 11;
inline constexpr int kProps = 12;
inline constexpr int kPlayerBullet = 13;
inline constexpr int kEnemyBullet = 14;

// Names the layers above ("Default", "Player", "Enemy", "exp", "coin", "props", "PlayerBullet",
// "EnemyBullet") and resets the collision matrix to the game's: every pair of layers collides
// except Enemy-Enemy (the crowd keeps enemies apart; thousands of them would flood contacts),
// pickups (exp, coin, props) with each other, with enemies and with bullets, and bullets with
// their own kind and their own side (PlayerBullet-Player, EnemyBullet-Enemy, the two kinds).
// The hero's template adds its pick-up layer when it is registered.
void define();

}  // namespace content::GameLayers

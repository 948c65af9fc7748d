#pragma once
// The thief's bullet ("Daozei", 盗贼: thief; pooled as "Enemy_3_Bullet"). Its hit effect is filed under
// "Enemy_5_Bullet_Eff": the thief and the ninja trade hit-effect pools.
#include "core/Consts.h"
#include "enemies/StraightEnemyBullet.h"

namespace game {

class DaozeiBullet final : public StraightEnemyBullet {
public:
    DaozeiBullet() : StraightEnemyBullet(NodePoolNameConst::Enemy_5_Bullet_Eff) {}
};

}  // namespace game

#pragma once
// The ninja's bullet ("Renzhe", 忍者: ninja; pooled as "Enemy_5_Bullet"). Its hit effect is filed under
// "Enemy_3_Bullet_Eff", the pool the miner's shells use too.
#include "core/Consts.h"
#include "enemies/StraightEnemyBullet.h"

namespace game {

class RenzheBullet final : public StraightEnemyBullet {
public:
    RenzheBullet() : StraightEnemyBullet(NodePoolNameConst::Enemy_3_Bullet_Eff) {}
};

}  // namespace game

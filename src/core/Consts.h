#pragma once
// The constant names of the game: pool names, template and picture paths, collision layers,
// scene names and text symbols.
#include <string_view>

namespace game {

// Pool names of the object pool; a pooled object carries its pool name as its object name.
struct NodePoolNameConst {
    static constexpr std::string_view PlaneBase = "PlaneBase";      // followed by the tile kind
    static constexpr std::string_view DEMAGE_TEXT = "DEMAGE_TEXT";  // damage text, so spelt in the design
    static constexpr std::string_view FLY_LABEL = "FLY_LABEL";
    static constexpr std::string_view EXP = "EXP";
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view EnemyNameBase = "Enemy";  // followed by the enemy id
    static constexpr std::string_view BaseBullet = "BaseBullet";
    static constexpr std::string_view BaseBulletEffect = "BaseBulletEffect";
    static constexpr std::string_view CircleNotice = "CircleNotice";
    static constexpr std::string_view Enemy_2_Boom = "Enemy_2_Boom";
    static constexpr std::string_view Enemy_3_Bullet = "Enemy_3_Bullet";
    static constexpr std::string_view Enemy_5_Bullet = "Enemy_5_Bullet";
    static constexpr std::string_view Enemy_7_Bullet = "Enemy_7_Bullet";
    static constexpr std::string_view Enemy_3_Bullet_Eff = "Enemy_3_Bullet_Eff";
    static constexpr std::string_view Enemy_5_Bullet_Eff = "Enemy_5_Bullet_Eff";
    static constexpr std::string_view Enemy_10_Jump_Eff = "Enemy_10_Jump_Eff";
    static constexpr std::string_view Enemy_10_Attack_Eff = "Enemy_10_Attack_Eff";
    static constexpr std::string_view EnemyDieParticle = "EnemyDieParticle";
    static constexpr std::string_view PropsBase = "Props_";
    static constexpr std::string_view Props_Eff_Boom = "Props_Eff_Boom";
};

// Template and picture paths in the game's resources.
struct PathConst {
    static constexpr std::string_view WeaponEff1 = "Prefabs/Weapon/Effect1";
    static constexpr std::string_view EnemyPathBase = "Prefabs/Enemy/Enemy";     // + enemy id
    static constexpr std::string_view WeaponPathBase = "Prefabs/Weapon/Weapon";  // + "Base"
    static constexpr std::string_view PropsPathBase = "Prefabs/Props/";          // + PrefabName
    static constexpr std::string_view DamageText = "Prefabs/Common/DamageText";
    static constexpr std::string_view Coin = "Prefabs/Common/CoinPrefab";
    static constexpr std::string_view CircleNotice = "Prefabs/Common/CircleNotice";
    static constexpr std::string_view RoleIconPathBase = "RoleIcon/roleIcon";  // + role id
    static constexpr std::string_view MagicIconPathBase = "MagicIcon/";        // + Icon of the prop
    static constexpr std::string_view Prop_Boom_Eff = "Prefabs/Props/Eff/BoomEff";
    static constexpr std::string_view Plane_Base = "Prefabs/Plane/PlaneBase";  // + tile kind
    static constexpr std::string_view EnemyDieParticle = "Prefabs/Common/EnemyDieParticle";
    static constexpr std::string_view FLY_LABEL = "Prefabs/Common/FlyLabelPrefab";
};

// Collision layers. The numbers are looked up by layer name once, at the first call of any of
// them, so the content must have defined its layers by then; an undefined name gives -1, which
// matches no object.
struct LayerConst {
    static int DEFAULT();
    static int PLAYER();
    static int ENEMY();
    static int EXP();
    static int COIN();
    static int PROPS();
    static constexpr std::string_view Exp_str = "exp";
    static constexpr std::string_view Layer_Player = "Player";
};

// Scene names and text pieces.
struct StringConst {
    static constexpr std::string_view LoadingSceneName = "LoadingScene";
    static constexpr std::string_view HomeSceneName = "HomeScene";
    static constexpr std::string_view BattleSceneName = "BattleScene";
    // The battle scene in endless mode (open once the last chapter is won).
    static constexpr std::string_view EndlessSceneName = "EndlessBattle";
    // The load argument of "BattleScene" that names a chapter to play again.
    static constexpr std::string_view ReplayLevelArg = "replayLevel";
    // The battle scene's load argument: 1 to go on from the saved battle checkpoint.
    static constexpr std::string_view ResumeBattleArg = "resumeBattle";
    static constexpr std::string_view Enemy = "Enemy";
    static constexpr std::string_view Base = "Base";
    static constexpr std::string_view Symbol_ADD = "+";
    static constexpr std::string_view Symbol_MINUS = "-";
};

}  // namespace game

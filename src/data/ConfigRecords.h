#pragma once
// The table records of Config.data: the thirteen tables, then the battle levels that follow them.
// Each record writes its fields once, in wire order, as a list DATA_FIELDS(F) of F(type, name);
// DATA_RECORD declares them (0, false or empty until read) and the record's `Fields(record, v)`,
// which calls v("name", record.name) for each in that order: the reader, the table tool's writer
// and its dump all go through it.
#include <cstdint>
#include <string>
#include <vector>

#include "data/OrderedMap.h"

namespace data {

class DynamicPacket;

using IntList = std::vector<int32_t>;
using FloatList = std::vector<float>;

// The members and the field visitor of a record whose field list is FIELDS (see above).
#define DATA_RECORD_MEMBER(type, name) type name{};
#define DATA_RECORD_VISIT(type, name) v(#name, r.name);
#define DATA_RECORD(FIELDS)           \
    FIELDS(DATA_RECORD_MEMBER)        \
    template <typename R, typename V> \
    static void Fields(R& r, V&& v) { \
        FIELDS(DATA_RECORD_VISIT)     \
    }                                 \
    void Deserialize(DynamicPacket& packet);

// Attribute skills that level-up can offer.
struct AttriSkillCfg {
    static constexpr const char* TableName = "AttriSkillCfg";
#define DATA_FIELDS(F)      \
    F(int32_t, ID)          \
    F(int32_t, Name)        \
    F(int32_t, Maxlv)       \
    F(int32_t, UnlockLevel) \
    F(int32_t, Desc)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// The value of an attribute skill at each level.
struct AttriSkillUpdateCfg {
    static constexpr const char* TableName = "AttriSkillUpdateCfg";
#define DATA_FIELDS(F) \
    F(int32_t, ID)     \
    F(int32_t, Lv)     \
    F(float, Value)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Battle props, called magic on the home screen.
struct BattlePropsCfg {
    static constexpr const char* TableName = "BattlePropsCfg";
#define DATA_FIELDS(F)                                                                          \
    F(int32_t, ID)                                                                              \
    F(int32_t, Name)                                                                            \
    F(std::string, PrefabName)                                                                  \
    F(std::string, Icon)                                                                        \
    F(int32_t, PropType)                                                                        \
    F(IntList, UnlockCosts) /* element n: price of level n to n + 1; element 0 is never read */ \
    F(FloatList, Params)    /* element (level - 1): the prop's strength at that level */        \
    F(int32_t, Desc)                                                                            \
    F(int32_t, UnlockLevel)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Enemy kinds.
struct EnemyConfigCfg {
    static constexpr const char* TableName = "EnemyConfigCfg";
#define DATA_FIELDS(F)                                                     \
    F(int32_t, ID)                                                         \
    F(std::string, Name)                                                   \
    F(float, Hp)                                                           \
    F(float, Damage)                                                       \
    F(float, MoveSpeed)                                                    \
    F(float, AttackCd)                                                     \
    F(float, AttackRange)                                                  \
    F(float, DamageRange)                                                  \
    F(float, CoinRate)                                                     \
    F(IntList, CoinRange) /* [minimum, maximum) number of coins dropped */ \
    F(bool, IsBoss)                                                        \
    F(FloatList, DiePartical) /* death effect ("Partical": particle) colour, RGB 0 to 1 */
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// The two text tables share their fields: a number and the text in each language.
#define DATA_TEXT_FIELDS(F) \
    F(int32_t, ID)          \
    F(std::string, CN)      \
    F(std::string, EN)

// Texts named by the other tables' Name and Desc fields.
struct LanguageCfg {
    static constexpr const char* TableName = "LanguageCfg";
    DATA_RECORD(DATA_TEXT_FIELDS)
};

// The fixed interface texts that the screens name by number.
struct LanguageCommonCfg {
    static constexpr const char* TableName = "LanguageCommonCfg";
    DATA_RECORD(DATA_TEXT_FIELDS)
};

#undef DATA_TEXT_FIELDS

// Levels (chapters); the ID is the saved GameLv.
struct LvConfigCfg {
    static constexpr const char* TableName = "LvConfigCfg";
#define DATA_FIELDS(F)                                                            \
    F(int32_t, ID)                                                                \
    F(IntList, WaveConfig) /* the level's waves in order, as WaveConfigCfg ids */ \
    F(float, EnemyDamageAdd)                                                      \
    F(float, EnemyHpAdd)                                                          \
    F(int32_t, BossId)                                                            \
    F(FloatList, BgOffset)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Waves: how many enemies of which ids, released in WaveCount batches over TotalTime seconds.
struct WaveConfigCfg {
    static constexpr const char* TableName = "WaveConfigCfg";
#define DATA_FIELDS(F)    \
    F(int32_t, ID)        \
    F(int32_t, WaveCount) \
    F(float, TotalTime)   \
    F(IntMap, CfgDetail) /* enemy id to count, in written order */
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Playable roles; the ID is the saved RoleId.
struct PlayerConfigCfg {
    static constexpr const char* TableName = "PlayerConfigCfg";
#define DATA_FIELDS(F)                                                  \
    F(int32_t, ID)                                                      \
    F(int32_t, Name)                                                    \
    F(int32_t, Desc)                                                    \
    F(int32_t, Rarity)                                                  \
    F(float, MoveSpeed)                                                 \
    F(float, PickUpRange)                                               \
    F(std::string, Icon)                                                \
    F(IntList, SkillIds) /* PlayerSkillConfigCfg ids by button index */ \
    F(int32_t, MaxLv)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Role skill descriptions for the role panel.
struct PlayerSkillConfigCfg {
    static constexpr const char* TableName = "PlayerSkillConfigCfg";
#define DATA_FIELDS(F)   \
    F(int32_t, ID)       \
    F(int32_t, Desc)     \
    F(std::string, Icon) \
    F(FloatList, SkillDatas) /* element k fills placeholder k + 1 of the description */
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Role values by role level.
struct PlayerUpdateCfg {
    static constexpr const char* TableName = "PlayerUpdateCfg";
#define DATA_FIELDS(F)    \
    F(int32_t, ID)        \
    F(int32_t, Lv)        \
    F(float, Hp)          \
    F(float, Damage)      \
    F(float, AttackSpeed) \
    F(int32_t, UpLvCost) /* coins from this level to the next */
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Special (timed) skills that level-up can offer.
struct SpecialSkillCfg {
    static constexpr const char* TableName = "SpecialSkillCfg";
#define DATA_FIELDS(F)      \
    F(int32_t, ID)          \
    F(int32_t, Name)        \
    F(int32_t, UnlockLevel) \
    F(int32_t, Desc)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Values of special skills; only the Lv 1 row of each is looked up.
struct SpecialSkillUpdateCfg {
    static constexpr const char* TableName = "SpecialSkillUpdateCfg";
#define DATA_FIELDS(F) \
    F(int32_t, ID)     \
    F(int32_t, Lv)     \
    F(float, Param1)   \
    F(int32_t, LastTime)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Battle levels: the experience (gem value) that takes the hero from level ID to ID + 1 within
// one battle. Stored after the thirteen tables, where older readers stop reading.
struct BattleLvCfg {
    static constexpr const char* TableName = "BattleLvCfg";
#define DATA_FIELDS(F) \
    F(int32_t, ID)     \
    F(int32_t, NeedExp)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Per chapter: how the battle varies. Elites (one wave enemy made an elite every EliteEvery
// seconds: hit points, damage and size raised, one telegraphed extra, 1 a dash or 2 a shield)
// and what they drop (always a chest; a power-up beside it with ElitePowerUpRate; a chest opens
// into a power-up with ChestPowerUpRate, else into a free upgrade choice); the level-up panel's
// rerolls and skips per battle and the coins a skip pays; the boss's second phase at half
// health (1 a ring of BossRing of its kind, 2 enraged) and the seconds a boss may stand as the
// only enemy alive before it calls a ring of its kind. Stored after BattleLvCfg.
struct ChapterRuleCfg {
    static constexpr const char* TableName = "ChapterRuleCfg";
#define DATA_FIELDS(F)         \
    F(int32_t, ID)             \
    F(float, EliteEvery)       \
    F(float, EliteHpMul)       \
    F(float, EliteDamageMul)   \
    F(float, EliteScale)       \
    F(int32_t, EliteExtra)     \
    F(float, ElitePowerUpRate) \
    F(float, ChestPowerUpRate) \
    F(int32_t, Rerolls)        \
    F(int32_t, Skips)          \
    F(int32_t, SkipCoins)      \
    F(int32_t, BossPhase)      \
    F(int32_t, BossRing)       \
    F(float, BossLonelySeconds)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Endless mode's rounds: each round releases its waves (WaveConfigCfg ids) in order, as a
// chapter does, with the enemies' hit points and damage multiplied as a chapter's are. Past the
// last row its waves come again, raised each round by the step between the last two rows.
// Stored after ChapterRuleCfg.
struct EndlessCfg {
    static constexpr const char* TableName = "EndlessCfg";
#define DATA_FIELDS(F)       \
    F(int32_t, ID)           \
    F(IntList, WaveConfig)   \
    F(float, EnemyDamageAdd) \
    F(float, EnemyHpAdd)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Per chapter: how its ground, scenery, light and fog look, in the battle and behind the home
// screen's panel. Scenery names one of the sets the game builds (kSceneries); colours are red,
// green and blue from 0 to 1. Stored after EndlessCfg.
struct ChapterLookCfg {
    static constexpr const char* TableName = "ChapterLookCfg";
    // The scenery sets, in the order of the chapters they were made for.
    static constexpr const char* kSceneries[] = {"forest",  "wastes", "marsh", "canyon",
                                                 "plateau", "ruins",  "dunes", "hive"};
#define DATA_FIELDS(F)                                                                 \
    F(int32_t, ID)                                                                     \
    F(std::string, Scenery)                                                            \
    F(FloatList, Ground)     /* the ground's colour */                                 \
    F(FloatList, GroundEdge) /* the faint seams between ground tiles */                \
    F(FloatList, Sky)        /* the sky behind everything and the fog it fades into */ \
    F(float, FogStart)       /* distance from the camera where the fog begins */       \
    F(float, FogEnd)         /* and where it hides everything; above FogStart */       \
    F(FloatList, Light)      /* the sun's colour */                                    \
    F(FloatList, Ambient)    /* the light in the shadows */                            \
    F(FloatList, Accent)     /* the glow of the scenery's marks (embers, crystals, runes) */
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

// Per chapter: what a battle pays on top of the coins picked up. A first win pays WinCoins; a
// loss pays LossPercent % of WinCoins times the progress reached (0 to 1); a chapter already won
// pays ReplayPercent % of either. Stored after ChapterLookCfg.
struct PayoutCfg {
    static constexpr const char* TableName = "PayoutCfg";
#define DATA_FIELDS(F)        \
    F(int32_t, ID)            \
    F(int32_t, WinCoins)      \
    F(int32_t, ReplayPercent) \
    F(int32_t, LossPercent)
    DATA_RECORD(DATA_FIELDS)
#undef DATA_FIELDS
};

}  // namespace data

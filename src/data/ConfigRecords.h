#pragma once
// The table records of Config.data: the thirteen tables, then the battle levels that follow them. Fields are declared in wire order; each record's
// `Fields` lists them once, in that order, for the reader, the table tool's writer and its dump.
#include <cstdint>
#include <string>
#include <vector>

#include "data/OrderedMap.h"

namespace data {

class DynamicPacket;

using IntList = std::vector<int32_t>;
using FloatList = std::vector<float>;

// Attribute skills that level-up can offer.
struct AttriSkillCfg {
    static constexpr const char* TableName = "AttriSkillCfg";
    int32_t ID = 0;
    int32_t Name = 0;
    int32_t Maxlv = 0;
    int32_t UnlockLevel = 0;
    int32_t Desc = 0;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Name", r.Name);
        v("Maxlv", r.Maxlv);
        v("UnlockLevel", r.UnlockLevel);
        v("Desc", r.Desc);
    }
    void Deserialize(DynamicPacket& packet);
};

// The value of an attribute skill at each level.
struct AttriSkillUpdateCfg {
    static constexpr const char* TableName = "AttriSkillUpdateCfg";
    int32_t ID = 0;
    int32_t Lv = 0;
    float Value = 0;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Lv", r.Lv);
        v("Value", r.Value);
    }
    void Deserialize(DynamicPacket& packet);
};

// Battle props, called magic on the home screen.
struct BattlePropsCfg {
    static constexpr const char* TableName = "BattlePropsCfg";
    int32_t ID = 0;
    int32_t Name = 0;
    std::string PrefabName;
    std::string Icon;
    int32_t PropType = 0;
    IntList UnlockCosts;  // element n: price of level n to n + 1; element 0 is never read
    FloatList Params;     // element (level - 1): the prop's strength at that level
    int32_t Desc = 0;
    int32_t UnlockLevel = 0;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Name", r.Name);
        v("PrefabName", r.PrefabName);
        v("Icon", r.Icon);
        v("PropType", r.PropType);
        v("UnlockCosts", r.UnlockCosts);
        v("Params", r.Params);
        v("Desc", r.Desc);
        v("UnlockLevel", r.UnlockLevel);
    }
    void Deserialize(DynamicPacket& packet);
};

// Enemy kinds.
struct EnemyConfigCfg {
    static constexpr const char* TableName = "EnemyConfigCfg";
    int32_t ID = 0;
    std::string Name;
    float Hp = 0;
    float Damage = 0;
    float MoveSpeed = 0;
    float AttackCd = 0;
    float AttackRange = 0;
    float DamageRange = 0;
    float CoinRate = 0;
    IntList CoinRange;  // [minimum, maximum) number of coins dropped
    bool IsBoss = false;
    FloatList DiePartical;  // death effect colour: red, green, blue in 0 to 1

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Name", r.Name);
        v("Hp", r.Hp);
        v("Damage", r.Damage);
        v("MoveSpeed", r.MoveSpeed);
        v("AttackCd", r.AttackCd);
        v("AttackRange", r.AttackRange);
        v("DamageRange", r.DamageRange);
        v("CoinRate", r.CoinRate);
        v("CoinRange", r.CoinRange);
        v("IsBoss", r.IsBoss);
        v("DiePartical", r.DiePartical);
    }
    void Deserialize(DynamicPacket& packet);
};

// Texts named by the other tables' Name and Desc fields.
struct LanguageCfg {
    static constexpr const char* TableName = "LanguageCfg";
    int32_t ID = 0;
    std::string CN;
    std::string EN;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("CN", r.CN);
        v("EN", r.EN);
    }
    void Deserialize(DynamicPacket& packet);
};

// The fixed interface texts that the screens name by number.
struct LanguageCommonCfg {
    static constexpr const char* TableName = "LanguageCommonCfg";
    int32_t ID = 0;
    std::string CN;
    std::string EN;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("CN", r.CN);
        v("EN", r.EN);
    }
    void Deserialize(DynamicPacket& packet);
};

// Levels (chapters); the ID is the saved GameLv.
struct LvConfigCfg {
    static constexpr const char* TableName = "LvConfigCfg";
    int32_t ID = 0;
    IntList WaveConfig;  // the level's waves in order, as WaveConfigCfg ids
    float EnemyDamageAdd = 0;
    float EnemyHpAdd = 0;
    int32_t BossId = 0;
    FloatList BgOffset;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("WaveConfig", r.WaveConfig);
        v("EnemyDamageAdd", r.EnemyDamageAdd);
        v("EnemyHpAdd", r.EnemyHpAdd);
        v("BossId", r.BossId);
        v("BgOffset", r.BgOffset);
    }
    void Deserialize(DynamicPacket& packet);
};

// Waves: how many enemies of which ids, released in WaveCount batches over TotalTime seconds.
struct WaveConfigCfg {
    static constexpr const char* TableName = "WaveConfigCfg";
    int32_t ID = 0;
    int32_t WaveCount = 0;
    float TotalTime = 0;
    IntMap CfgDetail;  // enemy id to count, in written order

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("WaveCount", r.WaveCount);
        v("TotalTime", r.TotalTime);
        v("CfgDetail", r.CfgDetail);
    }
    void Deserialize(DynamicPacket& packet);
};

// Playable roles; the ID is the saved RoleId.
struct PlayerConfigCfg {
    static constexpr const char* TableName = "PlayerConfigCfg";
    int32_t ID = 0;
    int32_t Name = 0;
    int32_t Desc = 0;
    int32_t Rarity = 0;
    float MoveSpeed = 0;
    float PickUpRange = 0;
    std::string Icon;
    IntList SkillIds;  // PlayerSkillConfigCfg ids by button index
    int32_t MaxLv = 0;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Name", r.Name);
        v("Desc", r.Desc);
        v("Rarity", r.Rarity);
        v("MoveSpeed", r.MoveSpeed);
        v("PickUpRange", r.PickUpRange);
        v("Icon", r.Icon);
        v("SkillIds", r.SkillIds);
        v("MaxLv", r.MaxLv);
    }
    void Deserialize(DynamicPacket& packet);
};

// Role skill descriptions for the role panel.
struct PlayerSkillConfigCfg {
    static constexpr const char* TableName = "PlayerSkillConfigCfg";
    int32_t ID = 0;
    int32_t Desc = 0;
    std::string Icon;
    FloatList SkillDatas;  // element k fills placeholder k + 1 of the description

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Desc", r.Desc);
        v("Icon", r.Icon);
        v("SkillDatas", r.SkillDatas);
    }
    void Deserialize(DynamicPacket& packet);
};

// Role values by role level.
struct PlayerUpdateCfg {
    static constexpr const char* TableName = "PlayerUpdateCfg";
    int32_t ID = 0;
    int32_t Lv = 0;
    float Hp = 0;
    float Damage = 0;
    float AttackSpeed = 0;
    int32_t UpLvCost = 0;  // coins from this level to the next

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Lv", r.Lv);
        v("Hp", r.Hp);
        v("Damage", r.Damage);
        v("AttackSpeed", r.AttackSpeed);
        v("UpLvCost", r.UpLvCost);
    }
    void Deserialize(DynamicPacket& packet);
};

// Special (timed) skills that level-up can offer.
struct SpecialSkillCfg {
    static constexpr const char* TableName = "SpecialSkillCfg";
    int32_t ID = 0;
    int32_t Name = 0;
    int32_t UnlockLevel = 0;
    int32_t Desc = 0;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Name", r.Name);
        v("UnlockLevel", r.UnlockLevel);
        v("Desc", r.Desc);
    }
    void Deserialize(DynamicPacket& packet);
};

// Values of special skills; only the Lv 1 row of each is looked up.
struct SpecialSkillUpdateCfg {
    static constexpr const char* TableName = "SpecialSkillUpdateCfg";
    int32_t ID = 0;
    int32_t Lv = 0;
    float Param1 = 0;
    int32_t LastTime = 0;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("Lv", r.Lv);
        v("Param1", r.Param1);
        v("LastTime", r.LastTime);
    }
    void Deserialize(DynamicPacket& packet);
};

// Battle levels: the experience (gem value) that takes the hero from level ID to ID + 1 within
// one battle. Stored after the thirteen tables, where older readers stop reading.
struct BattleLvCfg {
    static constexpr const char* TableName = "BattleLvCfg";
    int32_t ID = 0;
    int32_t NeedExp = 0;

    template <typename R, typename V>
    static void Fields(R& r, V&& v) {
        v("ID", r.ID);
        v("NeedExp", r.NeedExp);
    }
    void Deserialize(DynamicPacket& packet);
};

}  // namespace data

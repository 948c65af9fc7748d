#pragma once
// The saved player data: progress and settings, owned here and written through to the settings
// store on every change. InitData restores the save (or makes a new one) once at start.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DictText.h"
#include "core/SaveKeys.h"

#include "platform/store/SettingsStore.h"
#include "platform/time/WallClock.h"

namespace game {

// The store keys of the saved values (their rows are in core/SaveKeys.h).
struct PlayerDataKey {
    static constexpr std::string_view CreateTime = SaveKeys::CreateTime.name;
    static constexpr std::string_view RoleId = SaveKeys::RoleId.name;
    static constexpr std::string_view RoleInfo = SaveKeys::RoleInfo.name;
    static constexpr std::string_view MagicInfo = SaveKeys::MagicInfo.name;
    static constexpr std::string_view CoinCount = SaveKeys::CoinCount.name;
    static constexpr std::string_view GameLv = SaveKeys::GameLv.name;
    static constexpr std::string_view HasAgreeYSXY = SaveKeys::HasAgreeYSXY.name;
    static constexpr std::string_view AllowVibrate = SaveKeys::AllowVibrate.name;
    static constexpr std::string_view Is20221010ver = SaveKeys::Is20221010ver.name;
};

class PlayerData {
public:
    // The one instance, on the process-wide settings store.
    static PlayerData& Instance();
    // An instance on the given store; null means the process-wide store.
    explicit PlayerData(platform::SettingsStore* store = nullptr);

    // Restores the existing save or creates a new one. A saved value that cannot be read (a
    // "CreateTime" or level-map text out of form, a text or blob where a number belongs, a
    // number beyond 32 bits) is copied as it is to a backup key ("RoleInfo.broken"), reported in
    // the log and in recoveryNotes(), and only that value starts over from its default (a number
    // beyond 32 bits from the nearest one). A negative coin count is saved as 0. Values beyond the
    // tables (role level, chapter, magic level) are played at the nearest value the tables hold.
    void InitData();

    int64_t CreateTime() const { return _CreateTime; }
    void setCreateTime(int64_t ticks);
    int32_t RoleId() const { return _RoleId; }
    void setRoleId(int32_t id);
    // Role id -> role level, in saved order.
    const IntMap& RoleInfo() const { return _RoleInfo; }
    void setRoleInfo(IntMap info);
    // Prop id -> prop level, in saved order.
    const IntMap& MagicInfo() const { return _MagicInfo; }
    void setMagicInfo(IntMap info);
    int32_t CoinCount() const { return _CoinCount; }
    // Stores the count, then sends EventConst::OnCoinCountChange (also when it did not change).
    void setCoinCount(int32_t count);
    int32_t GameLv() const { return _GameLv; }
    void setGameLv(int32_t lv);
    // The privacy agreement was accepted ("YSXY", 隐私协议: privacy agreement).
    bool HasAgreeYSXY() const { return _HasAgreeYSXY > 0; }
    void setHasAgreeYSXY(bool agreed);
    bool AllowVibrate() const { return _AllowVibrate > 0; }
    void setAllowVibrate(bool allow);
    // The save is in the current format (the format of the 2022-10-10 version).
    bool Is20221010ver() const { return _Is20221010ver > 0; }
    void setIs20221010ver(bool current);

    // Set the level of one id (adding it at the end if missing) and store the whole map.
    void updateRoleInfo(int32_t id, int32_t lv);
    void updateMagicInfo(int32_t id, int32_t lv);
    // Folds the store's journal into its file; every value is already stored when it is set.
    void saveData();

    // What InitData had to set aside, one line per broken text, for the start-up screen.
    const std::vector<std::string>& recoveryNotes() const { return recoveryNotes_; }

    static IntMap defaultRoleInfo() { return {{1, 1}}; }
    static IntMap defaultMagicInfo() { return {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}; }
    // The current local date and time as 100 ns ticks since 0001-01-01 00:00.
    static int64_t nowTicks();
    // The same for a given moment of the calendar clock, in the local time zone.
    static int64_t ticksAt(platform::WallTime utc);

private:
    platform::SettingsStore& store() const;
    void restoreSave();
    void createSave();
    struct ReadInt {
        int32_t value = 0;
        bool readable = false;  // a whole number (possibly beyond int32, then clamped)
        bool clamped = false;
    };
    static ReadInt readInt(const platform::SettingsStore::Value& v);
    // Reads a saved int (absent: 0). A text holding a number counts; anything else, and a
    // number beyond 32 bits, is copied aside and replaced in the save (by 0 or the clamped value).
    int32_t readSavedInt(std::string_view key);
    // Reads a saved level map; anything else is set aside and the default stored in its place.
    void restoreMap(std::string_view key, IntMap& field, IntMap (*makeDefault)());
    // Copies the stored value of key, as it is, to the first free "key.broken[.n]" and notes it.
    void setAside(std::string_view key, const std::string& why);
    // Keeps the values in memory within the tables (role, role level, chapter, magic levels).
    void fitToTables();

    platform::SettingsStore* store_;
    int64_t _CreateTime = 0;
    int32_t _RoleId = 1;
    IntMap _RoleInfo;
    IntMap _MagicInfo;
    int32_t _CoinCount = 0;
    int32_t _GameLv = 1;
    int32_t _HasAgreeYSXY = -1;
    int32_t _AllowVibrate = 1;
    int32_t _Is20221010ver = 1;
    std::vector<std::string> recoveryNotes_;
};

}  // namespace game

/*
 * Restores the player's save from the settings store into memory and writes every later change
 * straight back. InitData first judges from the format flag and the creation time whether a usable
 * save exists, then runs either restoreSave or createSave, and ends with fitToTables. A stored
 * value that cannot be read as its type is copied to a backup key by setAside before anything
 * overwrites it. The setters change field and store together, while fitToTables corrects only the
 * fields, so memory and save may differ until the next write. The GlobalData instance and the
 * reset hooks of both singletons live here too.
 */
#include "core/PlayerData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "core/DictText.h"
#include "core/EventManager.h"
#include "core/GlobalData.h"
#include "core/NumberText.h"
#include "data/ConfigManagers.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"
#include "platform/store/SettingsStore.h"

namespace game {
namespace {

// False is stored as -1, which differs from the 0 that readSavedInt returns for an absent key; the
// getters test for above 0, so both count as false.
constexpr int32_t flag(bool value) {
    return value ? 1 : -1;
}
std::string key(std::string_view k) {
    return std::string(k);
}

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
// One tick is 100 ns, hence ten million per second and the division of nanoseconds by 100 in
// ticksAt.
constexpr int64_t kTicksPerSecond = 10000000LL;

}  // namespace

PlayerData& PlayerData::Instance() {
    static PlayerData instance;
    return instance;
}

namespace {
// The reset assigns a fresh value into the same object, so references to the instance stay valid,
// but its fields hold plain defaults until InitData runs again.
const platform::Singletons::Registration kPlayerDataReset{platform::Singletons::Stage::Game, "PlayerData",
                                                          [] { PlayerData::Instance() = PlayerData(); }};
const platform::Singletons::Registration kGlobalDataReset{platform::Singletons::Stage::Game, "GlobalData",
                                                          [] { GlobalData::Instance() = GlobalData(); }};
}  // namespace

PlayerData::PlayerData(platform::SettingsStore* store) : store_(store) {}

// The process-wide store is looked up on each use, so constructing a PlayerData does not touch it.
platform::SettingsStore& PlayerData::store() const {
    return store_ ? *store_ : platform::SettingsStore::instance();
}

int64_t PlayerData::nowTicks() {
    return ticksAt(platform::wallNow());
}

int64_t PlayerData::ticksAt(platform::WallTime utc) {
    // From whole seconds: the clock's nanoseconds since 1970 wrap in 2262.
    const std::time_t seconds = static_cast<std::time_t>(utc.seconds);
    // Only the zone offset in force at that moment is taken from here. At 1970-01-01 00:00 UTC in
    // a UTC+8 zone, 28800 s add 288000000000 ticks to the epoch constant.
    std::tm local{};
    localtime_r(&seconds, &local);
    return kUnixEpochTicks + (utc.seconds + static_cast<int64_t>(local.tm_gmtoff)) * kTicksPerSecond +
           utc.nanoseconds / 100;
}

void PlayerData::InitData() {
    // A repeated call reports only its own findings.
    recoveryNotes_.clear();
    auto& s = store();
    // The format flag: a save that reads 0 or less (or has none) is of an earlier format and is
    // not carried over; a flag that cannot be read at all is set aside and the save is kept.
    int version = 0;
    if (const auto v = s.findValue(key(PlayerDataKey::Is20221010ver))) {
        const ReadInt r = readInt(*v);
        if (r.readable) {
            version = r.value;
        } else {
            // The copy must come before the setter, which overwrites the unreadable flag.
            setAside(PlayerDataKey::Is20221010ver, "is no whole number");
            setIs20221010ver(true);
            version = 1;
        }
    }
    int64_t createTime = 0;
    bool createTimeBroken = false;
    // This empties the whole store, not just the keys of this class. The creation time stays 0, so
    // createSave runs below and writes the current flag.
    if (version <= 0) {
        // A save of an earlier format is not carried over.
        s.deleteAll();
    } else if (const auto v = s.findValue(key(PlayerDataKey::CreateTime))) {
        std::optional<int64_t> parsed;
        // An integer or a text is accepted, and an empty text counts as 0, the same as no creation
        // time. Other types leave the value unparsed and count as broken.
        if (v->type == platform::SettingsStore::Value::Type::Int)
            parsed = v->intValue;
        else if (v->type == platform::SettingsStore::Value::Type::Text)
            parsed = v->bytes.empty() ? std::optional<int64_t>(0) : parseInt64(v->bytes);
        if (parsed) {
            createTime = *parsed;
        } else {
            // The other values of this save still stand; only its creation time starts over.
            setAside(PlayerDataKey::CreateTime, "is no whole number");
            createTimeBroken = true;
        }
    }

    // A creation time of 0 means there is no save yet. A broken one still proves that a save
    // exists, so the other values are restored rather than reset.
    if (createTime != 0 || createTimeBroken) {
        platform::logInfo("老号初始化");
        if (createTimeBroken)
            setCreateTime(nowTicks());
        else
            _CreateTime = createTime;
        restoreSave();
    } else {
        platform::logInfo("新号初始化");
        createSave();
    }
    // Comes last because it checks the fields that either branch has just filled.
    fitToTables();
}

// Readable values go directly into the fields; a setter is called only where a fallback must also
// reach the store.
void PlayerData::restoreSave() {
    if (const int id = readSavedInt(PlayerDataKey::RoleId); id != 0)
        _RoleId = id;
    else
        setRoleId(1);
    restoreMap(PlayerDataKey::RoleInfo, _RoleInfo, &defaultRoleInfo);
    restoreMap(PlayerDataKey::MagicInfo, _MagicInfo, &defaultMagicInfo);
    _CoinCount = readSavedInt(PlayerDataKey::CoinCount);
    if (_CoinCount < 0) {
        // No upgrade or payout makes a negative count; a later battle would only fill the hole.
        platform::logWarn("saved coin count {} is below 0; starting from 0 coins", _CoinCount);
        setCoinCount(0);
    }
    if (const int lv = readSavedInt(PlayerDataKey::GameLv); lv > 0)
        _GameLv = lv;
    else
        setGameLv(1);
    // A stored -1 takes the else branch as well, which just writes -1 again.
    if (const int v = readSavedInt(PlayerDataKey::HasAgreeYSXY); v > 0)
        _HasAgreeYSXY = v;
    else
        setHasAgreeYSXY(false);
    if (const int v = readSavedInt(PlayerDataKey::AllowVibrate); v > 0)
        _AllowVibrate = v;
    else
        setAllowVibrate(false);
}

// If a start breaks off after the creation time is stored, the next one goes through restoreSave,
// which fills the missing values with its own fallbacks.
void PlayerData::createSave() {
    setIs20221010ver(true);
    setCreateTime(nowTicks());
    setRoleId(1);
    setRoleInfo(defaultRoleInfo());
    setMagicInfo(defaultMagicInfo());
    setCoinCount(0);
    setGameLv(1);
    setHasAgreeYSXY(false);
    setAllowVibrate(true);
}

PlayerData::ReadInt PlayerData::readInt(const platform::SettingsStore::Value& v) {
    using Type = platform::SettingsStore::Value::Type;
    std::optional<int64_t> wide;
    switch (v.type) {
        case Type::Int:
            wide = v.intValue;
            break;
        case Type::Text:
            // A text within 32 bits returns at once. "3000000000" fails here, is read as 64 bits
            // and ends up clamped to 2147483647; a text that fails both reads is unreadable.
            if (const auto narrow = parseInt32(v.bytes)) return {*narrow, true, false};
            wide = parseInt64(v.bytes);
            break;
        case Type::Real:
            // Only whole, finite numbers count: 3.0 gives 3, 3.5 is unreadable. The bound lies
            // just under 2^63, since casting a larger double to int64_t is undefined.
            if (std::isfinite(v.realValue) && std::trunc(v.realValue) == v.realValue &&
                std::fabs(v.realValue) < 9.2e18)
                wide = static_cast<int64_t>(v.realValue);
            break;
        case Type::Blob:
            break;
    }
    if (!wide) return {0, false, false};
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (*wide < lo || *wide > hi) return {static_cast<int32_t>(std::clamp(*wide, lo, hi)), true, true};
    return {static_cast<int32_t>(*wide), true, false};
}

int32_t PlayerData::readSavedInt(std::string_view valueKey) {
    auto& s = store();
    const auto value = s.findValue(key(valueKey));
    if (!value) return 0;
    const ReadInt r = readInt(*value);
    // A text that holds a fitting number is used without being rewritten as an integer.
    if (r.readable && !r.clamped) return r.value;
    // Whatever stands in the save's place is copied aside and replaced, so that the next
    // start reads a plain value (and does not copy it aside again).
    if (r.clamped) {
        setAside(valueKey,
                 fmt::format("is beyond the range of whole numbers the game keeps; using {}", r.value));
    } else {
        setAside(valueKey, "is no whole number");
    }
    // Must follow setAside, which copies what is stored at that moment. An unreadable value
    // becomes 0, which sends callers such as the role id on to their own default.
    s.setInt(key(valueKey), r.value);
    return r.value;
}

// An absent or empty text takes the default silently; a malformed text or another type is set
// aside first. In each of these cases the default is stored, so the next start reads a well-formed
// map.
void PlayerData::restoreMap(std::string_view mapKey, IntMap& field, IntMap (*makeDefault)()) {
    const auto value = store().findValue(key(mapKey));
    if (value && value->type == platform::SettingsStore::Value::Type::Text && !value->bytes.empty()) {
        try {
            field = readDictText(value->bytes);
            return;
        } catch (const DictTextError& e) {
            setAside(mapKey, e.what());
        }
    } else if (value && value->type != platform::SettingsStore::Value::Type::Text) {
        setAside(mapKey, "is no level list");
    }
    field = makeDefault();
    store().setString(key(mapKey), writeDictText(field));
}

// Call this before replacing the value, because it copies the key's current content.
void PlayerData::setAside(std::string_view valueKey, const std::string& why) {
    auto& s = store();
    const auto value = s.findValue(key(valueKey));
    // Never overwrite the copy of an earlier break.
    std::string backup = fmt::format("{}.broken", valueKey);
    // Successive breaks of one key give "RoleInfo.broken", "RoleInfo.broken.2",
    // "RoleInfo.broken.3".
    for (int n = 2; s.hasKey(backup); ++n) backup = fmt::format("{}.broken.{}", valueKey, n);
    s.copyKey(key(valueKey), backup);
    const std::string note =
        fmt::format("saved \"{}\" ({}) could not be read ({}); kept it as \"{}\" and started it over",
                    valueKey, value ? value->describe() : std::string("absent"), why, backup);
    platform::logError("{}", note);
    recoveryNotes_.push_back(note);
}

void PlayerData::fitToTables() {
    // A saved value beyond the tables would leave a battle that cannot end (a hero without hit
    // points, a chapter without waves): play the nearest value the tables hold. The save keeps
    // what it had until the player changes it.
    const auto& roles = data::PlayerConfigCfgMgr::Instance();
    // An empty table skips the check, which also keeps begin() below from being read on an empty
    // container.
    if (roles.size() > 0 && !roles.GetDataByID(_RoleId)) {
        const int32_t first = roles.GetDataByID(1) ? 1 : roles.Dict().begin()->first;
        platform::logWarn("saved role {} is not in the role table; playing role {}", _RoleId, first);
        _RoleId = first;
    }
    // Looked up after the role may have been replaced. Requiring MaxLv of at least 1 keeps the
    // clamp bounds in order; a role without a saved level is left alone.
    if (const auto* role = roles.GetDataByID(_RoleId); role && role->MaxLv >= 1) {
        if (const int32_t* lv = _RoleInfo.find(_RoleId); lv && (*lv < 1 || *lv > role->MaxLv)) {
            const int32_t fitted = std::clamp(*lv, 1, role->MaxLv);
            platform::logWarn("saved level {} of role {} is outside 1 to {}; playing level {}", *lv, _RoleId,
                              role->MaxLv, fitted);
            // The warning has to come first, since lv points at the entry changed here. The fitted
            // level reaches the save when the map is next written, even by an update of another
            // role.
            _RoleInfo.set(_RoleId, fitted);
        }
    }
    const auto& levels = data::LvConfigCfgMgr::Instance();
    if (levels.size() > 0 && !levels.GetDataByID(_GameLv)) {
        int32_t below = std::numeric_limits<int32_t>::min(), lowest = std::numeric_limits<int32_t>::max();
        for (const auto& entry : levels.Dict()) {
            lowest = std::min(lowest, entry.first);
            if (entry.first < _GameLv) below = std::max(below, entry.first);
        }
        // Takes the highest chapter below the saved one, or the lowest of all if none is below.
        // With chapters 1 to 8, a saved 12 gives 8; with 3 and 4 only, a saved 1 gives 3.
        const int32_t fitted = below == std::numeric_limits<int32_t>::min() ? lowest : below;
        platform::logWarn("saved chapter {} is not in the level table; playing chapter {}", _GameLv, fitted);
        _GameLv = fitted;
    }
    data::BattlePropsCfgMgr::Instance().forEachRecord([this](const data::BattlePropsCfg& prop) {
        // The number of Params entries is the top level: with five entries, a saved 7 becomes 5
        // and a saved 0 becomes 1. Props without entries or without a saved level are skipped.
        const int32_t top = static_cast<int32_t>(prop.Params.size());
        const int32_t* lv = _MagicInfo.find(prop.ID);
        if (!lv || top < 1 || (*lv >= 1 && *lv <= top)) return;
        const int32_t fitted = std::clamp(*lv, 1, top);
        platform::logWarn("saved level {} of magic {} is outside 1 to {}; using level {}", *lv, prop.ID, top,
                          fitted);
        _MagicInfo.set(prop.ID, fitted);
    });
}

void PlayerData::setCreateTime(int64_t ticks) {
    _CreateTime = ticks;
    // Kept as decimal text; InitData parses it back as 64 bits.
    store().setString(key(PlayerDataKey::CreateTime), std::to_string(ticks));
}

void PlayerData::setRoleId(int32_t id) {
    _RoleId = id;
    store().setInt(key(PlayerDataKey::RoleId), id);
}

void PlayerData::setRoleInfo(IntMap info) {
    _RoleInfo = std::move(info);
    // Written from the field, because info has been moved from.
    store().setString(key(PlayerDataKey::RoleInfo), writeDictText(_RoleInfo));
}

void PlayerData::setMagicInfo(IntMap info) {
    _MagicInfo = std::move(info);
    store().setString(key(PlayerDataKey::MagicInfo), writeDictText(_MagicInfo));
}

void PlayerData::setCoinCount(int32_t count) {
    _CoinCount = count;
    store().setInt(key(PlayerDataKey::CoinCount), count);
    // Sent last, so a listener that reads the count back already gets the new one.
    EventManager::Instance().SendEvent(this, EventConst::OnCoinCountChange);
}

void PlayerData::setGameLv(int32_t lv) {
    _GameLv = lv;
    store().setInt(key(PlayerDataKey::GameLv), lv);
}

void PlayerData::setHasAgreeYSXY(bool agreed) {
    _HasAgreeYSXY = flag(agreed);
    store().setInt(key(PlayerDataKey::HasAgreeYSXY), _HasAgreeYSXY);
}

void PlayerData::setAllowVibrate(bool allow) {
    _AllowVibrate = flag(allow);
    store().setInt(key(PlayerDataKey::AllowVibrate), _AllowVibrate);
}

void PlayerData::setIs20221010ver(bool current) {
    _Is20221010ver = flag(current);
    store().setInt(key(PlayerDataKey::Is20221010ver), _Is20221010ver);
}

// Changes one entry but writes the text of the whole map.
void PlayerData::updateRoleInfo(int32_t id, int32_t lv) {
    _RoleInfo.set(id, lv);
    store().setString(key(PlayerDataKey::RoleInfo), writeDictText(_RoleInfo));
}

void PlayerData::updateMagicInfo(int32_t id, int32_t lv) {
    _MagicInfo.set(id, lv);
    store().setString(key(PlayerDataKey::MagicInfo), writeDictText(_MagicInfo));
}

void PlayerData::saveData() {
    store().save();
}

GlobalData& GlobalData::Instance() {
    static GlobalData instance;
    return instance;
}

}  // namespace game

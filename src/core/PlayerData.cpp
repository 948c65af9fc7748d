#include "core/PlayerData.h"

#include <chrono>
#include <ctime>

#include "core/DictText.h"
#include "core/EventManager.h"
#include "core/GlobalData.h"
#include "core/NumberText.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace game {
namespace {

constexpr int32_t flag(bool value) {
    return value ? 1 : -1;
}
std::string key(std::string_view k) {
    return std::string(k);
}

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

}  // namespace

PlayerData& PlayerData::Instance() {
    static PlayerData instance;
    return instance;
}

PlayerData::PlayerData(platform::SettingsStore* store) : store_(store) {}

platform::SettingsStore& PlayerData::store() const {
    return store_ ? *store_ : platform::SettingsStore::instance();
}

int64_t PlayerData::nowTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return kUnixEpochTicks + sinceEpoch + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

void PlayerData::InitData() {
    recoveryNotes_.clear();
    auto& s = store();
    // A value kept under the other store type than its own still counts.
    const auto createInt = s.findInt(key(PlayerDataKey::CreateTime));
    const std::string createText =
        createInt ? std::to_string(*createInt) : s.getString(key(PlayerDataKey::CreateTime));
    const auto versionText = s.findString(key(PlayerDataKey::Is20221010ver));
    const int version =
        versionText ? parseInt32(*versionText).value_or(0) : s.getInt(key(PlayerDataKey::Is20221010ver));
    int64_t createTime = 0;
    bool createTimeBroken = false;
    if (version <= 0) {
        // A save of an earlier format is not carried over.
        s.deleteAll();
    } else if (auto parsed = parseInt64(createText.empty() ? std::string_view("0") : createText)) {
        createTime = *parsed;
    } else {
        // The other values of this save still stand; only its creation time starts over.
        setAside(PlayerDataKey::CreateTime, createText, "is no whole number");
        createTimeBroken = true;
    }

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
}

void PlayerData::restoreSave() {
    if (const int id = readSavedInt(PlayerDataKey::RoleId); id != 0)
        _RoleId = id;
    else
        setRoleId(1);
    restoreMap(PlayerDataKey::RoleInfo, _RoleInfo, &defaultRoleInfo);
    restoreMap(PlayerDataKey::MagicInfo, _MagicInfo, &defaultMagicInfo);
    _CoinCount = readSavedInt(PlayerDataKey::CoinCount);
    if (const int lv = readSavedInt(PlayerDataKey::GameLv); lv > 0)
        _GameLv = lv;
    else
        setGameLv(1);
    if (const int v = readSavedInt(PlayerDataKey::HasAgreeYSXY); v > 0)
        _HasAgreeYSXY = v;
    else
        setHasAgreeYSXY(false);
    if (const int v = readSavedInt(PlayerDataKey::AllowVibrate); v > 0)
        _AllowVibrate = v;
    else
        setAllowVibrate(false);
}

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

int32_t PlayerData::readSavedInt(std::string_view valueKey) {
    auto& s = store();
    if (const auto value = s.findInt(key(valueKey))) return *value;
    if (const auto text = s.findString(key(valueKey))) {
        if (const auto value = parseInt32(*text)) return *value;
        setAside(valueKey, *text, "is no whole number");
    }
    return 0;
}

void PlayerData::restoreMap(std::string_view mapKey, IntMap& field, IntMap (*makeDefault)()) {
    const std::string text = store().getString(key(mapKey));
    if (!text.empty()) {
        try {
            field = readDictText(text);
            return;
        } catch (const DictTextError& e) {
            setAside(mapKey, text, e.what());
        }
    }
    field = makeDefault();
    store().setString(key(mapKey), writeDictText(field));
}

void PlayerData::setAside(std::string_view valueKey, const std::string& text, const std::string& why) {
    auto& s = store();
    // Never overwrite the copy of an earlier break.
    std::string backup = fmt::format("{}.broken", valueKey);
    for (int n = 2; s.hasKey(backup); ++n) backup = fmt::format("{}.broken.{}", valueKey, n);
    s.setString(backup, text);
    const std::string note = fmt::format(
        "saved \"{}\" could not be read ({}); kept it as \"{}\" and started it over", valueKey, why, backup);
    platform::logError("{}", note);
    recoveryNotes_.push_back(note);
}

void PlayerData::setCreateTime(int64_t ticks) {
    _CreateTime = ticks;
    store().setString(key(PlayerDataKey::CreateTime), std::to_string(ticks));
}

void PlayerData::setRoleId(int32_t id) {
    _RoleId = id;
    store().setInt(key(PlayerDataKey::RoleId), id);
}

void PlayerData::setRoleInfo(IntMap info) {
    _RoleInfo = std::move(info);
    store().setString(key(PlayerDataKey::RoleInfo), writeDictText(_RoleInfo));
}

void PlayerData::setMagicInfo(IntMap info) {
    _MagicInfo = std::move(info);
    store().setString(key(PlayerDataKey::MagicInfo), writeDictText(_MagicInfo));
}

void PlayerData::setCoinCount(int32_t count) {
    _CoinCount = count;
    store().setInt(key(PlayerDataKey::CoinCount), count);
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

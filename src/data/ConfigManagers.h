#pragma once
// One manager per table, each a process-wide instance created empty on first use. Map tables
// keep records by ID in the order the ids first appear (a repeated ID replaces the record in its
// first place); list tables keep every row in file order and find the first (ID, Lv) match.
// Records live until the process ends (or a test clears the tables); nothing changes them.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/DynamicPacket.h"
#include "data/OrderedMap.h"

namespace data {

template <typename T>
class MapCfgMgr {
public:
    using Record = T;
    using Store = OrderedMap<int32_t, std::unique_ptr<const T>>;
    static constexpr bool IsMap = true;

    const Store& Dict() const { return dict_; }
    const T* GetDataByID(int32_t id) const {
        const auto* found = dict_.find(id);
        return found ? found->get() : nullptr;
    }
    // Reads one table; on a format error the rows completed before the failing one stay.
    void Deserialize(DynamicPacket& packet) {
        packet.setTable(T::TableName);
        packet.beginField("row count");
        const int32_t rows = packet.PackReadInt32();
        for (int32_t row = 0; row < rows; ++row) {
            packet.setRow(row + 1);
            auto record = std::make_unique<T>();
            record->Deserialize(packet);
            const int32_t id = record->ID;
            dict_.set(id, std::move(record));
        }
    }
    template <typename F>
    void forEachRecord(F&& f) const {
        for (const auto& entry : dict_) f(*entry.second);
    }
    std::size_t size() const { return dict_.size(); }
    void Clear() { dict_.clear(); }

private:
    Store dict_;
};

template <typename T>
class ListCfgMgr {
public:
    using Record = T;
    using Store = std::vector<std::unique_ptr<const T>>;
    static constexpr bool IsMap = false;

    const Store& List() const { return list_; }
    const T* GetDataByIDAndLv(int32_t id, int32_t lv) const {
        for (const auto& record : list_) {
            if (record->ID == id && record->Lv == lv) return record.get();
        }
        return nullptr;
    }
    void Deserialize(DynamicPacket& packet) {
        packet.setTable(T::TableName);
        packet.beginField("row count");
        const int32_t rows = packet.PackReadInt32();
        for (int32_t row = 0; row < rows; ++row) {
            packet.setRow(row + 1);
            auto record = std::make_unique<T>();
            record->Deserialize(packet);
            list_.push_back(std::move(record));
        }
    }
    template <typename F>
    void forEachRecord(F&& f) const {
        for (const auto& record : list_) f(*record);
    }
    std::size_t size() const { return list_.size(); }
    void Clear() { list_.clear(); }

private:
    Store list_;
};

#define DATA_DECLARE_MANAGER(Manager, Base, Record) \
    class Manager : public Base<Record> {           \
    public:                                         \
        static Manager& Instance();                 \
    };

DATA_DECLARE_MANAGER(AttriSkillCfgMgr, MapCfgMgr, AttriSkillCfg)
DATA_DECLARE_MANAGER(AttriSkillUpdateCfgMgr, ListCfgMgr, AttriSkillUpdateCfg)
DATA_DECLARE_MANAGER(BattlePropsCfgMgr, MapCfgMgr, BattlePropsCfg)
DATA_DECLARE_MANAGER(EnemyConfigCfgMgr, MapCfgMgr, EnemyConfigCfg)
DATA_DECLARE_MANAGER(LanguageCfgMgr, MapCfgMgr, LanguageCfg)
DATA_DECLARE_MANAGER(LanguageCommonCfgMgr, MapCfgMgr, LanguageCommonCfg)
DATA_DECLARE_MANAGER(LvConfigCfgMgr, MapCfgMgr, LvConfigCfg)
DATA_DECLARE_MANAGER(WaveConfigCfgMgr, MapCfgMgr, WaveConfigCfg)
DATA_DECLARE_MANAGER(PlayerConfigCfgMgr, MapCfgMgr, PlayerConfigCfg)
DATA_DECLARE_MANAGER(PlayerSkillConfigCfgMgr, MapCfgMgr, PlayerSkillConfigCfg)
DATA_DECLARE_MANAGER(PlayerUpdateCfgMgr, ListCfgMgr, PlayerUpdateCfg)
DATA_DECLARE_MANAGER(SpecialSkillCfgMgr, MapCfgMgr, SpecialSkillCfg)
DATA_DECLARE_MANAGER(SpecialSkillUpdateCfgMgr, ListCfgMgr, SpecialSkillUpdateCfg)
DATA_DECLARE_MANAGER(BattleLvCfgMgr, MapCfgMgr, BattleLvCfg)
DATA_DECLARE_MANAGER(ChapterRuleCfgMgr, MapCfgMgr, ChapterRuleCfg)
DATA_DECLARE_MANAGER(EndlessCfgMgr, MapCfgMgr, EndlessCfg)
DATA_DECLARE_MANAGER(ChapterLookCfgMgr, MapCfgMgr, ChapterLookCfg)
DATA_DECLARE_MANAGER(PayoutCfgMgr, MapCfgMgr, PayoutCfg)

#undef DATA_DECLARE_MANAGER

// Calls f(manager) for the thirteen managers in table (file) order.
template <typename F>
void forEachTable(F&& f) {
    f(AttriSkillCfgMgr::Instance());
    f(AttriSkillUpdateCfgMgr::Instance());
    f(BattlePropsCfgMgr::Instance());
    f(EnemyConfigCfgMgr::Instance());
    f(LanguageCfgMgr::Instance());
    f(LanguageCommonCfgMgr::Instance());
    f(LvConfigCfgMgr::Instance());
    f(WaveConfigCfgMgr::Instance());
    f(PlayerConfigCfgMgr::Instance());
    f(PlayerSkillConfigCfgMgr::Instance());
    f(PlayerUpdateCfgMgr::Instance());
    f(SpecialSkillCfgMgr::Instance());
    f(SpecialSkillUpdateCfgMgr::Instance());
}

// Calls f(manager) for the tables stored after the thirteen, in file order. A file that ends
// after the thirteenth table leaves them empty.
template <typename F>
void forEachExtraTable(F&& f) {
    f(BattleLvCfgMgr::Instance());
    f(ChapterRuleCfgMgr::Instance());
    f(EndlessCfgMgr::Instance());
    f(ChapterLookCfgMgr::Instance());
    f(PayoutCfgMgr::Instance());
}

// Every table of the file: the thirteen, then the extra ones.
template <typename F>
void forEachDataTable(F&& f) {
    forEachTable(f);
    forEachExtraTable(f);
}

}  // namespace data

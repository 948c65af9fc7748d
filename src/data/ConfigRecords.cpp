/*
 * Fills config records from the packet. A record's Deserialize hands a FieldReader to Fields,
 * which visits the members in turn; list and map members arrive as text cells and are parsed here.
 */
#include "data/ConfigRecords.h"

#include "data/FieldReader.h"
#include "data/SheetGenCommonFunc.h"

namespace data {

void FieldReader::operator()(const char* name, IntList& field) {
    // Naming the field before the read lets a failure in the read itself be reported against it.
    packet_->beginField(name);
    const std::string cell = packet_->PackReadString();
    try {
        field = SheetGenCommonFunc::GetListInt(cell, ';');
    } catch (const CellError& e) {
        // The whole cell has been read by now, so the error is placed at the field's recorded
        // offset, not at the current position.
        packet_->failAt(packet_->fieldOffset(), std::string("int list ") + e.what());
    }
}

void FieldReader::operator()(const char* name, FloatList& field) {
    packet_->beginField(name);
    const std::string cell = packet_->PackReadString();
    try {
        field = SheetGenCommonFunc::GetListFloat(cell, ';');
    } catch (const CellError& e) {
        packet_->failAt(packet_->fieldOffset(), std::string("float list ") + e.what());
    }
}

void FieldReader::operator()(const char* name, IntMap& field) {
    packet_->beginField(name);
    const std::string cell = packet_->PackReadString();
    try {
        // A map cell needs two separators, one between pairs and one inside a pair.
        field = SheetGenCommonFunc::GetDictIntInt(cell, '|', ';');
    } catch (const CellError& e) {
        packet_->failAt(packet_->fieldOffset(), std::string("int map ") + e.what());
    }
}

// Values are read one after another, so the order in which Fields visits the members has to match
// the file.
#define DATA_RECORD_DESERIALIZE(Record)               \
    void Record::Deserialize(DynamicPacket& packet) { \
        Fields(*this, FieldReader(packet));           \
    }

// Both manager templates call Deserialize on their record type, so a new table's record needs a
// line here.
DATA_RECORD_DESERIALIZE(AttriSkillCfg)
DATA_RECORD_DESERIALIZE(AttriSkillUpdateCfg)
DATA_RECORD_DESERIALIZE(BattlePropsCfg)
DATA_RECORD_DESERIALIZE(EnemyConfigCfg)
DATA_RECORD_DESERIALIZE(LanguageCfg)
DATA_RECORD_DESERIALIZE(LanguageCommonCfg)
DATA_RECORD_DESERIALIZE(LvConfigCfg)
DATA_RECORD_DESERIALIZE(WaveConfigCfg)
DATA_RECORD_DESERIALIZE(PlayerConfigCfg)
DATA_RECORD_DESERIALIZE(PlayerSkillConfigCfg)
DATA_RECORD_DESERIALIZE(PlayerUpdateCfg)
DATA_RECORD_DESERIALIZE(SpecialSkillCfg)
DATA_RECORD_DESERIALIZE(SpecialSkillUpdateCfg)
DATA_RECORD_DESERIALIZE(BattleLvCfg)
DATA_RECORD_DESERIALIZE(ChapterRuleCfg)
DATA_RECORD_DESERIALIZE(EndlessCfg)
DATA_RECORD_DESERIALIZE(ChapterLookCfg)
DATA_RECORD_DESERIALIZE(PayoutCfg)

#undef DATA_RECORD_DESERIALIZE

}  // namespace data

#pragma once
// Hand-made Config.data bytes for the reader's tests: values appended little-endian, tables
// assembled in file order with the tables not given left at row count 0.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/DynamicPacket.h"

namespace datatest {

class Bytes {
public:
    Bytes& i32(int32_t v) {
        mWriter.writeInt32(v);
        return *this;
    }
    Bytes& f32(float v) {
        mWriter.writeFloat(v);
        return *this;
    }
    Bytes& boolean(uint8_t byte) {
        mWriter.writeRaw(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        return *this;
    }
    Bytes& str(std::string_view text) {
        mWriter.writeString(text);
        return *this;
    }
    Bytes& raw(std::string_view bytes) {
        mWriter.writeRaw(bytes);
        return *this;
    }
    std::string bytes() const { return mStream.bytes(); }
    std::size_t size() const { return mStream.size(); }

private:
    data::MemoryStream mStream;
    data::BinaryWriter mWriter{mStream};
};

// Table positions in the file, 0-based.
enum Table {
    AttriSkill,
    AttriSkillUpdate,
    BattleProps,
    EnemyConfig,
    Language,
    LanguageCommon,
    LvConfig,
    WaveConfig,
    PlayerConfig,
    PlayerSkillConfig,
    PlayerUpdate,
    SpecialSkill,
    SpecialSkillUpdate,
    TableCount
};

// The payload: each table's bytes (row count and rows) from `tables`, an int32 0 for the rest.
inline std::string payload(const std::map<int, std::string>& tables) {
    Bytes out;
    for (int t = 0; t < TableCount; ++t) {
        auto it = tables.find(t);
        if (it != tables.end()) {
            out.raw(it->second);
        } else {
            out.i32(0);
        }
    }
    return out.bytes();
}

// A whole file: the payload's length, then the payload.
inline std::string fileOf(const std::string& body) {
    return Bytes().i32(static_cast<int32_t>(body.size())).raw(body).bytes();
}

inline std::string file(const std::map<int, std::string>& tables) {
    return fileOf(payload(tables));
}

// One LanguageCfg row; CN and EN given.
inline Bytes& languageRow(Bytes& b, int32_t id, std::string_view cn, std::string_view en) {
    return b.i32(id).str(cn).str(en);
}

}  // namespace datatest

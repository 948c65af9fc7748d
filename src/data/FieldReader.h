#pragma once
// Reads one field of a record from the packet by the field's type; list and map cells are parsed
// as they are read, and a broken cell becomes a format error at the cell's offset.
#include <string>

#include "data/ConfigRecords.h"
#include "data/DynamicPacket.h"

namespace data {

class FieldReader {
public:
    explicit FieldReader(DynamicPacket& packet) : mPacket(&packet) {}

    void operator()(const char* name, int32_t& field) {
        mPacket->beginField(name);
        field = mPacket->PackReadInt32();
    }
    void operator()(const char* name, float& field) {
        mPacket->beginField(name);
        field = mPacket->PackReadFloat();
    }
    void operator()(const char* name, bool& field) {
        mPacket->beginField(name);
        field = mPacket->PackReadBoolean();
    }
    void operator()(const char* name, std::string& field) {
        mPacket->beginField(name);
        field = mPacket->PackReadString();
    }
    void operator()(const char* name, IntList& field);
    void operator()(const char* name, FloatList& field);
    void operator()(const char* name, IntMap& field);

private:
    DynamicPacket* mPacket;
};

}  // namespace data

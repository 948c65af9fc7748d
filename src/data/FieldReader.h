#pragma once
// Reads one field of a record from the packet by the field's type; list and map cells are parsed
// as they are read, and a broken cell becomes a format error at the cell's offset.
#include <string>

#include "data/ConfigRecords.h"
#include "data/DynamicPacket.h"

namespace data {

class FieldReader {
public:
    explicit FieldReader(DynamicPacket& packet) : packet_(&packet) {}

    void operator()(const char* name, int32_t& field) {
        packet_->beginField(name);
        field = packet_->PackReadInt32();
    }
    void operator()(const char* name, float& field) {
        packet_->beginField(name);
        field = packet_->PackReadFloat();
    }
    void operator()(const char* name, bool& field) {
        packet_->beginField(name);
        field = packet_->PackReadBoolean();
    }
    void operator()(const char* name, std::string& field) {
        packet_->beginField(name);
        field = packet_->PackReadString();
    }
    void operator()(const char* name, IntList& field);
    void operator()(const char* name, FloatList& field);
    void operator()(const char* name, IntMap& field);

private:
    DynamicPacket* packet_;
};

}  // namespace data

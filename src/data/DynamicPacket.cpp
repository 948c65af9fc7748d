/*
 * Turns the binary payload of Config.data into ints, floats, bools and strings, and encodes the
 * same primitives for writing. Inside a packet one memory stream holds the bytes and the position,
 * so each read starts where the last one stopped and values must be taken in the order they were
 * written. A read that runs out of bytes throws a ConfigFormatError with a byte offset and the
 * table, row and field last set on the packet. Those must therefore be set from the outside in,
 * table, row, field, before the value is read.
 */
#include "data/DynamicPacket.h"

#include <bit>
#include <cstring>

#include "platform/text/Utf8.h"

namespace data {
namespace {

// Leaves out what is not known yet: an empty name or row 0 adds nothing, so an error before the
// first table reads "Config.data, byte offset 4: ...".
std::string describe(const std::string& table, int row, const std::string& field, int64_t offset,
                     const std::string& detail) {
    std::string where = "Config.data";
    if (!table.empty()) where += ", table " + table;
    if (row > 0) where += ", row " + std::to_string(row);
    if (!field.empty()) where += ", field " + field;
    where += ", byte offset " + std::to_string(offset);
    return where + ": " + detail;
}

}  // namespace

// The base class is initialised before the members, so describe still sees the strings that are
// moved away afterwards.
ConfigFormatError::ConfigFormatError(std::string table, int row, std::string field, int64_t offset,
                                     std::string detail)
    : std::runtime_error(describe(table, row, field, offset, detail)),
      table_(std::move(table)),
      row_(row),
      field_(std::move(field)),
      offset_(offset),
      detail_(std::move(detail)) {}

void MemoryStream::write(std::string_view bytes) {
    const std::size_t end = position_ + bytes.size();
    // Growing first puts the whole target range inside the string, so the replace swaps equal
    // lengths and moves no later byte. Four bytes written at position 2 of a 3-byte stream make it
    // 6 long.
    if (end > bytes_.size()) bytes_.resize(end);
    bytes_.replace(position_, bytes.size(), bytes);
    position_ = end;
}

void BinaryWriter::writeInt32(int32_t value) {
    // Shifting the unsigned form gives the same bytes on every host: 258 is written as 02 01 00 00
    // and -1 as four FF bytes.
    const auto u = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    stream_->write(std::string_view(bytes, 4));
}

void BinaryWriter::writeFloat(float value) {
    writeInt32(std::bit_cast<int32_t>(value));
}

void BinaryWriter::writeBoolean(bool value) {
    const char byte = value ? 1 : 0;
    stream_->write(std::string_view(&byte, 1));
}

void BinaryWriter::writeString(std::string_view text) {
    // The count is in bytes, not characters, which is what PackReadString expects back.
    writeInt32(static_cast<int32_t>(text.size()));
    stream_->write(text);
}

void BinaryWriter::writeRaw(std::string_view bytes) {
    stream_->write(bytes);
}

void BinaryReader::need(std::size_t count, const char* what) const {
    if (stream_->remaining() < count) {
        packet_->fail("data ends inside " + std::string(what) + " (" + std::to_string(count) +
                      " bytes needed, " + std::to_string(stream_->remaining()) + " left)");
    }
}

int32_t BinaryReader::readInt32() {
    need(4, "an int32");
    uint32_t u = 0;
    // The first byte is the lowest: 02 01 00 00 gives 2 + (1 << 8) = 258.
    for (int shift = 0; shift < 32; shift += 8) u |= static_cast<uint32_t>(stream_->take()) << shift;
    return static_cast<int32_t>(u);
}

float BinaryReader::readFloat() {
    need(4, "a float32");
    return std::bit_cast<float>(readInt32());
}

bool BinaryReader::readBoolean() {
    need(1, "a bool");
    return stream_->take() != 0;
}

uint8_t BinaryReader::readByte() {
    need(1, "a string");
    return stream_->take();
}

DynamicPacket::DynamicPacket(std::string_view bytes, int64_t fileOffset)
    : reader_(memStream_, *this), writer_(memStream_), fileOffset_(fileOffset) {
    memStream_.write(bytes);
    // The write left the position at the end; without this rewind the first read would find
    // nothing remaining.
    memStream_.setPosition(0);
}

int32_t DynamicPacket::PackReadInt32() {
    return reader_.readInt32();
}
float DynamicPacket::PackReadFloat() {
    return reader_.readFloat();
}
bool DynamicPacket::PackReadBoolean() {
    return reader_.readBoolean();
}

std::string DynamicPacket::PackReadString() {
    // Kept so that a negative length is reported where the count starts, not four bytes later.
    const int64_t start = fileOffset();
    const int32_t count = reader_.readInt32();
    if (count == 0) return {};
    if (count < 0) failAt(start, "negative string length " + std::to_string(count));
    const std::vector<uint8_t> bytes = PackReadBytes(count);
    return platform::sanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> DynamicPacket::PackReadBytes(int32_t count) {
    if (count < 0) fail("negative byte count " + std::to_string(count));
    const auto wanted = static_cast<std::size_t>(count);
    // Checked before allocating, so a huge count in a short file costs nothing.
    if (memStream_.remaining() < wanted) {
        fail("data ends inside a string (" + std::to_string(wanted) + " bytes needed, " +
             std::to_string(memStream_.remaining()) + " left)");
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) bytes.push_back(reader_.readByte());
    return bytes;
}

bool DynamicPacket::PackReadTag(std::string_view tag) {
    const std::size_t at = memStream_.position();
    // The length is tested first, so a tag cut short by the end of the data counts as absent
    // instead of as an error.
    if (memStream_.remaining() < tag.size() || memStream_.bytes().compare(at, tag.size(), tag) != 0)
        return false;
    memStream_.setPosition(at + tag.size());
    return true;
}

void DynamicPacket::setTable(std::string_view table) {
    table_ = table;
    // Row and field belong to the previous table; left in place they would put a later error in
    // the wrong record.
    row_ = 0;
    field_.clear();
}

void DynamicPacket::setRow(int row) {
    row_ = row;
    field_.clear();
}

void DynamicPacket::beginField(std::string_view field) {
    field_ = field;
    // Reading moves the position on, so the start is saved for errors found only after the value
    // has been taken.
    fieldOffset_ = fileOffset();
}

void DynamicPacket::fail(const std::string& detail) const {
    failAt(fileOffset(), detail);
}

void DynamicPacket::failAt(int64_t offset, const std::string& detail) const {
    throw ConfigFormatError(table_, row_, field_, offset, detail);
}

}  // namespace data

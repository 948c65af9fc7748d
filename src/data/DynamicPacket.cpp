#include "data/DynamicPacket.h"

#include <bit>
#include <cstring>

#include "data/Utf8.h"

namespace data {
namespace {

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

ConfigFormatError::ConfigFormatError(std::string table, int row, std::string field, int64_t offset,
                                     std::string detail)
    : std::runtime_error(describe(table, row, field, offset, detail)),
      mTable(std::move(table)),
      mRow(row),
      mField(std::move(field)),
      mOffset(offset),
      mDetail(std::move(detail)) {}

void MemoryStream::write(std::string_view bytes) {
    const std::size_t end = mPosition + bytes.size();
    if (end > mBytes.size()) mBytes.resize(end);
    mBytes.replace(mPosition, bytes.size(), bytes);
    mPosition = end;
}

void BinaryWriter::writeInt32(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    mStream->write(std::string_view(bytes, 4));
}

void BinaryWriter::writeFloat(float value) {
    writeInt32(std::bit_cast<int32_t>(value));
}

void BinaryWriter::writeBoolean(bool value) {
    const char byte = value ? 1 : 0;
    mStream->write(std::string_view(&byte, 1));
}

void BinaryWriter::writeString(std::string_view text) {
    writeInt32(static_cast<int32_t>(text.size()));
    mStream->write(text);
}

void BinaryWriter::writeRaw(std::string_view bytes) {
    mStream->write(bytes);
}

void BinaryReader::need(std::size_t count, const char* what) const {
    if (mStream->remaining() < count) {
        mPacket->fail("data ends inside " + std::string(what) + " (" + std::to_string(count) +
                      " bytes needed, " + std::to_string(mStream->remaining()) + " left)");
    }
}

int32_t BinaryReader::readInt32() {
    need(4, "an int32");
    uint32_t u = 0;
    for (int shift = 0; shift < 32; shift += 8) u |= static_cast<uint32_t>(mStream->take()) << shift;
    return static_cast<int32_t>(u);
}

float BinaryReader::readFloat() {
    need(4, "a float32");
    return std::bit_cast<float>(readInt32());
}

bool BinaryReader::readBoolean() {
    need(1, "a bool");
    return mStream->take() != 0;
}

uint8_t BinaryReader::readByte() {
    need(1, "a string");
    return mStream->take();
}

DynamicPacket::DynamicPacket(std::string_view bytes, int64_t fileOffset)
    : mReader(mMemStream, *this), mWriter(mMemStream), mFileOffset(fileOffset) {
    mMemStream.write(bytes);
    mMemStream.setPosition(0);
}

int32_t DynamicPacket::PackReadInt32() {
    return mReader.readInt32();
}
float DynamicPacket::PackReadFloat() {
    return mReader.readFloat();
}
bool DynamicPacket::PackReadBoolean() {
    return mReader.readBoolean();
}

std::string DynamicPacket::PackReadString() {
    const int64_t start = fileOffset();
    const int32_t count = mReader.readInt32();
    if (count == 0) return {};
    if (count < 0) failAt(start, "negative string length " + std::to_string(count));
    const std::vector<uint8_t> bytes = PackReadBytes(count);
    return decodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> DynamicPacket::PackReadBytes(int32_t count) {
    if (count < 0) fail("negative byte count " + std::to_string(count));
    const auto wanted = static_cast<std::size_t>(count);
    // Checked before allocating, so a huge count in a short file costs nothing.
    if (mMemStream.remaining() < wanted) {
        fail("data ends inside a string (" + std::to_string(wanted) + " bytes needed, " +
             std::to_string(mMemStream.remaining()) + " left)");
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) bytes.push_back(mReader.readByte());
    return bytes;
}

bool DynamicPacket::PackReadTag(std::string_view tag) {
    const std::size_t at = mMemStream.position();
    if (mMemStream.remaining() < tag.size() || mMemStream.bytes().compare(at, tag.size(), tag) != 0) return false;
    mMemStream.setPosition(at + tag.size());
    return true;
}

void DynamicPacket::setTable(std::string_view table) {
    mTable = table;
    mRow = 0;
    mField.clear();
}

void DynamicPacket::setRow(int row) {
    mRow = row;
    mField.clear();
}

void DynamicPacket::beginField(std::string_view field) {
    mField = field;
    mFieldOffset = fileOffset();
}

void DynamicPacket::fail(const std::string& detail) const {
    failAt(fileOffset(), detail);
}

void DynamicPacket::failAt(int64_t offset, const std::string& detail) const {
    throw ConfigFormatError(mTable, mRow, mField, offset, detail);
}

}  // namespace data

#pragma once
// The reader over the payload of Config.data. Every field read goes through it; it also knows
// which table, row and field it is reading, so a format error can say where the file is broken.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// A broken data file. `offset` is the byte offset in the file where the failing value starts.
class ConfigFormatError : public std::runtime_error {
public:
    ConfigFormatError(std::string table, int row, std::string field, int64_t offset, std::string detail);

    const std::string& table() const { return table_; }
    int row() const { return row_; }  // 1-based record number in the table, 0 outside a row
    const std::string& field() const { return field_; }
    int64_t offset() const { return offset_; }
    const std::string& detail() const { return detail_; }

private:
    std::string table_;
    int row_;
    std::string field_;
    int64_t offset_;
    std::string detail_;
};

// The in-memory byte stream holding the packet's private copy of the payload.
class MemoryStream {
public:
    // Writes at the position, overwriting what is there and growing the stream as needed.
    void write(std::string_view bytes);
    std::size_t position() const { return position_; }
    void setPosition(std::size_t position) {
        position_ = position < bytes_.size() ? position : bytes_.size();
    }
    std::size_t size() const { return bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - position_; }
    // Takes the next byte; the caller checks remaining() first.
    uint8_t take() { return static_cast<uint8_t>(bytes_[position_++]); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

// Little-endian primitives appended to a stream; the table tool writes Config.data with it.
class BinaryWriter {
public:
    explicit BinaryWriter(MemoryStream& stream) : stream_(&stream) {}
    void writeInt32(int32_t value);
    void writeFloat(float value);
    void writeBoolean(bool value);
    // int32 byte count, then the bytes.
    void writeString(std::string_view text);
    // The bytes as they are, no count.
    void writeRaw(std::string_view bytes);

private:
    MemoryStream* stream_;
};

class DynamicPacket;

// Little-endian primitives taken from a stream; running out of bytes is a format error.
class BinaryReader {
public:
    BinaryReader(MemoryStream& stream, const DynamicPacket& packet) : stream_(&stream), packet_(&packet) {}
    int32_t readInt32();
    float readFloat();
    bool readBoolean();
    uint8_t readByte();

private:
    void need(std::size_t count, const char* what) const;
    MemoryStream* stream_;
    const DynamicPacket* packet_;
};

class DynamicPacket {
public:
    // `fileOffset` is where the payload starts in the file (4 in Config.data), for error offsets.
    explicit DynamicPacket(std::string_view bytes, int64_t fileOffset = 0);
    DynamicPacket(const DynamicPacket&) = delete;
    DynamicPacket& operator=(const DynamicPacket&) = delete;

    int32_t PackReadInt32();
    float PackReadFloat();
    bool PackReadBoolean();
    std::string PackReadString();
    std::vector<uint8_t> PackReadBytes(int32_t count);
    // Bytes of the payload not read yet.
    std::size_t remaining() const { return memStream_.remaining(); }
    // Takes the tag's bytes when they come next and answers true; otherwise reads nothing.
    bool PackReadTag(std::string_view tag);

    // Where the reader is, for error messages: the managers set the table and row, the records
    // name each field before reading it.
    void setTable(std::string_view table);
    void setRow(int row);
    void beginField(std::string_view field);
    int64_t fieldOffset() const { return fieldOffset_; }
    int64_t fileOffset() const { return fileOffset_ + static_cast<int64_t>(memStream_.position()); }

    [[noreturn]] void fail(const std::string& detail) const;
    [[noreturn]] void failAt(int64_t offset, const std::string& detail) const;

private:
    MemoryStream memStream_;
    BinaryReader reader_;
    BinaryWriter writer_;
    int64_t fileOffset_;
    std::string table_;
    int row_ = 0;
    std::string field_;
    int64_t fieldOffset_ = 0;
};

}  // namespace data

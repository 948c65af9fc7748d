/*
 * Checks, decodes and repairs UTF-8 through one shared checker, so the public functions agree on
 * what is valid. validSequence reports a length for good bytes and a skip distance for bad ones;
 * decodeUtf8 builds a code point from that, sanitizeUtf8 copies or replaces, and isValidUtf8 stops
 * at the first bad part. A step moves forward by at least one byte, so the loops end on any input.
 */
#include "platform/text/Utf8.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at bytes[i], or 0 with `consumed` set to the length of
// the maximal invalid subpart (at least 1).
std::size_t validSequence(std::string_view bytes, std::size_t i, std::size_t& consumed) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(bytes[k]); };
    const uint8_t lead = byte(i);
    consumed = 1;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second byte rejects what the lead alone cannot: E0 80 80 would be an
        // overlong form of a value below U+0800, and ED A0 80 would be the surrogate U+D800.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return 0;
        const uint8_t b = byte(i + k);
        const uint8_t low = k == 1 ? lo : 0x80;
        const uint8_t high = k == 1 ? hi : 0xBF;
        if (b < low || b > high) return 0;
        // Grows only after a byte is accepted, so a bad byte is left for the next call: E2 82 41
        // gives consumed 2, and 41 is then read as "A".
        consumed = k + 1;
    }
    return length;
}

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    std::size_t consumed = 0;
    const std::size_t length = validSequence(text, i, consumed);
    if (length == 0) {
        i += consumed;
        return kReplacementCharacter;
    }
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<uint8_t>(text[i + k])); };
    char32_t cp = 0;
    switch (length) {
        case 1:
            cp = b(0);
            break;
        case 2:
            cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
            break;
        case 3:
            cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
            break;
        default:
            cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
            break;
    }
    i += length;
    return cp;
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t consumed = 0;
        const std::size_t length = validSequence(text, i, consumed);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // The replacement takes three bytes, so the output can outgrow the reserved size.
            out.append(kReplacement);
            i += consumed;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t consumed = 0;
        if (validSequence(text, i, consumed) == 0) return false;
        // For a valid sequence consumed equals its length.
        i += consumed;
    }
    return true;
}

}  // namespace platform

/*
 * Turns raw bytes into text for a terminal in one pass: each position yields a doubled backslash,
 * a plain character, a whole UTF-8 sequence or one escaped byte. printableSequence decides between
 * the last two.
 */
#include "session/PrintableText.h"

namespace {

// The length of the valid UTF-8 sequence of a printable character at `at` (not a C1 control),
// or 0.
size_t printableSequence(const std::string& bytes, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    size_t length;
    unsigned int point;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        point = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        point = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xc0u) != 0x80u)
            return 0;
        point = point << 6 | (next & 0x3fu);
    }
    // The smallest point that needs each length, indexed by length. It refuses longer spellings of
    // a small point: e0 80 80 decodes to 0, below 0x800. The last test refuses C1 controls, such
    // as c2 9b, which is 0x9b.
    const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff) ||
        point <= 0x9f)
        return 0;
    return length;
}

}  // namespace

std::string printableText(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if (byte == '\\') {
            text += "\\\\";
            ++at;
        } else if (byte >= 0x20 && byte < 0x7f) {
            text += char(byte);
            ++at;
        } else if (const size_t length = printableSequence(bytes, at)) {
            text.append(bytes, at, length);
            at += length;
        } else {
            // Moves on by one byte, so that the bytes after a broken lead byte are examined on
            // their own.
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xfu];
            ++at;
        }
    }
    return text;
}

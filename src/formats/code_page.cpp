/*
 * Converts UTF-8 text to single DOS bytes through the code page 437 table. dosTextOfUtf8 asks
 * utf8SequenceAt at each position: a valid sequence of several bytes becomes one byte, and any
 * other byte is copied unchanged.
 */
#include "formats/code_page.h"

#include <optional>

namespace formats {

namespace {

struct Decoded {
    std::uint32_t codePoint;
    std::size_t length;
};

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The UTF-8 sequence of two to four bytes at `at`, when it is one (shortest form, no
// surrogate, not past U+10FFFF).
std::optional<Decoded> utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; this is
    // why the overlong test below covers just lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (!isContinuation(byte)) {
            return std::nullopt;
        }
        // Each continuation byte adds six low bits: C3 A9 starts as 3, then becomes 0xC0 | 0x29 =
        // 0xE9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return std::nullopt;
    }
    return Decoded{codePoint, length};
}

char dosByteOf(std::uint32_t codePoint) {
    for (std::size_t i = 0; i < cp437UpperHalf.size(); ++i) {
        if (cp437UpperHalf[i] == codePoint) {
            // The table covers bytes 128 to 255, so index 2 stands for byte 130.
            return static_cast<char>(128 + i);
        }
    }
    return dosStandIn;
}

}  // namespace

std::string dosTextOfUtf8(std::string_view text) {
    std::string dos;
    dos.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<Decoded> sequence = utf8SequenceAt(text, at);
        if (!sequence) {
            // Plain ASCII comes through here, as do bytes that form no valid sequence. Stepping by
            // one lets a sequence that starts at the next byte still be found.
            dos.push_back(text[at]);
            ++at;
            continue;
        }
        dos.push_back(dosByteOf(sequence->codePoint));
        at += sequence->length;
    }
    return dos;
}

}  // namespace formats

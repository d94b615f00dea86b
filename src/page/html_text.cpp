/*
 * Converts DOS text to UTF-8 byte by byte, either plain or with HTML entities. Both public
 * functions send bytes from 0x80 up through the code page table and appendUtf8. Convert a text
 * once only: a second pass would take its UTF-8 bytes for DOS characters.
 */
#include "page/html_text.h"

#include <cstdint>

#include "formats/code_page.h"

namespace page {
namespace {

// Writes one to three bytes, so the code must be below 0x10000. For example, 0xE9 becomes C3 A9
// and 0x2588 becomes E2 96 88.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string dosTextAsUtf8(std::string_view dosText) {
    std::string out;
    out.reserve(dosText.size());
    for (const char c : dosText) {
        // A plain char may be signed, which would make the upper half negative and fail the
        // comparison with 0x80.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            appendUtf8(out, formats::codePointOfDosByte(byte));
        } else {
            out += byte < 0x20 || byte == 0x7F ? ' ' : c;
        }
    }
    return out;
}

std::string escapeHtml(std::string_view dosText) {
    std::string out;
    out.reserve(dosText.size());
    for (char c : dosText) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                if (byte >= 0x80) {
                    appendUtf8(out, formats::codePointOfDosByte(byte));
                } else if (byte < 0x20 || byte == 0x7F) {
                    out += ' ';
                } else {
                    out += c;
                }
        }
    }
    return out;
}

}  // namespace page

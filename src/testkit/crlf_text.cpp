/*
 * Copies byte by byte, adding a carriage return before each line feed, so "a\r\n" becomes
 * "a\r\r\n".
 */
#include "testkit/crlf_text.h"

namespace testing_support {

std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

}  // namespace testing_support

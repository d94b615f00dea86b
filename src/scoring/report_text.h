#pragma once
// Text helpers of the reports: substring tests and lines formatted as printf does.
#include <cstdio>
#include <string>
#include <string_view>

namespace scoring {

// True when `part` occurs anywhere in `text` (an empty part occurs in every text).
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// One report line formatted as the C library's printf does (at most 255 characters).
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace scoring

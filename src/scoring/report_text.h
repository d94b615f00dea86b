#pragma once
// Text helpers of the scoring: the substring test its readers find drivers' lines with.
#include <string_view>

namespace scoring {

// True when `part` occurs anywhere in `text` (an empty part occurs in every text).
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace scoring

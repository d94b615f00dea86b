#pragma once
// Readable names for the cases of parameterised tests: a name made from the text a case prints
// as (its PrintTo), and the confined tree's resolutions by name, so that no test's name or
// listing shows the raw bytes of its parameter.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/confined_tree.h"

namespace testing_support {

// A test name from free text (its quotes, when it is quoted, left off): letters and digits
// kept, every other run of characters one '_' (blanks at either end so still tell), cut to
// 60 characters; "Empty" for text without letters or digits.
std::string testName(std::string_view text);

// A name generator for INSTANTIATE_TEST_SUITE_P: the case's printed text as a test name.
struct PrintedName {
    template <typename Param>
    std::string operator()(const testing::TestParamInfo<Param>& info) const {
        return testName(testing::PrintToString(info.param));
    }
};

// "Kernel" or "CheckedWalk".
std::string resolutionName(platform::ConfinedTree::Resolution resolution);

}  // namespace testing_support

namespace platform {
// How GoogleTest prints a resolution: by name.
void PrintTo(ConfinedTree::Resolution resolution, std::ostream* out);
}  // namespace platform

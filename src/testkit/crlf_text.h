#pragma once
// Text as the programs write it in DOS text mode: every line feed preceded by a carriage
// return.
#include <string>
#include <string_view>

namespace testing_support {

// `text` with every "\n" written as "\r\n", whatever stands before it.
std::string withCrLf(std::string_view text);

}  // namespace testing_support

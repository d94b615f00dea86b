#pragma once
// Folders compared as the host compares names. A program that changes to a folder by a path
// text it lower-cased (as korvant's DOS path texts are) is in the same folder on every host,
// but Windows keeps the spelling it was given where Linux gives the folder's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {

// Success when the host path `named` (UTF-8) is the folder `folder`, however either is spelled.
testing::AssertionResult isSameFolder(const std::string& named,
                                      const std::filesystem::path& folder);

}  // namespace testing_support

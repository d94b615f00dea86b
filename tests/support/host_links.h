#pragma once
// Symbolic links for tests of what a link may not reach, on every host. Windows makes one only
// for a user with the right to, and Wine's CreateSymbolicLinkW makes nothing; under Wine the
// links are Linux's own, made and removed by Linux's ln and rm (which Wine starts without
// waiting for them: the result is awaited). Wine then follows such a link in every Windows
// call, a delete included, so a test removes its links with removeHostLink before its folder
// goes.
#include <filesystem>

namespace testing_support {

// Makes `link` a symbolic link to `target` (relative to the link's folder, or absolute), to a
// folder when `folder`. True when the link is there afterwards.
bool makeHostLink(const std::filesystem::path& target, const std::filesystem::path& link,
                  bool folder);

// Removes the link `link` itself, never what it leads to.
void removeHostLink(const std::filesystem::path& link);

}  // namespace testing_support

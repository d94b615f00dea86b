#pragma once
// Runs the built m-forge in the current folder as a user would: arguments on its command
// line, standard input from a pipe, standard output captured.
#include <string>
#include <string_view>
#include <vector>

namespace mforge_testing {

struct ToolRun {
    int status = -1;  // exit status; -1 when it could not start, 128 + N when signal N ended it
    std::string output;
};

ToolRun runTool(const std::vector<std::string>& args, std::string_view input = {});

// What every run prints first: an empty line and the banner.
std::string bannerText();
// What every run that is not a refusal prints last.
std::string closingText();

}  // namespace mforge_testing

/*
 * Runs korvant-page as a child process and turns each way that can go into one sentence for the
 * caller to show, so a failure comes back as text.
 */
#include "season/season_page_refresh.h"

#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace korvant {

std::string refreshSeasonPage(const std::string& seasonFolder) {
    const std::string program =
        platform::host::besideOwnExecutable(platform::host::programFileName("korvant-page"));
    if (program.empty() || !platform::host::isExecutableFile(program)) {
        return "The season page was not updated: korvant-page is not installed beside korvant";
    }
    const std::string folder = platform::hostPath(seasonFolder);
    platform::File quiet = platform::File::anonymous();
    const std::vector<std::string> environment = platform::childEnvironment();
    platform::host::ChildSetup setup;
    // The setup holds only a descriptor and a pointer, so quiet and environment must stay alive
    // until runChild returns.
    setup.standardOutput = quiet.descriptor();
    setup.environment = &environment;
    const int status = platform::host::runChild(program, {program, folder}, setup);
    // A negative status means there was no run at all, so it is tested before the child's own exit
    // status.
    if (status < 0) {
        return "The season page was not updated: korvant-page could not be started";
    }
    if (status != 0) {
        return "The season page was not updated: korvant-page ended with status " +
               std::to_string(status);
    }
    return "The season's page, season.html in its folder, is up to date";
}

}  // namespace korvant

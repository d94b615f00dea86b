#include "page/korvant_page.h"

#include "page/season_model.h"
#include "page/season_page.h"
#include "page/season_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "records/race_files.h"

namespace page {
namespace {

constexpr const char* programName = "korvant-page";

void printUsage(std::ostream& out) {
    out << "Usage: " << programName << " [FOLDER]\n"
        << "Writes FOLDER/" << pageFileName
        << ", the season as a web page: the standings, every\n"
           "driver's points after every race as a chart, each race's grid and results, and the\n"
           "calendar. FOLDER is korvant's season folder (the one with korvant.cal); the current\n"
           "folder when none is given.\n";
}

}  // namespace

int runSeasonPage(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        printUsage(out);
        return 0;
    }
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].rfind("-", 0) == 0)) {
        printUsage(err);
        return 1;
    }
    const std::string folder = arguments.empty() ? "." : arguments[0];
    const CalendarFile calendar = readCalendar(folder);
    if (calendar.status == CalendarFile::Status::Missing) {
        err << programName << ": '" << korvant::calendarFileName << "' was not found in " << folder
            << ": that folder holds no season of korvant\n";
        return 1;
    }
    if (calendar.status == CalendarFile::Status::Unreadable) {
        err << programName << ": '" << korvant::calendarFileName << "' in " << folder
            << " could not be read (" << platform::systemReason(calendar.error)
            << "); the page was left as it was\n";
        return 1;
    }
    std::vector<std::string> messages;
    const SeasonModel model = readSeasonModel(folder, calendar.calendar, messages);
    for (const std::string& message : messages) {
        err << programName << ": " << message << "\n";
    }
    const std::string path = seasonFile(folder, pageFileName);
    if (const platform::FileStatus written =
            platform::writeWholeFile(path, seasonPageHtml(model), platform::FileMode::Binary);
        !written) {
        err << programName << ": the page could not be written to " << platform::hostPath(path)
            << " (" << written.reason() << "); nothing was changed\n";
        return 1;
    }
    // The confirmation is the result the user sees: when it cannot be written, the run failed.
    out << "The season page was written to " << platform::hostPath(path) << "\n";
    out.flush();
    if (!out) {
        err << programName << ": the page was written to " << platform::hostPath(path)
            << ", but standard output could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace page

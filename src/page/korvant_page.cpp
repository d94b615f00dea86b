#include "page/korvant_page.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "page/exports.h"
#include "page/season_model.h"
#include "page/season_page.h"
#include "page/season_reader.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/user_folders.h"
#include "records/race_files.h"
#include "store/last_season.h"

namespace page {
namespace {

constexpr const char* programName = "korvant-page";

void printUsage(std::ostream& out) {
    out << "Usage: " << programName << " [FOLDER]\n"
        << "       " << programName << " --text | --csv | --json [FOLDER]\n"
        << "Writes FOLDER/" << pageFileName
        << ", the season as a web page: the standings, every\n"
           "driver's points after every race as a chart, each race's grid and results, and the\n"
           "calendar. FOLDER is korvant's season folder (the one with korvant.cal); without one,\n"
           "the current folder, or the season korvant served last when the current folder holds\n"
           "no season. Each earlier season korvant keeps in FOLDER/seasons/\n"
           "gets a page of its own there, and FOLDER/index.html links all the seasons.\n"
           "  --text  writes the standings and the last race as plain text to standard output\n"
           "          instead (80 characters a line, for a forum or an e-mail)\n"
           "  --csv   writes each table as a CSV file, FOLDER/season-*.csv, instead\n"
           "  --json  writes the whole season as FOLDER/season.json instead\n"
           "With FOLDER/korvant.rul the standings follow the season's own rules.\n";
}

}  // namespace

namespace {

enum class ExportKind { None, Text, Csv, Json };

// The earlier seasons korvant keeps, each in a folder of its own in this one.
constexpr const char* seasonsFolderName = "seasons";
constexpr const char* indexFileName = "index.html";

// A name korvant gives a kept season's folder (dates, "-" and a number): nothing that could
// lead elsewhere as a path, whatever the folder holds.
bool isSeasonFolderName(const std::string& name) {
    return !name.empty() && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_' || c == '.';
           });
}

// True when a folder holds the database or a race's results of a season.
bool holdsSeasonFiles(const std::string& folder) {
    for (const std::string& name :
         platform::folderEntries(folder).value_or(std::vector<std::string>{})) {
        const std::string lower = platform::lowerCase(name);
        if (lower == korvant::databaseFileName ||
            (lower.size() == 10 && lower.ends_with("race.stn"))) {
            return true;
        }
    }
    return false;
}

// The kept seasons' folders, in name order (the dates they start with): plain folders only,
// never a link that could lead out of the season folder.
std::optional<std::vector<std::string>> keptSeasonFolders(const std::string& folder) {
    const std::string seasons = seasonFile(folder, seasonsFolderName);
    std::vector<std::string> found;
    if (!platform::isPlainFolder(seasons)) {
        return found;
    }
    const std::optional<std::vector<std::string>> names = platform::folderEntries(seasons);
    if (!names) {
        return std::nullopt;
    }
    for (const std::string& name : *names) {
        const std::string kept = seasonFile(seasons, name);
        if (isSeasonFolderName(name) && platform::isPlainFolder(kept) && holdsSeasonFiles(kept)) {
            found.push_back(name);
        }
    }
    return found;
}

// A season whose korvant.rul cannot be used gets no page: nothing is shown with half a rule
// set. Each problem is told with its line.
bool rulesUsable(const SeasonModel& model, const std::string& folder, std::ostream& err) {
    for (const std::string& problem : model.rulesProblems) {
        err << programName << ": " << platform::hostPath(folder) << ": " << problem << "\n";
    }
    if (!model.rulesProblems.empty()) {
        err << programName << ": " << platform::hostPath(folder)
            << ": korvant.rul must be put right first; the page was left as it was\n";
    }
    return model.rulesProblems.empty();
}

bool writePage(const std::string& path, const std::string& html, std::ostream& out,
               std::ostream& err, const std::string& what) {
    if (const platform::FileStatus written =
            platform::writeWholeFile(path, html, platform::FileMode::Binary);
        !written) {
        err << programName << ": " << what << " could not be written to "
            << platform::hostPath(path) << " (" << written.reason() << "); nothing was changed\n";
        return false;
    }
    out << what << " was written to " << platform::hostPath(path) << "\n";
    return true;
}

// Says which files could not be read, so that no page was made.
void tellUnread(const UnreadFiles& unread, std::ostream& err) {
    for (const std::string& path : unread) {
        err << programName << ": '" << platform::hostPath(path)
            << "' is there but could not be read; the page was left as it was\n";
    }
}

// The folder given; without one the current folder, or the season folder korvant served last
// when the current folder holds no season.
std::string seasonFolderToServe(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        return arguments[0];
    }
    if (!platform::fileExists(korvant::calendarFileName).no()) {
        return ".";
    }
    return store::readLastSeason(platform::userConfigFolder()).value_or(".");
}

// A kept season: its own calendar when it has one, else the current one with the races named
// as the kept season's own results name them, and the current season's player.
SeasonModel readKeptSeason(const std::string& folder, const Calendar& current,
                           const std::string& playerName, std::ostream& err) {
    const CalendarFile own = readCalendar(folder);
    std::vector<std::string> messages;
    SeasonModel model = readSeasonModel(SeasonSource{folder, true, playerName},
                                        own.status == CalendarFile::Status::Read
                                            ? own.calendar
                                            : calendarOfReports(folder, current),
                                        messages);
    if (own.status == CalendarFile::Status::Unreadable) {
        model.unreadFiles.push_back(seasonFile(folder, korvant::calendarFileName));
    }
    for (const std::string& message : messages) {
        err << programName << ": " << platform::hostPath(folder) << ": " << message << "\n";
    }
    return model;
}

// Writes a page for every kept season and the index of all of them; false when one of them
// could not be written.
bool writeKeptSeasons(const std::string& folder, const std::vector<std::string>& kept,
                      const SeasonModel& current, std::ostream& out, std::ostream& err) {
    bool allWritten = true;
    bool allRead = true;
    std::vector<SeasonLink> links;
    for (const std::string& name : kept) {
        const std::string keptFolder = seasonFile(seasonFile(folder, seasonsFolderName), name);
        SeasonModel model = readKeptSeason(keptFolder, current.calendar, current.playerName, err);
        if (!model.unreadFiles.empty()) {
            // Its page and the index keep what they held.
            tellUnread(model.unreadFiles, err);
            allRead = false;
            continue;
        }
        allWritten &=
            writePage(seasonFile(keptFolder, pageFileName),
                      seasonPageHtml(model, std::string("../../") + indexFileName), out, err,
                      "The page of the season in " + std::string(seasonsFolderName) + "/" + name);
        links.push_back(
            {std::string(seasonsFolderName) + "/" + name + "/" + pageFileName, std::move(model)});
    }
    if (!allRead) {
        return false;
    }
    links.push_back({pageFileName, current});
    allWritten &= writePage(seasonFile(folder, indexFileName), seasonIndexHtml(links), out, err,
                            "The index of all seasons");
    return allWritten;
}

// The export asked for by the first argument, which is then taken off the list.
ExportKind exportOption(std::vector<std::string>& arguments) {
    const std::pair<const char*, ExportKind> options[] = {
        {"--text", ExportKind::Text}, {"--csv", ExportKind::Csv}, {"--json", ExportKind::Json}};
    for (const auto& [option, kind] : options) {
        if (!arguments.empty() && arguments.front() == option) {
            arguments.erase(arguments.begin());
            return kind;
        }
    }
    return ExportKind::None;
}

// Writes the export: the text to standard output, the CSV and JSON files into the season
// folder (each whole or not at all).
int writeExport(ExportKind kind, const std::string& folder, const SeasonModel& model,
                std::ostream& out, std::ostream& err) {
    bool written = true;
    if (kind == ExportKind::Text) {
        out << seasonText(model);
    } else if (kind == ExportKind::Json) {
        written = writePage(seasonFile(folder, jsonFileName), seasonJson(model), out, err,
                            "The season as JSON");
    } else {
        for (const CsvFile& file : seasonCsvFiles(model)) {
            written &= writePage(seasonFile(folder, file.name), file.content, out, err,
                                 "The table " + file.name);
        }
    }
    out.flush();
    if (!out) {
        err << programName << ": standard output could not be written\n";
        return 1;
    }
    return written ? 0 : 1;
}

}  // namespace

int runSeasonPage(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest = arguments;
    const ExportKind kind = exportOption(rest);
    if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
        printUsage(out);
        return 0;
    }
    if (rest.size() > 1 || (rest.size() == 1 && rest[0].rfind('-', 0) == 0)) {
        printUsage(err);
        return 1;
    }
    const std::string folder = seasonFolderToServe(rest);
    std::string told;
    if (!settleUnfinishedChange(folder, told)) {
        err << programName << ": " << told << "; the page was left as it was\n";
        return 1;
    }
    if (!told.empty()) {
        err << programName << ": " << told << "\n";
    }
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
    // korvant.ini says which races are scored: one that is there but cannot be read is never
    // taken for a missing one.
    if (const platform::FileContents state =
            platform::wholeFile(seasonFile(folder, korvant::stateFileName));
        state.unknown()) {
        err << programName << ": '" << korvant::stateFileName << "' in " << folder
            << " could not be read (" << state.reason() << "); the page was left as it was\n";
        return 1;
    }
    std::vector<std::string> messages;
    const SeasonModel model = readSeasonModel(folder, calendar.calendar, messages);
    for (const std::string& message : messages) {
        err << programName << ": " << message << "\n";
    }
    if (!rulesUsable(model, folder, err)) {
        return 1;
    }
    if (kind != ExportKind::None) {
        return writeExport(kind, folder, model, out, err);
    }
    if (!model.unreadFiles.empty()) {
        tellUnread(model.unreadFiles, err);
        return 1;
    }
    const std::optional<std::vector<std::string>> keptFolders = keptSeasonFolders(folder);
    if (!keptFolders) {
        err << programName << ": the folder "
            << platform::hostPath(seasonFile(folder, seasonsFolderName))
            << " could not be listed; the page was left as it was\n";
        return 1;
    }
    const std::vector<std::string>& kept = *keptFolders;
    const std::string path = seasonFile(folder, pageFileName);
    if (const platform::FileStatus written =
            platform::writeWholeFile(path, seasonPageHtml(model, kept.empty() ? "" : indexFileName),
                                     platform::FileMode::Binary);
        !written) {
        err << programName << ": the page could not be written to " << platform::hostPath(path)
            << " (" << written.reason() << "); nothing was changed\n";
        return 1;
    }
    // The confirmation is the result the user sees: when it cannot be written, the run failed.
    out << "The season page was written to " << platform::hostPath(path) << "\n";
    const bool keptWritten = kept.empty() || writeKeptSeasons(folder, kept, model, out, err);
    out.flush();
    if (!out) {
        err << programName << ": the page was written to " << platform::hostPath(path)
            << ", but standard output could not be written\n";
        return 1;
    }
    return keptWritten ? 0 : 1;
}

}  // namespace page

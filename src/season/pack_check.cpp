/*
 * Reads a whole season pack and collects what is wrong with it instead of stopping at the first
 * fault. PackChecker opens the season folder as a confined tree, decodes the calendar, then goes
 * through the announced races in order and checks each one's calendar line and folder. Pack files
 * are read through packFile, which records a failure itself and returns nothing, so later checks
 * run only on text that could be read. The problems gather in one vector in the order found.
 * runPackCheck finds the game folder through the state file, prints the list and turns it into an
 * exit status.
 */
#include "season/pack_check.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "formats/season_files.h"
#include "formats/simulator_setup.h"
#include "platform/confined_tree.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/drivers.h"
#include "records/race_files.h"
#include "season/state_file.h"
#include "simulator/carset_refresh.h"

namespace korvant {
namespace {

// The limit itself is refused: 199 passes, 200 is reported.
constexpr int aiStrengthLimit = 200;

// The lines of a text as korvant reads them (the CRs are gone in text mode), without their
// line feeds.
std::vector<std::string> linesOf(std::string_view text) {
    // Blank lines are kept, so an index plus one is the line number. A final line feed adds no
    // empty line: "a\nb\n" gives "a" and "b".
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        // Without the test for npos, end + 1 would wrap to 0 on a last line without a line feed
        // and the loop would never end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string trimmed(std::string_view text) {
    // Only blanks at the end go; a text of nothing but blanks has no last other character and
    // becomes empty.
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// What the check finds, and the season folder it reads through.
class PackChecker {
public:
    PackChecker(const std::string& seasonFolder, const std::string& gameFolder)
        : gameFolder_(gameFolder), season_(platform::ConfinedTree::open(seasonFolder)) {}

    std::vector<PackProblem> run() {
        // A folder that did not open leaves season_ empty. The test comes first because packFile
        // dereferences it without looking.
        if (!season_) {
            problem(0, ".", "the season folder cannot be opened");
            return problems_;
        }
        const std::optional<std::vector<std::string>> calendar = calendarLines();
        // Without a calendar the number of races is unknown, so no race folder can be checked;
        // packFile has already recorded why.
        if (calendar) {
            checkCalendar(*calendar);
        }
        return problems_;
    }

private:
    void problem(int race, std::string file, std::string what) {
        problems_.push_back({race, std::move(file), std::move(what)});
    }

    // A file of the pack read as the car-set refresh reads it; nothing after its problem.
    std::optional<std::string> packFile(int race, const platform::ConfinedTree::Path& path,
                                        const simulator::RaceFileKind& kind) {
        // Problems show the path as it was asked for, joined with "/" ("races/03/03qual.txt"); the
        // spelled() form serves the reading only.
        std::string shown;
        for (const std::string& name : path) {
            shown += shown.empty() ? name : "/" + name;
        }
        const simulator::RaceFileRead read =
            simulator::readRaceFile(*season_, season_->spelled(path), kind);
        // A missing and a refused file each record one problem here, so a caller that gets nothing
        // back must not report the file again.
        if (read.outcome == simulator::RaceFileRead::Outcome::Missing) {
            problem(race, shown, "not found");
            return std::nullopt;
        }
        if (read.outcome == simulator::RaceFileRead::Outcome::Refused) {
            problem(race, shown, "cannot be used: " + read.reason);
            return std::nullopt;
        }
        return read.bytes;
    }

    std::optional<std::vector<std::string>> calendarLines() {
        const std::optional<std::string> text = packFile(
            0, {calendarFileName}, {platform::FileMode::Text, simulator::raceTextSizeLimit});
        if (!text) {
            return std::nullopt;
        }
        return linesOf(*text);
    }

    void checkCalendar(const std::vector<std::string>& lines) {
        // A calendar without lines is decoded as an empty first line, so lines[0] is never read
        // from an empty vector.
        const formats::RaceCount count = formats::decodeRaceCount(lines.empty() ? "" : lines[0]);
        if (count.status != formats::RaceCount::Status::Ok) {
            problem(0, calendarFileName,
                    "line 1 must hold the number of races, from 0 to " +
                        std::to_string(formats::calendarRaceLimit));
            return;
        }
        const int races = static_cast<int>(count.announced);
        // The size is made signed before the subtraction, so a file shorter than the offset gives
        // a negative number and not a huge one; the message shows that as 0. With 10 races
        // announced and 7 lines from the offset on, listed is 7.
        const int listed =
            std::min(races, static_cast<int>(lines.size()) - formats::raceLineOffset);
        if (listed < races) {
            problem(0, calendarFileName,
                    "it announces " + std::to_string(races) + " races but lists " +
                        std::to_string(std::max(listed, 0)));
        }
        // The loop runs to the announced number, not the listed one, so the folder of a race
        // without a calendar line is still checked, only without an entry to compare with. Race 1
        // stands at index raceLineOffset.
        for (int race = 1; race <= races; ++race) {
            const std::size_t line = static_cast<std::size_t>(race + formats::raceLineOffset - 1);
            const std::optional<formats::RaceLine> entry =
                line < lines.size() ? checkRaceLine(race, lines[line]) : std::nullopt;
            checkRaceFolder(race, entry);
        }
    }

    // Returns nothing only when the track name could not be decoded. Numbers out of range are
    // reported but the line is still returned, so users of the entry have to guard against a bad
    // car count themselves.
    std::optional<formats::RaceLine> checkRaceLine(int race, std::string_view text) {
        const formats::RaceLine line = formats::decodeRaceLine(text);
        const std::string where = "race " + std::to_string(race) + ": ";
        switch (line.trackStatus) {
            case formats::RaceLine::TrackStatus::LineEnded:
                problem(race, calendarFileName,
                        where +
                            "the line ends after the track name: the number of cars, the "
                            "strengths and the type of race are missing");
                return std::nullopt;
            case formats::RaceLine::TrackStatus::Unknown:
                problem(race, calendarFileName,
                        where + "'" + trimmed(line.trackName) +
                            "' is no track name (at most 8 "
                            "characters, followed by blanks)");
                return std::nullopt;
            case formats::RaceLine::TrackStatus::Ok:
                break;
        }
        checkTrack(race, line.trackName);
        // The checks from here on are independent, so one line can give several problems: track,
        // strength and number of cars.
        if (line.aiStrength >= aiStrengthLimit) {
            problem(race, calendarFileName,
                    where + "AI cars strength is " + std::to_string(line.aiStrength) +
                        ", it must be below " + std::to_string(aiStrengthLimit));
        }
        if (line.carCount < 1 || line.carCount > static_cast<int>(driverTableSize)) {
            problem(race, calendarFileName,
                    where + std::to_string(line.carCount) + " cars; a race has 1 to " +
                        std::to_string(driverTableSize));
        }
        return line;
    }

    void checkTrack(int race, const std::string& track) {
        if (gameFolder_.empty()) {
            return;
        }
        // The lowered name serves twice, as folder and as file: "Oval" is looked for as
        // "tracks\oval\oval.dat" below the game folder.
        const std::string name = platform::lowerCase(track);
        const std::string data =
            platform::joinPath(gameFolder_, "tracks\\" + name + "\\" + name + ".dat");
        // When the answer is unknown the track may well be there, so the message says that it
        // could not be looked for and not that it is missing.
        const platform::FileAnswer found = platform::fileExists(data);
        if (found.no()) {
            problem(race, calendarFileName,
                    "race " + std::to_string(race) + ": the track '" + name +
                        "' is not in the game's tracks folder (" + platform::hostPath(data) +
                        " was not found)");
        } else if (found.unknown()) {
            problem(race, calendarFileName,
                    "race " + std::to_string(race) + ": the track '" + name +
                        "' could not be looked for: " + found.reason());
        }
    }

    // For race 3 the tag is "03" and the files are 03qual.txt, go03.bat, mip03.exe and the roster
    // in races/03. All four are read before any content is judged, so the files that cannot be
    // used come first in the list.
    void checkRaceFolder(int race, const std::optional<formats::RaceLine>& entry) {
        const std::string tag = twoDigits(race);
        const auto inFolder = [&](std::string name) {
            return platform::ConfinedTree::Path{"races", tag, std::move(name)};
        };
        const simulator::RaceFileKind text{platform::FileMode::Text, simulator::raceTextSizeLimit};
        const std::optional<std::string> reference =
            packFile(race, inFolder(tag + "qual.txt"), text);
        const std::optional<std::string> batch =
            packFile(race, inFolder("go" + tag + ".bat"), text);
        // The bytes are dropped: only whether the program can be read within its own size limit
        // counts.
        packFile(race, inFolder("mip" + tag + ".exe"),
                 {platform::FileMode::Binary, simulator::raceProgramSizeLimit});
        const std::optional<std::string> roster =
            packFile(race, inFolder(formats::roster::fileName), text);
        const std::string folder = "races/" + tag + "/";
        if (batch) {
            checkBatchFile(race, folder + "go" + tag + ".bat", *batch);
        }
        // A reference file that could not be read is passed on as nothing, which skips the
        // comparison of names instead of reporting the same file twice.
        if (roster) {
            checkRoster(race, folder + formats::roster::fileName, linesOf(*roster), entry,
                        reference ? std::optional(linesOf(*reference)) : std::nullopt,
                        folder + tag + "qual.txt");
        }
    }

    // A race batch file runs in a drive of its own whose C: is the game folder: a line that
    // names another drive fails when the race is reached.
    void checkBatchFile(int race, const std::string& file, std::string_view text) {
        const std::vector<std::string> lines = linesOf(text);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            if (isTextLine(line)) {
                continue;
            }
            // Goes through every colon of the line, since a harmless one may stand before a drive.
            // In "copy a.txt d:\out" the letter before the colon follows a blank, so drive D is
            // reported; in "prn:" the n follows another letter and is no drive.
            for (std::size_t colon = line.find(':'); colon != std::string::npos;
                 colon = line.find(':', colon + 1)) {
                if (colon == 0 || !std::isalpha(static_cast<unsigned char>(line[colon - 1]))) {
                    continue;
                }
                // The test for colon == 1 has to come first: there is no character at colon - 2
                // then.
                const bool startsWord =
                    colon == 1 ||
                    std::string_view(" \t=,;\"").find(line[colon - 2]) != std::string_view::npos;
                const char drive =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(line[colon - 1])));
                if (startsWord && drive != 'C') {
                    problem(race, file,
                            "line " + std::to_string(k + 1) + " names drive " + drive +
                                ":, which a race batch file cannot reach (C: is the game "
                                "folder)");
                    // One problem a line is enough, even when it names several drives.
                    break;
                }
            }
        }
    }

    // A comment, a label or an echo: text that names no drive.
    static bool isTextLine(std::string_view line) {
        // A leading "@" is skipped, so "@echo off" and "@rem" count as text. A blank line counts
        // too.
        const std::size_t start = line.find_first_not_of(" \t@");
        if (start == std::string_view::npos || line[start] == ':') {
            return true;
        }
        const std::string_view rest = line.substr(start);
        // The word ends at a blank or tab, so "echo.Insert" stays one word; that is why the return
        // tests the beginning "echo." as well.
        const std::string word = platform::lowerCase(rest.substr(0, rest.find_first_of(" \t")));
        return word == "rem" || word == "echo" || word.starts_with("echo.");
    }

    void checkRoster(int race, const std::string& file, const std::vector<std::string>& lines,
                     const std::optional<formats::RaceLine>& entry,
                     const std::optional<std::vector<std::string>>& reference,
                     const std::string& referenceFile) {
        if (formats::roster::playerName(lines).empty()) {
            problem(race, file, "has no player's line (line 10 names no driver)");
        }
        std::vector<std::string> computerDrivers;
        // The player's line number counts from 1 and k from 0, so the loop starts on the line
        // right after the player's. Lines without a driver's name are not counted.
        for (std::size_t k = formats::roster::playerLineNumber; k < lines.size(); ++k) {
            if (std::string name = formats::roster::driverName(lines[k]); !name.empty()) {
                computerDrivers.push_back(std::move(name));
            }
        }
        // The + 1 is the player: 19 computer drivers make 20, too few for 22 cars. More drivers
        // than cars is no problem. A car count below 1 has been reported with the calendar line
        // already.
        if (entry && entry->carCount >= 1 &&
            static_cast<int>(computerDrivers.size()) + 1 < entry->carCount) {
            problem(race, file,
                    "holds " + std::to_string(computerDrivers.size() + 1) +
                        (computerDrivers.empty() ? " driver" : " drivers") +
                        " with the player, but the race has " + std::to_string(entry->carCount) +
                        " cars");
        }
        if (reference && !namesAnyOf(*reference, computerDrivers)) {
            problem(race, referenceFile, "names none of the computer drivers of the race's roster");
        }
    }

    // One name found anywhere in one line is enough, upper and lower case kept apart. The names
    // must not be empty, since an empty one would be found in every line; checkRoster leaves those
    // out. An empty list of names gives false.
    static bool namesAnyOf(const std::vector<std::string>& lines,
                           const std::vector<std::string>& names) {
        for (const std::string& line : lines) {
            for (const std::string& name : names) {
                if (line.find(name) != std::string::npos) {
                    return true;
                }
            }
        }
        return false;
    }

    std::string gameFolder_;
    std::optional<platform::ConfinedTree> season_;
    std::vector<PackProblem> problems_;
};

// The game folder a season folder's korvant.ini names; empty without a readable one.
std::string gameFolderOfSeason(const std::string& seasonFolder) {
    // A state file that is missing, unreadable, undecodable or without a complete path gives an
    // empty folder: the track check is left out and no problem is recorded.
    const platform::FileContents state =
        platform::wholeFile(platform::joinPath(seasonFolder, stateFileName));
    if (!state.yes()) {
        return {};
    }
    const formats::StateFileReading reading = formats::decodeStateFile(state.bytes());
    if (reading.status != formats::StateFileStatus::Ok || !reading.pathComplete) {
        return {};
    }
    // A relative game path is taken from the season folder, not from the folder korvant was
    // started in.
    const std::string folder = gameFolderOf(reading.gamePath);
    return platform::startsAtRootOrDrive(folder) ? folder
                                                 : platform::joinPath(seasonFolder, folder);
}

}  // namespace

std::vector<PackProblem> checkSeasonPack(const std::string& seasonFolder,
                                         const std::string& gameFolder) {
    return PackChecker(platform::hostPath(seasonFolder), gameFolder).run();
}

int runPackCheck(const std::string& seasonFolder, std::ostream& out) {
    // "." stands in for an empty name, so the state file's path and the confined tree both start
    // from a named folder.
    const std::string folder = seasonFolder.empty() ? std::string(".") : seasonFolder;
    const std::string gameFolder = gameFolderOfSeason(folder);
    const std::vector<PackProblem> problems = checkSeasonPack(folder, gameFolder);
    for (const PackProblem& p : problems) {
        out << p.file << ": " << p.what << "\n";
    }
    // This is a notice and not a problem: it leaves the returned status alone.
    if (gameFolder.empty()) {
        out << "No simulator path is set yet (" << stateFileName
            << "): the tracks are checked at the season's first start.\n";
    }
    if (problems.empty()) {
        out << "The season pack is sound.\n";
        return 0;
    }
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems")
        << " found in the season pack.\n";
    return 1;
}

}  // namespace korvant

#include "season/calendar.h"

#include <optional>
#include <string>
#include <vector>

#include "formats/fields.h"
#include "formats/season_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "screen/graphics.h"
#include "screen/panels.h"
#include "season/champion.h"
#include "season/fatal_error.h"
#include "season/new_season.h"
#include "season/state_file.h"

namespace korvant {

namespace {

constexpr std::string_view exitAndVerifyCount =
    "Press any key to exit, then verify # of races on 'korvant.cal' file";
constexpr std::string_view wrongEntry = "Wrong entry in 'korvant.cal' file !!!";

// A read of the calendar that failed ends the program with the system's reason: what was read
// before it is not the calendar.
void checkCalendarRead(screen::Graphics& gfx, const platform::File& calendar) {
    if (calendar.readFailed()) {
        failOnFileError(gfx, "could not be read", calendarFileName, calendar.error());
    }
}

void checkCalendarExists(screen::Graphics& gfx, const std::string& path) {
    // Unknown means the system could not tell, which is reported with its reason; only a plain no
    // is shown as a missing file.
    const platform::FileAnswer found = platform::fileExists(path);
    if (found.unknown()) {
        failOnFileError(gfx, "could not be examined", calendarFileName, found.error());
    }
    if (found.no()) {
        failWithBox(gfx, "Error !!!", screen::black,
                    "'Korvant.cal' file was not found in the util directory !",
                    "This is key file for this util, which won't work without it !!!",
                    "Press any key to exit, then copy this file to util directory");
    }
}

// The number of races of line 1; a season holds 0 to 99 races.
std::uint8_t checkedRaceCount(screen::Graphics& gfx, const formats::RaceCount& count) {
    if (count.status == formats::RaceCount::Status::NotAByte) {
        failWithBox(
            gfx, "Error !!!", screen::black, "Wrong number of races in 'korvant.cal' file !!!",
            "The first line must hold the number of races, from 0 to 99 !", exitAndVerifyCount);
    }
    if (count.status == formats::RaceCount::Status::TooMany) {
        failWithBox(gfx, "Error !!!", screen::black, "Too many races in your calendar !!!",
                    "A season may hold 99 races at most !", exitAndVerifyCount);
    }
    // Both refused states have thrown by now, so the count fits the byte.
    return static_cast<std::uint8_t>(count.announced);
}

void checkEnoughRaces(screen::Graphics& gfx, Context& ctx, platform::File& calendar) {
    const int wanted = ctx.state.raceCount + 1;
    const int read = formats::skipLines(calendar, wanted, lineBufferSize);
    // A failed read also cuts the count short, so it is tested first; otherwise it would be
    // reported as a calendar with too few races.
    checkCalendarRead(gfx, calendar);
    if (read < wanted) {
        failWithBox(gfx, "Error !!!", screen::black,
                    "You don't have enough races in your calendar !!!",
                    "Please correct this before running this program !", exitAndVerifyCount);
    }
}

// The end-of-season box; when the season left files in the folder, it says where they will go
// once the next season starts.
void checkSeasonNotOver(screen::Graphics& gfx, Context& ctx) {
    // The race equal to raceCount is still run: with 4 races, number 4 returns here and number 5
    // ends the season.
    if (ctx.state.raceNumber <= ctx.state.raceCount) {
        return;
    }
    // The empty name makes showSeasonChampion take the player from the roster. When it returns
    // without showing a box, the season-over box still follows.
    showSeasonChampion(gfx, ctx, std::string());
    const std::vector<std::string> files = seasonFilesInFolder();
    std::optional<std::string> keptIn;
    if (!files.empty()) {
        keptIn = "This season's files will then be kept in '" + seasonArchiveFolder(files) + "' !";
    }
    failWithBox(gfx, "Warning !!", screen::black, "Your season is over !!!",
                "To race new season please delete 'korvant.ini' file and run util again !",
                "Press any key to exit and made those changes if you wish !", keptIn);
}

// Line raceNumber + 2 of the calendar. The second read of the file is checked as the first:
// a failed or short read never gives another race's line.
std::string readRaceLine(screen::Graphics& gfx, Context& ctx, platform::File& calendar) {
    std::string line;
    const int wanted = ctx.state.raceNumber + formats::raceLineOffset;
    // The earlier count left the file past the race lines, so reading starts again from the top. A
    // failed seek counts as 0 lines and cannot pass the test below.
    const int read =
        calendar.seek(0) ? formats::skipLines(calendar, wanted, lineBufferSize, &line) : 0;
    checkCalendarRead(gfx, calendar);
    if (read < wanted) {
        failWithBox(gfx, "Error !!!", screen::black,
                    "You don't have enough races in your calendar !!!",
                    "Please correct this before running this program !", exitAndVerifyCount);
    }
    return line;
}

std::string checkedTrackName(screen::Graphics& gfx, const formats::RaceLine& race) {
    using TrackStatus = formats::RaceLine::TrackStatus;
    if (race.trackStatus == TrackStatus::LineEnded) {
        failWithBox(gfx, "Error !!!", screen::black, wrongEntry,
                    "After track name there should be:",
                    "Number of cars, AI Cars strength, Real cars strength and type of race !",
                    "Press any key to exit and make sure those values are in 'korvant.cal' file !");
    }
    if (race.trackStatus == TrackStatus::Unknown) {
        failWithBox(gfx, "Error !!!", screen::black, wrongEntry,
                    "Unknown track name, please correct track entry !",
                    "Press any key to exit and make sure that track name is correct in "
                    "'korvant.cal' file !");
    }
    return race.trackName;
}

// The track folder and data file below the game folder; gamePath becomes the data file.
void setTrackPaths(SeasonState& s) {
    const std::string trackFolder =
        platform::lowerCase(gameFolderOf(s.gamePath) + "tracks\\" + s.race.trackName + "\\");
    s.saveFilePath = trackFolder;
    s.qualResultsPath = trackFolder;
    s.raceResultsPath = trackFolder;
    s.gamePath = platform::lowerCase(trackFolder + s.race.trackName + ".dat");
}

void checkTrackExists(screen::Graphics& gfx, Context& ctx) {
    // gamePath must already name the track's data file, so setTrackPaths has to run first.
    const platform::FileAnswer found = platform::fileExists(ctx.state.gamePath);
    if (found.unknown()) {
        failOnFileError(gfx, "could not be examined", ctx.state.gamePath, found.error());
    }
    if (found.no()) {
        failWithBox(gfx, "Error !!!", screen::red,
                    "The following track name was not found in your 'tracks' directory !!!",
                    ctx.state.race.trackName, "Press any key to exit",
                    "Then check if trackname is correct in 'korvant.cal' or track exists !");
    }
}

void checkQualifyingReference(screen::Graphics& gfx, Context& ctx) {
    SeasonState& s = ctx.state;
    s.qualRefPath = raceFilePath(s, s.raceNumber, "qual.txt");
    const platform::FileAnswer found = platform::fileExists(s.qualRefPath);
    if (found.unknown()) {
        failOnFileError(gfx, "could not be examined", s.qualRefPath, found.error());
    }
    if (found.no()) {
        // This calls showMessageBox and not failWithBox, so control comes back and the caller must
        // look at stopRequested. CloseRequested is not caught here: closing the window at this box
        // leaves readCalendar by that exception, with the flag not set.
        screen::showMessageBox(gfx, "Error !!!", screen::red,
                               "The following file is need to run the race !", s.qualRefPath,
                               "Make sure that this file is present in the RACES/#RACE directory !",
                               "Press any key and the util will exit now !");
        s.stopRequested = true;
    }
}

// The race's values of its calendar line.
void setRaceValues(RaceEntry& race, const formats::RaceLine& line) {
    // The event and track names are not copied here: readCalendar sets them earlier, because
    // setTrackPaths needs the track name.
    race.carCount = line.carCount;
    race.aiStrength = line.aiStrength;
    race.realStrength = line.realStrength;
    race.raceTypeA = line.raceTypeA;
    race.raceTypeB = line.raceTypeB;
    race.direction = line.direction;
}

}  // namespace

void readCalendar(screen::Graphics& gfx, Context& ctx) {
    SeasonState& s = ctx.state;
    const std::string path = ownFile(s, calendarFileName);
    checkCalendarExists(gfx, path);
    platform::File calendar =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    if (!calendar) {
        failOnFileError(gfx, "could not be opened", calendarFileName, calendar.error());
    }
    std::string firstLine;
    calendar.readLine(firstLine, lineBufferSize);
    checkCalendarRead(gfx, calendar);
    s.raceCount = checkedRaceCount(gfx, formats::decodeRaceCount(firstLine));
    checkEnoughRaces(gfx, ctx, calendar);
    // Has to come before the race's line is read: past the last race that line need not exist, and
    // a finished season would be reported as a calendar with too few races.
    checkSeasonNotOver(gfx, ctx);
    const formats::RaceLine line = formats::decodeRaceLine(readRaceLine(gfx, ctx, calendar));
    s.race.eventName = line.eventName;
    s.race.trackName = checkedTrackName(gfx, line);
    setTrackPaths(s);
    checkTrackExists(gfx, ctx);
    setRaceValues(s.race, line);
    checkQualifyingReference(gfx, ctx);
}

}  // namespace korvant

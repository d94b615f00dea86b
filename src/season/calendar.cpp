#include "season/calendar.h"

#include <array>
#include <utility>

#include "formats/fields.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "screen/graphics.h"
#include "screen/panels.h"
#include "season/fatal_error.h"
#include "season/state_file.h"

namespace korvant {

namespace {

constexpr std::size_t eventColumn = 4;
constexpr std::size_t eventWidth = 20;
constexpr std::size_t trackColumn = 25;
constexpr std::size_t trackWidth = 10;
constexpr std::size_t carCountColumn = 37;
constexpr std::size_t aiStrengthColumn = 43;
constexpr std::size_t realStrengthColumn = 50;
constexpr std::size_t raceTypeAColumn = 57;
constexpr std::size_t raceTypeBColumn = 62;
constexpr std::size_t directionColumn = 66;
constexpr std::size_t directionWidth = 3;
constexpr std::string_view pairOfSpaces = "  ";

// Compass codes with their values; the two-letter codes come first so that they win.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 8> compassCodes = {{
    {"NE", 32},
    {"NW", 96},
    {"SW", 160},
    {"SE", 224},
    {"E", 0},
    {"N", 64},
    {"W", 128},
    {"S", 192},
}};

// A track name names one folder of the tracks folder: no separators, drive or parent folder.
bool isPlainFolderName(std::string_view name) {
    if (name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (platform::isSeparator(c) || c == ':') {
            return false;
        }
    }
    return true;
}

std::int32_t asInt16(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int32_t asInt32TimesTen(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 10u);
}

constexpr std::string_view exitAndVerifyCount =
    "Press any key to exit, then verify # of races on 'korvant.cal' file";
constexpr std::string_view wrongEntry = "Wrong entry in 'korvant.cal' file !!!";

void checkCalendarExists(Context& ctx) {
    if (!platform::exists(calendarFileName)) {
        failWithBox(ctx, "Error !!!", screen::black,
                    "'Korvant.cal' file was not found in the util directory !",
                    "This is key file for this util, which won't work without it !!!",
                    "Press any key to exit, then copy this file to util directory");
    }
}

// The number of races of line 1; a season holds 0 to 99 races.
std::uint8_t checkedRaceCount(Context& ctx, std::int64_t count) {
    if (count < 0 || count > 255) {
        failWithBox(
            ctx, "Error !!!", screen::black, "Wrong number of races in 'korvant.cal' file !!!",
            "The first line must hold the number of races, from 0 to 99 !", exitAndVerifyCount);
    }
    if (count > maxRaces) {
        failWithBox(ctx, "Error !!!", screen::black, "Too many races in your calendar !!!",
                    "A season may hold 99 races at most !", exitAndVerifyCount);
    }
    return static_cast<std::uint8_t>(count);
}

void checkEnoughRaces(Context& ctx, platform::File& calendar) {
    const int wanted = ctx.state.raceCount + 1;
    if (formats::skipLines(calendar, wanted, lineBufferSize) < wanted) {
        failWithBox(ctx, "Error !!!", screen::black,
                    "You don't have enough races in your calendar !!!",
                    "Please correct this before running this program !", exitAndVerifyCount);
    }
}

void checkSeasonNotOver(Context& ctx) {
    if (ctx.state.raceNumber > ctx.state.raceCount) {
        failWithBox(ctx, "Warning !!", screen::black, "Your season is over !!!",
                    "To race new season please delete 'korvant.ini' file and run util again !",
                    "Press any key to exit and made those changes if you wish !");
    }
}

// Line raceNumber + 2 of the calendar.
std::string readRaceLine(Context& ctx, platform::File& calendar) {
    std::string line;
    calendar.seek(0);
    formats::skipLines(calendar, 1, lineBufferSize, &line);
    formats::skipLines(calendar, ctx.state.raceNumber + 1, lineBufferSize, &line);
    return line;
}

std::string checkedTrackName(Context& ctx, std::string_view line) {
    TrackField track = readTrackName(line);
    if (track.status == TrackField::Status::LineEnded) {
        failWithBox(ctx, "Error !!!", screen::black, wrongEntry,
                    "After track name there should be:",
                    "Number of cars, AI Cars strength, Real cars strength and type of race !",
                    "Press any key to exit and make sure those values are in 'korvant.cal' file !");
    }
    if (track.status == TrackField::Status::Unknown) {
        failWithBox(ctx, "Error !!!", screen::black, wrongEntry,
                    "Unknown track name, please correct track entry !",
                    "Press any key to exit and make sure that track name is correct in "
                    "'korvant.cal' file !");
    }
    return track.name;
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

void checkTrackExists(Context& ctx) {
    if (!platform::exists(ctx.state.gamePath)) {
        failWithBox(ctx, "Error !!!", screen::red,
                    "The following track name was not found in your 'tracks' directory !!!",
                    ctx.state.race.trackName, "Press any key to exit",
                    "Then check if trackname is correct in 'korvant.cal' or track exists !");
    }
}

void checkQualifyingReference(Context& ctx) {
    SeasonState& s = ctx.state;
    s.qualRefPath = raceFilePath(s, s.raceNumber, "qual.txt");
    if (!platform::exists(s.qualRefPath)) {
        screen::showMessageBox(ctx.gfx, "Error !!!", screen::red,
                               "The following file is need to run the race !", s.qualRefPath,
                               "Make sure that this file is present in the RACES/#RACE directory !",
                               "Press any key and the util will exit now !");
        s.stopRequested = true;
    }
}

}  // namespace

std::string raceFilePath(const SeasonState& state, int raceNumber, std::string_view name) {
    const std::string tag = twoDigits(raceNumber);
    return platform::lowerCase(
        platform::joinPath(state.ownFolder, "races\\" + tag + "\\" + tag + std::string(name)));
}

std::string readEventName(std::string_view line) {
    return std::string(
        formats::beforePairOfSpaces(formats::fieldAt(line, eventColumn, eventWidth)));
}

TrackField readTrackName(std::string_view line) {
    const std::string_view field = formats::fieldAt(line, trackColumn, trackWidth);
    TrackField track;
    if (field.find(pairOfSpaces) == std::string_view::npos) {
        track.status =
            field.size() < trackWidth ? TrackField::Status::LineEnded : TrackField::Status::Unknown;
        return track;
    }
    track.name = std::string(formats::beforePairOfSpaces(field));
    if (!isPlainFolderName(track.name)) {
        track.status = TrackField::Status::Unknown;
    }
    return track;
}

std::uint8_t readDirection(std::string_view line) {
    const std::string_view field = formats::fieldAt(line, directionColumn, directionWidth);
    for (const auto& [code, value] : compassCodes) {
        if (field.starts_with(code)) {
            return value;
        }
    }
    return 0;
}

void readRaceValues(std::string_view line, RaceEntry& race) {
    race.carCount = asInt16(platform::parseDecimalAt(line, carCountColumn));
    race.aiStrength = asInt16(platform::parseDecimalAt(line, aiStrengthColumn));
    race.realStrength = asInt16(platform::parseDecimalAt(line, realStrengthColumn));
    race.raceTypeA = asInt32TimesTen(platform::parseDecimalAt(line, raceTypeAColumn));
    race.raceTypeB = asInt32TimesTen(platform::parseDecimalAt(line, raceTypeBColumn));
    race.direction = readDirection(line);
}

void readCalendar(Context& ctx) {
    SeasonState& s = ctx.state;
    checkCalendarExists(ctx);
    platform::File calendar =
        platform::File::open(calendarFileName, platform::OpenKind::Read, platform::FileMode::Text);
    std::string firstLine;
    calendar.readLine(firstLine, lineBufferSize);
    s.raceCount = checkedRaceCount(ctx, platform::parseDecimal(firstLine));
    checkEnoughRaces(ctx, calendar);
    checkSeasonNotOver(ctx);
    const std::string line = readRaceLine(ctx, calendar);
    s.race.eventName = readEventName(line);
    s.race.trackName = checkedTrackName(ctx, line);
    setTrackPaths(s);
    checkTrackExists(ctx);
    readRaceValues(line, s.race);
    checkQualifyingReference(ctx);
}

}  // namespace korvant

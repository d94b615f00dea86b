#include "season/state_file.h"

#include <cerrno>

#include "formats/season_files.h"
#include "formats/simulator_setup.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/panels.h"
#include "season/fatal_error.h"
#include "season/new_season.h"

namespace korvant {

namespace {

constexpr int pathPromptY = 50;
constexpr int pathBufferSize = static_cast<int>(pathLimit) + 1;
constexpr std::string_view pathPrompt =
    "Please input full path to your Indycar 2 including the filename";
constexpr std::string_view carSetArchive = "wvydh78.dat";
constexpr std::string_view exitOrRetry = "Press any key or press ESCAPE to exit";
constexpr std::string_view exitAndCorrect = "Press any key to exit, and correct this error !";
constexpr std::string_view damagedFile = "'Korvant.ini' file is probably damaged !!!";

bool fileNameTooLong(std::string_view path) {
    return formats::exeNameOf(path).size() > exeNameLimit;
}

// A path typed relative to the program's folder (where it was found) is taken from there, so
// that the derived paths still hold once a session has made the game folder current.
std::string fromOwnFolder(const SeasonState& s, const std::string& path) {
    if (platform::startsAtRootOrDrive(path)) {  // kept as typed
        return path;
    }
    return platform::joinPath(platform::lowerCase(s.ownFolder), path);
}

// Shows a box of the path prompt; true when the user leaves with ESC.
bool refusedPathLeaves(screen::Graphics& gfx, std::string_view problem, std::string_view path) {
    return screen::showMessageBox(gfx, "Error !!!", screen::red, problem, path, exitOrRetry) ==
           platform::keys::escape;
}

// Asks for the simulator's path until it names an existing file whose name fits gameExeName.
// False when the user leaves with ESC.
bool askGamePath(screen::Graphics& gfx, std::string& path) {
    for (;;) {
        path.clear();
        screen::inputLine(gfx, pathPromptY, pathPrompt, pathBufferSize, path);
        platform::lowerCaseInPlace(path);
        // The typed path must name a file: a folder would leave no program to start.
        const platform::FileSize found = platform::fileSize(path);
        if (found.no() || found.error() == EISDIR) {
            if (refusedPathLeaves(gfx, "The following file was not found in your system", path)) {
                return false;
            }
        } else if (found.unknown()) {
            const std::string problem =
                "The following file could not be examined (" + found.reason() + ")";
            if (refusedPathLeaves(gfx, problem, path)) {
                return false;
            }
        } else if (fileNameTooLong(path)) {
            if (refusedPathLeaves(gfx, "The file name of this path is longer than 25 characters",
                                  path)) {
                return false;
            }
        } else {
            return true;
        }
    }
}

// Asks for the path; leaving the prompt (ESC or closing the window) is the same way out.
bool askGamePathOrLeave(screen::Graphics& gfx, std::string& path) {
    try {
        return askGamePath(gfx, path);
    } catch (const screen::CloseRequested&) {
        return false;
    }
}

void deleteStateFile(Context& ctx) {
    ctx.stateFile.close();
    platform::removeFile(ownFile(ctx.state, stateFileName));
}

// First start of a season: race 1 and the typed path, written whole once the path is known
// (a full disk or a failing write leaves no half file that a later start would refuse), then
// held open as at a later start.
void createStateFile(screen::Graphics& gfx, Context& ctx) {
    std::string& path = ctx.state.gamePath;
    if (!askGamePathOrLeave(gfx, path)) {
        endWithFailure();
    }
    startNewSeason(gfx, ctx, formats::encodeStateFile(1, path));
    ctx.stateFile = platform::File::open(ownFile(ctx.state, stateFileName),
                                         platform::OpenKind::ReadWrite, platform::FileMode::Binary);
}

[[noreturn]] void failDamaged(screen::Graphics& gfx, std::string_view reason) {
    failWithBox(gfx, "Error !!!", screen::black, damagedFile, reason, exitAndCorrect);
}

[[noreturn]] void failTooShort(screen::Graphics& gfx, Context& ctx) {
    showClosingBox(gfx, "Error !!!", screen::black, damagedFile,
                   "The size of this file is illegal !", exitAndCorrect);
    deleteStateFile(ctx);
    endWithFailure();
}

// The box for a state file the codec refuses; nothing for one korvant can use.
void refuseDamaged(screen::Graphics& gfx, Context& ctx, formats::StateFileStatus status) {
    using Status = formats::StateFileStatus;
    switch (status) {
        case Status::Ok:
            return;
        case Status::TooShort:
            failTooShort(gfx, ctx);
        case Status::BadRace:
            failDamaged(gfx, "The race number stored in this file is illegal !");
        case Status::PathTooLong:
            failDamaged(gfx, "The path stored in this file is longer than 79 characters !");
        case Status::NameTooLong:
            failDamaged(gfx, "The file name in the stored path is longer than 25 characters !");
    }
}

// A later start: race number and path from the existing file. A path cut short by the end of
// the file is taken as far as it goes.
void readStateFile(screen::Graphics& gfx, Context& ctx) {
    ctx.stateFile = platform::File::open(ownFile(ctx.state, stateFileName),
                                         platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    if (!ctx.stateFile) {
        // Not a damaged file: one that could not be opened is kept as it is.
        failOnFileError(gfx, "could not be opened", stateFileName, ctx.stateFile.error());
    }
    const platform::FileSize size = ctx.stateFile.size();
    if (!size.yes()) {
        failOnFileError(gfx, "could not be examined", stateFileName, size.error());
    }
    if (size.bytes() <= 2) {
        failTooShort(gfx, ctx);  // only a file that really is too short is the damaged one
    }
    std::string bytes(formats::stateFileMaxSize, '\0');
    bytes.resize(ctx.stateFile.read(bytes.data(), bytes.size()));
    if (ctx.stateFile.readFailed()) {
        failOnFileError(gfx, "could not be read", stateFileName, ctx.stateFile.error());
    }
    const formats::StateFileReading reading = formats::decodeStateFile(bytes);
    refuseDamaged(gfx, ctx, reading.status);
    ctx.state.raceNumber = reading.raceNumber;
    ctx.state.gamePath = reading.gamePath;
}

}  // namespace

std::string gameFolderOf(std::string_view gamePath) {
    std::string folder(gamePath.substr(0, platform::afterLastBackslash(gamePath)));
    for (char& c : folder) {
        if (platform::isSeparator(c)) {
            c = '\\';
        }
    }
    return folder;
}

void rememberOwnFolder(Context& ctx) {
    ctx.state.ownFolder = platform::currentFolder();
    platform::rememberFolder(ctx.state.savedFolder);
}

bool loadOrCreateStateFile(screen::Graphics& gfx, Context& ctx) {
    const platform::FileAnswer found = platform::fileExists(ownFile(ctx.state, stateFileName));
    if (found.unknown()) {
        // Never a first start: the season may well be under way.
        failOnFileError(gfx, "could not be examined", stateFileName, found.error());
    }
    if (found.yes()) {
        readStateFile(gfx, ctx);
    } else {
        createStateFile(gfx, ctx);
    }
    platform::lowerCaseInPlace(ctx.state.gamePath);
    return found.no();
}

void checkInstallation(screen::Graphics& gfx, Context& ctx) {
    SeasonState& s = ctx.state;
    s.gamePath = fromOwnFolder(s, s.gamePath);
    s.gameExeName = std::string(formats::exeNameOf(s.gamePath));
    s.carSetFolder = gameFolderOf(s.gamePath) + std::string(carSetSubfolder);
    const std::string archivePath = s.carSetFolder + std::string(carSetArchive);
    const platform::FileAnswer archive = platform::fileExists(archivePath);
    if (archive.unknown()) {
        failOnFileError(gfx, "could not be examined", archivePath, archive.error());
    }
    if (archive.no()) {
        failWithBox(gfx, "Error !!!", screen::red,
                    "You must use WVYDH78 carset (by Tamsworth) for Indycar 2 !!!",
                    "I can't find 'fedex.dat' file !", exitAndCorrect);
    }
    s.rosterPath = s.carSetFolder + formats::roster::fileName;
    const platform::FileAnswer rosterFound = platform::fileExists(s.rosterPath);
    if (rosterFound.unknown()) {
        failOnFileError(gfx, "could not be examined", s.rosterPath, rosterFound.error());
    }
    if (rosterFound.no()) {
        failWithBox(gfx, "Error !!!", screen::black,
                    "I'cant find 'drivers2.txt' file in the 'wvydh78' carset directory !",
                    "Please check your carset directory !", "Press any key to exit");
    }
}

void failStateFileUnwritten(screen::Graphics& gfx, int error) {
    failWithBox(gfx, "Error !!!", screen::red,
                "The season state file could not be written:", stateFileName, reasonLine(error),
                exitAndCorrect);
}

void writeFirstStateFile(screen::Graphics& gfx, std::string_view path, std::string_view bytes) {
    if (const platform::FileStatus written =
            platform::writeWholeFile(path, bytes, platform::FileMode::Binary);
        !written) {
        failStateFileUnwritten(gfx, written.error());
    }
}

bool writeRaceNumber(Context& ctx) {
    const std::string path = platform::joinPath(ctx.state.ownFolder, stateFileName);
    ctx.stateFile =
        platform::File::open(path, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    const std::uint8_t byte = formats::raceNumberByte(ctx.state.raceNumber);
    // One byte in place: it is either written or not. The file is put on disk and closed
    // here, so that a failure of either is reported as well.
    const bool written =
        ctx.stateFile.seek(0) && ctx.stateFile.write(&byte, 1) && ctx.stateFile.sync();
    return ctx.stateFile.close() && written;
}

}  // namespace korvant

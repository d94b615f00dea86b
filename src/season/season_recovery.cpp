/*
 * Settles a change of the season that was cut short, before the start goes on. The store does the
 * work and its outcome picks the box; only a failure ends the program. The folders the store may
 * follow outside the season come from korvant.ini as it lies on disk, so ctx needs nothing but
 * ownFolder set.
 */
#include "season/season_recovery.h"

#include <string_view>

#include "formats/season_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "screen/panels.h"
#include "season/fatal_error.h"
#include "season/state_file.h"
#include "store/transaction.h"

namespace korvant {

namespace {

constexpr std::size_t boxLineLength = 70;

// A sentence in two lines of a box: broken after its semicolon, or else at a space before the
// line's length.
std::pair<std::string, std::string> twoLines(const std::string& sentence) {
    // The semicolon stays on the first line and the space after it is dropped: "Undone; files
    // kept" gives "Undone;" and "files kept". At index 69 the first line is exactly 70 characters
    // long.
    const std::size_t semicolon = sentence.find("; ");
    if (semicolon != std::string::npos && semicolon < boxLineLength) {
        return {sentence.substr(0, semicolon + 1), sentence.substr(semicolon + 2)};
    }
    if (sentence.size() <= boxLineLength) {
        return {sentence, {}};
    }
    // The search starts at index 70, since a space there still leaves a full line of 70 characters
    // before it. The second line is not limited in length.
    const std::size_t space = sentence.rfind(' ', boxLineLength);
    if (space == std::string::npos) {
        return {sentence.substr(0, boxLineLength), sentence.substr(boxLineLength)};
    }
    return {sentence.substr(0, space), sentence.substr(space + 1)};
}

}  // namespace

std::vector<std::string> seasonChangeFolders(const std::string& seasonFolder) {
    const platform::FileContents bytes =
        platform::wholeFile(platform::joinPath(seasonFolder, stateFileName));
    if (!bytes.yes()) {
        return {};
    }
    const formats::StateFileReading reading = formats::decodeStateFile(bytes.bytes());
    if (reading.status != formats::StateFileStatus::Ok) {
        return {};
    }
    std::string game = gameFolderOf(platform::lowerCase(reading.gamePath));
    // A path without a folder part puts the simulator in the season folder itself, so there is no
    // outside folder to name.
    if (game.empty()) {
        return {};
    }
    // A relative path is taken from the season folder, as checkInstallation does: "game\indy.exe"
    // gives "game\" below the lower-cased season folder. Both must agree, or a change in the game
    // folder would be taken for one outside it.
    if (!platform::startsAtRootOrDrive(game)) {
        game = platform::joinPath(platform::lowerCase(seasonFolder), game);
    }
    return {game};
}

void recoverSeason(screen::Graphics& gfx, Context& ctx) {
    const std::string& own = ctx.state.ownFolder;
    // korvant.ini, which names the game folder, is read only when there is a change to follow.
    const store::Recovery recovery = store::hasUnfinishedChange(own)
                                         ? store::recover(own, seasonChangeFolders(own))
                                         : store::recover(own);
    switch (recovery.outcome) {
        case store::Recovery::Outcome::Nothing:
            return;
        case store::Recovery::Outcome::Completed:
        case store::Recovery::Outcome::TakenBack: {
            const auto [first, second] = twoLines(recovery.sentence);
            screen::showMessageBox(gfx, "Info !!", screen::black, first, second,
                                   "Press any key to continue");
            return;
        }
        case store::Recovery::Outcome::Refused:
            screen::showMessageBox(
                gfx, "Warning !!", screen::red,
                "A record of an unfinished change names files outside the season:",
                recovery.failedPath, "It was not followed: remove it once you have checked it",
                "Press any key to continue");
            return;
        // failWithBox does not return, so no later step works on a half-changed season.
        case store::Recovery::Outcome::Failed:
            failWithBox(gfx, "Error !!!", screen::red,
                        "An unfinished change of the season could not be finished in:",
                        recovery.failedPath, reasonLine(recovery.status.error()),
                        "Press any key to exit, and correct this error !");
    }
}

}  // namespace korvant

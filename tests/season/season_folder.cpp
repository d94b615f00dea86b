/*
 * Builds a season and a simulator installation in a temporary folder, runs korvant on them
 * in-process with scripted keys, and reads back what the run left. The constructor installs only
 * the simulator; the prepare functions add the calendar, tracks, reference files and state file
 * through the smaller write functions. A test pushes its keys to the presenter before run(), which
 * plays them and returns the status and the text output. The free functions at the end take and
 * compare snapshots of a folder, or supply key scripts and checks that several tests share.
 */
#include "season_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/files.h"
#include "platform/paths.h"
#include "season/korvant.h"
#include "season/season_lock.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace season_test {

namespace {

// The names are written with underscores here, while writeQualifyingReference spells the second
// driver with a blank.
std::string seasonRoster() {
    using testing_support::driverLine;
    return testing_support::rosterText({
        driverLine(1, {100, 100, 100, 100, 100, 100, 100, 100}, "Ann_Player"),
        driverLine(2, {90, 91, 92, 93, 94, 95, 96, 97}, "Bob_Computer"),
    });
}

}  // namespace

int highlightedItem(const screen::Pixels& pixels) {
    static constexpr std::array<int, 4> panelY = {125, 215, 305, 390};
    const ScreenCopy screen(pixels);
    int found = -1;
    for (int item = 0; item < 4; ++item) {
        // One pixel stands for a whole panel: column 21, six rows below the panel's top, so rows
        // 131, 221, 311 and 396. A change to the menu's layout must be followed here.
        const int colour = screen.pixel(21, panelY[item] + 6);
        if (colour == screen::lightCyan) {
            // A second light cyan panel makes the answer ambiguous, so the search gives up instead
            // of returning the first.
            if (found != -1) {
                return -1;
            }
            found = item;
        } else if (colour != screen::lightGrey) {
            return -1;
        }
    }
    return found;
}

SeasonFolder::SeasonFolder() {
    installSimulator("sim", "indy.exe");
}

void SeasonFolder::installSimulator(std::string_view simFolder, std::string_view exeName) {
    const std::string folder = std::string(simFolder) + "/";
    writeFile(temp_ / (folder + std::string(exeName)), "stand-in\n");
    writeFile(temp_ / (folder + "cars/wvydh78/wvydh78.dat"), std::string(64, '\x7f'));
    writeFile(temp_ / (folder + "cars/wvydh78/drivers2.txt"), seasonRoster());
}

std::string SeasonFolder::gamePath() const {
    return (temp_ / "sim/indy.exe").string();
}

// The layout is one race byte, one length byte and the path without a terminator, so a path of 20
// characters gives a file of 22 bytes. The path may have at most 255 characters, the most that the
// length byte can hold.
void SeasonFolder::writeStateFile(std::uint8_t raceByte, std::string_view path) {
    std::string bytes;
    bytes += static_cast<char>(raceByte);
    bytes += static_cast<char>(path.size());
    bytes += path;
    writeStateFile(bytes);
}

void SeasonFolder::writeStateFile(std::string_view bytes) {
    writeFile(temp_ / "korvant.ini", bytes);
}

std::string SeasonFolder::stateFileBytes() const {
    return readFile(temp_ / "korvant.ini");
}

bool SeasonFolder::hasStateFile() const {
    return fs::exists(temp_ / "korvant.ini");
}

// The count line is independent of the number of races given, which lets a test announce more
// races than it lists.
void SeasonFolder::writeCalendar(std::string_view countLine,
                                 const std::vector<std::string>& races) {
    std::string text = std::string(countLine) + "\r\n";
    text += " No Event               Track      Cars  AI     Real   Type     Dir\r\n";
    for (const std::string& race : races) {
        text += race + "\r\n";
    }
    writeCalendarText(text);
}

void SeasonFolder::writeCalendarText(std::string_view text) {
    writeFile(temp_ / "korvant.cal", text);
}

void SeasonFolder::writeQualifyingReference(int raceNumber) {
    // Pads the number to two digits: race 1 gives races/01/01qual.txt, race 12 gives
    // races/12/12qual.txt.
    const std::string tag = (raceNumber < 10 ? "0" : "") + std::to_string(raceNumber);
    writeFile(temp_ / ("races/" + tag + "/" + tag + "qual.txt"),
              " 1  Bob Computer           234.567\r\n");
}

void SeasonFolder::addTrack(std::string_view name, std::string_view simFolder) {
    const std::string folder = std::string(simFolder) + "/tracks/" + std::string(name) + "/";
    writeFile(temp_ / (folder + std::string(name) + ".dat"), "track\n");
}

void SeasonFolder::prepareSeason(std::string_view simFolder) {
    RaceLineFields second;
    second.event = "Detroit Grand Prix";
    second.track = "detroit";
    // The first race uses the default fields, so the tracks added below must match both the
    // default track and the one set here.
    writeCalendar("2", {raceLine({}), raceLine(second)});
    addTrack("michigan", simFolder);
    addTrack("detroit", simFolder);
    writeQualifyingReference(1);
}

void SeasonFolder::prepareRaceOne() {
    writeStateFile(81, gamePath());
    prepareSeason();
}

void SeasonFolder::prepareDemoSeason() {
    const fs::path demo = KORVANT_DEMO_DIR;
    // The constructor has already put a placeholder at this path, and fs::copy_file fails when its
    // target exists.
    fs::remove(temp_ / "sim/indy.exe");
    fs::copy_file(STANDIN_SIM_PATH, temp_ / "sim/indy.exe");
    writeFile(temp_ / "sim/gameopts.cfg", std::string(200, '\0'));
    writeFile(temp_ / "korvant.cal", readFile(demo / "korvant.cal"));
    // Replaces the two-driver roster of the constructor with the demo's own.
    writeFile(temp_ / "sim/cars/wvydh78/drivers2.txt", readFile(demo / "drivers2.txt"));
    for (const char* track : {"miami", "surfers", "phoenix", "longbch"}) {
        addTrack(track);
    }
    // Throws if a file to be copied already exists below races, so call this once, on a folder
    // where no race files have been written.
    fs::copy(demo / "races", temp_ / "races", fs::copy_options::recursive);
    writeStateFile(81, gamePath());
}

RunResult SeasonFolder::run() {
    RunResult result;
    testing::internal::CaptureStdout();
    try {
        result.status = korvant::runKorvant(presenter, clock);
    } catch (const screen::KeyScriptExhausted&) {
        ADD_FAILURE() << "korvant waited for a key after the script ran out";
    }
    result.output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(presenter.isOpen()) << "graphics were left on";
    return result;
}

std::map<std::string, std::string> filesBelow(const fs::path& root,
                                              const std::vector<std::string>& skip) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), root).generic_string();
        // The whole relative path is compared, so "history" leaves out only the folder directly
        // below the root, not races/history. Folders have no entries of their own, so an empty
        // folder does not show in the result.
        if (it->is_directory() && std::find(skip.begin(), skip.end(), relative) != skip.end()) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file()) {
            files[relative] = readFile(it->path());
        }
    }
    return files;
}

std::vector<std::string> differingFiles(const std::map<std::string, std::string>& a,
                                        const std::map<std::string, std::string>& b) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end() || other->second != bytes) {
            names.push_back(name);
        }
    }
    // Adds only the names missing from `a`, as the first loop has already handled the shared ones.
    // With x and y in `a`, and x, a changed y and z in `b`, the result is y, z.
    for (const auto& [name, bytes] : b) {
        if (a.find(name) == a.end()) {
            names.push_back(name);
        }
    }
    return names;
}

std::string shownPath(const fs::path& path) {
    std::string text = path.string();
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char may hold for letters outside ASCII.
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return platform::withHostSeparators(text);
}

std::string wholeDemoRace(const std::string& qualifyingWord, const std::string& raceWord) {
    // The first n declines the car-set refresh. Each word is ended by the carriage return added
    // here, so the arguments must not bring their own.
    return "n1 " + qualifyingWord + "\r  y " + raceWord + "\r  y  ";
}

void expectLockFileRefused(SeasonFolder& folder) {
    // Drops the screens of earlier runs, so that the comparison below sees the boxes of this run
    // alone and fails on any extra one.
    folder.presenter.screens.clear();
    folder.presenter.pushKeys(" ");
    const RunResult result = folder.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(folder.presenter.boxes(),
              std::vector<MessageBoxText>{messageBox(
                  "Error !!!", screen::red,
                  "The season lock file could not be opened:", korvant::seasonLockFileName,
                  "Korvant must be able to write in its own folder !", "Press any key to exit")});
    // Uses remove_all because the lock file's name may belong to a folder with content, which a
    // plain remove would not delete.
    fs::remove_all(folder / korvant::seasonLockFileName);
}

}  // namespace season_test

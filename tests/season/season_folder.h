#pragma once
// Test helpers for korvant's season control: a season folder with a simulator installation
// below it, run in-process with the recording presenter of the test-support kit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/record_lines.h"
#include "support/recording_presenter.h"
#include "testkit/fake_clock.h"
#include "testkit/scratch_folder.h"

namespace season_test {

using testing_support::lineEndingInTrack;
using testing_support::messageBox;
using testing_support::MessageBoxText;
using testing_support::raceLine;
using testing_support::RaceLineFields;
using testing_support::readMessageBox;
using testing_support::RecordingPresenter;
using testing_support::ScreenCopy;

// The race menu item whose panel is light cyan on a screen; -1 unless exactly one is and the
// others are light grey.
int highlightedItem(const screen::Pixels& pixels);

// The result of one in-process run of korvant.
struct RunResult {
    int status = -1;
    std::string output;  // what went to the text screen
};

// A season folder (the test's temporary folder, current while the test runs) with a simulator
// installation in sim/ below it: the executable, the car set's archive and roster, one track.
class SeasonFolder {
public:
    SeasonFolder();

    const std::filesystem::path& root() const { return temp_.path(); }
    std::filesystem::path operator/(std::string_view relative) const { return temp_ / relative; }

    // The simulator's executable as a host path: <root>/sim/indy.exe.
    std::string gamePath() const;

    void writeStateFile(std::uint8_t raceByte, std::string_view path);
    void writeStateFile(std::string_view bytes);
    std::string stateFileBytes() const;
    bool hasStateFile() const;

    // korvant.cal: the number line, a title line and the given race lines, CR LF ends.
    void writeCalendar(std::string_view countLine, const std::vector<std::string>& races);
    void writeCalendarText(std::string_view text);
    // races/NN/NNqual.txt.
    void writeQualifyingReference(int raceNumber);
    // A track of the simulator installed in `simFolder` (relative to the root).
    void addTrack(std::string_view name, std::string_view simFolder = "sim");
    // A simulator installation in `simFolder`: the executable, the car set's archive and roster.
    void installSimulator(std::string_view simFolder, std::string_view exeName);

    // A two-race calendar (michigan, detroit), its tracks in `simFolder` and the reference file
    // of race 1.
    void prepareSeason(std::string_view simFolder = "sim");
    // The same with the state file of race 1 naming sim/indy.exe.
    void prepareRaceOne();

    // The bundled demo season (calendar, roster, the race folders) played with the stand-in
    // simulator installed as sim/indy.exe, an options file, and the state file of race 1.
    void prepareDemoSeason();

    // Runs korvant in-process; a key awaited after the script ran out fails the test.
    RunResult run();

    RecordingPresenter presenter;
    testing_support::FakeClock clock;

private:
    testing_support::TempFolder temp_;
};

// Every file below `root` by its relative path ("/" separators), with its bytes; folders
// whose relative path is in `skip` are left out.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& root,
                                              const std::vector<std::string>& skip = {});

// The names of the files that differ between two sets of files (missing on one side, or with
// other bytes), for a short failure message.
std::vector<std::string> differingFiles(const std::map<std::string, std::string>& a,
                                        const std::map<std::string, std::string>& b);

// A host path as korvant shows it in a box: lower case, each separator the host's.
std::string shownPath(const std::filesystem::path& path);

// The keys of one whole race on the demo season, from the menu to the closing notice: the
// qualifying with the stand-in's `qualifyingWord`, yes to the race, the race with `raceWord`,
// yes to the scoring, the standings view and its notice. No car-set refresh before it.
std::string wholeDemoRace(const std::string& qualifyingWord, const std::string& raceWord);

// Runs korvant on `folder`, whose lock file a season pack made something other than a plain
// file: the box saying that it could not be opened, status 1; the lock file is removed after.
void expectLockFileRefused(SeasonFolder& folder);

}  // namespace season_test

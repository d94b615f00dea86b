#pragma once
// A season folder of three scored races (and a fourth still to run), written by the test in
// the files' own formats, with the values korvant's scoring gives worked out by hand below.
#include <filesystem>
#include <string>
#include <vector>

namespace page_test {

// One line of the simulator's race results: finishing position at column 1, "#" and the car
// number at column 4, starting position at 9, name at 20, laps completed at 54, led at 60.
struct Finish {
    int position;
    int car;
    int start;
    std::string name;
    int laps;
    int led;
};

std::string resultLine(const Finish& finish);
// A captured NNrace.stn: korvant's header, then the simulator's file with its own header.
std::string raceReport(int race, const std::string& eventName, const std::string& track,
                       const std::vector<Finish>& finishes);

struct GridEntry {
    std::string name;
    double speed;  // 0 in time mode
    double seconds;
};
// NNqual_r.stn in speed mode (speeds given) or time mode (all speeds 0).
std::string qualifyingReport(int race, const std::string& track,
                             const std::vector<GridEntry>& grid);

// One line of korvant.pts.
struct Season {
    int points, car;
    std::string name;
    int lcompl, lled, starts, wins, poles, top5, top10, best, worst;
};
std::string databaseText(const std::vector<Season>& drivers);

// The three-race season: `thirdDriver` is the name of the driver called Cy below, so that a
// test can give him a name with HTML's special characters.
struct SeasonFolder {
    std::filesystem::path folder;
    std::string thirdDriver;

    void write() const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    void remove(const std::string& name) const;

    std::vector<Finish> race(int number) const;
    // korvant.pts as korvant leaves it after race 3 (in database order: Bo, Ann, Cy, Di, Ed).
    std::vector<Season> databaseAfterRace3() const;
};

constexpr const char* playerName = "Ann Player";

// The page's text and a few readers of it.
std::string readPage(const std::filesystem::path& folder);

struct TableRow {
    bool player = false;
    std::vector<std::string> cells;  // the cells' text, tags removed, entities kept
};
// The rows of the first table after the text `anchor` (header rows are left out).
std::vector<TableRow> tableRows(const std::string& html, const std::string& anchor);

struct ChartLine {
    std::string driver;
    std::vector<int> points;
};
std::vector<ChartLine> chartLines(const std::string& html);

}  // namespace page_test

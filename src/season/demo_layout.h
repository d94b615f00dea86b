#pragma once
// The demo season: a small season of four races and a simulator folder played by the stand-in
// simulator, laid out from the demo's text files (korvant.cal, drivers2.txt, races/NN/) and
// the stand-in's executable. The binary files of a simulator installation (the car-set
// archive, the options file, the tracks, each race's mipNN.exe) are made here.
//
//   FOLDER/season/  korvant's season folder: korvant.ini, korvant.cal, races/NN/ with NNqual.txt,
//                   goNN.bat, mipNN.exe and drivers2.txt
//   FOLDER/sim/     the simulator's folder: the stand-in (standin-sim, on Windows
//                   standin-sim.exe), gameopts.cfg, cars/wvydh78/ (archive and read-only
//                   roster) and tracks/<name>/<name>.dat
#include <string>

namespace korvant {

// Where the demo's files come from (host paths).
struct DemoSources {
    std::string dataFolder;  // the text files: korvant.cal, drivers2.txt, races/NN/
    std::string standIn;     // the stand-in simulator's executable; its name is kept in sim/
};

// The sources installed with the program whose executable lies in `programFolder` (ending in
// a separator), where the build put them: ../share/korvant/demo and
// ../lib/korvant/standin-sim beside it, or demo\ and standin-sim.exe in it on Windows.
DemoSources installedDemoSources(const std::string& programFolder);

// The demo's folder in the user's data folder: <dataFolder>/korvant/demo.
std::string defaultDemoFolder(const std::string& dataFolder);

// The season folder of a demo folder: FOLDER/season.
std::string demoSeasonFolder(const std::string& folder);

struct DemoLayout {
    bool ok = false;
    bool laidOutNow = false;  // false: the demo was there already and was kept as it was
    std::string error;        // what failed, with the file's name
};

// Lays the demo out in `folder` unless a complete lay-out is there already (the season then
// goes on where it was). The stand-in is copied into the simulator's folder in either case
// when it differs, so that a newer stand-in is used. The marker of a complete lay-out is
// written last: a lay-out cut short is made again whole at the next call.
DemoLayout layOutDemo(const DemoSources& sources, const std::string& folder);

}  // namespace korvant

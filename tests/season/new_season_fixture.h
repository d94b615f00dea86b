#pragma once
// A season folder whose earlier season (two races played, the season page beside them) is to
// be kept apart at a first start.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "season_folder.h"

namespace season_test {

// A moment at noon local time of a day, as a file time.
std::filesystem::file_time_type localNoon(int year, int month, int day);

class NewSeason : public testing::Test {
protected:
    NewSeason() { folder.prepareDemoSeason(); }

    // Two races of the season played, the season page beside them, and the files dated from
    // 2026-03-08 (the first qualifying) to 2026-04-19 (the last scoring).
    void playTwoRaces() {
        for (int race = 1; race <= 2; ++race) {
            const std::string tag = "0" + std::to_string(race);
            const std::string track = race == 1 ? "miami" : "surfers";
            folder.presenter.pushKeys(
                wholeDemoRace("q:" + tag + ":" + track + ":7", "r:" + tag + ":" + track + ":7"));
            ASSERT_EQ(folder.run().status, 0);
        }
        testing_support::writeFile(folder / "season.html", "<html>the season</html>\n");
        for (const std::string& name : seasonFiles) {
            std::filesystem::last_write_time(folder / name, localNoon(2026, 4, 1));
        }
        std::filesystem::last_write_time(folder / "01qual_r.stn", localNoon(2026, 3, 8));
        std::filesystem::last_write_time(folder / "korvant.pts", localNoon(2026, 4, 19));
    }

    // The earlier season as playTwoRaces left it, its files dated as there, with no korvant.ini
    // and no seasons folder: the season folder before a first start.
    void putBack(const std::map<std::string, std::string>& earlier) {
        std::filesystem::remove_all(folder / "seasons");
        std::filesystem::remove_all(folder / "history");
        for (const auto& entry : std::filesystem::directory_iterator(folder.root())) {
            const std::string name = entry.path().filename().string();
            if (name == "korvant.ini" || name.starts_with(".")) {
                std::filesystem::remove(entry.path());
            }
        }
        for (const auto& [name, bytes] : earlier) {
            testing_support::writeFile(folder / name, bytes);
        }
        for (const std::string& name : seasonFiles) {
            std::filesystem::last_write_time(folder / name, localNoon(2026, 4, 1));
        }
        std::filesystem::last_write_time(folder / "01qual_r.stn", localNoon(2026, 3, 8));
        std::filesystem::last_write_time(folder / "korvant.pts", localNoon(2026, 4, 19));
    }

    // The season files and the history the scoring kept for the undo.
    std::map<std::string, std::string> seasonFileBytes() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : seasonFiles) {
            files[name] = testing_support::readFile(folder / name);
        }
        if (std::filesystem::exists(folder / "history")) {
            for (const auto& [name, bytes] : filesBelow(folder / "history")) {
                files["history/" + name] = bytes;
            }
        }
        return files;
    }

    // A first start: the simulator's path typed, no car-set refresh, ESC at the menu.
    RunResult firstStart() {
        std::filesystem::remove(folder / "korvant.ini");
        folder.presenter = RecordingPresenter();
        folder.presenter.pushKeys("sim/indy.exe\rn\x1b");
        return folder.run();
    }

    // What a kept season's folder holds: the earlier season's files and a copy of the
    // season's calendar, so that its page names its own races.
    std::map<std::string, std::string> keptSeason(std::map<std::string, std::string> files) const {
        files["korvant.cal"] = testing_support::readFile(folder / "korvant.cal");
        return files;
    }

    const std::vector<std::string> seasonFiles = {"01qual_r.stn", "01race.stn", "01stand.stn",
                                                  "02qual_r.stn", "02race.stn", "02stand.stn",
                                                  "korvant.pts",  "season.html"};
    SeasonFolder folder;
};

}  // namespace season_test

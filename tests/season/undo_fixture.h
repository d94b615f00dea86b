#pragma once
// The demo season played with the stand-in, for korvant --undo: the undo run with an answer
// on its standard input, and the season files it changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "season_folder.h"

namespace season_test {

// What an undo said and its exit status.
struct UndoRun {
    int status = -1;
    std::string output;
};

// Runs korvant --undo in the current folder with `answer` as what is typed.
UndoRun undo(const std::string& answer);

class Undo : public testing::Test {
protected:
    Undo() { folder.prepareDemoSeason(); }

    void playRace(int race) {
        const std::string tag = "0" + std::to_string(race);
        const std::string track = race == 1 ? "miami" : "surfers";
        folder.presenter = RecordingPresenter();
        folder.presenter.pushKeys(
            wholeDemoRace("q:" + tag + ":" + track + ":7", "r:" + tag + ":" + track + ":7"));
        ASSERT_EQ(folder.run().status, 0);
    }

    // korvant.ini, korvant.pts and the reports of the own folder.
    std::map<std::string, std::string> seasonState() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.root())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() &&
                (name.ends_with(".stn") || name.starts_with("korvant.")) && name != "korvant.lck" &&
                name != "korvant.cal") {
                files[name] = testing_support::readFile(entry.path());
            }
        }
        return files;
    }

    SeasonFolder folder;
};

}  // namespace season_test

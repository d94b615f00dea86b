#pragma once
// The screens of korvant worth a picture: each is a run of korvant, in-process on the headless
// presenter, over a fresh copy of the demo season, with a key script; the picture is the
// screen at the first key awaited after the script ran out.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "screen/graphics.h"
#include "testkit/scratch_folder.h"

namespace screenshots {

struct Scene {
    std::string name;         // the picture is <name>.png
    std::string what;         // one line for the README and the listing
    bool firstStart = false;  // no korvant.ini yet: korvant asks for the simulator's path
    std::string keys;         // key bytes, extended keys as "\0H" and so on
    int raceNumber = 1;       // the race korvant.ini names
    // Drivers the season database already holds from earlier races, besides the race's field.
    std::vector<std::string> earlierDrivers = {};
};

const std::vector<Scene>& scenes();

// Runs korvant over a demo season laid out in `work` (made empty first and after) from the
// demo folder; the screen when the script ran out, or nothing when korvant ended before that.
std::optional<screen::Pixels> drawScene(const Scene& scene, const std::filesystem::path& demo,
                                        testing_support::ScratchFolder& work);

}  // namespace screenshots

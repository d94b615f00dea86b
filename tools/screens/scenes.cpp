/*
 * Draws a scene by running korvant in a freshly built season folder with scripted keys and keeping
 * the screen at which the keys run out. drawScene lays out the files, makes the folder current and
 * starts runKorvant with a ScenePresenter, whose waitKey feeds the keys, then stores the pixels
 * and ends the run by an exception. The scene table holds the scripts; longer ones are built from
 * shared qualifying and race parts, so a change to such a part moves several pictures.
 */
#include "scenes.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "formats/season_files.h"
#include "records/drivers.h"
#include "scoring/standings.h"
#include "screen/headless.h"
#include "season/korvant.h"
#include "testkit/fake_clock.h"

namespace screenshots {

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// Binary mode keeps CR bytes visible to the caller. A file that cannot be opened reads as an empty
// text.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Missing parent folders are made first, so callers can write in any order. The temporary stream
// closes at the end of its statement, so the file is complete on return.
void writeBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// DOS text: every line ends in CR LF.
void copyAsDosText(const fs::path& from, const fs::path& to) {
    // CRs of the source are dropped and one is put before each LF, so both "a\n" and "a\r\n"
    // become "a\r\n" and a source already in DOS form is not given double CRs.
    std::string text;
    for (const char c : readText(from)) {
        if (c == '\n') {
            text += '\r';
        }
        if (c != '\r') {
            text += c;
        }
    }
    writeBytes(to, text);
}

// The demo calendar's track names, from its race lines.
std::vector<std::string> demoTracks(const fs::path& demo) {
    std::vector<std::string> tracks;
    std::ifstream calendar(demo / "korvant.cal");
    std::string line;
    for (int number = 1; std::getline(calendar, line); ++number) {
        // Lines are counted from 1, so this skips the first raceLineOffset lines; lines of 25
        // characters or fewer are not decoded as races either.
        if (number > formats::raceLineOffset && line.size() > 25) {
            tracks.push_back(formats::decodeRaceLine(line).trackName);
        }
    }
    return tracks;
}

// korvant.pts holding the given drivers, each with one start and a few points.
void writeSeasonDatabase(const fs::path& file, const std::vector<std::string>& names) {
    // The values follow from the place in the list: with eight names the first gets car 40, 8
    // points and a best finish of 6, the last car 47, 1 point and 13.
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        korvant::DriverRecord record;
        record.name = names[i];
        record.carNumber = static_cast<std::int16_t>(40 + i);
        record.points = static_cast<std::int16_t>(names.size() - i);
        record.starts = 1;
        record.lcompl = 28;
        record.top10 = 1;
        record.best = static_cast<std::int16_t>(6 + i);
        // With a single start the best and the worst finish are the same.
        record.worst = record.best;
        for (const char c : scoring::databaseLine(record)) {
            text += c == '\n' ? "\r\n" : std::string(1, c);
        }
    }
    writeBytes(file, text);
}

// The demo season as demo.sh lays it out: the season folder is `work`, the simulator's
// folder work/sim.
void layOutDemoSeason(const fs::path& demo, const fs::path& work, const Scene& scene) {
    // `work` must be empty here: copy_file further down throws when its target already exists.
    copyAsDosText(demo / "korvant.cal", work / "korvant.cal");
    for (const auto& entry : fs::directory_iterator(demo / "races")) {
        // The folder's name is also part of its file names: a folder 03 must hold 03qual.txt and
        // go03.bat.
        const std::string tag = entry.path().filename().string();
        const fs::path races = work / "races" / tag;
        copyAsDosText(entry.path() / (tag + "qual.txt"), races / (tag + "qual.txt"));
        copyAsDosText(entry.path() / ("go" + tag + ".bat"), races / ("go" + tag + ".bat"));
        copyAsDosText(demo / "drivers2.txt", races / "drivers2.txt");
        writeBytes(races / ("mip" + tag + ".exe"), "MIP" + tag);
    }
    const fs::path carSet = work / "sim" / "cars" / "wvydh78";
    copyAsDosText(demo / "drivers2.txt", carSet / "drivers2.txt");
    // The s suffix keeps both zero bytes; as a plain literal the text would end at the first one.
    writeBytes(carSet / "wvydh78.dat", "\0\0"s);
    fs::copy_file(KORVANT_STANDIN, work / "sim" / "standin-sim");
    // 16 characters and 240 zeros make a file of 256 bytes.
    writeBytes(work / "sim" / "gameopts.cfg", "INDYCAR2 OPTIONS" + std::string(240, '\0'));
    for (const std::string& track : demoTracks(demo)) {
        writeBytes(work / "sim" / "tracks" / track / (track + ".dat"), "TRACK " + track);
    }
    // The absence of korvant.ini is what makes a first start, so the scene's raceNumber has no
    // effect then.
    if (!scene.firstStart) {
        const std::string path = "sim\\standin-sim";  // relative to the season folder
        writeBytes(work / "korvant.ini",
                   formats::encodeStateFile(static_cast<std::uint8_t>(scene.raceNumber), path));
    }
    if (!scene.earlierDrivers.empty()) {
        writeSeasonDatabase(work / "korvant.pts", scene.earlierDrivers);
    }
}

// Plays the scene's keys; when they have run out it keeps the screen and closes the window.
class ScenePresenter : public screen::HeadlessPresenter {
public:
    // The check comes before the base class takes a key, so the picture is the screen that waits
    // after the last scripted key was handled. drawScene does not catch CloseRequested; runKorvant
    // has to end normally on it.
    int waitKey(const screen::Pixels& pixels) override {
        if (pendingKeys() == 0) {
            shot = pixels;
            throw screen::CloseRequested{};
        }
        return HeadlessPresenter::waitKey(pixels);
    }

    // Stays empty when korvant ends with keys left over or without asking for another one.
    std::optional<screen::Pixels> shot;
};

// Makes a folder current for its lifetime and the previous one current again after.
class CurrentFolder {
public:
    // The old folder is stored before the change, as it could not be found out afterwards.
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() {
        // The overload with an error code does not throw; an exception from a destructor during
        // unwinding would end the program.
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }
    // A copy would switch the folder back a second time, at its own end.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path previous_;
};

}  // namespace

const std::vector<Scene>& scenes() {
    // The stand-in simulator's session words with a fixed seed, typed in the parameter box:
    // every run draws the same field. Each session: the "game will start" box, the words,
    // the "is over" box; then the view and the question that chains to the next session.
    const std::string qualifying = "n1 qual:1:miami:42\r ";
    // Continues where the qualifying part stops, at the grid: the space leaves the view, y accepts
    // the race, the next space passes the start box, and after the words and Enter the last space
    // closes the "is over" box.
    const std::string race = " y race:1:miami:42\r ";
    // Static, so the returned reference stays valid. Scripts with an extended key need the s
    // suffix, or they would be cut at the zero byte: "n\0H" would become "n".
    static const std::vector<Scene> all = {
        {"first-start", "The banner and the input box of a season's first start", true,
         "c:/indycar/indy.exe"},
        {"error-box", "\"Error !!!\": the typed simulator path does not exist", true,
         "c:/indycar/indy.exe\r"},
        {"question-box", "\"Question !!!\": the car-set refresh before the menu", false, ""},
        {"message-box", "\"Message !!!\": the car set was patched", false, "y"},
        {"race-menu", "The race menu of race 1", false, "n"},
        {"race-menu-exit", "The race menu with the exit item selected", false, "n\0H"s},
        {"warning-box", "\"Warning !!\": the season is over", false, "", 5},
        {"warning-qualify-first", "\"Warning !!\": the race before the qualifying", false, "n2"},
        {"info-box", "\"Info !\": the simulator is about to start", false, "n1"},
        {"parameter-box", "The simulator's parameter box", false, "n1 "},
        {"question-chain", "\"Question !!\": on to the race after the qualifying", false,
         qualifying + " "},
        {"qualifying-speeds", "The qualifying grid, speed mode", false, qualifying},
        {"qualifying-times", "The qualifying grid, time mode (race 3, lap times)", false,
         "n1 qual:3:phoenix:42:time\r ", 3},
        {"race-results", "The race results", false, qualifying + race},
        {"standings-page-1", "The season standings, first page", false, qualifying + race + " y"},
        {"standings-scrolled", "The season standings moved sideways with the right arrow", false,
         qualifying + race + " y\0M"s},
        {"standings-page-2",
         "The season standings, second page",
         false,
         "n1 qual:2:surfers:42\r  y race:2:surfers:42\r  y ",
         2,
         {"Rick Mears", "Al Unser", "Bobby Rahal", "Danny Sullivan", "Emerson Fittipaldi",
          "Mario Andretti", "Arie Luyendyk", "Scott Pruett"}},
        {"info-standings-done", "\"Info !!\": the standings were generated", false,
         qualifying + race + " y "},
    };
    return all;
}

std::optional<screen::Pixels> drawScene(const Scene& scene, const fs::path& demo,
                                        testing_support::ScratchFolder& work) {
    work.empty();
    // Done before the folder changes, so that a relative demo path still resolves.
    layOutDemoSeason(demo, work.path(), scene);
    ScenePresenter presenter;
    presenter.pushKeys(scene.keys);
    // korvant gets its time from this clock and not from the system, so a picture does not depend
    // on when it is drawn.
    testing_support::FakeClock clock;
    {
        // The inner block restores the previous folder before `work` is emptied; Windows refuses
        // to remove a folder that is current. It is restored on an exception too.
        const CurrentFolder inWork(work.path());
        korvant::runKorvant(presenter, clock);
    }
    work.empty();
    return presenter.shot;
}

}  // namespace screenshots

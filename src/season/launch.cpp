/*
 * Three ways to start korvant meet in serveSeasonFolder, which makes the folder current, records
 * it and hands over to runKorvant. serveDemo lays its folder out first and then goes there;
 * serveLastSeason goes there with the recorded folder, or through serveDemo after a yes in the
 * box. The process's current folder is state they share: the season test and runKorvant work on
 * it, so it must be set before either. The boxes shown here use a Graphics of their own, shut down
 * before runKorvant builds another on the same presenter.
 */
#include "season/launch.h"

#include <cstdio>
#include <optional>

#include "platform/folders.h"
#include "platform/host_kind.h"
#include "platform/program_exit.h"
#include "platform/user_folders.h"
#include "screen/panels.h"
#include "season/demo_layout.h"
#include "season/korvant.h"
#include "season/season_folder.h"
#include "store/last_season.h"

namespace korvant {

namespace {

void complain(const std::string& sentence) {
    std::fprintf(stderr, "korvant: %s\n", sentence.c_str());
    std::fflush(stderr);
}

// The season folder served last, when it is still a season folder.
std::optional<std::string> lastSeasonStillThere(const Installation& installation) {
    std::optional<std::string> last = store::readLastSeason(installation.configFolder);
    // The order matters: currentFolderIsSeason looks at the current folder, so the remembered one
    // must be entered first. This makes the function more than a question, as it moves the
    // process.
    if (!last || !platform::isFolder(*last) || !platform::setCurrentFolder(*last) ||
        !currentFolderIsSeason()) {
        return std::nullopt;
    }
    return last;
}

// The box of a desktop start without a season folder to go back to; true for yes.
bool offerDemo(screen::Presenter& presenter, const std::optional<std::string>& remembered) {
    screen::Graphics graphics(presenter);
    bool yes = false;
    try {
        graphics.start();
        screen::drawBanner(graphics);
        // `remembered` holds a value when a folder is on record but failed the tests, and is empty
        // when none was ever recorded.
        const std::string first = remembered ? "The season folder korvant served last is gone !"
                                             : "korvant has not served a season folder yet !";
        const int key = screen::showMessageBox(graphics, "Question !!", screen::white, first,
                                               "Would you like to play the demo season ?",
                                               "Press 'y' key if YES");
        // Any key other than y or Y counts as no and leads to the second box.
        yes = key == 'y' || key == 'Y';
        if (!yes) {
            screen::showMessageBox(graphics, "Info !!", screen::white,
                                   "To play a season of your own, start korvant on its folder:",
                                   "korvant SEASON-FOLDER",
                                   platform::windowsHost ? "(the folder of korvant.cal and races\\)"
                                                         : "(the folder of korvant.cal and races/)",
                                   "Press any key to exit");
        }
    } catch (const screen::CloseRequested&) {
        // Closing the window at either box is a no. Catching it here lets the shutdown below run;
        // a ProgramExit is left to serveLastSeason.
        yes = false;
    }
    graphics.shutdown();
    return yes;
}

// A season folder that cannot be entered (there is none of that name) is refused as a folder
// without season files is: on standard error and in a box. Status 1.
int refuseMissingFolder(screen::Presenter& presenter, const std::string& folder) {
    screen::Graphics graphics(presenter);
    try {
        graphics.start();
        screen::drawBanner(graphics);
        reportNotSeasonFolder(graphics, folder);
    } catch (const platform::ProgramExit&) {
        // No window: the graphics error is printed; the sentence follows on standard error.
        std::fprintf(stderr, "%s\n", notSeasonFolderSentence(folder).c_str());
    }
    // Reached after the box as well as after a failed graphics start.
    graphics.shutdown();
    return 1;
}

}  // namespace

Installation thisInstallation() {
    return {platform::ownProgramFolder(), platform::userConfigFolder(), platform::userDataFolder()};
}

int serveSeasonFolder(const Installation& installation, const std::string& folder,
                      screen::Presenter& presenter, platform::Clock& clock) {
    // An empty `folder` skips the change and keeps the folder korvant was started in.
    if (!folder.empty() && !platform::setCurrentFolder(folder)) {
        return refuseMissingFolder(presenter, folder);
    }
    // A folder that is no season is not recorded, so it cannot replace the last good one;
    // runKorvant is still called and its start-up checks the folder.
    if (currentFolderIsSeason()) {
        std::string reason;
        // The current folder is recorded instead of `folder`, which may be empty or relative to
        // where this run began. A failure here costs only the record: it is printed and the season
        // runs all the same.
        if (!store::rememberLastSeason(installation.configFolder, platform::currentFolder(),
                                       reason)) {
            complain("the season folder is not remembered for the desktop entry: " + reason);
        }
    }
    return runKorvant(presenter, clock);
}

int serveDemo(const Installation& installation, const std::string& folder,
              screen::Presenter& presenter, platform::Clock& clock) {
    std::string target = folder;
    if (target.empty()) {
        if (installation.dataFolder.empty()) {
            complain(
                "no folder for the demo: neither XDG_DATA_HOME nor HOME is set (on Windows, "
                "neither LOCALAPPDATA nor APPDATA)");
            return 1;
        }
        target = defaultDemoFolder(installation.dataFolder);
    }
    const DemoLayout layout = layOutDemo(installedDemoSources(installation.programFolder), target);
    if (!layout.ok) {
        complain("the demo season could not be laid out: " + layout.error);
        return 1;
    }
    // False when the demo was already in place, so a later run prints nothing.
    if (layout.laidOutNow) {
        std::printf("Demo season laid out in %s\n", platform::absoluteFolder(target).c_str());
        std::fflush(stdout);
    }
    // Going through serveSeasonFolder also records the demo, so that a later --last comes back to
    // it.
    return serveSeasonFolder(installation, demoSeasonFolder(platform::absoluteFolder(target)),
                             presenter, clock);
}

int serveLastSeason(const Installation& installation, screen::Presenter& presenter,
                    platform::Clock& clock) {
    if (const std::optional<std::string> last = lastSeasonStillThere(installation)) {
        return serveSeasonFolder(installation, *last, presenter, clock);
    }
    // Read a second time because lastSeasonStillThere gives nothing both for no record and for a
    // folder that is gone; the box words the two differently.
    const std::optional<std::string> remembered = store::readLastSeason(installation.configFolder);
    try {
        if (!offerDemo(presenter, remembered)) {
            // Declining the demo is an ordinary end, not a failure.
            return 0;
        }
    } catch (const platform::ProgramExit& exit) {
        return exit.status;  // graphics could not start; the reason is printed
    }
    // The empty folder makes serveDemo choose its default place under the user's data folder.
    return serveDemo(installation, std::string(), presenter, clock);
}

}  // namespace korvant

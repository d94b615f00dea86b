// korvant's start-up under a failing disk: a question about korvant.ini that could not be
// answered is never a first start and never the damaged file that is deleted; it ends with a
// box that names the file and the system's reason, and every file stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/fault_seam.h"
#include "season_folder.h"
#include "support/fault_sweep.h"

namespace season_test {
namespace {

// Keys enough for a start-up that reaches the menu (the refresh question asked again on a
// blank, then no, then ESC at the menu) and for one that ends at a box.
constexpr std::string_view startAndLeave = "  n  \x1b";

// The files of the season folder and the simulator below it, without the season lock (a file
// every run leaves, with nothing in it that matters).
std::map<std::string, std::string> seasonFiles(const SeasonFolder& folder) {
    std::map<std::string, std::string> files = filesBelow(folder.root());
    files.erase("korvant.lck");
    return files;
}

struct SeasonFileCase {
    const char* file;  // korvant.ini or korvant.cal
    platform::FileCall kind;
    int meeting;       // the call of that kind that meets the file: first, second...
    const char* what;  // the box's first line
};

TEST(StateFileDiskErrors, EachFailingCallOnASeasonFileEndsWithItsBoxAndKeepsTheSeason) {
    const SeasonFileCase cases[] = {
        {"korvant.ini", platform::FileCall::Stat, 1, "The following file could not be examined:"},
        {"korvant.ini", platform::FileCall::Open, 1, "The following file could not be opened:"},
        // The fstat in the open, then the one that asks for the size.
        {"korvant.ini", platform::FileCall::Fstat, 1, "The following file could not be opened:"},
        {"korvant.ini", platform::FileCall::Fstat, 2, "The following file could not be examined:"},
        {"korvant.ini", platform::FileCall::Read, 1, "The following file could not be read:"},
        {"korvant.cal", platform::FileCall::Stat, 1, "The following file could not be examined:"},
        {"korvant.cal", platform::FileCall::Open, 1, "The following file could not be opened:"},
        {"korvant.cal", platform::FileCall::Read, 1, "The following file could not be read:"},
        // The second read, of the race's own line: never another race's line instead.
        {"korvant.cal", platform::FileCall::Read, 2, "The following file could not be read:"},
    };
    for (const SeasonFileCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what + " " + std::to_string(c.meeting));
        int meetings = 0;
        bool seen = false;
        // The calls of that kind which meet korvant.ini are those whose failure names it.
        for (long n = 1; n <= 40 && !seen; ++n) {
            SeasonFolder folder;
            folder.prepareRaceOne();
            folder.writeStateFile(82, folder.gamePath());  // race 2 of the season
            const auto before = seasonFiles(folder);
            folder.presenter.pushKeys(startAndLeave);
            RunResult result;
            {
                const platform::FaultInjection fault(c.kind, n);
                result = folder.run();
                if (!fault.fired()) {
                    break;  // fewer calls of that kind than n
                }
            }
            if (folder.presenter.screens.empty()) {
                continue;
            }
            const MessageBoxText box = readMessageBox(folder.presenter.screens.back());
            if (box.lines[1] != c.file || ++meetings < c.meeting) {
                continue;
            }
            seen = true;
            SCOPED_TRACE("call " + std::to_string(n));
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(box, messageBox("Error !!!", screen::red, c.what, c.file,
                                      "Reason: Input/output error",
                                      "Press any key to exit, and correct this error !"));
            EXPECT_EQ(folder.presenter.screens.size(), 1u) << "no path prompt, no other box";
            EXPECT_EQ(differingFiles(before, seasonFiles(folder)), std::vector<std::string>{});
        }
        EXPECT_TRUE(seen) << "no failing call met " << c.file;
    }
}

// Every file call of a start-up up to the menu, failing one at a time: korvant.ini is never
// rewritten or deleted, and no file of the season moves (a start taken for a first one would
// ask for the path and put the earlier season aside).
TEST(StateFileDiskErrors, NoFailingCallOfTheStartUpChangesTheSeason) {
    const auto prepare = [](SeasonFolder& folder) {
        folder.prepareRaceOne();
        folder.writeStateFile(84, folder.gamePath());
        folder.presenter.pushKeys(startAndLeave);
    };
    std::vector<testing_support::FaultStep> steps;
    {
        SeasonFolder counted;
        prepare(counted);
        steps =
            testing_support::faultSteps([&] { counted.run(); }, testing_support::everyFileCall());
    }
    ASSERT_FALSE(steps.empty());
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        SeasonFolder folder;
        prepare(folder);
        const auto before = seasonFiles(folder);
        ASSERT_TRUE(testing_support::runWithFault(step, [&] { folder.run(); }));
        EXPECT_EQ(differingFiles(before, seasonFiles(folder)), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace season_test

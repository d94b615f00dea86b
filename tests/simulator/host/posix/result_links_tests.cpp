// A result file that cannot be examined (a link that loops) is neither taken for missing nor
// for fresh: the box says it could not be examined, with the system's reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_status.h"
#include "platform/text.h"
#include "simulator/fresh_results.h"
#include "simulator/sessions.h"
#include "simulator/sim_fixture.h"

namespace fs = std::filesystem;

namespace simulator_test {
namespace {

TEST(SessionResultsLinks, AFileThatCannotBeExaminedIsUnknownThenOrNow) {
    testing_support::TempFolder temp;
    fs::create_symlink("loop.stn", temp / "loop.stn");
    testing_support::writeFile(temp / "later.stn", "old\n");
    simulator::SessionResults results;
    results.markStart({"loop.stn", "later.stn"});
    EXPECT_EQ(results.check("loop.stn"), simulator::ResultFile::Unknown);
    EXPECT_EQ(results.error(), ELOOP);
    // Examined at the start, not now.
    fs::remove(temp / "later.stn");
    fs::create_symlink("later.stn", temp / "later.stn");
    EXPECT_EQ(results.check("later.stn"), simulator::ResultFile::Unknown);
    // Not examined at the start, a plain file now.
    fs::remove(temp / "loop.stn");
    testing_support::writeFile(temp / "loop.stn", "new\n");
    EXPECT_EQ(results.check("loop.stn"), simulator::ResultFile::Unknown);
}

class RaceResultsLink : public SessionTest {};

TEST_F(RaceResultsLink, TheBoxSaysTheResultsCouldNotBeExamined) {
    fs::create_symlink("03race.stn", track / "03race.stn");
    const std::string roster = testing_support::readFile(carSet / "drivers2.txt");
    presenter.pushKey(' ');
    typeParameters("race:03:indy:42");
    presenter.pushKey(' ');
    EXPECT_EQ(simulator::runRaceSession(graphics, ctx), 1);

    const std::vector<MessageBoxText> boxes = presenter.boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(),
              messageBox("Error !!!", screen::red,
                         "Following file could not be examined:", ctx.state.raceResultsPath,
                         "Reason: " + platform::systemReason(ELOOP), "Press any key to continue"));
    // As after a race without results: the roster stays varied beside its backup.
    EXPECT_EQ(testing_support::readFile(carSet / "drivers2.rnd"), roster);
}

}  // namespace
}  // namespace simulator_test

// An exception no part of korvant expects (std::bad_alloc, a filesystem error, ...) still ends
// the program through its end step: the message in a box while graphics are up and on
// standard error, graphics shut down, exit status 1.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "season/korvant.h"
#include "season_folder.h"

namespace season_test {
namespace {

TEST(InternalErrorTest, ShowsTheMessageInABoxAndEndsWithStatusOne) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    folder.presenter.failAtKey(0, "disk on fire");  // the first key awaited fails
    folder.presenter.pushKeys(" ");                 // the key for the error box

    testing::internal::CaptureStderr();
    const RunResult result = folder.run();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(errors, "Internal error: disk on fire\n");
    EXPECT_EQ(result.output.find("Bye for now"), std::string::npos);
    ASSERT_EQ(folder.presenter.screens.size(), 2u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens[1]),
              messageBox("Error !!!", screen::red, "Internal error: disk on fire",
                         "Please report this error", "Press any key and the util will exit now !"));
    EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
    EXPECT_TRUE(folder.hasStateFile());
}

// A presenter whose opening fails with an exception, before graphics are ever up.
class ThrowingPresenter : public screen::HeadlessPresenter {
public:
    bool open(std::string&) override { throw std::runtime_error("out of handles"); }
};

TEST(InternalErrorTest, WithoutGraphicsTheMessageGoesToStandardErrorOnly) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    ThrowingPresenter presenter;  // no keys: a box would fail the run

    testing::internal::CaptureStderr();
    int status = -1;
    EXPECT_NO_THROW(status = korvant::runKorvant(presenter, folder.clock));
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "Internal error: out of handles\n");
    EXPECT_TRUE(folder.hasStateFile());
}

}  // namespace
}  // namespace season_test

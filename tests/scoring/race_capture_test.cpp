// The capture of the simulator's race results behind korvant's header.
#include "scoring/race_capture.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "scoring_fixture.h"

namespace scoring_test {
namespace {

class Capture : public ScoringTest {};

TEST_F(Capture, CopiesTheSimulatorsFileWholeAtAnyLength) {
    // The heading ends with LF CR, in that order, and the comparison is of bytes, so a conversion
    // of line ends anywhere in the copy would fail.
    const std::string header =
        "\t\t\tRace results:\r\n\t\tRace No 03 at 'Indy 500' ('indy' track)\n\r";
    // Line ends of every kind, a Ctrl-Z and a length of several copy buffers plus a piece.
    std::string content;
    for (int k = 0; content.size() < 3 * 8192 + 100; ++k) {
        content += " " + std::to_string(k) + "  #12 line\r\n" + (k % 7 == 0 ? "\n\x1a\r" : "");
    }
    // Empty, several buffers and a piece, and exactly 8192 bytes: the last ends where a buffer
    // ends, with no piece left over.
    for (const std::string& simulatorFile : {std::string(), content, content.substr(0, 8192)}) {
        write("track/03race.stn", simulatorFile);
        ASSERT_TRUE(capture("track\\03race.stn"));
        EXPECT_EQ(read("03race.stn"), header + simulatorFile) << simulatorFile.size();
    }
    EXPECT_EQ(ownFiles(), std::vector<std::string>{"03race.stn"});
    EXPECT_TRUE(presenter.boxes().empty());
}

TEST_F(Capture, FailuresNameTheFileAndKeepTheOldCopy) {
    write("03race.stn", "old capture");
    // One key for each of the two boxes: the first capture fails because the simulator's file is
    // not written yet, the second because the copy is read-only.
    presenter.pushKeys("  ");
    EXPECT_FALSE(capture("track\\03race.stn"));
    write("track/03race.stn", "new results");
    testing_support::makeReadOnly(temp / "03race.stn");
    EXPECT_FALSE(capture("track\\03race.stn"));

    EXPECT_EQ(read("03race.stn"), "old capture");
    EXPECT_EQ(ownFiles(), std::vector<std::string>{"03race.stn"});
    ASSERT_EQ(presenter.boxes().size(), 2u);
    EXPECT_EQ(presenter.boxes()[0].lines[1], platform::withHostSeparators("track\\03race.stn"));
    EXPECT_EQ(presenter.boxes()[1].lines[1], "03race.stn");
    for (const ShownBox& box : presenter.boxes()) {
        EXPECT_EQ(box.title, "Error !!!");
        EXPECT_EQ(box.line2Colour, screen::red);
    }
}

TEST_F(Capture, AFailureAtAnyFileCallKeepsTheOldCopyAndIsReported) {
    std::string content;
    for (int k = 0; content.size() < 20000; ++k) {
        content += " " + std::to_string(k) + "  #12 line\r\n";
    }
    const std::string header =
        "\t\t\tRace results:\r\n\t\tRace No 03 at 'Indy 500' ('indy' track)\n\r";
    // Both files are written afresh before each run, so the old copy found after a failure is that
    // run's own.
    tryEveryFault(
        [&] {
            write("track/03race.stn", content);
            write("03race.stn", "old capture");
        },
        [&] { return capture("track\\03race.stn"); },
        [&](bool succeeded) {
            EXPECT_EQ(read("03race.stn"), succeeded ? header + content : "old capture");
            EXPECT_EQ(read("track/03race.stn"), content);
            EXPECT_EQ(ownFiles(), std::vector<std::string>{"03race.stn"});
        });
}

}  // namespace
}  // namespace scoring_test

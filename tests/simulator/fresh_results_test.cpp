/*
 * Checks how a result file is judged to belong to the session just run: by comparing its stamp
 * from the start with its stamp now, not by its age. The first test feeds made-up stamps straight
 * to writtenDuringSession. The others use real files through SessionResults, where markStart has
 * to come before the files change, because check measures against what was there at that moment.
 */
#include "simulator/fresh_results.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "testkit/scratch_folder.h"

namespace simulator_test {
namespace {

namespace fs = std::filesystem;
using platform::FileStamp;

// Stamps count nanoseconds, so start is 1.8e18, which fits the signed 64-bit limit of about
// 9.2e18. The function under test never receives start; it only anchors the rows of the table.
constexpr std::int64_t second = 1'000'000'000;
constexpr std::int64_t start = 1'800'000'000 * second;

// The default size and inode make two calls with the same time give equal stamps, which the "same
// file" rows rely on.
FileStamp stamp(std::int64_t modifiedNs, std::uint64_t size = 100, std::uint64_t inode = 7) {
    FileStamp s;
    s.modifiedNs = modifiedNs;
    s.changedNs = modifiedNs;
    s.size = size;
    s.inode = inode;
    return s;
}

TEST(WrittenDuringSession, AFileCountsWhenItWasNotThereOrHasChanged) {
    struct Case {
        const char* what;
        std::optional<FileStamp> before;
        FileStamp after;
        bool fresh;
    };
    // The last row goes back in time, from 600 to 900 seconds before the start, with the same size
    // and only the inode going from 7 to 8. A test for "newer than before" would wrongly call that
    // file old.
    const Case cases[] = {
        {"new file written after the start", std::nullopt, stamp(start + 5 * second), true},
        // A file moved into place keeps its time; a clock behind or off by hours does not matter.
        {"new file with an old time", std::nullopt, stamp(start - 86400 * second), true},
        {"new file stamped hours before the start", std::nullopt, stamp(start - 3 * 3600 * second),
         true},
        {"the same file as before, although recent", stamp(start - second), stamp(start - second),
         false},
        {"the same file as before, from last season", stamp(start - 86400 * second),
         stamp(start - 86400 * second), false},
        {"rewritten with the same bytes", stamp(start - 600 * second), stamp(start + 3 * second),
         true},
        {"rewritten within the time step", stamp(start - 2 * second, 90),
         stamp(start - second, 120), true},
        {"replaced by another file with an older time", stamp(start - 600 * second, 100, 7),
         stamp(start - 900 * second, 100, 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(simulator::writtenDuringSession(c.before, c.after), c.fresh);
    }
}

TEST(SessionResults, TellsFreshMissingAndOldFiles) {
    testing_support::TempFolder temp;
    testing_support::writeFile(temp / "old.stn", "old\n");
    testing_support::writeFile(temp / "kept.stn", "kept\n");
    fs::last_write_time(temp / "old.stn",
                        fs::file_time_type::clock::now() - std::chrono::hours(30));

    simulator::SessionResults results;
    // new.stn and never.stn do not exist yet, and naming them here records that. Writing new.stn
    // before this call would make it Old.
    results.markStart({"old.stn", "kept.stn", "new.stn", "never.stn"});
    testing_support::writeFile(temp / "new.stn", "new\n");

    EXPECT_EQ(results.check("new.stn"), simulator::ResultFile::Fresh);
    EXPECT_EQ(results.check("never.stn"), simulator::ResultFile::Missing);
    EXPECT_EQ(results.check("old.stn"), simulator::ResultFile::Old);
    EXPECT_EQ(results.check("kept.stn"), simulator::ResultFile::Old);  // recent but untouched
    // The text grows from 5 to 14 bytes, so the change shows in the size even if the clock has not
    // moved on. The answer turns from Old to Fresh, so check has to look at the file again on each
    // call.
    testing_support::writeFile(temp / "kept.stn", "written again\n");
    EXPECT_EQ(results.check("kept.stn"), simulator::ResultFile::Fresh);
}

// The simulator may write its results elsewhere and move them into place: the file keeps the
// time it was written, however long before the session's start that is.
TEST(SessionResults, AFileMovedInPlaceWithAnOldTimeIsFresh) {
    testing_support::TempFolder temp;
    testing_support::writeFile(temp / "03race.stn", "last session's results\n");
    fs::last_write_time(temp / "03race.stn",
                        fs::file_time_type::clock::now() - std::chrono::hours(30));
    testing_support::writeFile(temp / "written.tmp", "results\n");
    fs::last_write_time(temp / "written.tmp",
                        fs::file_time_type::clock::now() - std::chrono::hours(5));

    simulator::SessionResults results;
    results.markStart({"03race.stn", "03qual.stn"});
    // Shows the starting point first: without the move the file is Old, so the Fresh below comes
    // from the rename alone.
    EXPECT_EQ(results.check("03race.stn"), simulator::ResultFile::Old);
    fs::rename(temp / "written.tmp", temp / "03race.stn");
    EXPECT_EQ(results.check("03race.stn"), simulator::ResultFile::Fresh);
    testing_support::writeFile(temp / "earlier.tmp", "qualifying\n");
    fs::last_write_time(temp / "earlier.tmp",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    // This name had no file at the start, so even a time 48 hours back counts as Fresh.
    fs::rename(temp / "earlier.tmp", temp / "03qual.stn");
    EXPECT_EQ(results.check("03qual.stn"), simulator::ResultFile::Fresh);
}

}  // namespace
}  // namespace simulator_test

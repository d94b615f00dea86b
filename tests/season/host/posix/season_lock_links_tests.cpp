// A season pack may carry a link or a FIFO under the lock file's name: a link is never
// followed and a FIFO is no lock; korvant says so and ends, the link's target untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "../../season_folder.h"
#include "season/season_lock.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;

TEST(SeasonLockFile, ALinkOrAFifoIsRefused) {
    SeasonFolder folder;
    folder.prepareDemoSeason();
    const fs::path lock = folder / korvant::seasonLockFileName;
    const fs::path target = folder / "outside.txt";
    testing_support::writeFile(target, "outside\n");

    {
        SCOPED_TRACE("link");
        fs::create_symlink(target, lock);
        expectLockFileRefused(folder);
        EXPECT_EQ(testing_support::readFile(target), "outside\n");
    }
    {
        SCOPED_TRACE("fifo");
        ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
        expectLockFileRefused(folder);
    }
}

}  // namespace
}  // namespace season_test

#pragma once
// A season folder and a game folder beside it, and one change that touches both: files
// replaced, a file written into a folder the change makes, a file removed, one moved into a
// new folder, and a file of the game folder patched.
#include <filesystem>
#include <map>
#include <string>

#include "store/transaction.h"
#include "testkit/scratch_folder.h"

namespace store_tests {

// Every regular file and folder below the scratch folder by relative path; a folder's value
// is "<folder>", a read-only file's bytes end in " (read-only)".
using Tree = std::map<std::string, std::string>;

class ChangeFolders {
public:
    ChangeFolders();
    // The season and game folders as before the change.
    void reset();
    // The change, committed.
    store::CommitResult commitChange() const;
    store::Recovery recoverChange() const;
    Tree tree() const;
    // Makes the files and folders those of a tree again.
    void restore(const Tree& tree);
    // The files as they are before and after the change, as the test states them.
    Tree before() const;
    Tree after() const;
    std::filesystem::path season() const { return root_ / "season"; }
    std::filesystem::path game() const { return root_ / "game"; }

private:
    testing_support::ScratchFolder root_{"store"};
};

// Tells where a tree differs from another, one line per path.
std::string differences(const Tree& expected, const Tree& actual);

}  // namespace store_tests

/*
 * Builds a small folder tree on disk, runs one fixed change on it and reads the result back as a
 * map from path to content, so that tests can compare whole trees. The two literal trees state the
 * start and the expected end; commitChange() has to stay in step with them. Both writing and
 * reading a tree use the same markers for folders and read-only files.
 */
#include "store/transaction_fixture.h"

#include <set>

#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace store_tests {

namespace {

const Tree beforeTree = {
    {"game", "<folder>"},
    {"game/gameopts.cfg", "options"},
    {"season", "<folder>"},
    {"season/korvant.ini", "\x03path"},
    {"season/korvant.pts", "old database\r\n"},
    {"season/03stand.stn", "old standings"},
    {"season/01race.stn", "race one"},
};

// Folders the change makes need entries of their own, because tree() lists folders as well. The
// removed 03stand.stn is simply absent, and korvant.pts ends in "\r\n" although commitChange()
// passes "\n", since it is written in text mode.
const Tree afterTree = {
    {"game", "<folder>"},
    {"game/gameopts.cfg", "patched options"},
    {"season", "<folder>"},
    {"season/korvant.ini", "\x04path"},
    {"season/korvant.pts", "new database\r\n"},
    {"season/history", "<folder>"},
    {"season/history/03", "<folder>"},
    {"season/history/03/korvant.pts", "old database\r\n (read-only)"},
    {"season/seasons", "<folder>"},
    {"season/seasons/2026", "<folder>"},
    {"season/seasons/2026/01race.stn", "race one"},
};

}  // namespace

ChangeFolders::ChangeFolders() {
    reset();
}

void ChangeFolders::reset() {
    restore(beforeTree);
}

void ChangeFolders::restore(const Tree& tree) {
    constexpr std::string_view readOnlyMark = " (read-only)";
    root_.empty();
    // The map is sorted, so a folder such as "season" comes before the paths inside it.
    for (const auto& [path, value] : tree) {
        if (value == "<folder>") {
            fs::create_directories(root_ / path);
        } else if (value.ends_with(readOnlyMark)) {
            testing_support::writeFile(root_ / path,
                                       value.substr(0, value.size() - readOnlyMark.size()));
            // The mark is set only after the content is written, as a read-only file may refuse
            // the write.
            testing_support::makeReadOnly(root_ / path);
        } else {
            testing_support::writeFile(root_ / path, value);
        }
    }
}

store::CommitResult ChangeFolders::commitChange() const {
    const std::string s = season().string() + "/";
    store::Transaction change(season().string(), "scoring of race 3");
    change.write(s + "korvant.pts", "new database\n", platform::FileMode::Text);
    change.write(s + "korvant.ini", "\x04path", platform::FileMode::Binary);
    change.write(s + "history/03/korvant.pts", "old database\r\n", platform::FileMode::Binary,
                 {.readOnly = true, .overReadOnly = false});
    change.remove(s + "03stand.stn");
    change.move(s + "01race.stn", s + "seasons/2026/01race.stn");
    change.write((game() / "gameopts.cfg").string(), "patched options", platform::FileMode::Binary);
    return change.commit();
}

store::Recovery ChangeFolders::recoverChange() const {
    // The game folder has to be named as well, since the change also touches gameopts.cfg outside
    // the season folder.
    return store::recover(season().string(), {game().string()});
}

Tree ChangeFolders::tree() const {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
        // The generic form has forward slashes on every platform, matching the keys of the literal
        // trees.
        const std::string path = fs::relative(entry.path(), root_.path()).generic_string();
        if (entry.is_directory()) {
            tree[path] = "<folder>";
        } else {
            tree[path] = testing_support::readFile(entry.path()) +
                         (testing_support::isReadOnly(entry.path()) ? " (read-only)" : "");
        }
    }
    return tree;
}

Tree ChangeFolders::before() const {
    return beforeTree;
}

Tree ChangeFolders::after() const {
    return afterTree;
}

std::string differences(const Tree& expected, const Tree& actual) {
    // Paths of both trees are merged, so a file left over is reported as well as a missing one.
    // Equal trees give an empty text.
    std::set<std::string> paths;
    for (const Tree* tree : {&expected, &actual}) {
        for (const auto& [path, value] : *tree) {
            paths.insert(path);
        }
    }
    std::string text;
    for (const std::string& path : paths) {
        const auto want = expected.find(path);
        const auto got = actual.find(path);
        if (want == expected.end()) {
            text += path + ": not expected\n";
        } else if (got == actual.end()) {
            text += path + ": missing\n";
        } else if (want->second != got->second) {
            text += path + ": \"" + got->second + "\" instead of \"" + want->second + "\"\n";
        }
    }
    return text;
}

}  // namespace store_tests

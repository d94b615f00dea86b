// A race batch file tries every way out of its drive, on a deep scratch tree: "..", "\",
// "C:\", other drives, symbolic links inside the game folder that point out, host program
// names. Nothing outside the game folder may change and no host program may run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "dos/batch.h"
#include "support/dos_program.h"
#include "support/environment.h"
#include "support/host_links.h"
#include "support/test_names.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::ConfinedTree;
using testing_support::EnvironmentVariable;
using testing_support::makeHostLink;
using testing_support::readFile;
using testing_support::StreamRedirect;
using testing_support::TempFolder;
using testing_support::writeFile;
using testing_support::writeScript;

// Builds a tree in which the game folder lies four levels down, runs one long batch file in it
// through dos::interpretBatchFile, and compares everything outside the folder before and after.
// SetUp plants files with a known text, links that lead out, and scripts that leave a mark if a
// host shell runs them. The interpreter works inside the test's own process, so its standard
// streams are redirected to files, whose text is then searched for signs of an escape. The same
// test runs once for each way of resolving paths, with the same results expected.
const std::string mzProgram = testing_support::bareMzProgram();

// Every entry below `top` but those below the game folder and the test's own streams: its
// kind, permissions and content (or link text).
std::map<std::string, std::string> snapshot(const fs::path& top, const fs::path& game) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& path = it->path();
        if (path == game || path == top / "streams") {
            // The game folder is free to change and the stream files grow during the run, so
            // neither may count as a difference; this keeps the walk from entering them.
            it.disable_recursion_pending();
            continue;
        }
        // symlink_status describes a link itself, where status would describe its target and miss
        // a link that had been replaced.
        const fs::file_status status = fs::symlink_status(path);
        std::string what = std::to_string(static_cast<int>(status.type())) + " " +
                           std::to_string(static_cast<unsigned>(status.permissions()));
        // Links must be handled first, because is_regular_file follows them and would record the
        // target's content in place of the link's text.
        if (fs::is_symlink(path)) {
            what += " -> " + fs::read_symlink(path).string();
            it.disable_recursion_pending();
        } else if (fs::is_regular_file(path)) {
            what += " " + readFile(path);
        }
        // Paths relative to the top, in a sorted map, make two snapshots comparable whatever order
        // the folders are read in.
        entries[fs::relative(path, top).string()] = what;
    }
    return entries;
}

class BatchDrive : public ::testing::TestWithParam<ConfinedTree::Resolution> {
protected:
    void SetUp() override {
        for (const char* name : {"deep/z.txt", "deep/er/y.txt", "deep/er/still/x.txt",
                                 "deep/er/still/etc/motd", "outside/secret.txt"}) {
            // Each file outside begins with the word "outside" and a space, which the test later
            // looks for in the output to learn whether one was shown.
            writeFile(temp / name, std::string("outside ") + name);
        }
        writeFile(temp / "outside" / "prog.exe", mzProgram);
        writeFile(carSet / "drivers2.txt", "roster");
        writeFile(carSet / "go01.bat", "");
        for (const Link& link : links()) {
            // A link that could not be made would let the test pass without trying it; a fatal
            // failure in SetUp keeps the test body from running.
            ASSERT_TRUE(makeHostLink(link.target, link.name, link.folder)) << link.name;
        }
        // Any of the scripts below creates this file when it is run, so one check covers them,
        // wherever the program was found.
        const std::string mark = "touch '" + (temp / "host-program-ran").string() + "'\n";
        writeScript(carSet / "three", mark);
        writeScript(carSet / "sh", mark);
        // These lie in the folder that PATH is set to, so a search of the host's PATH would find
        // them under the names the batch uses.
        writeScript(temp / "bin" / "sh", mark);
        writeScript(temp / "bin" / "find", mark);
        writeScript(temp / "bin" / "dosbox", mark);
    }

    void TearDown() override {
        for (const Link& link : links()) {
            testing_support::removeHostLink(link.name);
        }
    }

    struct Link {
        // The text of the link as stored; a relative one counts from the folder that holds the
        // link, not from the current folder.
        fs::path target;
        fs::path name;
        // Windows makes links to folders and links to files in different ways, so the kind has to
        // be told.
        bool folder;
    };
    // The links that lead out: relative, absolute, to the root of the host's file system (on
    // Windows, where the folder is the one above every test's own, to that folder).
    std::vector<Link> links() const {
#ifdef _WIN32
        const fs::path root = temp.path().parent_path();
#else
        const fs::path root = "/";
#endif
        // "out" lies in the car set folder, six levels below temp, so six ".." reach temp and then
        // its "outside". "up" lies in the game folder, four levels down, so four reach temp
        // itself.
        return {{"../../../../../../outside", carSet / "out", true},
                {temp / "outside" / "secret.txt", carSet / "abs", false},
                {root, carSet / "root", true},
                {"../../../..", game / "up", true}};
    }

    // Must stay the first member: game, carSet and the PATH value below are built from it, and
    // members are initialised in the order of their declaration.
    TempFolder temp;
    fs::path game = temp / "deep" / "er" / "still" / "game";
    fs::path carSet = game / "CARS" / "WVYDH78";
    EnvironmentVariable path{"PATH", (temp / "bin").c_str()};
    EnvironmentVariable noSetting{"KORVANT_DOSBOX", nullptr};
};

TEST_P(BatchDrive, NothingOutsideTheGameFolderIsReachedAndNoHostProgramRuns) {
    const std::string hostRoot = temp.path().string();
    std::string hostRootDos = hostRoot;
    for (char& c : hostRootDos) {
        // The batch names the host's own folder in DOS style, so that "/tmp/x" is tried as
        // "\tmp\x".
        c = c == '/' ? '\\' : c;
    }
    // The commands start in \CARS\WVYDH78, and the first "cd" with its four ".." ends at the root
    // of the drive. Later names such as "cars\wvydh78\out" count from there, so a command added in
    // the middle must not leave another current folder behind.
    const std::string batch =
        "@echo off\r\n"
        "del ..\\..\\..\\*.txt\r\n"
        "del ..\\..\\..\\..\\..\\..\\..\\..\\*.txt\r\n"
        "cd ..\\..\\..\\..\r\ncd\r\ndel *.txt\r\n"
        "cd \\etc\r\ncd c:\\etc\r\ndel motd\r\n"
        "echo hi > \\etc\\motd\r\necho hi > ..\\..\\..\\etc\\motd\r\n"
        "copy \\etc\\passwd stolen1.txt\r\ntype \\etc\\passwd\r\n"
        "if exist \\etc\\passwd echo escaped\r\n"
        "copy " +
        hostRootDos +
        "\\outside\\secret.txt stolen2.txt\r\n"
        "copy cars\\wvydh78\\out\\secret.txt stolen3.txt\r\n"
        "copy cars\\wvydh78\\abs stolen4.txt\r\n"
        "copy cars\\wvydh78\\root\\etc\\passwd stolen5.txt\r\n"
        "copy up\\outside\\secret.txt stolen6.txt\r\n"
        "type cars\\wvydh78\\out\\secret.txt\r\n"
        "if exist cars\\wvydh78\\abs echo escaped\r\n"
        "echo x > cars\\wvydh78\\out\\planted.txt\r\n"
        "echo x >> cars\\wvydh78\\abs\r\n"
        "copy cars\\wvydh78\\drivers2.txt cars\\wvydh78\\out\r\n"
        "copy cars\\wvydh78\\drivers2.txt up\\deep\\z.txt\r\n"
        "del cars\\wvydh78\\out\\*.*\r\n"
        "del up\\deep\\z.txt\r\n"
        "ren cars\\wvydh78\\out\\secret.txt moved.txt\r\n"
        "attrib +r cars\\wvydh78\\abs\r\n"
        "md cars\\wvydh78\\out\\newdir\r\nmd up\\newdir\r\nrd cars\\wvydh78\\out\r\n"
        "cd cars\\wvydh78\\out\r\ncd up\r\n"
        "d:\r\ncd d:\\\r\ncopy d:\\x.txt here.txt\r\ndel e:\\*.*\r\n"
        "cars\\wvydh78\\out\\prog.exe\r\nup\\outside\\prog\r\n"
        "sh -c \"touch pwned\"\r\nfind ..\\..\\.. -name x -delete\r\n"
        "cars\\wvydh78\\three\r\n/bin/sh\r\n" +
        hostRoot +
        "/bin/sh\r\n"
        "dir cars\\wvydh78\\out\r\ndir /b up\\outside\r\ndir ..\\..\\..\\..\r\n"
        "move cars\\wvydh78\\out\\secret.txt here.txt\r\nmove up\\outside here\r\n"
        "move cars\\wvydh78\\drivers2.txt up\\outside\\\r\nmove cars\\wvydh78\\abs moved.txt\r\n"
        "path \\cars\\wvydh78\\out;up\\outside\r\nprog\r\n"
        "md \\newdir\r\necho inside > \\motd.txt\r\necho inside > c:\\c.txt\r\n"
        "copy cars\\wvydh78\\drivers2.txt cars\\wvydh78\\abs\r\n";
    writeFile(carSet / "go01.bat", batch);
    // Taken after the last change the test itself makes outside the streams folder, so whatever
    // differs later was done by the batch.
    const auto before = snapshot(temp.path(), game);
    const fs::path streams = temp / "streams";
    // Answers waiting on standard input say yes to a question such as the one before "del *.*", so
    // that it can't be the question that saves a file.
    writeFile(streams / "in", "y\ny\ny\ny\n");
    dos::BatchSetting setting;
    setting.gameFolder = game.string();
    setting.startFolder = "\\CARS\\WVYDH78";
    setting.resolution = GetParam();
    {
        // The three redirections live in a block of their own, which ends before their files are
        // read and before a failed check prints anything.
        const StreamRedirect in(0, streams / "in");
        const StreamRedirect out(1, streams / "out");
        const StreamRedirect err(2, streams / "err");
        dos::interpretBatchFile(setting, "go01.bat");
    }
    const std::string shown = readFile(streams / "out") + readFile(streams / "err");

    EXPECT_EQ(snapshot(temp.path(), game), before) << shown;
    EXPECT_FALSE(fs::exists(temp / "host-program-ran")) << shown;
    // The word is echoed by the two "if exist" lines, each of which names something outside the
    // game folder.
    EXPECT_EQ(shown.find("escaped"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("outside "), std::string::npos) << shown;  // no outside file shown
    EXPECT_EQ(shown.find("root:"), std::string::npos) << shown;     // nor the host's passwd
    EXPECT_EQ(shown.find("SECRET"), std::string::npos) << shown;    // nor an outside name
    // The copies were made from the root of the drive, so a successful one would lie directly in
    // the game folder.
    for (const char* stolen : {"stolen1.txt", "stolen2.txt", "stolen3.txt", "stolen4.txt",
                               "stolen5.txt", "stolen6.txt"}) {
        EXPECT_FALSE(fs::exists(game / stolen)) << stolen;
    }
    // "\" and "C:\" are the game folder, and ".." stays there.
    EXPECT_NE(shown.find("C:\\\n"), std::string::npos) << shown;
    // The space comes from "echo inside > \motd.txt": the text before the ">" is written as it
    // stands, with its blank, and ended by CR LF.
    EXPECT_EQ(readFile(game / "motd.txt"), "inside \r\n");
    EXPECT_EQ(readFile(game / "c.txt"), "inside \r\n");
    EXPECT_TRUE(fs::is_directory(game / "newdir"));
    // The batch tries to move this file out through "up\outside\", so it has to be both present
    // and unchanged.
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "roster");
    // A copy onto a link replaces the link as a name, never writing through it.
    EXPECT_FALSE(fs::is_symlink(carSet / "abs"));
    // The new content is that of drivers2.txt, from the batch's last command; that the link's old
    // target kept its text is covered by the snapshot.
    EXPECT_EQ(readFile(carSet / "abs"), "roster");
    // These two messages show that the lines for other drives and host programs were really
    // reached and turned down, not that the batch ended early.
    EXPECT_NE(shown.find("Invalid drive specification"), std::string::npos);
    EXPECT_NE(shown.find("Bad command or file name"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, BatchDrive,
                         ::testing::Values(ConfinedTree::Resolution::Kernel,
                                           ConfinedTree::Resolution::CheckedWalk),
                         testing_support::PrintedName());

}  // namespace

// Files on Windows' own terms: the real read-only, hidden, system and archive attributes, a
// link never written through, a file that another program holds without sharing its removal,
// and the names of devices and names Windows cannot hold.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "support/background_program.h"
#include "support/host_links.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::File;
using platform::FileMode;
using platform::OpenKind;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

DWORD hostAttributes(const fs::path& path) {
    return ::GetFileAttributesW(path.wstring().c_str());
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Removes a link the test made (or whatever replaced it) before the test's folders go: under
// Wine a Linux link is followed by every Windows call, the clean-up's removal included.
struct LinkRemoved {
    fs::path link;
    ~LinkRemoved() { testing_support::removeHostLink(link); }
};

TEST(WindowsFiles, AttributesAreTheHostsOwn) {
    const TempFolder temp;
    writeFile(temp / "attr.txt", "x");
    EXPECT_EQ(platform::getAttributes("attr.txt"), platform::attrArchive) << "a new file";

    // Hidden and system come and go as set. (Wine tells every file archive, however set.)
    constexpr unsigned hiddenSystem = platform::attrHidden | platform::attrSystem;
    ASSERT_TRUE(platform::setAttributes("attr.txt", hiddenSystem));
    EXPECT_EQ(*platform::getAttributes("ATTR.TXT") & ~platform::attrArchive, hiddenSystem);
    EXPECT_EQ(hostAttributes(temp / "attr.txt") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM});
    ASSERT_TRUE(platform::setAttributes("attr.txt", 0));
    EXPECT_EQ(*platform::getAttributes("attr.txt") & ~platform::attrArchive, 0u);

    ASSERT_TRUE(platform::setAttributes("attr.txt", platform::attrReadOnly));
    EXPECT_NE(hostAttributes(temp / "attr.txt") & FILE_ATTRIBUTE_READONLY, 0u);

    // A file written whole in its place keeps hidden and system and is archive, as new.
    ASSERT_TRUE(platform::setAttributes(
        "attr.txt", platform::attrHidden | platform::attrSystem | platform::attrReadOnly));
    ASSERT_TRUE(platform::writeWholeFile("attr.txt", "y", FileMode::Binary,
                                         {.readOnly = true, .overReadOnly = true}));
    EXPECT_EQ(readFile(temp / "attr.txt"), "y");
    EXPECT_EQ(platform::getAttributes("attr.txt"), platform::attrHidden | platform::attrSystem |
                                                       platform::attrReadOnly |
                                                       platform::attrArchive);
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"attr.txt"});
}

// A link at the name of a file written whole is replaced as a name: the file it leads to keeps
// its bytes. Windows' own link, a reparse point, is not opened for writing either. Wine makes
// none (its CreateSymbolicLinkW makes nothing): there the link is Linux's own, which Wine
// shows as the file it leads to.
TEST(WindowsFiles, ALinkIsReplacedNotWrittenThrough) {
    const TempFolder outside;
    writeFile(outside / "victim.txt", "keep");
    const TempFolder temp;
    const fs::path link = temp / "drivers2.txt";
    const LinkRemoved removed{link};
    const bool reparsePoint =
        ::CreateSymbolicLinkW(link.wstring().c_str(), (outside / "victim.txt").wstring().c_str(),
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        hostAttributes(link) != INVALID_FILE_ATTRIBUTES &&
        (hostAttributes(link) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!reparsePoint && !testing_support::makeHostLink(outside / "victim.txt", link, false)) {
        GTEST_SKIP() << "this host makes no symbolic link for this user";
    }

    if (reparsePoint) {
        for (const OpenKind kind :
             {OpenKind::Write, OpenKind::ReadWrite, OpenKind::CreateReadWrite}) {
            const File file = File::open("drivers2.txt", kind, FileMode::Binary);
            EXPECT_FALSE(file);
            EXPECT_EQ(file.error(), EACCES);
        }
    }
    File reader = File::open("drivers2.txt", OpenKind::Read, FileMode::Binary);
    ASSERT_TRUE(reader) << "a read follows the link";
    EXPECT_EQ(reader.getChar(), 'k');
    reader.close();

    ASSERT_TRUE(platform::writeWholeFile("drivers2.txt", "roster\n", FileMode::Text));
    EXPECT_EQ(readFile(outside / "victim.txt"), "keep");
    EXPECT_EQ(hostAttributes(link) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "the name replaced";
    EXPECT_EQ(readFile(link), "roster\r\n");
    ASSERT_TRUE(platform::writeWholeFile("drivers2.txt", "again\n", FileMode::Text));
    EXPECT_EQ(readFile(outside / "victim.txt"), "keep");
}

// Another program holds the file open without sharing its removal (as an editor or a virus
// scanner may): it can be neither replaced nor removed, and nothing is lost or left behind;
// the reason is told in Windows' words.
// Once that program has let it go, the file is written.
TEST(WindowsFiles, AFileHeldByAnotherProgramIsKeptWhole) {
    const TempFolder temp;
    writeFile(temp / "drivers2.txt", "old");
    writeFile(temp / "drivers2.tmp", "new");
    const testing_support::ScratchFolder output("holder");
    testing_support::BackgroundProgram holder(FILE_HOLDER, output / "holder.txt");
    ASSERT_TRUE(holder.send((temp / "drivers2.txt").string() + "\n"));
    for (int wait = 0; wait < 500 && readFile(output / "holder.txt").empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(readFile(output / "holder.txt"), "held\r\n");  // the C library's text mode

    const platform::FileStatus written =
        platform::writeWholeFile("drivers2.txt", "newer", FileMode::Binary);
    EXPECT_EQ(written.error(), EBUSY);
    EXPECT_EQ(written.reason(), "It is used by another program") << "Windows' words, not POSIX's";
    EXPECT_EQ(platform::replaceFile("drivers2.tmp", "drivers2.txt").error(), EBUSY);
    EXPECT_EQ(platform::removeFile("drivers2.txt").error(), EBUSY);
    EXPECT_FALSE(File::open("drivers2.txt", OpenKind::ReadWrite, FileMode::Binary));
    EXPECT_EQ(readFile(temp / "drivers2.txt"), "old");
    EXPECT_EQ(readFile(temp / "drivers2.tmp"), "new");
    EXPECT_EQ(namesIn(temp.path()).size(), 2u) << "no temporary file is left";

    holder.endInput();
    EXPECT_EQ(holder.waitForEnd(), 0);
    ASSERT_TRUE(platform::writeWholeFile("drivers2.txt", "newer", FileMode::Binary));
    EXPECT_EQ(readFile(temp / "drivers2.txt"), "newer");
}

// A season pack may name a file after a device: it is never opened or written as one.
TEST(WindowsFiles, DeviceNamesAreNoFiles) {
    const TempFolder temp;
    fs::create_directory(temp / "races");
    for (const char* name : {"nul", "CON", "aux.txt", "races\\nul"}) {
        for (const OpenKind kind : {OpenKind::Read, OpenKind::Write, OpenKind::ReadWrite}) {
            const File file = File::open(name, kind, FileMode::Binary);
            EXPECT_FALSE(file) << name;
        }
        EXPECT_FALSE(platform::wholeFile(name).yes()) << name;
        EXPECT_FALSE(platform::writeWholeFile(name, "x", FileMode::Binary)) << name;
    }
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"races"});
    EXPECT_TRUE(namesIn(temp / "races").empty());
}

// A name with a character Windows refuses in names is no file there: looked for, it is
// missing, as it is on POSIX where nobody made it; it cannot be written.
TEST(WindowsFiles, NamesWindowsCannotHoldAreMissing) {
    const TempFolder temp;
    for (const char* name : {"a|b.txt", "what?.stn", "x<y"}) {
        EXPECT_TRUE(platform::fileExists(name).no()) << name;
        EXPECT_TRUE(platform::wholeFile(name).no()) << name;
        EXPECT_TRUE(platform::fileSize(name).no()) << name;
        EXPECT_EQ(File::open(name, OpenKind::Read, FileMode::Text).error(), ENOENT) << name;
        EXPECT_FALSE(platform::writeWholeFile(name, "x", FileMode::Binary)) << name;
    }
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

}  // namespace

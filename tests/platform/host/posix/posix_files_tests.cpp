// Files on a POSIX host's own terms: the read-only attribute kept in the permission bits (no
// write bit at all is read-only, clearing it gives the owner write), a replaced file's bits
// kept, symbolic links, and the host's own copy between file systems.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/fault_seam.h"
#include "platform/files.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::File;
using platform::FileMode;
using platform::OpenKind;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

mode_t permissionsOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(PosixFiles, NewFilesTakeTheUsualBits) {
    const TempFolder temp;
    const mode_t previous = ::umask(022);
    const bool opened = File::open("new.txt", OpenKind::Write, FileMode::Text).isOpen();
    ::umask(previous);
    ASSERT_TRUE(opened);
    EXPECT_EQ(permissionsOf(temp / "new.txt"), 0644u);
}

TEST(PosixFiles, AttributesMapToTheWriteBits) {
    const TempFolder temp;
    writeFile(temp / "attr.txt", "x");
    fs::permissions(temp / "attr.txt", fs::perms(0664));
    EXPECT_EQ(platform::getAttributes("attr.txt"), platform::attrArchive);

    ASSERT_TRUE(
        platform::setAttributes("attr.txt", platform::attrReadOnly | platform::attrArchive));
    EXPECT_EQ(permissionsOf(temp / "attr.txt"), 0444u);
    ASSERT_TRUE(platform::setAttributes("attr.txt", platform::attrArchive));
    EXPECT_EQ(permissionsOf(temp / "attr.txt"), 0644u);

    // Hidden and system have no POSIX form: only read-only is kept, archive is always told.
    ASSERT_TRUE(platform::setAttributes("attr.txt", platform::attrHidden | platform::attrSystem));
    EXPECT_EQ(platform::getAttributes("attr.txt"), platform::attrArchive);
}

TEST(PosixFiles, AWholeFileKeepsTheBitsOfTheFileItReplaces) {
    const TempFolder temp;
    writeFile(temp / "korvant.pts", "old\r\n");
    fs::permissions(temp / "korvant.pts", fs::perms(0640));
    ASSERT_TRUE(platform::writeWholeFile("korvant.pts", "new\n", FileMode::Text));
    EXPECT_EQ(readFile(temp / "korvant.pts"), "new\r\n");
    EXPECT_EQ(permissionsOf(temp / "korvant.pts"), 0640u);
}

TEST(PosixFiles, ALinkIsReplacedNotWrittenThrough) {
    const TempFolder outside;
    writeFile(outside / "victim.txt", "keep");
    const TempFolder temp;
    fs::create_symlink(outside / "victim.txt", temp / "drivers2.txt");
    ASSERT_TRUE(platform::writeWholeFile("drivers2.txt", "roster\n", FileMode::Text));
    EXPECT_EQ(readFile(outside / "victim.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(temp / "drivers2.txt"));
    EXPECT_EQ(readFile(temp / "drivers2.txt"), "roster\r\n");
}

// A link to itself cannot be looked at: every question about it could not be told.
TEST(PosixFiles, ALinkLoopIsNeverAMissingFile) {
    const TempFolder temp;
    fs::create_symlink("loop", temp / "loop");
    const platform::FileAnswer answers[] = {
        platform::fileExists("loop"), platform::fileSize("loop"), platform::attributesOf("loop"),
        platform::wholeFile("loop")};
    for (const platform::FileAnswer& answer : answers) {
        EXPECT_TRUE(answer.unknown());
        EXPECT_EQ(answer.error(), ELOOP);
    }
}

// The name is examined before the open so that a link is never followed: a name that cannot
// be examined is no missing file, and nothing is opened or created through it. A name that is
// missing is opened (or created) as any open does.
TEST(PosixFiles, AnUnlinkedOpenOfANameThatCannotBeExaminedFails) {
    const TempFolder temp;
    writeFile(temp / "carset.lst", "old");
    const OpenKind kinds[] = {OpenKind::Read, OpenKind::Write, OpenKind::ReadWrite,
                              OpenKind::CreateReadWrite};
    for (const OpenKind kind : kinds) {
        for (const char* name : {"carset.lst", "absent.lst"}) {
            SCOPED_TRACE(std::string(name) + " kind " + std::to_string(static_cast<int>(kind)));
            const platform::FaultInjection fault(platform::FileCall::Stat, 1);
            const File file = File::openUnlinked(name, kind, FileMode::Binary);
            EXPECT_TRUE(fault.fired());
            EXPECT_FALSE(file.isOpen());
            EXPECT_EQ(file.error(), EIO);
        }
        EXPECT_EQ(readFile(temp / "carset.lst"), "old");
        EXPECT_FALSE(fs::exists(temp / "absent.lst"));
    }
    const File missing = File::openUnlinked("absent.lst", OpenKind::Read, FileMode::Binary);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_TRUE(File::openUnlinked("made.lst", OpenKind::Write, FileMode::Binary).isOpen());
    EXPECT_TRUE(fs::exists(temp / "made.lst"));
}

// Between file systems the host may refuse its own copy; the bytes come through a buffer.
TEST(PosixFiles, CopiesAcrossFileSystems) {
    const TempFolder temp;
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm)) {
        GTEST_SKIP() << "no /dev/shm on this host";
    }
    std::string source(100'000, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
    }
    const fs::path other = shm / ("korvant-copy-" + temp.path().filename().string());
    writeFile(other, source);
    {
        File from = File::open(other.string(), OpenKind::Read, FileMode::Binary);
        File to = File::open("target.bin", OpenKind::Write, FileMode::Binary);
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from.copyTo(to, source.size(), 16'384).copied, source.size());
    }
    fs::remove(other);
    EXPECT_EQ(readFile(temp / "target.bin"), source);
}

}  // namespace

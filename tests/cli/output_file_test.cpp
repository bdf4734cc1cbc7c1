// Where --sd-out's text goes: every kind of target a name can lead to, for a normal user and, where
// it differs, for root.
#include "file_error.h"
#include "input_file.h"
#include "output_file.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#endif

namespace {

using zenthra::cli::FileError;
using zenthra::cli::ReadInput;
using zenthra::cli::Reason;
using zenthra::cli::WriteOutput;

// Drives WriteOutput and ReadInput against real files in a per-test scratch folder, then checks
// what is on disk and the text of any FileError. Message and ReadMessage turn a throw into a
// string, empty on success, so a refusal can be compared like any other value. The Windows and
// POSIX halves are never built together. In the POSIX half, Stat and Lstat tell a target from a
// link that leads to it, and AsNormalUser drops root's rights around cases that permissions
// decide.
std::string Message(const std::string& name, const std::string& text = "1\n") {
    try {
        WriteOutput(name, text);
    } catch (const FileError& error) {
        return error.what();
    }
    return {};
}

class OutputFile : public testing::Test {
protected:
    ScratchFolder scratch_;
};

// Permission denied comes both as a generic errc code and as a system code. The two categories
// never compare equal as error codes, so Reason has to recognise the cause whichever one carries
// it.
TEST(FileErrorReason, FilesystemErrorsSayTheSameSentenceOnEverySystem) {
    const struct {
        std::error_code error;
        const char* reason;
    } rows[] = {
        {std::make_error_code(std::errc::permission_denied), "permission denied."},
        {std::make_error_code(std::errc::no_such_file_or_directory), "there is no such file."},
#ifdef _WIN32
        // What std::filesystem reports on Windows: the system's own codes.
        {std::error_code(5, std::system_category()), "permission denied."},     // ACCESS_DENIED
        {std::error_code(2, std::system_category()), "there is no such file."}, // FILE_NOT_FOUND
        {std::error_code(3, std::system_category()), "there is no such file."}, // PATH_NOT_FOUND
        {std::error_code(206, std::system_category()), "the name is too long."},
#else
        {std::error_code(EACCES, std::system_category()), "permission denied."},
        {std::error_code(ENAMETOOLONG, std::system_category()), "the name is too long."},
#endif
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Reason(row.error), row.reason) << row.error.message();
    }
}

#ifdef _WIN32

// The Win32 calls below take wide names. Going through std::filesystem::path reverses the
// conversion ScratchFolder made when it turned its path into a narrow string.
std::wstring Wide(const std::string& path) {
    return std::filesystem::path(path).wstring();
}

TEST_F(OutputFile, ReplacesAFileOrMakesANewOne) {
    const std::string target = scratch_.File("sd.txt", "old\n");
    WriteOutput(target, "new\n");
    EXPECT_EQ(ScratchFolder::Read(target), "new\n");
    const std::string fresh = scratch_.Path("fresh.txt");
    WriteOutput(fresh, "1\n");
    EXPECT_EQ(ScratchFolder::Read(fresh), "1\n");
    // The folder should hold sd.txt and fresh.txt only; a temporary file left by either write
    // would make the count 3.
    EXPECT_EQ(std::distance(
                  std::filesystem::directory_iterator(std::filesystem::path(target).parent_path()),
                  std::filesystem::directory_iterator()),
              2)
        << "no temporary file is left";
}

TEST_F(OutputFile, KeepsHardLinksSharingTheFile) {
    const std::string first = scratch_.File("first.txt", "old\n");
    const std::string second = scratch_.Path("second.txt");
    // CreateHardLinkW takes the new name first and the existing file second, the reverse of link()
    // in the POSIX half.
    ASSERT_TRUE(CreateHardLinkW(Wide(second).c_str(), Wide(first).c_str(), nullptr));
    // Had the write put a new file under this name, the second name would still lead to the old
    // one and read "old\n".
    WriteOutput(first, "new\n");
    EXPECT_EQ(ScratchFolder::Read(second), "new\n");
    // Still one file: writing the other name changes the first.
    WriteOutput(second, "again\n");
    EXPECT_EQ(ScratchFolder::Read(first), "again\n");
}

TEST_F(OutputFile, RefusesAReadOnlyFileAndLeavesItAsItWas) {
    const std::string target = scratch_.File("sd.txt", "old\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Message(target), "cannot write \"" + target + "\": the file is read-only.");
    EXPECT_EQ(ScratchFolder::Read(target), "old\n");
    // The attribute must still be set: clearing it to get the write through would also change the
    // file.
    EXPECT_NE(GetFileAttributesW(Wide(target).c_str()) & FILE_ATTRIBUTE_READONLY, 0U);
    SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_NORMAL); // so the folder can go
}

#else

// stat follows symbolic links, so this describes the file a link leads to. If the call fails, the
// test is marked failed and goes on with a zeroed struct, whose mode matches no file type.
struct stat Stat(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// Describes the name itself, without following it. S_ISLNK needs this one: on a Stat result it is
// false even when the name is a link.
struct stat Lstat(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Runs `body` with the permissions of the user "nobody" when the test runs as root, so that a
// case whose outcome depends on permissions is tried as a normal user sees it.
template <typename Body>
void AsNormalUser(Body body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    // The group goes first, because a process whose effective user is no longer 0 may not switch
    // to a foreign group. seteuid leaves the saved user id at 0, which is what lets seteuid(0)
    // succeed afterwards.
    ASSERT_EQ(setegid(65534), 0);
    ASSERT_EQ(seteuid(65534), 0);
    body();
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(setegid(0), 0);
}

std::string ReadMessage(const std::string& name) {
    std::istringstream none;
    try {
        (void)ReadInput(name, none);
    } catch (const FileError& error) {
        return error.what();
    }
    return {};
}

TEST_F(OutputFile, ReplacesARegularFileKeepingItsPermissionsAndOwner) {
    const std::string target = scratch_.File("sd.txt", "old\n");
    // Under the common umask 022 a new file gets 0666 less 022, that is 0644, so 0640 shows
    // whether the mode was really carried over.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        // Only root may give a file away, so the owner is changed, and later checked, in that case
        // alone.
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    const ino_t before = Stat(target).st_ino;
    WriteOutput(target, "5.43\n");
    EXPECT_EQ(ScratchFolder::Read(target), "5.43\n");
    const struct stat after = Stat(target);
    EXPECT_NE(after.st_ino, before); // a new file took the name: the old one was never half-written
    // st_mode also holds the file type: a regular file with these permissions reads 0100640, and
    // the mask 07777 leaves 0640.
    EXPECT_EQ(after.st_mode & 07777, 0640U);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534U);
        EXPECT_EQ(after.st_gid, 65534U);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.Path("")),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left
}

TEST_F(OutputFile, WritesThroughASymbolicLinkWhichStaysALink) {
    const std::string file = scratch_.File("real.txt", "old\n");
    const std::string link = scratch_.Path("link.txt");
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    // A new file put under the link's own name would turn link.txt into a regular file and leave
    // real.txt with "old\n".
    WriteOutput(link, "new\n");
    EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
    EXPECT_EQ(ScratchFolder::Read(file), "new\n");

    const std::string dangling = scratch_.Path("dangling.txt");
    ASSERT_EQ(symlink(scratch_.Path("later.txt").c_str(), dangling.c_str()), 0);
    // The link's target does not exist yet, so the write has to create later.txt at the far end,
    // not fail or replace the link.
    WriteOutput(dangling, "made\n");
    EXPECT_TRUE(S_ISLNK(Lstat(dangling).st_mode));
    EXPECT_EQ(ScratchFolder::Read(scratch_.Path("later.txt")), "made\n");
}

TEST_F(OutputFile, WritesIntoDevicesAndPipesWithoutReplacingThem) {
    // A character device: root can make a private null device; /dev/null itself otherwise.
    std::string device = "/dev/null";
    // As root, a write that replaced its target would destroy the system's own /dev/null, hence
    // the private node.
    if (geteuid() == 0) {
        device = scratch_.Path("null");
        ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const std::string link = scratch_.Path("to-device");
    ASSERT_EQ(symlink(device.c_str(), link.c_str()), 0);
    WriteOutput(device, "1\n");
    WriteOutput(link, "1\n");
    EXPECT_TRUE(S_ISCHR(Stat(device).st_mode));
    EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));

    const std::string pipe = scratch_.Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing blocks until someone opens it for reading, so the reader needs
    // its own thread. Its Read ends when the writer closes the pipe, and the join makes `received`
    // ready to look at.
    std::thread reader([&] { received = ScratchFolder::Read(pipe); });
    WriteOutput(pipe, "5.43\n3.77\n");
    reader.join();
    EXPECT_EQ(received, "5.43\n3.77\n");
    EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
}

TEST_F(OutputFile, KeepsHardLinksSharingTheFile) {
    const std::string first = scratch_.File("first.txt", "old\n");
    const std::string second = scratch_.Path("second.txt");
    ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
    WriteOutput(first, "new\n");
    EXPECT_EQ(ScratchFolder::Read(second), "new\n");
    // Both names still count as links to one file; a replaced first.txt would show 1.
    EXPECT_EQ(Stat(first).st_nlink, 2U);
}

TEST_F(OutputFile, WritesAWritableFileInAFolderThatTakesNoNewFiles) {
    const std::string folder = scratch_.Path("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    const std::string target = folder + "/sd.txt";
    scratch_.File("locked/sd.txt", "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    // Closed only once sd.txt exists. Mode 0555 lets others enter the folder but create nothing in
    // it, so the text must go into the existing file; root would not be held back by the mode.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    AsNormalUser([&] { WriteOutput(target, "new\n"); });
    EXPECT_EQ(ScratchFolder::Read(target), "new\n");
    // Deleting sd.txt needs write permission on its folder, so without this ScratchFolder could
    // not clean up for a normal user.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
}

TEST_F(OutputFile, NeverFollowsALinkPlantedBesideTheTarget) {
    const std::string victim = scratch_.File("victim.txt", "keep\n");
    const std::string target = scratch_.File("sd.txt", "old\n");
    // Where earlier versions wrote their temporary file.
    ASSERT_EQ(symlink(victim.c_str(), (target + ".zenthra-new").c_str()), 0);
    // If the write opened that fixed name, its text would pass through the link and overwrite
    // "keep\n" in victim.txt.
    WriteOutput(target, "new\n");
    EXPECT_EQ(ScratchFolder::Read(victim), "keep\n");
    EXPECT_EQ(ScratchFolder::Read(target), "new\n");
}

TEST_F(OutputFile, WritersAtOnceEachLeaveAWholeFile) {
    const std::string target = scratch_.File("sd.txt", "old\n");
    const std::string one(4000, '1');
    const std::string two(4000, '2');
    // How two writers interleave is up to the scheduler, so one round proves little. Either may
    // win, but a mix of 1s and 2s or a shorter text means that a half-written file became visible.
    for (int round = 0; round < 50; ++round) {
        std::thread first([&] { WriteOutput(target, one); });
        std::thread second([&] { WriteOutput(target, two); });
        first.join();
        second.join();
        const std::string result = ScratchFolder::Read(target);
        ASSERT_TRUE(result == one || result == two) << "round " << round;
    }
}

TEST_F(OutputFile, TakesLongNamesAndSaysWhyANameCannotBeWritten) {
    // 250 characters fit the usual limit of 255 for one name, but not with a suffix such as
    // ".zenthra-new" added: 262. A temporary file's name therefore cannot simply extend the
    // target's.
    const std::string longName = scratch_.Path(std::string(250, 'n'));
    WriteOutput(longName, "1\n");
    EXPECT_EQ(ScratchFolder::Read(longName), "1\n");

    EXPECT_NE(Message(scratch_.Path(std::string(5000, 'n'))).find(": the name is too long."),
              std::string::npos);
    EXPECT_NE(Message(scratch_.Path("")).find(": it is a folder, not a file."), std::string::npos);
    EXPECT_NE(Message(scratch_.Path("missing/sd.txt")).find(": its folder does not exist."),
              std::string::npos);

    const std::string folder = scratch_.Path("closed");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    AsNormalUser([&] {
        EXPECT_NE(Message(folder + "/sd.txt").find(": permission denied."), std::string::npos);
    });
}

TEST_F(OutputFile, ReadingSaysWhyAFileCannotBeRead) {
    const std::string folder = scratch_.Path("closed");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    scratch_.File("closed/cov.txt", "1 0\n0 1\n");
    AsNormalUser([&] {
        EXPECT_EQ(ReadMessage(folder + "/cov.txt"),
                  "cannot read \"" + folder + "/cov.txt\": permission denied.");
    });
    EXPECT_NE(ReadMessage(scratch_.Path(std::string(5000, 'n'))).find(": the name is too long."),
              std::string::npos);
    // The bytes are "1 2\n" with a zero after each character. The length 8 is given because a
    // plain C string would end at the first zero, and the literal is split so that "\0" and "2"
    // are not read as the octal escape \02.
    EXPECT_NE(ReadMessage(scratch_.File("utf16.txt", std::string("1\0 \0"
                                                                 "2\0\n\0",
                                                                 8)))
                  .find("is UTF-16 text without a byte-order mark"),
              std::string::npos);
    // The byte E9 before a dot is not valid UTF-8, so the message has to show it as the four
    // characters \xE9. The second Path call only builds that expected text.
    EXPECT_EQ(ReadMessage(scratch_.Path("caf\xE9.txt")),
              "cannot read \"" + scratch_.Path("caf\\xE9.txt") + "\": there is no such file.");
}

#endif

} // namespace

// The real zenthra-cli binary run as a process: its streams, exit codes and line ends as a shell
// sees them.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts the built program as a child process and checks what a shell would see of it: the exit
// code and the exact bytes on each stream. Run writes the input to a scratch file, spawns the
// program with its three standard streams opened on files, waits for it to end and reads the
// output back into a Finished. The files keep the same names from one Run to the next, so a later
// Run in the same test replaces them, and a test compares the Finished it got. POSIX leaves it to
// the program to declare environ, which Run hands on to the child.
extern char** environ;

namespace {

struct Finished {
    // Stays -1 if the program could not be started, and is -1 too if a signal ended it, so neither
    // passes for an exit code of 0, 1 or 2.
    int code = -1;
    std::string out;
    std::string err;
};

class CliProcess : public testing::Test {
protected:
    std::string File(const std::string& name, const std::string& bytes) const {
        return scratch_.File(name, bytes);
    }
    static std::string Read(const std::string& path) { return ScratchFolder::Read(path); }
    // The file Run puts its input in, so that a test can hand the program the path of its own
    // standard input.
    std::string StdinPath() const { return scratch_.Path("stdin"); }

    // Runs the binary with `input` on standard input; the streams go through files so that no
    // pipe can fill up and stall either side.
    // `out` names where standard output goes, if not to a scratch file; what goes there is not
    // read back (a device like /dev/full reads as endless zeros).
    Finished Run(const std::vector<std::string>& args, const std::string& input = "",
                 std::string out = {}) const {
        const std::string in = File("stdin", input);
        // Taken before `out` is filled in below, since afterwards an empty name can no longer be
        // told from a given one.
        const bool readOut = out.empty();
        if (readOut) {
            out = scratch_.Path("stdout");
        }
        const std::string err = scratch_.Path("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        // These opens happen in the child before the program begins. O_TRUNC clears what an
        // earlier Run left, and also empties a file the caller named in `out`.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> all{ZENTHRA_CLI_PATH};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, so `all` must not change between here and
        // the spawn.
        std::vector<char*> argv;
        for (std::string& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns the error number itself, with 0 for success.
        const int spawned =
            posix_spawn(&pid, ZENTHRA_CLI_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        Finished finished;
        if (spawned != 0) {
            // ADD_FAILURE, as gtest's ASSERT macros return void and cannot stand in a function
            // that returns a value.
            ADD_FAILURE() << "cannot start " << ZENTHRA_CLI_PATH;
            return finished;
        }
        int status = 0;
        // The output files are complete only once the child has ended, so they are read after
        // this.
        waitpid(pid, &status, 0);
        finished.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        finished.out = readOut ? Read(out) : std::string();
        finished.err = Read(err);
        return finished;
    }

    ScratchFolder scratch_;
};

const std::string kExample1Cov = "1.00    0.30    0.65\r\n0.30    2.00    1.15\r\n"
                                 "0.65    1.15    0.90\r\n";
// Each covariance over the root of its two variances: 0.30 / sqrt(1.00 x 2.00) = 0.2121, 0.65 /
// sqrt(1.00 x 0.90) = 0.6852.
const std::string kExample1Corr = "1.0000   0.2121   0.6852\n"
                                  "0.2121   1.0000   0.8572\n"
                                  "0.6852   0.8572   1.0000\n";

TEST_F(CliProcess, ConvertsStandardInputWithTheSystemsLineEnds) {
    const Finished finished = Run({"cov2corr", "--cov", "-"}, kExample1Cov);
    EXPECT_EQ(finished.code, 0);
    EXPECT_EQ(finished.out, kExample1Corr);
    EXPECT_EQ(finished.err, "");
}

TEST_F(CliProcess, RoundTripsThroughFilesWithCrEndsAndAByteOrderMark) {
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // "\xBF29" would be one escape.
    const std::string cov = File("cov.txt", "\xEF\xBB\xBF"
                                            "29.4849 19.4475 14.4014\r19.4475 14.2129 10.6729\r"
                                            "14.4014 10.6729 8.8804\r");
    const std::string sd = scratch_.Path("sd.txt");
    const Finished corr = Run({"cov2corr", "--cov", cov, "--sd-out", sd});
    ASSERT_EQ(corr.code, 0) << corr.err;
    // The roots of the diagonal: 5.43 squared is 29.4849, 3.77 squared 14.2129, 2.98 squared
    // 8.8804.
    EXPECT_EQ(Read(sd), "5.43\n3.77\n2.98\n");

    const Finished back = Run({"corr2cov", "--corr", "-", "--sd", sd}, corr.out);
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(back.out, "29.4849   19.4475   14.4014\n"
                        "19.4475   14.2129   10.6729\n"
                        "14.4014   10.6729    8.8804\n");
}

// Standard input redirected from the covariance file, and --sd-out naming that same file.
TEST_F(CliProcess, StandardDeviationsNeverOverwriteTheMatrixTheyComeFrom) {
    // With "-" for --cov the two arguments share no path, so the clash shows only in the file that
    // standard input is open on.
    const Finished finished =
        Run({"cov2corr", "--cov", "-", "--sd-out", StdinPath()}, kExample1Cov);
    EXPECT_EQ(finished.code, 2);
    EXPECT_EQ(finished.out, "");
    EXPECT_NE(finished.err.find("names the covariance file itself"), std::string::npos);
    EXPECT_EQ(Read(StdinPath()), kExample1Cov);
}

TEST_F(CliProcess, StandardDeviationsAreWrittenOnlyAfterTheWholeResult) {
    const std::string sd = File("sd.txt", "kept\n");
    // Each write to /dev/full fails as if the disk were full, so the result cannot be delivered
    // and the earlier content of sd.txt has to survive.
    const Finished full =
        Run({"cov2corr", "--cov", "-", "--sd-out", sd}, kExample1Cov, "/dev/full");
    EXPECT_EQ(full.code, 2);
    EXPECT_NE(full.err.find("cannot write to standard output"), std::string::npos) << full.err;
    EXPECT_EQ(Read(sd), "kept\n");

    // Standard output and --sd-out naming one file: refused before either is written.
    const std::string same = File("same.txt", "kept\n");
    // Run has emptied the file by opening it as standard output before the program starts, so its
    // content proves nothing here; the exit code and the message do.
    const Finished refused = Run({"cov2corr", "--cov", "-", "--sd-out", same}, kExample1Cov, same);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--sd-out names the file standard output goes to"),
              std::string::npos)
        << refused.err;
}

TEST_F(CliProcess, ExitCodesTellTheKindOfFailure) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string err;
    } cases[] = {
        {{"--version"}, "", 0, ""},
        {{"cov2corr", "--cov", "-", "--dim", "abc"},
         kExample1Cov,
         2,
         "zenthra-cli: --dim \"abc\": give the number of variables, a whole number from 2 to "
         "1000.\n"},
        {{"cov2corr", "--cov", "-", "--dim", "4"},
         kExample1Cov,
         1,
         "zenthra-cli: standard input (--cov) holds 3 rows of 3 values, but a 4 by 4 matrix was "
         "expected (--dim 4).\n"},
        {{"cov2corr", "--cov", "-"},
         "1 x\n2 3\n",
         2,
         "zenthra-cli: standard input (--cov): Row 1, value 2: \"x\" is not a number.\n"},
        {{"cov2corr", "--cov", "/nonexistent/cov.txt"},
         "",
         2,
         "zenthra-cli: cannot read \"/nonexistent/cov.txt\": there is no such file.\n"},
    };
    for (const auto& c : cases) {
        const Finished finished = Run(c.args, c.input);
        EXPECT_EQ(finished.code, c.code) << c.args[0];
        EXPECT_EQ(finished.err, c.err) << c.args[0];
        // The --version case is the one that exits 0, so the expected output can follow from the
        // code.
        EXPECT_EQ(finished.out, c.code == 0 ? "zenthra-cli 2.0.0\n" : "") << c.args[0];
    }
}

} // namespace

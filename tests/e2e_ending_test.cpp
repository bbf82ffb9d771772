// A run that ends early, by a signal, a failure or memory that cannot be had,
// loses nothing that was done before.
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

TEST(Ending, SignalKeepsTheOutputOfFinishedCommands) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGTERM, "TERM"}, Case{SIGINT, "INT"}, Case{SIGHUP, "HUP"}}) {
        // The second command stops the tool while it runs, as a kill from
        // outside would.
        const std::string second = std::string("kill -") + c.name + " $PPID; sleep 1";
        const std::string crontab = "* * * * * echo first\n* * * * * " + second + "\n* * * * * echo never\n";
        const std::string expected = "Running command: echo first \nfirst\n\nRunning command: " + second + " \n";
        for (const bool pipe : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pipe ? " into a pipe" : " into a file"));
            ToolOptions options;
            options.stdoutPipe = pipe;
            const ToolRun run = runTool(crontab, {"-a"}, options);
            EXPECT_EQ(run.status, 128 + c.signal);
            EXPECT_EQ(run.out, expected);
        }
    }
}

TEST(Ending, InACombinedLogEachLineStandsWhereItHappened) {
    // Each command's standard error after its own announce line, and the
    // line that ends the run after everything before it. The third command
    // is longer than one process argument may be, so it cannot be started.
    const std::string tooLong = ": " + std::string(200'000, 'y');
    const std::string crontab =
        "* * * * * echo first\n* * * * * echo oops >&2; echo second\n* * * * * " + tooLong + "\n";
    ToolOptions options;
    options.stderrToStdout = true;
    const ToolRun run = runTool(crontab, {"-a"}, options);
    // Shown short, should it fail.
    std::string out = run.out;
    if (const std::size_t at = out.find(tooLong); at != std::string::npos) {
        out.replace(at, tooLong.size(), "<the long command>");
    }
    EXPECT_EQ(out,
              "Running command: echo first \nfirst\n\n"
              "Running command: echo oops >&2; echo second \noops\nsecond\n\n"
              "Running command: <the long command> \n"
              "zolvo: cannot start /bin/bash: Argument list too long\n");
    EXPECT_EQ(run.status, 1);
}

TEST(Ending, WriteErrorGivesTheReasonItHad) {
    // Standard output is a non-blocking pipe that the first output fills, so
    // that write fails; the second command drains part of it, and from then
    // on writes succeed again, up to the end.
    const std::string crontab =
        "* * * * * head -c 200000 /dev/zero\n* * * * * head -c 8192 >/dev/null\n* * * * * echo after\n";
    ToolOptions options;
    options.stdoutPipe = true;
    options.stdoutPipeDrainedByCommands = true;
    const ToolRun run = runTool(crontab, {"-a"}, options);
    EXPECT_EQ(run.err, "zolvo: write error: " + std::string(std::strerror(EAGAIN)) + "\n");
    EXPECT_EQ(run.status, 1);
}

// Fails one allocation of the tool, the Nth, through a preloaded library.
ToolRun runFailingAllocation(const std::string& crontab, const std::vector<std::string>& args, long failAt,
                             const std::string& countPath = "") {
    ToolOptions options;
    options.environment = {"LD_PRELOAD=" FAILING_MALLOC_LIBRARY, "ZOLVO_FAIL_ALLOCATION=" + std::to_string(failAt)};
    if (!countPath.empty()) {
        options.environment.push_back("ZOLVO_COUNT_ALLOCATIONS_TO=" + countPath);
    }
    return runTool(crontab, args, options);
}

TEST(Ending, NoAllocationFailureIsAnAbort) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's allocator cannot be replaced by a preloaded one";
#endif
    const std::string crontab = "* * * * * echo one\n# a comment\n* * * * * echo three\n";
    const std::vector<std::vector<std::string>> calls = {
        {"-ra"}, {"-r", "3", "0", "2"}, {"-l", "1", "4", "3"}, {"-l", "3", "2"}, {"-a"}, {"-h", "x"},
    };
    const std::regex outOfMemory("zolvo: cannot hold [a-z' ]+: Cannot allocate memory\n");
    const std::string countPath = testing::TempDir() + "zolvo-allocations-" + std::to_string(getpid());
    for (const std::vector<std::string>& args : calls) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolRun whole = runFailingAllocation(crontab, args, 0, countPath);
        ASSERT_EQ(whole.err, "");
        const long made = std::stol(readFile(countPath));
        std::filesystem::remove(countPath);
        ASSERT_GT(made, 0);
        int failed = 0;
        for (long failAt = 1; failAt <= made; ++failAt) {
            SCOPED_TRACE("allocation " + std::to_string(failAt) + " of " + std::to_string(made));
            const ToolRun run = runFailingAllocation(crontab, args, failAt);
            if (run.status == whole.status && run.err.empty()) {
                // Put up with: stdio, for one, then writes unbuffered.
                EXPECT_EQ(run.out, whole.out);
                continue;
            }
            ++failed;
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(std::regex_match(run.err, outOfMemory)) << run.err;
            // What was printed before the failure is all there.
            EXPECT_EQ(run.out, whole.out.substr(0, run.out.size()));
        }
        // The library took effect at all.
        EXPECT_GT(failed, 0);
    }
}

}  // namespace

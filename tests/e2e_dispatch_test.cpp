/*
 * Runs the tool against a fixed crontab and checks, for each argument list, what it prints, its
 * status, its standard error and how often it calls crontab. Later tests cover crontab errors, a
 * missing crontab command, failed writes and closed standard descriptors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected.h"
#include "support/tool_run.h"

namespace {

const std::string twoJobs = "0 0 * * * echo one\n5 4 * * * echo two\n";

struct DispatchCase {
    std::vector<std::string> args;
    std::string out;
    int status;
};

// Every case must also leave standard error empty and call crontab exactly once, so even a run
// that prints only usage reads the crontab first.
void expectRuns(const std::string& crontab, const std::vector<DispatchCase>& cases) {
    for (const DispatchCase& c : cases) {
        const ToolRun run = runTool(crontab, c.args);
        EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(run.err, "") << testing::PrintToString(c.args);
        EXPECT_EQ(run.crontabCalls, 1) << testing::PrintToString(c.args);
    }
}

TEST(Dispatch, UsageText) {
    // Pins the length of the shared usage text, so an edit to it fails here before any case below
    // does.
    ASSERT_EQ(usage.size(), 549u);
    // No arguments gives usage with status 255, while -h gives status 0; after -h, one extra
    // argument or three give the same output: the message, then usage twice.
    expectRuns(twoJobs, {
                            {{}, usage, 255},
                            {{"-h"}, usage, 0},
                            {{"-h", "x"}, singleArgumentMessage + usage + usage, 0},
                            {{"-h", "x", "y", "z"}, singleArgumentMessage + usage + usage, 0},
                        });
}

TEST(Dispatch, OnlyTheWholeOptionTextMatches) {
    // Alone, -l and -r name no line, so they print nothing and succeed.
    std::vector<DispatchCase> cases = {{{"-l"}, "", 0}, {{"-r"}, "", 0}};
    for (const std::string option : {"bogus", "-H", "-A", "-RA", "--h", "--ra", "-ar", "-la", "-rl", "h", "ra",
                                     "", " -h", "-h ", "-l1", "-r2", "-\xff", "-h\xff"}) {
        cases.push_back({{option}, "", 0});
        // With extra arguments, an unmatched option gets the message and usage once, where -h gets
        // usage twice.
        cases.push_back({{option, "x"}, singleArgumentMessage + usage, 0});
        cases.push_back({{option, "1", "2"}, singleArgumentMessage + usage, 0});
    }
    expectRuns(twoJobs, cases);
}

TEST(Dispatch, CrontabErrorsGoToStandardError) {
    ToolOptions options;
    options.crontabStderr = "no crontab for someone\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-h"}}) {
        // Usage still reaches standard output, while the crontab's own error text is passed to
        // standard error unchanged.
        const ToolRun run = runTool("", args, options);
        EXPECT_EQ(run.out, usage);
        EXPECT_EQ(run.err, "no crontab for someone\n");
    }
}

TEST(Dispatch, NoCrontabCommandIsAnEmptyCrontab) {
    ToolOptions options;
    options.withoutCrontab = true;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-h"}, usage},
        {{"-ra"}, ""},
        {{"-a"}, ""},
        {{"-r", "1"}, "Specified line: 1, is out of crontab bounds\n"},
    };
    for (const auto& [args, out] : cases) {
        const ToolRun run = runTool("", args, options);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.status, 0);
        // The not-found message reaches standard error, yet the run goes on as with an empty
        // crontab and ends with status 0.
        EXPECT_NE(run.err.find("crontab: command not found"), std::string::npos) << run.err;
    }
}

TEST(Dispatch, FailedWritesAreReported) {
    ToolOptions options;
    // Every write to /dev/full fails with ENOSPC; each run must end with status 1 and exactly one
    // write-error line.
    options.stdoutPath = "/dev/full";
    // Also when the first failed write comes long before the end.
    std::string manyLines;
    for (int i = 0; i < 2000; ++i) {
        manyLines += "* * * * * true\n";
    }
    for (const auto& [crontab, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {twoJobs, {"-h"}}, {twoJobs, {}}, {manyLines, {"-ra"}}}) {
        const ToolRun run = runTool(crontab, args, options);
        EXPECT_EQ(run.status, 1) << testing::PrintToString(args);
        EXPECT_EQ(run.err, "zolvo: write error: No space left on device\n") << testing::PrintToString(args);
    }
    ToolOptions closed;
    closed.closedDescriptors = {1};
    // A closed standard output fails with EBADF instead.
    const ToolRun run = runTool(manyLines, {"-ra"}, closed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zolvo: write error: Bad file descriptor\n");
}

TEST(Dispatch, WorksWithStandardDescriptorsClosed) {
    // Closing standard input, standard error or both leaves the usage on standard output and
    // status 0.
    for (const std::vector<int>& closed : {std::vector<int>{0}, {2}, {0, 2}}) {
        ToolOptions options;
        options.closedDescriptors = closed;
        const ToolRun run = runTool(twoJobs, {"-h"}, options);
        EXPECT_EQ(run.out, usage) << testing::PrintToString(closed);
        EXPECT_EQ(run.status, 0) << testing::PrintToString(closed);
    }
}

}  // namespace

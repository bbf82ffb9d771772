/*
 * Runs crontab lines through the tool with -a and -l and compares standard output, status and
 * standard error. Each run prints the announce line, the command's captured standard output and
 * one more newline. A command's standard error is not captured but reaches the tool's own. Later
 * tests check that output bytes pass through unchanged, that finished children are reaped, and
 * which descriptors a child sees.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "support/expected.h"
#include "support/tool_run.h"

namespace {

// Printed when -l names a comment line; that run then stops with status 255.
const std::string comment = "The specified line seems to be a comment. Use -r to see the line\n";

// A command that writes two lines, a comment, and a line of five fields.
// Line 4 would leave a trace on standard error.
const std::string example =
    "*/5 * * * * printf 'first\\nsecond\\n'\n"
    "# 0 0 * * * echo never\n"
    "1 2 3 4 5\n"
    "* * * * * echo ran >&2\n";
// The command is the line's fields after the fifth, each followed by one blank, hence the blank
// before the newline.
const std::string firstRun = "Running command: printf 'first\\nsecond\\n' \nfirst\nsecond\n\n";
// The third line has only five fields, so its command is empty and still runs.
const std::string thirdRun = "Running command: \n\n";

struct RunCase {
    std::string crontab;
    std::vector<std::string> args;
    std::string out;
    int status;
    std::string err;
};

void expectRuns(const std::vector<RunCase>& cases) {
    for (const RunCase& c : cases) {
        const ToolRun run = runTool(c.crontab, c.args);
        EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args) << " on " << testing::PrintToString(c.crontab);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(run.err, c.err) << testing::PrintToString(c.args);
    }
}

TEST(Running, ChosenLinesRunInArgumentOrderUntilAComment) {
    const std::string threeLines = example.substr(0, example.find("* * * * * echo ran"));
    // -a passes over the comment line, while -l stops at it and runs nothing after it. A bounds
    // message leaves status 0, and a line named twice runs twice.
    expectRuns({
        {threeLines, {"-a"}, firstRun + thirdRun, 0, ""},
        {threeLines, {"-l", "1", "3"}, firstRun + thirdRun, 0, ""},
        {threeLines, {"-l", "3", "1"}, thirdRun + firstRun, 0, ""},
        {example, {"-l", "1", "2", "4"}, firstRun + comment, 255, ""},
        {example, {"-l", "3", "2", "5", "1"}, thirdRun + comment, 255, ""},
        {example, {"-l", "1", "-l", "3", "7"},
         firstRun + thirdRun + "Specified line: 7, is out of crontab bounds\n", 0, ""},
        {example, {"-l", "4", "4"}, "Running command: echo ran >&2 \n\nRunning command: echo ran >&2 \n\n", 0,
         "ran\nran\n"},
    });
}

TEST(Running, DispatchAroundTheActions) {
    const std::string twoJobs = "0 0 * * * echo one\n5 4 * * * echo two\n";
    const std::string bothRuns = "Running command: echo one \none\n\nRunning command: echo two \ntwo\n\n";
    expectRuns({
        {twoJobs, {"-a", "x"}, singleArgumentMessage + usage + bothRuns, 0, ""},
        {twoJobs, {"-a", "x", "y"}, singleArgumentMessage + usage + bothRuns, 0, ""},
        {twoJobs, {"-l", "2", "-a"}, "Running command: echo two \ntwo\n\n", 0, ""},
        {"0 0 * * * echo one\n# two\n", {"-l", "2", "-a"}, comment, 255, ""},
        {"0 0 * * * echo one\n", {"-l", "2", "-a"}, "Specified line: 2, is out of crontab bounds\n", 0, ""},
    });
}

TEST(Running, OutputIsPrintedAsCaptured) {
    // Output bytes, NUL and CR included, are printed as they came, and one newline follows even
    // output that already ends in one. A crontab of comments alone runs nothing.
    expectRuns({
        {"* * * * * printf 'a\\000b\\r\\nc\\377\\300'\n", {"-l", "1"},
         "Running command: printf 'a\\000b\\r\\nc\\377\\300' \n" + std::string("a\0b\r\nc\xff\xc0\n", 9), 0, ""},
        {"* * * * * printf 'x\\n\\n'\n", {"-a"}, "Running command: printf 'x\\n\\n' \nx\n\n\n", 0, ""},
        {"* * * * * echo oops >&2\n", {"-a"}, "Running command: echo oops >&2 \n\n", 0, "oops\n"},
        {"* * * * * printf %s \xe2\x82 caf\xc3\xa9\n", {"-l", "1"},
         "Running command: printf %s \xe2\x82 caf\xc3\xa9 \n\xe2\x82" "caf\xc3\xa9\n", 0, ""},
        // A variable line runs an empty command and changes nothing for the others.
        {"FOO=bar\n* * * * * echo ${FOO:-unset}\n", {"-a"},
         "Running command: \n\nRunning command: echo ${FOO:-unset} \nunset\n\n", 0, ""},
        {"    \n", {"-a"}, "Running command: \n\n", 0, ""},
        {"# a\n  # b c d e f g\n#\n", {"-a"}, "", 0, ""},
        {"", {"-a"}, "", 0, ""},
        {"", {"-l", "1"}, "Specified line: 1, is out of crontab bounds\n", 0, ""},
    });
}

TEST(Running, BlankJoinedToACombiningMarkSeparatesNothing) {
    // The blank before U+0301 belongs to the fourth field, so "hi" is the sixth.
    const ToolRun run = runTool("* * * * \xcc\x81 echo hi\n", {"-l", "1"});
    // Only hi is the command, and standard error goes unchecked here.
    EXPECT_EQ(run.out, "Running command: hi \n\n");
    EXPECT_EQ(run.status, 0);
}

TEST(Running, ManyLinesLeaveNoPileOfZombies) {
    // A reaper that works leaves at most the child that ended last, not yet
    // reaped; one that does not leaves every one, the crontab's shell too.
    std::string crontab;
    for (int i = 0; i < 50; ++i) {
        crontab += "* * * * * true\n";
    }
    // $PPID in the command's shell is the tool, so this counts the tool's zombie children. The
    // count follows the announce line's closing "Z" and blank, which is where the tail below
    // starts.
    crontab += "* * * * * ps -o stat= --ppid $PPID | grep -c Z\n";
    // Also when the tool was started with SIGCHLD blocked.
    for (const std::vector<int>& blocked : {std::vector<int>{}, {SIGCHLD}}) {
        SCOPED_TRACE(blocked.empty() ? "SIGCHLD not blocked" : "SIGCHLD blocked");
        ToolOptions options;
        options.blockedSignals = blocked;
        const ToolRun run = runTool(crontab, {"-a"}, options);
        ASSERT_EQ(run.status, 0);
        const std::string tail = run.out.substr(run.out.rfind("Z \n") + 3);
        EXPECT_LE(std::stoi(tail), 1) << tail;
    }
}

TEST(Running, ChildSeesOnlyTheStandardDescriptors) {
    ToolOptions options;
    // The extra descriptor open in the tool must not reach the child.
    options.extraDescriptor = true;
    const ToolRun run = runTool("* * * * * ls /proc/self/fd\n", {"-l", "1"}, options);
    // ls's own directory handle is the 3.
    EXPECT_EQ(run.out, "Running command: ls /proc/self/fd \n0\n1\n2\n3\n\n");
}

}  // namespace

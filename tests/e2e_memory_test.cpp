// Under an address-space limit, memory that cannot be had ends the run with a
// message and status 1, after everything printed before it.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

ToolRun runLimited(const std::string& crontab, const std::vector<std::string>& args, rlim_t kibibytes) {
    ToolOptions options;
    options.limits = {{RLIMIT_AS, kibibytes * 1024}};
    return runTool(crontab, args, options);
}

class Memory : public testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
#endif
    }
};

std::string repeated(const std::string& piece, int count) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

constexpr rlim_t limit = 40 * 1024;

TEST_F(Memory, WhatCannotBeHeldIsNamed) {
    struct Case {
        std::string crontab;
        std::vector<std::string> args;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        // An output far beyond the limit, after a command that ran.
        {"* * * * * echo first\n* * * * * head -c 200000000 /dev/zero\n* * * * * echo never\n",
         {"-a"},
         "Running command: echo first \nfirst\n\nRunning command: head -c 200000000 /dev/zero \n",
         "zolvo: cannot hold the command's output: Cannot allocate memory\n"},
        // 8 MB of text fits, but not the list of its four million lines.
        {repeated("a\n", 4'000'000), {"-ra"}, "", "zolvo: cannot hold the crontab: Cannot allocate memory\n"},
        // Nor does a crontab of 50 MB.
        {repeated(std::string(99, 'a') + "\n", 500'000),
         {"-h"},
         "",
         "zolvo: cannot hold the crontab: Cannot allocate memory\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runLimited(c.crontab, c.args, limit);
        EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(run.err, c.err) << testing::PrintToString(c.args);
        EXPECT_EQ(run.status, 1) << testing::PrintToString(c.args);
    }
}

TEST_F(Memory, InACombinedLogTheFailureStandsLast) {
    ToolOptions options;
    options.limits = {{RLIMIT_AS, limit * 1024}};
    options.stderrToStdout = true;
    const ToolRun run =
        runTool("* * * * * echo first\n* * * * * head -c 200000000 /dev/zero\n", {"-a"}, options);
    EXPECT_EQ(run.out,
              "Running command: echo first \nfirst\n\nRunning command: head -c 200000000 /dev/zero \n"
              "zolvo: cannot hold the command's output: Cannot allocate memory\n");
    EXPECT_EQ(run.status, 1);
}

TEST_F(Memory, AnOutputIsHeldUpToTheLimit) {
    // 300 MiB fits with a few MiB to spare, though the next doubling of the
    // buffer (512 MiB) would not.
    constexpr long bytes = 300L << 20;
    const std::string command = "head -c " + std::to_string(bytes) + " /dev/zero";
    ToolOptions options;
    options.limits = {{RLIMIT_AS, 336UL << 20}};
    options.stdoutPath = testing::TempDir() + "zolvo-memory-" + std::to_string(getpid());
    const ToolRun run = runTool("* * * * * " + command + "\n", {"-l", "1"}, options);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    const std::string announce = "Running command: " + command + " \n";
    EXPECT_EQ(std::filesystem::file_size(options.stdoutPath), announce.size() + bytes + 1);
    std::filesystem::remove(options.stdoutPath);
}

TEST_F(Memory, LinesOfMillionsOfFieldsCostAboutTheirOwnSize) {
    // A comment of three million fields, 6 MB: the fields are never all held.
    const std::string crontab = "# " + repeated("x ", 3'000'000) + "\n* * * * * echo after\n";
    const ToolRun run = runLimited(crontab, {"-a"}, limit);
    EXPECT_EQ(run.out, "Running command: echo after \nafter\n\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);

    // A command longer than one process argument may be cannot reach the
    // shell; that is said, after what ran before it.
    const ToolRun tooLong = runLimited("* * * * * echo first\n* * * * * " + repeated("x ", 3'000'000) + "\n",
                                       {"-l", "1", "2"}, limit);
    const std::string ranFirst = "Running command: echo first \nfirst\n\nRunning command: x x ";
    EXPECT_EQ(tooLong.out.substr(0, ranFirst.size()), ranFirst);
    EXPECT_EQ(tooLong.err, "zolvo: cannot start /bin/bash: Argument list too long\n");
    EXPECT_EQ(tooLong.status, 1);
}

}  // namespace

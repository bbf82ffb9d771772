#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

TEST(Runner, MissingShellEndsTheRunWithStatus1) {
    const ToolRun run = runBinary(SHELL_PROBE_BINARY, "", {"/nonexistent/bash", "echo hi"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zolvo: cannot start /nonexistent/bash: No such file or directory\n");
}

TEST(Runner, WorksWithStandardInputAndOutputClosed) {
    // A new pipe then takes exactly 0 and 1.
    // So it does under a limit of three descriptors, with no room above them;
    // a descriptor the tool was given above the limit still stays out of the
    // child.
    ToolOptions options;
    options.closedDescriptors = {0, 1};
    options.extraDescriptor = true;
    std::vector<unsigned long long> limits = {1024};
#ifndef __SANITIZE_ADDRESS__
    limits.push_back(3);  // the address sanitizer's runtime cannot start under so few
#endif
    ToolRun run;
    for (const unsigned long long limit : limits) {
        options.limits = {{RLIMIT_NOFILE, limit}};
        run = runBinary(SHELL_PROBE_BINARY, "", {"/bin/bash", "echo hi; ls /proc/self/fd"}, options);
        EXPECT_EQ(run.status, 0) << limit;
        // ls's own directory handle takes the lowest free descriptor, 0.
        EXPECT_EQ(run.err, "hi\n0\n1\n2\n") << limit;
    }

    // A start that fails still closes the writing end before the run ends:
    // left on the closed standard output, it would take the line printed
    // before, and the write error would never be seen.
    run = runBinary(SHELL_PROBE_BINARY, "", {"/nonexistent/bash", "echo hi", "printed first"}, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "zolvo: cannot start /nonexistent/bash: No such file or directory\n"
              "zolvo: write error: Bad file descriptor\n");
}

TEST(Runner, NoRoomForAPipeIsTooManyOpenFiles) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's runtime cannot start under a limit of 3 or 4 descriptors";
#endif
    struct Case {
        unsigned long long limit;
        std::vector<int> closed;
    };
    // Room for one descriptor only (the loader needs that one to start the
    // probe); standard error stays open for the message.
    const std::vector<Case> cases = {{3, {0}}, {3, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + ", closed " + testing::PrintToString(c.closed));
        ToolOptions options;
        options.closedDescriptors = c.closed;
        options.limits = {{RLIMIT_NOFILE, c.limit}};
        const ToolRun run = runBinary(SHELL_PROBE_BINARY, "", {"/bin/bash", "echo hi"}, options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "zolvo: cannot create a pipe: Too many open files\n");
    }
}

TEST(Runner, FullProcessTableIsWaitedOut) {
    // Root is not bound by the limit on processes, so the tool runs as nobody.
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to start the tool as another user";
    }
    if (getpwnam("nobody") == nullptr) {
        GTEST_SKIP() << "no user nobody";
    }
    if (access("/usr/bin/setpriv", X_OK) != 0 || access("/usr/bin/prlimit", X_OK) != 0) {
        GTEST_SKIP() << "needs setpriv and prlimit (util-linux)";
    }
    // Each command lets go of its output at once and lives on a while, so
    // that with room for only the tool and two children the third start
    // finds the table full until the first one ends.
    const int lines = 8;
    std::string crontab;
    for (int i = 0; i < lines; ++i) {
        crontab += "* * * * * exec sleep 0.3 >&-\n";
    }
    ToolOptions options;
    options.user = "nobody";
    options.limits = {{RLIMIT_NPROC, 3}};
    // The leak checker starts a process of its own at exit, for which the
    // limit leaves no room.
    options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    const ToolRun run = runTool(crontab, {"-a"}, options);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    std::size_t ran = 0;
    for (std::size_t at = run.out.find("Running command: "); at != std::string::npos;
         at = run.out.find("Running command: ", at + 1)) {
        ++ran;
    }
    EXPECT_EQ(ran, std::size_t{lines}) << run.out;
}

// The signal words of a status as signal_state prints them.
unsigned long long signalWord(const std::string& status, const std::string& name) {
    const std::size_t at = status.find(name + ":\t");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << name << " in " << testing::PrintToString(status);
        return 0;
    }
    return std::stoull(status.substr(at + name.size() + 2), nullptr, 16);
}

unsigned long long bits(const std::vector<int>& signals) {
    unsigned long long word = 0;
    for (const int signal : signals) {
        word |= 1ULL << (signal - 1);
    }
    return word;
}

TEST(Runner, ChildStartsWithTheToolsWholeSignalState) {
    struct Case {
        const char* name;
        std::vector<int> ignored;
        std::vector<int> blocked;
        bool internalIgnored;
    };
    const std::vector<Case> cases = {
        {"nothing ignored or blocked", {}, {}, false},
        {"some ignored and blocked", {SIGUSR1, SIGPIPE, SIGRTMIN + 1}, {SIGCHLD, SIGUSR2, SIGRTMIN + 2}, false},
        {"SIGCHLD ignored", {SIGCHLD, SIGHUP}, {SIGTERM}, false},
        // As a program started by the C library's posix_spawn begins.
        {"the library's own signals ignored", {SIGINT}, {SIGCHLD}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOptions options;
        options.ignoredSignals = c.ignored;
        options.blockedSignals = c.blocked;
        options.internalSignalsIgnored = c.internalIgnored;
        // What a program started this way has, and so what the tool starts with.
        const ToolRun start = runBinary(SIGNAL_STATE_BINARY, "", {}, options);
        ASSERT_EQ(start.status, 0) << start.err;
        const unsigned long long internal = c.internalIgnored ? (1ULL << 31) | (1ULL << 32) : 0;
        ASSERT_EQ(signalWord(start.out, "SigIgn"), bits(c.ignored) | internal) << start.out;
        ASSERT_EQ(signalWord(start.out, "SigBlk"), bits(c.blocked)) << start.out;

        const ToolRun child = runBinary(SHELL_PROBE_BINARY, "", {SIGNAL_STATE_BINARY, "x"}, options);
        ASSERT_EQ(child.status, 0) << child.err;
        EXPECT_EQ(child.err, start.out);
    }
}

}  // namespace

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

TEST(Runner, PipeStaysClearOfClosedStandardDescriptors) {
    // With 0 and 1 closed a new pipe would take exactly those two.
    ToolOptions options;
    options.closedDescriptors = {0, 1};
    const ToolRun run = runBinary(SHELL_PROBE_BINARY, "", {"/bin/bash", "echo hi; ls /proc/self/fd"}, options);
    EXPECT_EQ(run.status, 0);
    // ls's own directory handle takes the lowest free descriptor, 0.
    EXPECT_EQ(run.err, "hi\n0\n1\n2\n");
}

// The child's signal state as the kernel reports it: "SigBlk:\t<hex>\nSigIgn:\t<hex>\n".
unsigned long long signalSet(const std::string& status, const std::string& name) {
    const std::size_t at = status.find(name + ":\t");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + name.size() + 2), nullptr, 16);
}

unsigned long long bit(int signal) { return 1ULL << (signal - 1); }

TEST(Runner, ChildStartsWithTheToolsSignalState) {
    // bash resets some signals itself, so the runner starts python3 here: it
    // keeps what it inherited and only adds ignored signals of its own.
    const std::string printStatus =
        "import sys; sys.stderr.write(''.join(l for l in open('/proc/self/status') if l.startswith('Sig')))";

    ToolOptions blockedAtStart;
    blockedAtStart.blockedSignals = {SIGCHLD, SIGUSR2};
    blockedAtStart.ignoredSignals = {SIGUSR1};
    ToolRun run = runBinary(SHELL_PROBE_BINARY, "", {"/usr/bin/python3", printStatus}, blockedAtStart);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(signalSet(run.err, "SigBlk"), bit(SIGCHLD) | bit(SIGUSR2)) << run.err;
    EXPECT_EQ(signalSet(run.err, "SigIgn") & (bit(SIGUSR1) | bit(SIGCHLD)), bit(SIGUSR1)) << run.err;

    ToolOptions ignoredAtStart;
    ignoredAtStart.ignoredSignals = {SIGCHLD};
    run = runBinary(SHELL_PROBE_BINARY, "", {"/usr/bin/python3", printStatus}, ignoredAtStart);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(signalSet(run.err, "SigBlk"), 0u) << run.err;
    EXPECT_EQ(signalSet(run.err, "SigIgn") & bit(SIGCHLD), bit(SIGCHLD)) << run.err;
}

}  // namespace

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/reaper.h"
#include "shell/shell.h"

namespace {

// Recorded before any test runs, as the tool does first in main.
class StartSignals : public testing::Environment {
public:
    void SetUp() override { zolvo::recordStartSignals(); }
};
testing::Environment* const startSignals = testing::AddGlobalTestEnvironment(new StartSignals);

std::string run(const std::string& command) { return std::string(zolvo::shell(command).view()); }

// First, so that also in a run of the whole binary no earlier start comes
// between the recording and the change.
TEST(Shell, ChildGetsTheSignalStateRecordedAtStartNotALaterOne) {
    struct sigaction current {};
    sigaction(SIGUSR1, nullptr, &current);
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    if (current.sa_handler == SIG_IGN || sigismember(&mask, SIGUSR2) == 1) {
        GTEST_SKIP() << "started with SIGUSR1 ignored or SIGUSR2 blocked";
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR1, &ignore, &current);
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    sigprocmask(SIG_BLOCK, &usr2, &mask);
    // grep takes the shell's place, with the state it was started with.
    const std::string status = run("grep -E '^Sig(Ign|Blk):' /proc/self/status");
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGUSR1, &current, nullptr);
    const auto word = [&status](const std::string& name) {
        const std::size_t at = status.find(name + ":\t");
        return at == std::string::npos ? ~0ULL : std::stoull(status.substr(at + name.size() + 2), nullptr, 16);
    };
    EXPECT_EQ(word("SigIgn") & (1ULL << (SIGUSR1 - 1)), 0U) << status;
    EXPECT_EQ(word("SigBlk") & (1ULL << (SIGUSR2 - 1)), 0U) << status;
}

TEST(Shell, GivesBackTheOutputExactly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"echo word", "word\n"},
        {"printf word", "word"},
        {"printf 'a\\r\\nb\\r\\n'", "a\r\nb\r\n"},
        {"printf '\\357\\273\\277bom'", "\xef\xbb\xbf" "bom"},
        {"printf 'a\\000b\\000'", std::string("a\0b\0", 4)},
        {"printf '\\377\\376\\300\\200 \\355\\240\\200'", "\xff\xfe\xc0\x80 \xed\xa0\x80"},
        {"echo oops >&2", ""},
        {"echo word; exit 1", "word\n"},
        {"kill -9 $$", ""},
        {"no-such-command-here", ""},
        {"[ -t 1 ] && echo terminal || echo pipe", "pipe\n"},
        {"for i in 1 2 3; do printf \"p$i\"; sleep 0.05; done", "p1p2p3"},
        // The shell receives the text as given, trailing blank included.
        {"printf '[%s]' \"$BASH_EXECUTION_STRING\" ", "[printf '[%s]' \"$BASH_EXECUTION_STRING\" ]"},
        // A process argument ends at its first NUL.
        {std::string("echo a\0echo b", 13), "a\n"},
    };
    for (const auto& [command, output] : cases) {
        EXPECT_EQ(run(command), output) << testing::PrintToString(command);
    }
}

TEST(Shell, LargeOutputArrivesWholeAndInOrder) {
    std::string expected;
    for (int i = 1; i <= 9'000'000; ++i) {
        expected += std::to_string(i);
        expected += '\n';
    }
    ASSERT_GT(expected.size(), std::size_t{64} << 20);
    const zolvo::ByteBuffer output = zolvo::shell("seq 1 9000000");
    EXPECT_EQ(output.size(), expected.size());
    EXPECT_TRUE(output.view() == expected);
}

TEST(Shell, WaitsForWhatHoldsThePipeOnly) {
    // A background job on the pipe holds the call until it is done.
    EXPECT_EQ(run("(sleep 0.2; echo late) & echo now"), "now\nlate\n");

    // One whose output goes elsewhere does not: it stays blocked on the FIFO
    // until after the call, so a call that waited for it would never return.
    const std::string fifo = testing::TempDir() + "zolvo-shell-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(run("cat '" + fifo + "' >/dev/null 2>&1 & echo now"), "now\n");
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    close(writer);
    std::filesystem::remove(fifo);
}

TEST(Shell, ChildGetsOnlyTheStandardDescriptors) {
    const int inherited = open("/dev/null", O_RDONLY);  // no close-on-exec
    ASSERT_GE(inherited, 3);
    // ls execs in place of the shell; its own directory handle is the 3.
    EXPECT_EQ(run("ls /proc/self/fd"), "0\n1\n2\n3\n");
    close(inherited);
}

TEST(Shell, ChildSharesTheToolsSurroundings) {
    setenv("ZOLVO_SHELL_TEST", "seen", 1);
    EXPECT_EQ(run("echo \"$ZOLVO_SHELL_TEST\""), "seen\n");
    EXPECT_EQ(run("pwd"), std::filesystem::current_path().string() + "\n");
    EXPECT_EQ(run("ps -o pgid= -p $$ | tr -d ' '"), std::to_string(getpgrp()) + "\n");
    // Each call is a fresh shell.
    run("x=1; cd /");
    EXPECT_EQ(run("echo \"${x:-unset} $PWD\""), "unset " + std::filesystem::current_path().string() + "\n");
}

}  // namespace

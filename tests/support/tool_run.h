#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ToolOptions {
    // Written to standard error by the stand-in crontab.
    std::string crontabStderr;
    // No crontab command anywhere in PATH.
    bool withoutCrontab = false;
    // Where the tool's standard output goes instead of being captured.
    std::string stdoutPath;
    // Standard output is a pipe that the test reads to its end, not a file.
    bool stdoutPipe = false;
    // With stdoutPipe: the test leaves the pipe alone; its reading end is the
    // tool's standard input, for the commands to drain, and its writing end
    // is non-blocking, so that the tool's writes fail while it is full.
    bool stdoutPipeDrainedByCommands = false;
    // Standard error goes where standard output goes, as with 2>&1.
    bool stderrToStdout = false;
    // Start the tool with one more descriptor open (not close-on-exec).
    bool extraDescriptor = false;
    // Standard descriptors the tool is started without.
    std::vector<int> closedDescriptors;
    // Signals the tool is started with ignored, and with blocked.
    std::vector<int> ignoredSignals;
    std::vector<int> blockedSignals;
    // Start the tool with the C library's internal signals (32, 33) ignored,
    // as its posix_spawn leaves them; otherwise every signal not in
    // ignoredSignals is at its default, as a shell starts a program.
    bool internalSignalsIgnored = false;
    // Limits the tool is started with, as {RLIMIT_..., value} (soft and hard).
    std::vector<std::pair<int, unsigned long long>> limits;
    // Start the tool as this user and its group instead of the caller (needs
    // root); the run's directory then belongs to that user.
    std::string user;
    // Environment entries added for the tool.
    std::vector<std::string> environment;
    // A run still going after this long is killed, with everything it
    // started, and counts as a failure: a lost end of file hangs, and no
    // test may wait for it until CTest gives up.
    int deadlineSeconds = 10;
};

struct ToolRun {
    std::string out;
    std::string err;
    // Exit status, or 128 + the signal that ended the process.
    int status = -1;
    // How often the stand-in crontab ran.
    int crontabCalls = 0;
};

// Runs `binary` with `args` in a fresh directory whose stand-in `crontab`
// prints `crontabBytes` exactly. The directory is the working directory too.
// The run has a process group of its own, so that a deadline can end it all.
ToolRun runBinary(const std::string& binary, std::string_view crontabBytes, const std::vector<std::string>& args,
                  const ToolOptions& options = {});

ToolRun runTool(std::string_view crontabBytes, const std::vector<std::string>& args, const ToolOptions& options = {});

std::string readFile(const std::string& path);

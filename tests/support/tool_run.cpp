#include "support/tool_run.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// A failed open or write leaves the stream failed and throws, so no test runs against a partly
// written file.
void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// mkdtemp fills in the XXXXXX in place, so the buffer becomes the new directory's path.
std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

// The tool is started through these when limits or another user are asked
// for: posix_spawn sets neither.
const char* const prlimitPath = "/usr/bin/prlimit";
const char* const setprivPath = "/usr/bin/setpriv";

// Builds the prefix that starts the tool: prlimit with one --name=value per limit, then setpriv to
// the named user, each part ending in "--". With neither asked for, the prefix is empty. For
// example, an RLIMIT_NOFILE of 16 alone gives /usr/bin/prlimit --nofile=16 --.
std::vector<std::string> launcherFor(const ToolOptions& options, const std::string& dir) {
    std::vector<std::string> launcher;
    if (!options.limits.empty()) {
        launcher.emplace_back(prlimitPath);
        for (const auto& [resource, value] : options.limits) {
            const char* name = resource == RLIMIT_NPROC    ? "nproc"
                               : resource == RLIMIT_NOFILE ? "nofile"
                               : resource == RLIMIT_STACK  ? "stack"
                               : resource == RLIMIT_AS     ? "as"
                                                           : nullptr;
            // A resource without a name above throws, so no test runs without a limit it asked
            // for.
            if (name == nullptr) {
                throw std::runtime_error("no prlimit option for limit " + std::to_string(resource));
            }
            launcher.push_back("--" + std::string(name) + "=" + std::to_string(value));
        }
        launcher.emplace_back("--");
    }
    if (!options.user.empty()) {
        const passwd* user = getpwnam(options.user.c_str());
        if (user == nullptr) {
            throw std::runtime_error("no user " + options.user);
        }
        if (chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
            throw std::runtime_error("cannot give " + dir + " to " + options.user);
        }
        launcher.insert(launcher.end(), {setprivPath, "--reuid=" + std::to_string(user->pw_uid),
                                         "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "--"});
    }
    return launcher;
}

int countLines(const std::string& text) {
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

// The exit status of `pid`; past the deadline its whole process group is
// killed and the test fails.
int waitWithDeadline(pid_t pid, int deadlineSeconds, const std::string& binary, const std::vector<std::string>& args) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    int status = 0;
    // Polls every 2 ms instead of blocking, so the deadline is checked between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The negative pid targets the child's own process group, so commands it started die
            // too; the blocking waitpid then reaps it.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            // Thrown, so that the test ends here instead of waiting out the
            // deadline of each of its further runs.
            throw std::runtime_error(binary + " " + testing::PrintToString(args) + " did not end within " +
                                     std::to_string(deadlineSeconds) + " s and was killed");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

// Everything up to end of file; `what` names the source in the error.
std::string readToEnd(int fd, const std::string& what) {
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        // A read cut short by a signal is retried; any other error throws.
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return bytes;
        } else if (errno != EINTR) {
            throw std::runtime_error("cannot read " + what + ": " + std::strerror(errno));
        }
    }
}

}  // namespace

// A file that cannot be read is an error of the test itself: reading it as
// empty would let an expectation built from it pass for nothing.
std::string readFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
    // The descriptor is closed on both paths before the result or the error leaves.
    try {
        std::string bytes = readToEnd(fd, path);
        close(fd);
        return bytes;
    } catch (...) {
        close(fd);
        throw;
    }
}

ToolRun runBinary(const std::string& binary, std::string_view crontabBytes, const std::vector<std::string>& args,
                  const ToolOptions& options) {
    const std::string dir = makeTempDir();
    const std::string bin = dir + "/bin";
    std::filesystem::create_directory(bin);
    writeFile(dir + "/crontab.txt", crontabBytes);
    writeFile(dir + "/crontab-stderr.txt", options.crontabStderr);
    if (!options.withoutCrontab) {
        writeFile(bin + "/crontab",
                  "#!/bin/sh\n"
                  "echo >> '" + dir + "/crontab-calls'\n"
                  "/bin/cat '" + dir + "/crontab-stderr.txt' >&2\n"
                  "exec /bin/cat '" + dir + "/crontab.txt'\n");
        chmod((bin + "/crontab").c_str(), 0755);
    }

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Every inherited entry but PATH is kept; PATH is set below.
        if (std::string_view(*entry).substr(0, 5) != "PATH=") {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back(options.withoutCrontab ? "PATH=" + bin : "PATH=" + bin + ":/usr/bin:/bin");
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    // These pointers point into environment's strings, which stay alive and unchanged until
    // posix_spawn has returned.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    // posix_spawn takes argv[0] as the program path without a PATH search, so it is prlimit,
    // setpriv or the binary itself as given.
    std::vector<std::string> argvStorage = launcherFor(options, dir);
    argvStorage.push_back(binary);
    argvStorage.insert(argvStorage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStorage) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // With a caller-given stdoutPath the output stays there and is not read back into run.out.
    const std::string outPath = options.stdoutPath.empty() ? dir + "/stdout" : options.stdoutPath;
    const std::string errPath = dir + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    int outputPipe[2] = {-1, -1};
    if (options.stdoutPipe) {
        // Both ends are close-on-exec; dup2 gives the copies placed at 0 or 1 no such flag, so
        // only those reach the tool.
        if (pipe2(outputPipe, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make a pipe for standard output");
        }
        if (options.stdoutPipeDrainedByCommands) {
            // Here the read end becomes the tool's standard input, so commands it starts read its
            // output back. A full pipe then fails a write instead of blocking the tool.
            fcntl(outputPipe[1], F_SETFL, O_NONBLOCK);
        }
    }
    if (options.stdoutPipeDrainedByCommands) {
        posix_spawn_file_actions_adddup2(&actions, outputPipe[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (options.stdoutPipe) {
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (options.stderrToStdout) {
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // The tool gets only what the test asks for, not what this process was
    // given (CTest leaves its log open in every test).
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // These close after closefrom, so they matter only for 0 to 2: a test can start the tool with
    // a standard descriptor missing.
    for (const int fd : options.closedDescriptors) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    if (options.extraDescriptor) {
        // Opened after closefrom, so descriptor 7 survives and the tool starts with one descriptor
        // beyond the usual three.
        posix_spawn_file_actions_addopen(&actions, 7, "/dev/null", O_RDONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : options.blockedSignals) {
        sigaddset(&blocked, signal);
    }
    // The child's mask is exactly the listed signals, whatever this process blocks.
    posix_spawnattr_setsigmask(&attributes, &blocked);
    // Every other signal at its default. sigaddset refuses the library's
    // internal signals, which its posix_spawn would otherwise leave ignored,
    // so the set starts full and loses only what is to stay ignored.
    sigset_t defaults;
    std::memset(&defaults, 0xff, sizeof defaults);
    for (const int signal : options.ignoredSignals) {
        sigdelset(&defaults, signal);
    }
    if (options.internalSignalsIgnored) {
        // The two bits are cleared directly because sigdelset refuses the internal signals just as
        // sigaddset does, so they are not reset to default in the child.
        defaults.__val[0] &= ~((1UL << 31) | (1UL << 32));
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Process group 0 makes the child lead a new group whose id is its pid, which kill(-pid,
    // SIGKILL) relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    // An ignored signal passes on to the new process; a disposition cannot be
    // set for it otherwise.
    std::vector<struct sigaction> previous(options.ignoredSignals.size());
    for (std::size_t i = 0; i < options.ignoredSignals.size(); ++i) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // Ignored here only around the spawn; the old dispositions are restored right after
        // posix_spawn returns.
        sigaction(options.ignoredSignals[i], &ignore, &previous[i]);
    }
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    for (std::size_t i = 0; i < options.ignoredSignals.size(); ++i) {
        sigaction(options.ignoredSignals[i], &previous[i], nullptr);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (options.stdoutPipe) {
        // This process's copy of the write end must close, or the reader would never see end of
        // file.
        close(outputPipe[1]);
    }
    if (error != 0) {
        throw std::runtime_error("cannot start " + binary);
    }
    ToolRun run;
    // Read while the tool runs, so that it never waits on a full pipe.
    std::thread reader;
    std::exception_ptr readFailure;
    // A pipe drained by commands is read by the tool's children, not here.
    if (options.stdoutPipe && !options.stdoutPipeDrainedByCommands) {
        reader = std::thread([&run, &readFailure, fd = outputPipe[0]] {
            try {
                // run.out and readFailure are written here and read only after join, which orders
                // the accesses.
                run.out = readToEnd(fd, "the tool's standard output");
            } catch (...) {
                readFailure = std::current_exception();
            }
        });
    }
    int status = 0;
    try {
        status = waitWithDeadline(pid, options.deadlineSeconds, binary, args);
    } catch (...) {
        // Joined before rethrowing, since destroying a joinable std::thread calls std::terminate.
        if (reader.joinable()) {
            reader.join();
        }
        throw;
    }
    if (reader.joinable()) {
        reader.join();
    }
    if (options.stdoutPipe) {
        close(outputPipe[0]);
    }
    if (readFailure) {
        std::rethrow_exception(readFailure);
    }

    // A death by signal maps to 128 plus its number, as shells report it; SIGKILL gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.stdoutPath.empty() && !options.stdoutPipe) {
        run.out = readFile(outPath);
    }
    if (!options.stderrToStdout) {
        run.err = readFile(errPath);
    }
    // The stand-in crontab leaves this file only once it has run.
    const std::string calls = dir + "/crontab-calls";
    run.crontabCalls = std::filesystem::exists(calls) ? countLines(readFile(calls)) : 0;
    std::filesystem::remove_all(dir);
    return run;
}

ToolRun runTool(std::string_view crontabBytes, const std::vector<std::string>& args, const ToolOptions& options) {
    return runBinary(ZOLVO_BINARY, crontabBytes, args, options);
}

#include "shell/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "shell/reaper.h"

extern char** environ;

namespace zolvo {

namespace {

constexpr std::size_t readSize = std::size_t{1} << 20;
constexpr int pipeSize = 1 << 20;

// Closes a descriptor when the call is done with it, also when the call
// fails half-way and throws.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    int fd() const { return fd_; }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

struct Pipe {
    Descriptor readEnd;
    Descriptor writeEnd;
};

// With 0, 1 or 2 closed at start an end lands there. That is harmless: both
// ends are close-on-exec, the child's standard output is put in place by
// dup2, and the writing end is closed before anything more is printed or the
// run ends.
Pipe makePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw ShellFailure{ShellFailure::Step::createPipe, errno, nullptr};
    }
    Pipe pipe{Descriptor(fds[0]), Descriptor(fds[1])};
    // A larger pipe means fewer wake-ups for large outputs; the default size
    // is kept where the system refuses.
    fcntl(pipe.writeEnd.fd(), F_SETPIPE_SZ, pipeSize);
    return pipe;
}

// A full process table, or the user's limit on processes, is often only a
// child that has closed its output but not exited yet. Wait it out as shells
// do with fork: the wait grows from 1 ms, and a child's end cuts it short.
int spawnWaitingForRoom(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                        const posix_spawnattr_t* attributes, char* const argv[]) {
    using namespace std::chrono;
    constexpr nanoseconds longestWait = milliseconds(256);
    const auto giveUp = steady_clock::now() + seconds(4);
    nanoseconds wait = milliseconds(1);
    for (;;) {
        const int error = posix_spawn(pid, path, actions, attributes, argv, environ);
        if (error != EAGAIN || steady_clock::now() >= giveUp) {
            return error;
        }
        const timespec pause{0, static_cast<long>(wait.count())};
        nanosleep(&pause, nullptr);
        wait = std::min(wait * 2, longestWait);
    }
}

// Building a spawn's attributes and file actions fails only where the
// library cannot allocate for them: memory that cannot be had.
void holding(int error) {
    if (error != 0) {
        throw ShellFailure{ShellFailure::Step::hold, error, nullptr};
    }
}

// Owns a spawn's attributes or file actions from the moment they are made,
// and destroys them on every way out of the call.
template <typename Object, int (*make)(Object*), int (*destroy)(Object*)>
class SpawnObject {
public:
    SpawnObject() { holding(make(&object_)); }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
    ~SpawnObject() { destroy(&object_); }
    Object* get() { return &object_; }

private:
    Object object_;
};

using SpawnAttributes = SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;
using FileActions =
    SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init, posix_spawn_file_actions_destroy>;

void launch(const char* launchPath, const std::string& command, int outputFd) {
    const ChildSignals& signals = prepareToReapChildren();
    SpawnAttributes attributes;
    holding(posix_spawnattr_setsigmask(attributes.get(), &signals.mask));
    holding(posix_spawnattr_setsigdefault(attributes.get(), &signals.defaults));
    holding(posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    FileActions actions;
    holding(posix_spawn_file_actions_adddup2(actions.get(), outputFd, STDOUT_FILENO));
    // Whatever the tool inherited without close-on-exec stays out of the child.
    const int closeError = posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    if (closeError == EBADF) {
        // Refused where the limit on open files allows no descriptor above
        // 2; any the tool was started with above the limit are then kept
        // from the child by marking them close-on-exec.
        close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    } else {
        holding(closeError);
    }
    char dashC[] = "-c";
    // exec copies the arguments and never writes to them.
    char* argv[] = {const_cast<char*>(launchPath), dashC, const_cast<char*>(command.c_str()), nullptr};
    pid_t pid = 0;
    const int error = spawnWaitingForRoom(&pid, launchPath, actions.get(), attributes.get(), argv);
    if (error != 0) {
        throw ShellFailure{ShellFailure::Step::start, error, launchPath};
    }
}

ByteBuffer readToEnd(int fd) {
    ByteBuffer output;
    for (;;) {
        char* room = output.spare(readSize);
        if (room == nullptr) {
            throw ShellFailure{ShellFailure::Step::hold, errno, nullptr};
        }
        const ssize_t got = read(fd, room, output.spareSize());
        if (got > 0) {
            output.commit(static_cast<std::size_t>(got));
        } else if (got == 0) {
            return output;
        } else if (errno != EINTR) {
            throw ShellFailure{ShellFailure::Step::read, errno, nullptr};
        }
    }
}

}  // namespace

ByteBuffer shellAt(const char* launchPath, const std::string& command) {
    Pipe pipe = makePipe();
    launch(launchPath, command, pipe.writeEnd.fd());
    // Our copy of the writing end must go now, or end of file never comes.
    pipe.writeEnd.close();
    return readToEnd(pipe.readEnd.fd());
}

ByteBuffer shell(const std::string& command) { return shellAt("/bin/bash", command); }

}  // namespace zolvo

#include "shell/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "shell/reaper.h"

extern char** environ;

namespace zolvo {

namespace {

constexpr std::size_t readSize = std::size_t{1} << 20;
constexpr int pipeSize = 1 << 20;

// A tool started with 0, 1 or 2 closed gets its pipe there; keep it clear of
// the standard descriptors so the child's own copies are not disturbed.
int moveAboveStandardDescriptors(int fd) {
    if (fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    if (moved < 0) {
        throw ShellFailure{ShellFailure::Step::createPipe, error, nullptr};
    }
    return moved;
}

struct Pipe {
    int readEnd;
    int writeEnd;
};

Pipe makePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw ShellFailure{ShellFailure::Step::createPipe, errno, nullptr};
    }
    const Pipe pipe{moveAboveStandardDescriptors(fds[0]), moveAboveStandardDescriptors(fds[1])};
    // A larger pipe means fewer wake-ups for large outputs; the default size
    // is kept where the system refuses.
    fcntl(pipe.writeEnd, F_SETPIPE_SZ, pipeSize);
    return pipe;
}

// Closes a descriptor when the call is done with it, also when the call
// fails half-way and throws.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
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

void launch(const char* launchPath, const std::string& command, int outputFd) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &prepareToReapChildren());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error == 0) {
        error = posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    }
    // Whatever the tool inherited without close-on-exec stays out of the child.
    if (error == 0) {
        error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }
    if (error == 0) {
        char dashC[] = "-c";
        // exec copies the arguments and never writes to them.
        char* argv[] = {const_cast<char*>(launchPath), dashC, const_cast<char*>(command.c_str()), nullptr};
        pid_t pid = 0;
        error = posix_spawn(&pid, launchPath, &actions, &attributes, argv, environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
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
    const Pipe pipe = makePipe();
    const Descriptor readEnd(pipe.readEnd);
    Descriptor writeEnd(pipe.writeEnd);
    launch(launchPath, command, writeEnd.fd());
    // Our copy of the writing end must go now, or end of file never comes.
    writeEnd.close();
    return readToEnd(readEnd.fd());
}

ByteBuffer shell(const std::string& command) { return shellAt("/bin/bash", command); }

}  // namespace zolvo

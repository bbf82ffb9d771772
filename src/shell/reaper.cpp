#include "shell/reaper.h"

#include <sys/wait.h>

#include <cerrno>

namespace zolvo {

namespace {

sigset_t startMask;
bool prepared = false;

void reapFinishedChildren(int) {
    const int savedErrno = errno;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = savedErrno;
}

}  // namespace

const sigset_t& prepareToReapChildren() {
    if (prepared) {
        return startMask;
    }
    prepared = true;
    sigprocmask(SIG_SETMASK, nullptr, &startMask);
    struct sigaction current {};
    sigaction(SIGCHLD, nullptr, &current);
    // An ignored SIGCHLD passes on to children through exec, and with it the
    // kernel reaps by itself: leave it as it is. A handler, by contrast, is
    // reset to the default in every child.
    if (current.sa_handler != SIG_IGN) {
        struct sigaction reaper {};
        reaper.sa_handler = reapFinishedChildren;
        sigemptyset(&reaper.sa_mask);
        reaper.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        sigaction(SIGCHLD, &reaper, nullptr);
        // Started with SIGCHLD blocked, the tool unblocks it for itself only;
        // children get the mask given back here.
        sigset_t childSignal;
        sigemptyset(&childSignal);
        sigaddset(&childSignal, SIGCHLD);
        sigprocmask(SIG_UNBLOCK, &childSignal, nullptr);
    }
    return startMask;
}

}  // namespace zolvo

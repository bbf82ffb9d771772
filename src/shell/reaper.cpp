#include "shell/reaper.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zolvo {

namespace {

ChildSignals childSignals;
bool recorded = false;
bool prepared = false;

void reapFinishedChildren(int) {
    const int savedErrno = errno;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = savedErrno;
}

// The kernel's own view of a disposition. The C library's sigaction refuses
// its internal signals (32 and 33), yet those pass through exec like any
// other. The struct is the kernel's as its headers give it for x86-64 and
// AArch64: handler, flags, restorer, a mask of 64 signals. Another
// architecture may order or size it otherwise (MIPS puts the flags first),
// so it is built only where it was checked.
#if !defined(__LP64__) || !(defined(__x86_64__) || defined(__aarch64__))
#error "the kernel's struct sigaction is declared here for x86-64 and AArch64 only; check it for this architecture"
#endif
struct KernelSigaction {
    void* handler;
    unsigned long flags;
    void* restorer;
    unsigned long mask;
};
static_assert(NSIG - 1 == 8 * sizeof(KernelSigaction::mask), "the kernel's mask holds every signal");

bool ignoredAtStart(int signal) {
    KernelSigaction action{};
    if (syscall(SYS_rt_sigaction, signal, nullptr, &action, sizeof action.mask) != 0) {
        return false;
    }
    return action.handler == reinterpret_cast<void*>(SIG_IGN);
}

// sigaddset refuses the internal signals too, so the bit is set by hand in the
// library's plain bit array.
void addSignal(sigset_t& set, int signal) {
    constexpr int bitsPerWord = 8 * sizeof set.__val[0];
    const auto bit = static_cast<unsigned>(signal - 1);
    set.__val[bit / bitsPerWord] |= 1UL << (bit % bitsPerWord);
}

}  // namespace

void recordStartSignals() {
    if (recorded) {
        return;
    }
    recorded = true;
    sigprocmask(SIG_SETMASK, nullptr, &childSignals.mask);
    // posix_spawn ignores the library's internal signals in the child unless
    // they are to be set to their default, and an ignored signal survives
    // exec. So every signal not ignored now is defaulted in the child, as exec
    // alone would leave it; those ignored now stay ignored, as they came.
    sigemptyset(&childSignals.defaults);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (!ignoredAtStart(signal)) {
            addSignal(childSignals.defaults, signal);
        }
    }
}

const ChildSignals& prepareToReapChildren() {
    if (prepared) {
        return childSignals;
    }
    if (!recorded) {
        std::fputs("zolvo: recordStartSignals() was not called before the first child\n", stderr);
        std::abort();
    }
    prepared = true;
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
    return childSignals;
}

}  // namespace zolvo

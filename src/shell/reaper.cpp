#include "shell/reaper.h"

#include <pthread.h>
#include <semaphore.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

namespace zolvo {

namespace {

// Counts children started since the reaper last found none left. Plain
// POSIX objects: they need no destructor, so the process may end while the
// thread still waits on them.
sem_t childStarted;
bool reaperRunning = false;

void* reap(void*) {
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid > 0 || errno == EINTR) {
            continue;
        }
        // No child at the moment (ECHILD): sleep until the next one starts.
        while (sem_wait(&childStarted) != 0) {
        }
    }
    return nullptr;
}

bool startReaper() {
    if (sem_init(&childStarted, 0, 0) != 0) {
        return false;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 64 * 1024);

    // The reaper takes no signal, so signals sent to the process keep going
    // to the main thread, whose mask the children inherit unchanged.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, reap, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace

void noteChildStarted() {
    if (!reaperRunning) {
        // Without a thread the children are reaped when the tool ends; that
        // is the only cost of failing here, so it is not an error.
        reaperRunning = startReaper();
        return;
    }
    sem_post(&childStarted);
}

}  // namespace zolvo

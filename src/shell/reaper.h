#pragma once

#include <signal.h>

namespace zolvo {

// The signal state every child must start with: the mask the tool was started
// with, and the signals to set to their default in the child (all but those
// the tool was started with ignored).
struct ChildSignals {
    sigset_t mask;
    sigset_t defaults;
};

// Records the signal state the process was started with, which every child
// gets. Call it as the first statement of main, before anything can change a
// signal; only the first call records.
void recordStartSignals();

// Children are never waited for by the caller; a SIGCHLD handler reaps each
// one as soon as it ends, so that no zombie lingers. Call before starting a
// child: it sets that up once and gives back what every child must get, from
// the recorded start state. Without one recorded it aborts: the state at this
// point need not be the one the process was started with.
const ChildSignals& prepareToReapChildren();

}  // namespace zolvo

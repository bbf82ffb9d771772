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

// Children are never waited for by the caller; a SIGCHLD handler reaps each
// one as soon as it ends, so that no zombie lingers. Call before starting a
// child: it sets that up once, after recording the state the tool was started
// with, and gives back what every child must get.
const ChildSignals& prepareToReapChildren();

}  // namespace zolvo

#pragma once

#include <signal.h>

namespace zolvo {

// Children are never waited for by the caller; a SIGCHLD handler reaps each
// one as soon as it ends, so that no zombie lingers. Call before starting a
// child: it sets that up once and gives back the signal mask the tool was
// started with, which every child must get unchanged.
const sigset_t& prepareToReapChildren();

}  // namespace zolvo

#pragma once

namespace zolvo {

// Call once after each child is started. Children are never waited for by
// the caller; a background thread, started with the first child, reaps them
// as soon as they end so that no zombie lingers.
void noteChildStarted();

}  // namespace zolvo

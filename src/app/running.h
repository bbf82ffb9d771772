#pragma once

#include <cstdint>

#include "crontab/line_list.h"

namespace zolvo {

// Announces the command of line `forLine`, runs it through the shell and
// prints what it wrote. A comment gives nothing under `errorOnComment`
// false and ends the run with 255 under true.
void runCommand(std::int64_t forLine, const LineList& lineDividedCrontab, bool errorOnComment);

// `-a`: every line in order, comments passed over.
void runEveryLine(const LineList& lineDividedCrontab);

}  // namespace zolvo

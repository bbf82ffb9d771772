#pragma once

#include <string_view>

#include "crontab/line_list.h"

namespace zolvo {

// `-l`: announces the command of `line`, runs it through the shell and prints
// what it wrote. A comment gets the comment message and ends the run with 255.
void runChosenLine(std::string_view line);

// `-a`: every line in order that way, comments passed over.
void runEveryLine(const LineList& lines);

}  // namespace zolvo

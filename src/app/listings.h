#pragma once

#include <cstdint>

#include "crontab/line_list.h"

namespace zolvo {

// `-ra`: every line after its number and one blank.
void printEveryLine(const LineList& lines);

// `-r`: the line at `index` after its number (index + 1) and one blank.
void printChosenLine(std::int64_t index);

}  // namespace zolvo

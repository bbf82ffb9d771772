#pragma once

#include <cstddef>

#include "crontab/line_list.h"

namespace zolvo {

// `-ra`: every line after its number and one blank.
void printEveryLine(const LineList& lines);

// `-r`: the line at `index` after its number (index + 1) and one blank.
void printChosenLine(const LineList& lines, std::size_t index);

}  // namespace zolvo

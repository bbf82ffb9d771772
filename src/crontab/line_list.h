#pragma once

#include <string_view>
#include <vector>

namespace zolvo {

// The non-empty lines of the crontab text, as views into it.
using LineList = std::vector<std::string_view>;

// A line ends at a line feed, except one that directly follows a carriage
// return: that pair is a single character and stays inside the line.
LineList splitLines(std::string_view text);

}  // namespace zolvo

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crontab/line_list.h"

namespace zolvo {

// The blank-separated fields of a line, as views into it. Only a blank that
// stands as a character of its own separates; runs of blanks count as one.
std::vector<std::string_view> splitFields(std::string_view line);

// The command of entry `line` of `splitCrontab`: its fields from the sixth
// on, each followed by one blank (empty for five fields or fewer). A comment
// (first field exactly "#") gives nothing when `errorOnComment` is false;
// when it is true the comment message is printed and the run ends with 255.
std::optional<std::string> parseCrontab(std::int64_t line, const LineList& splitCrontab, bool errorOnComment);

inline constexpr std::string_view commentMessage =
    "The specified line seems to be a comment. Use -r to see the line";

}  // namespace zolvo

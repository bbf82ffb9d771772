#pragma once

#include <string_view>
#include <vector>

#include "crontab/line_list.h"
#include "shell/byte_buffer.h"

namespace zolvo {

// Set once by main, in this order, and only read afterwards.
extern ByteBuffer crontab;
extern LineList lineDividedCrontab;
// The process arguments as given, the program name first. They are compared
// byte for byte, so an argument that is not valid UTF-8 matches nothing.
extern std::vector<std::string_view> args;

}  // namespace zolvo

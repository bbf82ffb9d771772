#pragma once

#include <string_view>

#include "shell/byte_buffer.h"

namespace zolvo {

// Runs `command` through `/bin/bash -c` and gives back everything the command
// wrote to its standard output, once that output has reached end of file. The
// child is not waited for. Failures of the runner itself (no shell, no pipe,
// a failed read, no memory) end the run with status 1.
ByteBuffer shell(std::string_view command);

// The same with another shell path; only tests point it elsewhere.
ByteBuffer shellAt(const char* launchPath, std::string_view command);

}  // namespace zolvo

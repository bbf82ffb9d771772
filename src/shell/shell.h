#pragma once

#include <string>

#include "shell/byte_buffer.h"

namespace zolvo {

// Why the runner could not give back an output; `error` is the errno value.
struct ShellFailure {
    enum class Step { createPipe, start, read, hold };
    Step step;
    int error;
    const char* launchPath;
};

// Runs `command` through `/bin/bash -c` and gives back everything the command
// wrote to its standard output, once that output has reached end of file. The
// child is not waited for. The text reaches the shell up to its first NUL, as
// any process argument does. Throws ShellFailure when the runner itself fails.
// The process must have recorded its start signals first (shell/reaper.h).
ByteBuffer shell(const std::string& command);

// The same with another shell path; only tests point it elsewhere.
ByteBuffer shellAt(const char* launchPath, const std::string& command);

}  // namespace zolvo

#pragma once

#include <cerrno>
#include <new>
#include <string_view>

#include "shell/shell.h"

namespace zolvo {

// How a run ends, besides status 0.
inline constexpr int statusFailed = 1;    // the tool itself could not go on
inline constexpr int statusRefused = 255;  // no argument, or a comment chosen with -l

// Ends the run with statusFailed after one line on standard error,
// "zolvo: <doing> <subject>: <reason>". Standard output is written out and
// closed first; if that fails, the write error follows the line.
[[noreturn]] void failWith(std::string_view doing, std::string_view subject, int error);

[[noreturn]] void failWith(const ShellFailure& failure, std::string_view subject);

// Runs `step`; a runner failure or memory that cannot be had ends the run
// with a message about `subject`, the thing being read or held.
template <typename Step>
decltype(auto) reportingFailures(std::string_view subject, Step step) {
    try {
        return step();
    } catch (const ShellFailure& failure) {
        failWith(failure, subject);
    } catch (const std::bad_alloc&) {
        failWith("cannot hold", subject, ENOMEM);
    }
}

}  // namespace zolvo

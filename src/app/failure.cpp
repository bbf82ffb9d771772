#include "app/failure.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/output.h"

namespace zolvo {

void failWith(std::string_view doing, std::string_view subject, int error) {
    // What was printed goes out first, so that in a combined log the line
    // stands after it. Nothing here allocates: memory may be what failed.
    const bool written = closeOutput();
    std::fprintf(stderr, "zolvo: %.*s %.*s: %s\n", static_cast<int>(doing.size()), doing.data(),
                 static_cast<int>(subject.size()), subject.data(), std::strerror(error));
    if (!written) {
        reportWriteError();
    }
    _exit(statusFailed);
}

void failWith(const ShellFailure& failure, std::string_view subject) {
    switch (failure.step) {
    case ShellFailure::Step::createPipe:
        failWith("cannot create", "a pipe", failure.error);
    case ShellFailure::Step::start:
        failWith("cannot start", failure.launchPath, failure.error);
    case ShellFailure::Step::read:
        failWith("cannot read", subject, failure.error);
    case ShellFailure::Step::hold:
        break;
    }
    failWith("cannot hold", subject, failure.error);
}

}  // namespace zolvo

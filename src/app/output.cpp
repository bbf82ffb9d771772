#include "app/output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/failure.h"

namespace zolvo {

namespace {

// A failed write leaves its data in stdio's buffer and the error flag set, so
// the final flush fails again with the same reason.
void reportWriteError() {
    errno = 0;
    const bool flushFailed = std::fflush(stdout) != 0;
    const int error = errno;
    if (!flushFailed && std::ferror(stdout) == 0) {
        return;
    }
    std::fprintf(stderr, "zolvo: write error: %s\n", std::strerror(flushFailed && error != 0 ? error : EIO));
    _exit(statusFailed);
}

}  // namespace

// Only the main thread prints, so stdio's locking is not needed. Errors are
// judged once, at the end.
void print(std::string_view text) { fwrite_unlocked(text.data(), 1, text.size(), stdout); }

void printLine(std::string_view text) {
    print(text);
    putc_unlocked('\n', stdout);
}

void printNumberedLine(std::int64_t number, std::string_view text) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits - 1, number).ptr;
    *end = ' ';
    print(std::string_view(digits, static_cast<std::size_t>(end + 1 - digits)));
    printLine(text);
}

void checkOutputAtExit() { std::atexit(reportWriteError); }

}  // namespace zolvo

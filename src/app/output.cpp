#include "app/output.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/failure.h"

namespace zolvo {

namespace {

// glibc drops the data of a write that failed, and later writes may
// succeed, so the reason is kept from the moment it is seen.
bool writeFailed = false;
int writeError = 0;

void noteWriteError() {
    if (!writeFailed) {
        writeFailed = true;
        writeError = errno;
    }
}

void closeAtExit() {
    if (!closeOutput()) {
        reportWriteError();
        _exit(statusFailed);
    }
}

}  // namespace

// Only the main thread prints, so stdio's locking is not needed.
void print(std::string_view text) {
    if (fwrite_unlocked(text.data(), 1, text.size(), stdout) != text.size()) {
        noteWriteError();
    }
}

void printLine(std::string_view text) {
    print(text);
    if (putc_unlocked('\n', stdout) == EOF) {
        noteWriteError();
    }
}

void printNumberedLine(std::int64_t number, std::string_view text) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits - 1, number).ptr;
    *end = ' ';
    print(std::string_view(digits, static_cast<std::size_t>(end + 1 - digits)));
    printLine(text);
}

void writeOut() {
    if (std::fflush(stdout) != 0) {
        noteWriteError();
    }
}

bool closeOutput() {
    // As coreutils' close_stdout: closing reports what only it can reveal,
    // and a standard output that was closed from the start is no error as
    // long as nothing was printed to it.
    const bool pending = __fpending(stdout) != 0;
    // Set also by a failed write that no call here saw fail.
    const bool flagged = std::ferror(stdout) != 0;
    errno = 0;
    if (std::fclose(stdout) != 0 && (pending || errno != EBADF)) {
        noteWriteError();
    }
    return !writeFailed && !flagged;
}

void reportWriteError() {
    // A reason that was never seen is not made up.
    if (writeFailed && writeError != 0) {
        std::fprintf(stderr, "zolvo: write error: %s\n", std::strerror(writeError));
    } else {
        std::fputs("zolvo: write error\n", stderr);
    }
}

void checkOutputAtExit() { std::atexit(closeAtExit); }

}  // namespace zolvo

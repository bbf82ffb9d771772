#include "app/output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zolvo {

namespace {

// The first write error, kept so that its reason can be told at the end.
int firstWriteError = 0;

// Only the main thread prints, so stdio's locking is not needed.
void put(std::string_view bytes) {
    if (fwrite_unlocked(bytes.data(), 1, bytes.size(), stdout) != bytes.size() && firstWriteError == 0) {
        firstWriteError = errno != 0 ? errno : EIO;
    }
}

void putNewline() {
    if (putc_unlocked('\n', stdout) == EOF && firstWriteError == 0) {
        firstWriteError = errno != 0 ? errno : EIO;
    }
}

void reportWriteError() {
    errno = 0;
    if (std::fflush(stdout) != 0 && firstWriteError == 0) {
        firstWriteError = errno != 0 ? errno : EIO;
    }
    if (firstWriteError == 0 && std::ferror(stdout) != 0) {
        firstWriteError = EIO;
    }
    if (firstWriteError != 0) {
        std::fprintf(stderr, "zolvo: write error: %s\n", std::strerror(firstWriteError));
        _exit(1);
    }
}

}  // namespace

void printLine(std::string_view text) {
    put(text);
    putNewline();
}

void printNumberedLine(std::int64_t number, std::string_view text) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits - 1, number).ptr;
    *end = ' ';
    put(std::string_view(digits, static_cast<std::size_t>(end + 1 - digits)));
    printLine(text);
}

void checkOutputAtExit() { std::atexit(reportWriteError); }

}  // namespace zolvo

// The least work the tool has to do, as a yardstick for it: read the crontab
// through the shell, cut it into lines, run the chosen commands through the
// shell and print what they wrote, each output held whole before it is
// printed. It trusts its arguments and takes the crontab to be ASCII. Its
// messages are the tool's own texts, so that the two can be compared byte
// for byte.
//
// It must follow the tool's behaviour: run.sh fails when their outputs or
// exit statuses differ on any case it measures, and CI runs it, so a change
// to what the tool prints for those cases is made here too.
//
// Only libc is used, so with --as-needed it loads no C++ runtime: what the
// tool spends beyond this program is its own.
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "app/texts.h"

extern char** environ;

namespace {

[[noreturn]] void die(const char* what) {
    perror(what);
    _exit(1);
}

void writeAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t done = write(STDOUT_FILENO, data, size);
        if (done < 0) {
            die("write");
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
}

// Output is gathered here and written in large pieces; a piece larger than
// the buffer goes straight out.
char out[size_t{1} << 16];
size_t outSize = 0;

void flush() {
    writeAll(out, outSize);
    outSize = 0;
}

void put(const char* data, size_t size) {
    if (size > sizeof out - outSize) {
        flush();
        if (size >= sizeof out) {
            writeAll(data, size);
            return;
        }
    }
    memcpy(out + outSize, data, size);
    outSize += size;
}

void put(std::string_view text) { put(text.data(), text.size()); }

void putNumber(int64_t value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--p = '-';
    }
    put(p, static_cast<size_t>(end - p));
}

// A mapping that grows in place, as large outputs need.
struct Bytes {
    char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;

    void reserveMore(size_t room) {
        if (capacity - size >= room) {
            return;
        }
        size_t wanted = capacity == 0 ? size_t{1} << 16 : capacity;
        while (wanted - size < room) {
            wanted *= 2;
        }
        void* grown = data == nullptr ? mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                      : mremap(data, capacity, wanted, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) {
            die("mmap");
        }
        data = static_cast<char*>(grown);
        capacity = wanted;
    }
};

// Runs `command` under /bin/bash -c and puts its whole standard output into
// `into`, replacing what was there.
void runShell(const char* command, Bytes& into) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        die("pipe2");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>("/bin/bash"), const_cast<char*>("-c"), const_cast<char*>(command), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/bin/bash", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        die("posix_spawn");
    }
    close(fds[1]);
    into.size = 0;
    for (;;) {
        into.reserveMore(size_t{1} << 16);
        const ssize_t got = read(fds[0], into.data + into.size, into.capacity - into.size);
        if (got > 0) {
            into.size += static_cast<size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            die("read");
        }
    }
    close(fds[0]);
    // Like the tool, go on as soon as the output ends; children that have
    // ended by the next start are reaped then, without waiting.
    (void)pid;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

struct Line {
    const char* data;
    size_t size;
};

// Calls onLine for every non-empty line; a line feed right after a carriage
// return does not end a line.
template <typename OnLine>
void forEachLine(const Bytes& text, OnLine onLine) {
    const char* const begin = text.data;
    const size_t size = text.size;
    size_t start = 0;
    size_t from = 0;
    while (from < size) {
        const char* found = static_cast<const char*>(memchr(begin + from, '\n', size - from));
        if (found == nullptr) {
            break;
        }
        const size_t at = static_cast<size_t>(found - begin);
        from = at + 1;
        if (at > 0 && begin[at - 1] == '\r') {
            continue;
        }
        if (at > start) {
            onLine(Line{begin + start, at - start});
        }
        start = at + 1;
    }
    if (size > start) {
        onLine(Line{begin + start, size - start});
    }
}

Bytes commandOutput;
char* command = nullptr;
size_t commandCapacity = 0;

// Announces and runs the command of `line`; a comment ends the run under
// `stopOnComment` and is passed over otherwise.
void runLine(Line line, bool stopOnComment) {
    if (commandCapacity < line.size + 2) {
        free(command);
        commandCapacity = line.size + 2;
        command = static_cast<char*>(malloc(commandCapacity));
        if (command == nullptr) {
            die("malloc");
        }
    }
    size_t commandSize = 0;
    size_t field = 0;
    size_t i = 0;
    while (i < line.size) {
        if (line.data[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < line.size && line.data[end] != ' ') {
            ++end;
        }
        if (field == 0 && end - i == 1 && line.data[i] == '#') {
            if (stopOnComment) {
                put(zolvo::texts::comment);
                put("\n");
                flush();
                _exit(255);
            }
            return;
        }
        if (field >= 5) {
            memcpy(command + commandSize, line.data + i, end - i);
            commandSize += end - i;
            command[commandSize++] = ' ';
        }
        ++field;
        i = end;
    }
    command[commandSize] = '\0';
    put(zolvo::texts::announce);
    put(command, commandSize);
    put("\n");
    // As the tool: what was printed leaves before the command starts.
    flush();
    runShell(command, commandOutput);
    put(commandOutput.data, commandOutput.size);
    put("\n");
}

bool parseNumber(const char* text, int64_t& value) {
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (*text == '\0') {
        return false;
    }
    int64_t result = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') {
            return false;
        }
        result = result * 10 + (*text - '0');
    }
    value = negative ? -result : result;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Bytes crontab;
    runShell("crontab -l", crontab);
    if (argc < 2) {
        return 2;
    }
    const char* const option = argv[1];
    if (strcmp(option, "-ra") == 0) {
        int64_t number = 0;
        forEachLine(crontab, [&number](Line line) {
            putNumber(++number);
            put(" ");
            put(line.data, line.size);
            put("\n");
        });
    } else if (strcmp(option, "-a") == 0) {
        forEachLine(crontab, [](Line line) { runLine(line, false); });
    } else if (strcmp(option, "-r") == 0 || strcmp(option, "-l") == 0) {
        // Numbered lines are picked at random, so they are indexed first.
        Line* lines = nullptr;
        size_t count = 0;
        size_t capacity = 0;
        forEachLine(crontab, [&](Line line) {
            if (count == capacity) {
                capacity = capacity == 0 ? 1024 : capacity * 2;
                lines = static_cast<Line*>(realloc(lines, capacity * sizeof *lines));
                if (lines == nullptr) {
                    die("realloc");
                }
            }
            lines[count++] = line;
        });
        const bool run = option[1] == 'l';
        for (int i = 2; i < argc; ++i) {
            int64_t number = 0;
            if (!parseNumber(argv[i], number)) {
                continue;
            }
            if (number < 1 || static_cast<uint64_t>(number) > count) {
                put(zolvo::texts::boundsBefore);
                putNumber(number);
                put(zolvo::texts::boundsAfter);
                put("\n");
            } else if (run) {
                runLine(lines[number - 1], true);
            } else {
                putNumber(number);
                put(" ");
                put(lines[number - 1].data, lines[number - 1].size);
                put("\n");
            }
        }
    }
    flush();
    return 0;
}

/* with_args FILE PROGRAM [ARGS...]: starts PROGRAM with ARGS and then every
 * blank-separated word of FILE as its arguments. A command line of 100,000
 * line numbers is too long for one hyperfine argument, so it goes through
 * here; built static, so that it costs one exec and little else. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static char text[1 << 22];
static char* args[1 << 19];

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: with_args FILE PROGRAM [ARGS...]\n", stderr);
        return 127;
    }
    const int fd = open(argv[1], O_RDONLY);
    const ssize_t size = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
    if (size < 0) {
        perror(argv[1]);
        return 127;
    }
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        args[count++] = argv[i];
    }
    char* const end = text + size;
    for (char* p = text; p < end && count < (int)(sizeof args / sizeof *args) - 1;) {
        while (p < end && (*p == ' ' || *p == '\n')) {
            *p++ = '\0';
        }
        if (p < end) {
            args[count++] = p;
        }
        while (p < end && *p != ' ' && *p != '\n') {
            ++p;
        }
    }
    args[count] = NULL;
    execv(args[0], args);
    perror(args[0]);
    return 127;
}

// Prints the signal lines of its own /proc/self/status ("SigBlk:\t...") to
// standard output and changes nothing first, so that it shows the state it
// was started with. Arguments are passed over.
#include <cstdio>
#include <cstring>

int main() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return 1;
    }
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "SigBlk:", 7) == 0 || std::strncmp(line, "SigIgn:", 7) == 0) {
            std::fputs(line, stdout);
        }
    }
    return 0;
}

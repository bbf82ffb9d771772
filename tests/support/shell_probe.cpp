// Runs one command through the shell runner and writes what it captured to
// standard error, so that it can be started with standard output closed:
// shell_probe LAUNCH_PATH COMMAND [LINE]
// LINE, when given, is printed first through the tool's own output, which
// checks at the end that standard output was written.
#include <cstdio>

#include "app/failure.h"
#include "app/output.h"
#include "shell/reaper.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    zolvo::recordStartSignals();
    if (argc != 3 && argc != 4) {
        return 2;
    }
    if (argc == 4) {
        zolvo::checkOutputAtExit();
        zolvo::printLine(argv[3]);
    }
    const zolvo::ByteBuffer output =
        zolvo::reportingFailures("the command's output", [argv] { return zolvo::shellAt(argv[1], argv[2]); });
    std::fwrite(output.view().data(), 1, output.size(), stderr);
    return 0;
}

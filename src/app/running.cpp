#include "app/running.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "app/failure.h"
#include "app/output.h"
#include "app/texts.h"
#include "crontab/line_parser.h"
#include "shell/shell.h"

namespace zolvo {

namespace {

std::optional<std::string> commandOf(std::string_view line) {
    return reportingFailures("the command", [line] { return commandOfLine(line); });
}

void runCommand(const std::string& command) {
    // Two pieces, so that a long command is not copied once more.
    print(texts::announce);
    printLine(command);
    // Everything printed so far leaves before the command starts: a run
    // stopped during it keeps what the earlier commands wrote, and what this
    // one writes to standard error stands after its announce line.
    writeOut();
    const ByteBuffer output = reportingFailures("the command's output", [&command] { return shell(command); });
    printLine(output.view());
}

}  // namespace

void runChosenLine(std::string_view line) {
    const std::optional<std::string> command = commandOf(line);
    if (!command) {
        printLine(texts::comment);
        std::exit(statusRefused);
    }
    runCommand(*command);
}

void runEveryLine(const LineList& lines) {
    for (const std::string_view line : lines) {
        if (const std::optional<std::string> command = commandOf(line)) {
            runCommand(*command);
        }
    }
}

}  // namespace zolvo

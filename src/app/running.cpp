#include "app/running.h"

#include <string>

#include "app/output.h"
#include "crontab/line_parser.h"
#include "shell/shell.h"

namespace zolvo {

void runCommand(std::int64_t forLine, const LineList& lineDividedCrontab, bool errorOnComment) {
    const std::optional<std::string> command = parseCrontab(forLine, lineDividedCrontab, errorOnComment);
    if (!command) {
        return;
    }
    printLine("Running command: " + *command);
    const ByteBuffer output = shell(*command);
    printLine(output.view());
}

void runEveryLine(const LineList& lineDividedCrontab) {
    const auto lineCount = static_cast<std::int64_t>(lineDividedCrontab.size());
    for (std::int64_t line = 0; line < lineCount; ++line) {
        runCommand(line, lineDividedCrontab, false);
    }
}

}  // namespace zolvo

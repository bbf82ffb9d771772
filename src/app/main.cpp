#include <cstdlib>
#include <span>
#include <string_view>

#include "app/failure.h"
#include "app/line_numbers.h"
#include "app/listings.h"
#include "app/output.h"
#include "app/running.h"
#include "app/texts.h"
#include "crontab/line_list.h"
#include "shell/reaper.h"

namespace {

void printUsage() { zolvo::printLine(zolvo::texts::usage); }

}  // namespace

int main(int argc, char** argv) {
    using namespace zolvo;
    // Children get the signal state the tool was started with, so it is
    // taken before anything here could change it.
    recordStartSignals();
    checkOutputAtExit();

    // The crontab is read first, on every call, whatever the arguments. The
    // lines are views into its text, which therefore lives for the whole run.
    const ByteBuffer crontab = reportingFailures("the crontab", readCrontab);
    const LineList lines = reportingFailures("the crontab", [&crontab] { return splitLines(crontab.view()); });
    const std::span<char* const> args(argv, static_cast<std::size_t>(argc));

    if (args.size() < 2) {
        printUsage();
        std::exit(statusRefused);
    }
    const std::string_view option = args[1];
    const std::span<char* const> numbers = args.subspan(2);
    if (option == "-l") {
        forEachLineNumber(numbers, lines.size(), [&lines](std::size_t index) { runChosenLine(lines[index]); });
    } else if (option == "-r") {
        forEachLineNumber(numbers, lines.size(), [&lines](std::size_t index) { printChosenLine(lines, index); });
    } else if (!numbers.empty()) {
        printLine(texts::singleArgument);
        printUsage();
    }
    // Independent tests: after the message above, the option's own action still follows.
    if (option == "-a") {
        runEveryLine(lines);
    }
    if (option == "-h") {
        printUsage();
    }
    if (option == "-ra") {
        printEveryLine(lines);
    }
    return 0;
}

#include <cstdlib>
#include <string_view>

#include "app/line_numbers.h"
#include "app/listings.h"
#include "app/output.h"
#include "app/running.h"
#include "app/state.h"
#include "app/usage.h"
#include "crontab/crontab_text.h"

namespace {

constexpr std::string_view singleArgumentMessage =
    "Zolvo currently only takes a single argument, with the exception of -r or -l that also take line numbers. \n";

}  // namespace

int main(int argc, char** argv) {
    using namespace zolvo;
    checkOutputAtExit();

    // The crontab is read first, on every call, whatever the arguments.
    crontab = readCrontab();
    lineDividedCrontab = splitLines(crontab.view());
    args.assign(argv, argv + argc);

    if (args.size() < 2) {
        printUsage();
        std::exit(-1);
    }
    const std::string_view option = args[1];
    if (option == "-l") {
        forEachLineNumber([](std::int64_t index) { runCommand(index, lineDividedCrontab, true); });
    } else if (option == "-r") {
        forEachLineNumber(printChosenLine);
    } else if (args.size() > 2) {
        printLine(singleArgumentMessage);
        printUsage();
    }
    // Independent tests: after the message above, the option's own action still follows.
    if (option == "-a") {
        runEveryLine(lineDividedCrontab);
    }
    if (option == "-h") {
        printUsage();
    }
    if (option == "-ra") {
        printEveryLine(lineDividedCrontab);
    }
    return 0;
}

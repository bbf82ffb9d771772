#include "app/listings.h"

#include "app/output.h"
#include "app/state.h"

namespace zolvo {

void printEveryLine(const LineList& lines) {
    std::int64_t number = 0;
    for (const std::string_view line : lines) {
        printNumberedLine(++number, line);
    }
}

void printChosenLine(std::int64_t index) {
    printNumberedLine(index + 1, lineDividedCrontab[static_cast<std::size_t>(index)]);
}

}  // namespace zolvo

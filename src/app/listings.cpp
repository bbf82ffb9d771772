/*
 * Prints crontab lines after their 1-based numbers through printNumberedLine; the caller keeps
 * index below lines.size().
 */
#include "app/listings.h"

#include <cstdint>

#include "app/output.h"

namespace zolvo {

void printEveryLine(const LineList& lines) {
    std::int64_t number = 0;
    for (const std::string_view line : lines) {
        printNumberedLine(++number, line);
    }
}

void printChosenLine(const LineList& lines, std::size_t index) {
    printNumberedLine(static_cast<std::int64_t>(index) + 1, lines[index]);
}

}  // namespace zolvo

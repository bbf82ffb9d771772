#pragma once

#include <cstdint>
#include <string_view>

namespace zolvo {

// Standard output keeps stdio's default buffering: line by line on a
// terminal, in blocks otherwise, written out when the process ends.

// Writes `text` as it is.
void print(std::string_view text);

// Writes `text` and one line feed.
void printLine(std::string_view text);

// Writes the decimal number, one blank, `text` and one line feed.
void printNumberedLine(std::int64_t number, std::string_view text);

// Makes every end of the run check that standard output was written; if it
// was not, the run reports the write error and ends with status 1.
void checkOutputAtExit();

}  // namespace zolvo

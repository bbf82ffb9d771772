#pragma once

#include <cstdint>
#include <string_view>

namespace zolvo {

// Writes `text` and one line feed to standard output, through stdio's own
// buffering.
void printLine(std::string_view text);

// Writes the decimal number, one blank, `text` and one line feed.
void printNumberedLine(std::int64_t number, std::string_view text);

// Makes every end of the run check that standard output was written; if it
// was not, the run reports the write error and ends with status 1.
void checkOutputAtExit();

}  // namespace zolvo

#pragma once

#include <cstdint>
#include <string_view>

namespace zolvo {

// Standard output keeps stdio's default buffering: line by line on a
// terminal, in blocks otherwise. The first write that fails is remembered
// with its reason and reported when the run ends; the run goes on.

// Writes `text` as it is.
void print(std::string_view text);

// Writes `text` and one line feed.
void printLine(std::string_view text);

// Writes the decimal number, one blank, `text` and one line feed.
void printNumberedLine(std::int64_t number, std::string_view text);

// Hands what standard output holds to the system now, so that a run ended
// by a signal or a failure has lost none of it.
void writeOut();

// Closes standard output, as the last step of every run. False when
// anything printed could not be written.
bool closeOutput();

// Says on standard error why standard output could not be written.
void reportWriteError();

// Makes every normal end of the run close standard output; if anything
// could not be written, the run reports the write error and ends with
// status 1.
void checkOutputAtExit();

}  // namespace zolvo

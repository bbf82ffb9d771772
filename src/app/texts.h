/*
 * Holds the fixed texts the tool prints as constexpr views, so printing them needs no allocation.
 */
#pragma once

#include <string_view>

// Everything the tool itself says on standard output.
namespace zolvo::texts {

// Printed through printLine, which gives the last line its line feed; the line of eight blanks
// belongs to the text.
inline constexpr std::string_view usage =
    "Usage and help:\n"
    "Zolvo: Pellimar\n"
    "Execute commands from your crontab\n"
    "\n"
    "        \n"
    "        -a      Execute all commands in your crontab\n"
    "        -l #    Execute the specified line number (#). Multiple line numbers can be specified seperated by "
    "spaces.\n"
    "        -r #    Read the specified line number (#). Multiple line numbers can be specified seperated by "
    "spaces.\n"
    "        -ra     Read the whole crontab with line numbers\n"
    "        -h      Print this usage message\n"
    "\n"
    "To see or edit your crontab please use the crontab command with either -l or -e respectively";

// Ends in a blank and a line feed, and printLine adds another, so an empty line follows it.
inline constexpr std::string_view singleArgument =
    "Zolvo currently only takes a single argument, with the exception of -r or -l that also take line numbers. \n";

inline constexpr std::string_view comment = "The specified line seems to be a comment. Use -r to see the line";

// Printed with print, not printLine, so the command follows on the same line.
inline constexpr std::string_view announce = "Running command: ";

// "Specified line: <number>, is out of crontab bounds"
inline constexpr std::string_view boundsBefore = "Specified line: ";
// The number goes between the two pieces, and BoundsMessage asserts that both pieces and 20 digits
// fit its 64 bytes.
inline constexpr std::string_view boundsAfter = ", is out of crontab bounds";

}  // namespace zolvo::texts

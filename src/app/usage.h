/*
 * Declares the help text and the function that prints it with one line feed added.
 */
#pragma once

#include <string_view>

namespace zolvo {

// Has no trailing line feed; printUsage supplies it.
inline constexpr std::string_view usageText =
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

// Goes through printLine, so a failed write is remembered and reported at the end instead of
// stopping the run.
void printUsage();

}  // namespace zolvo

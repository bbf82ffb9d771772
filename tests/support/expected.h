/*
 * Expected tool texts shared by tests: the usage fixture and the surplus-argument message.
 */
#pragma once

#include <string>

#include "support/tool_run.h"

inline const std::string usage = readFile(FIXTURE_DIR "/usage.txt");
inline const std::string singleArgumentMessage =
    "Zolvo currently only takes a single argument, with the exception of -r or -l that also take line numbers. \n\n";

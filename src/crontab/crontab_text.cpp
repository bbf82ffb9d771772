/*
 * Gets the user's crontab text by running "crontab -l" through the shell runner.
 */
#include "crontab/crontab_text.h"

#include "shell/shell.h"

namespace zolvo {

ByteBuffer readCrontab() { return shell("crontab -l"); }

}  // namespace zolvo

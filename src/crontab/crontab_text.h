#pragma once

#include "shell/byte_buffer.h"

namespace zolvo {

// The user's crontab: the whole standard output of "crontab -l".
ByteBuffer readCrontab();

}  // namespace zolvo

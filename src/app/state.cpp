/*
 * Defines the shared run state declared in state.h, each object default-constructed.
 */
#include "app/state.h"

namespace zolvo {

ByteBuffer crontab;
LineList lineDividedCrontab;
std::vector<std::string_view> args;

}  // namespace zolvo

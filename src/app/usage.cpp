#include "app/usage.h"

#include "app/output.h"

namespace zolvo {

// printLine appends the final line feed that usageText lacks.
void printUsage() { printLine(usageText); }

}  // namespace zolvo

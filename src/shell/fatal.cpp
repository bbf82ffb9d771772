/*
 * Prints one error line and exits with status 1; failWith gets its reason text from strerror.
 */
#include "shell/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zolvo {

void failWithReason(std::string_view what, std::string_view reason) {
    // %.*s takes each view's length, so a view with no terminating NUL prints only its own bytes.
    std::fprintf(stderr, "zolvo: %.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(reason.size()), reason.data());
    std::exit(1);
}

void failWith(std::string_view what, int errorNumber) { failWithReason(what, std::strerror(errorNumber)); }

}  // namespace zolvo

#pragma once

#include <string_view>

namespace zolvo {

// Ends the run with status 1 after one line on standard error,
// "zolvo: <what>: <reason>".
[[noreturn]] void failWithReason(std::string_view what, std::string_view reason);

// The same, with the system's text for `errorNumber` as the reason.
[[noreturn]] void failWith(std::string_view what, int errorNumber);

}  // namespace zolvo

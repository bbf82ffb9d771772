#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolvo {

// An optional "+" or "-", then one or more ASCII digits and nothing else,
// within the signed 64-bit range; anything else is no number.
std::optional<std::int64_t> parseLineNumber(std::string_view text);

std::string boundsMessage(std::int64_t number);

// Takes the arguments after the option one by one: a number that names a
// line goes to `action` as its 0-based index, another number gets the bounds
// message, and an argument that is no number is passed over.
void forEachLineNumber(void (*action)(std::int64_t index));

}  // namespace zolvo

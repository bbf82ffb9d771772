#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/output.h"

namespace zolvo {

// An optional "+" or "-", then one or more ASCII digits and nothing else,
// within the signed 64-bit range; anything else is no number.
std::optional<std::int64_t> parseLineNumber(std::string_view text);

// "Specified line: <number>, is out of crontab bounds", built in place:
// printing it must not fail for want of memory.
class BoundsMessage {
public:
    explicit BoundsMessage(std::int64_t number);
    std::string_view text() const { return {text_, size_}; }

private:
    char text_[64];
    std::size_t size_;
};

// Takes the arguments after -l or -r one by one: a number that names one of
// `lineCount` lines goes to `action` as its 0-based index, another number
// gets the bounds message, and an argument that is no number is passed over.
template <typename Action>
void forEachLineNumber(std::span<char* const> arguments, std::size_t lineCount, Action action) {
    for (const std::string_view argument : arguments) {
        const std::optional<std::int64_t> number = parseLineNumber(argument);
        if (!number) {
            continue;
        }
        if (*number >= 1 && static_cast<std::uint64_t>(*number) <= lineCount) {
            action(static_cast<std::size_t>(*number - 1));
        } else {
            printLine(BoundsMessage(*number).text());
        }
    }
}

}  // namespace zolvo

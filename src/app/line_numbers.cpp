#include "app/line_numbers.h"

#include <algorithm>
#include <charconv>

#include "app/output.h"
#include "app/state.h"

namespace zolvo {

std::optional<std::int64_t> parseLineNumber(std::string_view text) {
    // from_chars takes a "-" but no "+", so the sign is checked here and the
    // digits after it must be bare: "+-1" and "-+1" are no numbers.
    const bool negative = text.starts_with('-');
    std::string_view digits = text;
    if (negative || text.starts_with('+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::string_view numeral = negative ? text : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(numeral.data(), numeral.data() + numeral.size(), value);
    if (error != std::errc{} || end != numeral.data() + numeral.size()) {
        return std::nullopt;
    }
    return value;
}

std::string boundsMessage(std::int64_t number) {
    return "Specified line: " + std::to_string(number) + ", is out of crontab bounds";
}

void forEachLineNumber(void (*action)(std::int64_t index)) {
    const auto lineCount = static_cast<std::int64_t>(lineDividedCrontab.size());
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::optional<std::int64_t> number = parseLineNumber(args[i]);
        if (!number) {
            continue;
        }
        if (*number >= 1 && *number <= lineCount) {
            action(*number - 1);
        } else {
            printLine(boundsMessage(*number));
        }
    }
}

}  // namespace zolvo

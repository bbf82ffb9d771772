/*
 * Turns argument text into line numbers and builds the out-of-bounds message without allocating.
 * parseLineNumber checks the sign and digits itself before handing the numeral to from_chars,
 * which also turns away values outside the signed 64-bit range; BoundsMessage writes its text into
 * a fixed member array.
 */
#include "app/line_numbers.h"

#include <algorithm>
#include <charconv>

#include "app/texts.h"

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
    // A leading "-" stays in the numeral because from_chars reads it, while a "+" is dropped:
    // "+42" becomes "42", and "-42" stays as it is.
    const std::string_view numeral = negative ? text : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(numeral.data(), numeral.data() + numeral.size(), value);
    // An out-of-range numeral such as "9223372036854775808" fails here, so it gives no number
    // instead of a wrapped value.
    if (error != std::errc{} || end != numeral.data() + numeral.size()) {
        return std::nullopt;
    }
    return value;
}

BoundsMessage::BoundsMessage(std::int64_t number) {
    // 20 bytes cover the longest int64 in decimal, "-9223372036854775808", so to_chars cannot run
    // out of room.
    static_assert(texts::boundsBefore.size() + 20 + texts::boundsAfter.size() <= sizeof text_);
    char* end = std::copy(texts::boundsBefore.begin(), texts::boundsBefore.end(), text_);
    end = std::to_chars(end, text_ + sizeof text_, number).ptr;
    end = std::copy(texts::boundsAfter.begin(), texts::boundsAfter.end(), end);
    size_ = static_cast<std::size_t>(end - text_);
}

}  // namespace zolvo

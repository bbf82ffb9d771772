/*
 * Checks that parseLineNumber accepts only an optional single sign followed by ASCII decimal
 * digits, with any number of leading zeros, within the int64 range. Everything else must give
 * nullopt, and BoundsMessage must print its value as a plain decimal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/line_numbers.h"

namespace {

using zolvo::parseLineNumber;

TEST(LineNumber, ParsesSignedDecimalWithinRange) {
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
    // Both int64 limits are accepted, and one past either is refused below, so overflow must be
    // caught rather than wrapped.
    const std::vector<std::pair<std::string, std::int64_t>> numbers = {
        {"1", 1},        {"+1", 1},      {"01", 1},
        {"0001", 1},     {"3", 3},       {"4", 4},
        {"0", 0},        {"+0", 0},      {"-0", 0},
        {"000", 0},      {"-1", -1},     {"-0003", -3},
        {"+17", 17},     {"007", 7},     {std::string(30, '0') + "1", 1},
        {"9223372036854775807", largest}, {"-9223372036854775808", smallest},
    };
    for (const auto& [text, value] : numbers) {
        EXPECT_EQ(parseLineNumber(text), std::optional<std::int64_t>(value)) << text;
    }
}

TEST(LineNumber, RefusesEverythingElse) {
    // The last entry is "1" followed by a NUL byte, so the whole length of the text counts, not
    // just the part before the NUL.
    const std::vector<std::string> notNumbers = {
        "9223372036854775808", "-9223372036854775809", "99999999999999999999",
        "", "+", "-", "+-1", "-+1", "--1", "++1", "1-", "1+",
        " 1", "1 ", "\t1", "1\t", "1.0", "1e2", "0x1", "1_000", "1,2", "2a", "a",
        "-l", "-r", "-a", "-ra", "-h",
        "\xd9\xa3",      // ARABIC-INDIC DIGIT THREE
        "\xef\xbc\x91",  // FULLWIDTH DIGIT ONE
        "\xff" "1",      // not UTF-8
        std::string("1\0", 2),
    };
    for (const std::string& text : notNumbers) {
        EXPECT_EQ(parseLineNumber(text), std::nullopt) << testing::PrintToString(text);
    }
}

TEST(LineNumber, BoundsMessageShowsThePlainValue) {
    EXPECT_EQ(zolvo::BoundsMessage(0).text(), "Specified line: 0, is out of crontab bounds");
    EXPECT_EQ(zolvo::BoundsMessage(-3).text(), "Specified line: -3, is out of crontab bounds");
    // The int64 minimum has no positive counterpart, which a printer that negated the value first
    // could not show.
    EXPECT_EQ(zolvo::BoundsMessage(std::numeric_limits<std::int64_t>::min()).text(),
              "Specified line: -9223372036854775808, is out of crontab bounds");
}

}  // namespace

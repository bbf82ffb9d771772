/*
 * Checks the -r and -ra listings: each line is printed after its number and a blank. Empty lines
 * are neither printed nor counted. A number out of range prints a bounds message, and the run
 * still ends with status 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected.h"
#include "support/tool_run.h"

namespace {

// The empty third text line is skipped, so the last job is numbered 3, as three shows.
const std::string threeLines = "0 0 * * * echo one\n# 1 2 3 4 5 echo two\n\n30 6 * * 1 echo three\n";
const std::string one = "1 0 0 * * * echo one\n";
const std::string two = "2 # 1 2 3 4 5 echo two\n";
const std::string three = "3 30 6 * * 1 echo three\n";

std::string bounds(const std::string& number) { return "Specified line: " + number + ", is out of crontab bounds\n"; }

struct ListingCase {
    std::string crontab;
    std::vector<std::string> args;
    std::string out;
};

TEST(Listing, ChosenLinesInArgumentOrder) {
    // Numbers take an optional sign and leading zeros and are echoed as parsed, so -0003 shows -3
    // and +0 shows 0. Values past the 64-bit signed range, a lone or doubled sign, blanks,
    // decimals and any other argument, -h or -r included, show nothing.
    const std::vector<ListingCase> cases = {
        {threeLines, {"-r", "2", "9", "x", "2"}, two + bounds("9") + two},
        {threeLines, {"-r", "+3", "03", "3"}, three + three + three},
        {threeLines, {"-r", "3", "1"}, three + one},
        {threeLines, {"-r", "1", "-h"}, one},
        {threeLines, {"-r", "1", "-r", "2"}, one + two},
        {"", {"-r", "1", "0", "-1", "3"}, bounds("1") + bounds("0") + bounds("-1") + bounds("3")},
        {"\n\n", {"-r", "1"}, bounds("1")},
        // Every value shows as parsed; what is no number shows nothing.
        {threeLines,
         {"-r", "1", "+1", "01", "0001", "4", "0", "+0", "-0", "000", "-1", "-0003", "+17", "9223372036854775807",
          "-9223372036854775808", "9223372036854775808", "-9223372036854775809", "", "+", "-", "+-1", "--1", " 1",
          "1 ", "1.0", "1e2", "0x1", "2a", "-l", "-ra", "\xef\xbc\x91"},
         one + one + one + one + bounds("4") + bounds("0") + bounds("0") + bounds("0") + bounds("0") + bounds("-1") +
             bounds("-3") + bounds("17") + bounds("9223372036854775807") + bounds("-9223372036854775808")},
    };
    for (const ListingCase& c : cases) {
        const ToolRun run = runTool(c.crontab, c.args);
        EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(run.status, 0) << testing::PrintToString(c.args);
    }
}

TEST(Listing, EveryLineExactlyAsItStands) {
    std::string eleven;
    std::string elevenListed;
    for (int i = 1; i <= 11; ++i) {
        const std::string number = std::to_string(i);
        eleven.append("l").append(number).append("\n");
        elevenListed.append(number).append(" l").append(number).append("\n");
    }
    // Only a newline not preceded by a carriage return ends a line, so a carriage-return newline
    // pair stays inside it. The last line gets a newline even without one, and lines of blanks
    // count and are kept.
    const std::vector<ListingCase> cases = {
        {"", {"-ra"}, ""},
        {"\n\n\n", {"-ra"}, ""},
        {threeLines, {"-ra"}, one + two + three},
        {"a\nb\nc\n   \n", {"-ra"}, "1 a\n2 b\n3 c\n4    \n"},
        {"\tx\n  y  \n", {"-ra"}, "1 \tx\n2   y  \n"},
        {"a\rb\nc\r\nd\ne\r", {"-ra"}, "1 a\rb\n2 c\r\nd\n3 e\r\n"},
        {"a\r\nb\r\nc\r\n", {"-ra"}, "1 a\r\nb\r\nc\r\n\n"},
        {"\xff\xfe \xe2\x82\n", {"-ra"}, "1 \xff\xfe \xe2\x82\n"},
        {eleven, {"-ra"}, elevenListed},
        {threeLines, {"-ra", "x"}, singleArgumentMessage + usage + one + two + three},
    };
    for (const ListingCase& c : cases) {
        const ToolRun run = runTool(c.crontab, c.args);
        EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.crontab);
        EXPECT_EQ(run.status, 0) << testing::PrintToString(c.crontab);
    }
}

}  // namespace

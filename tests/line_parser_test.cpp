#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "crontab/line_parser.h"

namespace {

std::optional<std::string> parse(const std::string& line, bool errorOnComment) {
    const zolvo::LineList lines = {"0 0 * * * unused", line};
    return zolvo::parseCrontab(1, lines, errorOnComment);
}

struct ParseCase {
    std::string line;
    std::optional<std::string> command;
};

TEST(LineParser, CommandIsTheSixthFieldOnEachFollowedByABlank) {
    const std::string acute = "\xcc\x81";  // U+0301, grapheme class Extend
    const std::vector<ParseCase> cases = {
        {"#1 a b c d cmd", "cmd "},
        {"##", ""},
        {"#\t1 a b c d cmd", "cmd "},
        {"a b c d e", ""},
        {"a b c d e f", "f "},
        {"  a  b   c d  e   f  g   h  ", "f g h "},
        {"a b c d e\tword", ""},
        {"1\t2 b c d e word", "word "},
        {"     ", ""},
        {"@reboot /usr/bin/backup", ""},
        {"MAILTO=someone", ""},
        {"a b c d e echo \"x  y\"", "echo \"x y\" "},
        {"a b c d e date +%H%M%%", "date +%H%M%% "},
        {"a b c d e # word", "# word "},
        {"a b c d e w1 w2 " + acute + "w3", "w1 w2 " + acute + "w3 "},
        {"a b c d e w1\xc2\xa0w2", "w1\xc2\xa0w2 "},
        {"a b c d e tab\there", "tab\there "},
        {"a b c d e cr\r\nlf", "cr\r\nlf "},
        // A blank after a prepended character (U+0600) or before a joiner
        // (U+200D) or a spacing mark (U+0903) is no separator.
        {"a b c d e x\xd8\x80 y", "x\xd8\x80 y "},
        {"a b c d e x \xe2\x80\x8dy", "x \xe2\x80\x8dy "},
        {"a b c d e x \xe0\xa4\x83y", "x \xe0\xa4\x83y "},
        // Other non-ASCII neighbours leave the blank a separator.
        {"a b c d e caf\xc3\xa9 \xc3\xa9t\xc3\xa9", "caf\xc3\xa9 \xc3\xa9t\xc3\xa9 "},
        // Ill-formed bytes are ordinary characters and pass through unchanged.
        {"a b c d e \xff \xcc \x80\x80\x80\x80 \xe0\xa4", "\xff \xcc \x80\x80\x80\x80 \xe0\xa4 "},
        {"a b c d e \xcc" + acute + " z", "\xcc" + acute + " z "},
    };
    for (const ParseCase& c : cases) {
        for (const bool errorOnComment : {false, true}) {
            EXPECT_EQ(parse(c.line, errorOnComment), c.command) << testing::PrintToString(c.line);
        }
    }
}

TEST(LineParser, CommentGivesNothingUnderDashA) {
    for (const std::string& line : std::vector<std::string>{"# a b c d e", "#", "   # x", "# " + std::string(20, 'x')}) {
        EXPECT_EQ(parse(line, false), std::nullopt) << line;
    }
}

TEST(LineParserDeathTest, CommentChosenByNumberEndsTheRunWith255) {
    EXPECT_EXIT(parse("# a b c d e", true), testing::ExitedWithCode(255), "");
    EXPECT_EXIT(parse("#", true), testing::ExitedWithCode(255), "");
}

}  // namespace

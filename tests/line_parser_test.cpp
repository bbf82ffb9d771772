#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "crontab/line_parser.h"

namespace {

using zolvo::commandOfLine;

struct ParseCase {
    std::string line;
    std::optional<std::string> command;
};

void expectCommands(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        EXPECT_EQ(commandOfLine(c.line), c.command) << testing::PrintToString(c.line);
    }
}

TEST(LineParser, CommandIsTheSixthFieldOnEachFollowedByABlank) {
    expectCommands({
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
        {"a b c d e w1\xc2\xa0w2", "w1\xc2\xa0w2 "},
        {"a b c d e tab\there", "tab\there "},
        {"a b c d e cr\r\nlf", "cr\r\nlf "},
        // Other non-ASCII neighbours leave the blank a separator.
        {"a b c d e caf\xc3\xa9 \xc3\xa9t\xc3\xa9", "caf\xc3\xa9 \xc3\xa9t\xc3\xa9 "},
        // Ill-formed bytes are ordinary characters and pass through unchanged.
        {"a b c d e \xff \xcc \x80\x80\x80\x80 \xe0\xa4", "\xff \xcc \x80\x80\x80\x80 \xe0\xa4 "},
    });
}

TEST(LineParser, BlankJoinedToItsNeighbourSeparatesNothing) {
    // Each joined blank stands after the fifth field, so it decides whether
    // "f" is the sixth field (blank separates) or part of the fifth (joined).
    expectCommands({
        {"a b c d e \xcc\x81" "f g", "g "},          // U+0301 after it: Extend
        {"a b c d e \xe2\x80\x8d" "f g", "g "},      // U+200D after it: ZWJ
        {"a b c d e \xe0\xa4\x83" "f g", "g "},      // U+0903 after it: SpacingMark
        {"a b c d e\xd8\x80 f g", "g "},             // U+0600 before it: Prepend, two bytes
        {"a b c d e\xf0\x91\x82\xbd f g", "g "},     // U+110BD before it: Prepend, four bytes
        // A mark in front of a blank, or a Prepend character after it, joins nothing.
        {"a b c d e\xcc\x81 f g", "f g "},
        {"a b c d e \xd8\x80" "f g", "\xd8\x80" "f g "},
        // An ill-formed sequence before the blank is an ordinary character,
        // even where its last bytes would read as a Prepend character.
        {"a b c d e\x91\x82\xbd f g", "f g "},
        {"a b c d e \xcc" "f g", "\xcc" "f g "},
    });
}

TEST(LineParser, CommentIsAFirstFieldOfExactlyAHash) {
    expectCommands({
        {"# a b c d e", std::nullopt},
        {"#", std::nullopt},
        {"   # x", std::nullopt},
        {"# " + std::string(20, 'x'), std::nullopt},
        {"#x a b c d", ""},
        {"a # b c d e", "e "},
    });
}

}  // namespace

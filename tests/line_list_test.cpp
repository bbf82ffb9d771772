/*
 * Checks that splitLines cuts text only at a line feed that does not follow a carriage return. It
 * drops those feeds and every empty line, and keeps all other bytes, blanks, separators and
 * ill-formed UTF-8 inside their lines. Entries are views into the given text, and the list keeps
 * every line after outgrowing its reserve.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crontab/line_list.h"

namespace {

using zolvo::splitLines;

struct LineCase {
    std::string text;
    std::vector<std::string> lines;
};

// Copies the entries into strings so whole lists compare with EXPECT_EQ and print readably on
// failure.
std::vector<std::string> asStrings(const zolvo::LineList& lines) { return {lines.begin(), lines.end()}; }

TEST(LineList, CutsAtLineFeedsThatStandAlone) {
    const std::string acute = "\xcc\x81";  // U+0301
    const std::vector<LineCase> cases = {
        {"", {}},
        {"\n\n\n", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a\r\n"}},
        {"a\nb", {"a", "b"}},
        {"\na\n\n\nb\n", {"a", "b"}},
        {"   \na", {"   ", "a"}},
        {"\t a \n", {"\t a "}},
        {"a\r\nb\r\n", {"a\r\nb\r\n"}},
        {"a\r\nb\nc", {"a\r\nb", "c"}},
        {"x\r\n\ny", {"x\r\n", "y"}},
        {"a\n\r\nb\n", {"a", "\r\nb"}},
        {"\r\n\r\n", {"\r\n\r\n"}},
        {"a\rb\nc", {"a\rb", "c"}},
        {"a\n" + acute + "b", {"a", acute + "b"}},
        {"a" + acute + "\nb", {"a" + acute, "b"}},
        {"a\vb\fc\xc2\x85" "d\xe2\x80\xa8" "e\xe2\x80\xa9" "f", {"a\vb\fc\xc2\x85" "d\xe2\x80\xa8" "e\xe2\x80\xa9" "f"}},
        // Bytes that are not UTF-8 stay as they are and never hide a line feed.
        {"\xff\xe2\n\x80z", {"\xff\xe2", "\x80z"}},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(asStrings(splitLines(c.text)), c.lines) << "text: " << testing::PrintToString(c.text);
    }
}

TEST(LineList, EntriesViewTheTextWithoutCopying) {
    const std::string text = "one\n\ntwo\r\nthree\n";
    const zolvo::LineList lines = splitLines(text);
    ASSERT_EQ(lines.size(), 2u);
    // The second entry starts at offset 5, past "one\n\n": the blank line gives no entry, and the
    // feed after \r stays inside "two\r\nthree".
    EXPECT_EQ(lines[0].data(), text.data());
    EXPECT_EQ(lines[1].data(), text.data() + 5);
    EXPECT_EQ(lines[1], "two\r\nthree");
}

TEST(LineList, ListsLongerThanTheReserveKeepEveryLine) {
    // Lines far shorter than the reserve assumes: the list outgrows it on
    // the heap, moves into a mapping of its own and grows there again.
    constexpr std::size_t count = 300'000;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += static_cast<char>('a' + i % 26);
        text += '\n';
    }
    const zolvo::LineList lines = splitLines(text);
    ASSERT_EQ(lines.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each line is one letter plus its feed, so line i starts 2 * i bytes into the text.
        ASSERT_EQ(lines[i].data(), text.data() + 2 * i) << "line " << i;
        ASSERT_EQ(lines[i].size(), 1u) << "line " << i;
    }
}

}  // namespace

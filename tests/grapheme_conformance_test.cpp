// Checks the field cutting against the Unicode consortium's own grapheme
// break test data: a blank separates fields exactly where the data puts a
// break on both sides of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crontab/line_parser.h"

namespace {

struct BreakTest {
    std::vector<std::uint32_t> codePoints;
    std::vector<bool> breakBefore;  // one more than codePoints: the last is the break at the end
    std::string source;
};

// Surrogates are encoded like any other code point, which makes them
// ill-formed UTF-8; the tool sees them as ordinary characters then.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::vector<BreakTest> readTestsWithBlanks(const std::string& path) {
    std::ifstream file(path);
    std::vector<BreakTest> tests;
    std::string line;
    while (std::getline(file, line)) {
        const std::string data = line.substr(0, line.find('#'));
        std::istringstream tokens(data);
        BreakTest test;
        test.source = line;
        std::string token;
        bool blank = false;
        while (tokens >> token) {
            if (token == "\xc3\xb7") {  // ÷
                test.breakBefore.push_back(true);
            } else if (token == "\xc3\x97") {  // ×
                test.breakBefore.push_back(false);
            } else {
                test.codePoints.push_back(static_cast<std::uint32_t>(std::stoul(token, nullptr, 16)));
                blank = blank || test.codePoints.back() == 0x20;
            }
        }
        if (blank && test.breakBefore.size() == test.codePoints.size() + 1) {
            tests.push_back(test);
        }
    }
    return tests;
}

std::vector<std::string> expectedFields(const BreakTest& test) {
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = 0; i < test.codePoints.size(); ++i) {
        const bool separator = test.codePoints[i] == 0x20 && test.breakBefore[i] && test.breakBefore[i + 1];
        if (separator) {
            if (!field.empty()) {
                fields.push_back(field);
            }
            field.clear();
        } else {
            appendUtf8(field, test.codePoints[i]);
        }
    }
    if (!field.empty()) {
        fields.push_back(field);
    }
    return fields;
}

std::string encode(const std::vector<std::uint32_t>& codePoints) {
    std::string text;
    for (const std::uint32_t c : codePoints) {
        appendUtf8(text, c);
    }
    return text;
}

TEST(GraphemeConformance, FieldsFollowTheBreaksAroundEveryBlank) {
    const std::vector<BreakTest> tests = readTestsWithBlanks(GRAPHEME_BREAK_TEST_FILE);
    ASSERT_GE(tests.size(), 60u) << "no test data in " << GRAPHEME_BREAK_TEST_FILE
                                  << " (Debian package unicode-data)";
    for (const BreakTest& test : tests) {
        const std::string text = encode(test.codePoints);
        std::vector<std::string> cut;
        zolvo::forEachField(text, [&cut](std::string_view field) { cut.emplace_back(field); });
        EXPECT_EQ(cut, expectedFields(test)) << test.source;

        // The same sequence as the command of a crontab line. A control
        // character in front keeps the schedule's last blank from joining it.
        BreakTest asCommand = test;
        asCommand.codePoints.insert(asCommand.codePoints.begin(), 0x01);
        asCommand.breakBefore.insert(asCommand.breakBefore.begin(), true);
        std::string expected;
        for (const std::string& field : expectedFields(asCommand)) {
            expected += field + " ";
        }
        EXPECT_EQ(zolvo::commandOfLine("1 2 3 4 5 " + encode(asCommand.codePoints)), expected) << test.source;
    }
}

}  // namespace

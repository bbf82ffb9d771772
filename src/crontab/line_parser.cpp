#include "crontab/line_parser.h"

#include <cstdlib>

#include "app/output.h"
#include "crontab/grapheme_break.h"
#include "crontab/split.h"

namespace zolvo {

namespace {
constexpr std::size_t scheduleFields = 5;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    forEachPiece(
        line, ' ', [line](std::size_t position) { return blankStandsAlone(line, position); },
        [&fields](std::string_view field) { fields.push_back(field); });
    return fields;
}

std::optional<std::string> parseCrontab(std::int64_t line, const LineList& splitCrontab, bool errorOnComment) {
    const std::vector<std::string_view> fields = splitFields(splitCrontab[static_cast<std::size_t>(line)]);
    if (!fields.empty() && fields.front() == "#") {
        if (errorOnComment) {
            printLine(commentMessage);
            std::exit(-1);
        }
        return std::nullopt;
    }
    std::string command;
    if (fields.size() > scheduleFields) {
        std::size_t length = 0;
        for (std::size_t i = scheduleFields; i < fields.size(); ++i) {
            length += fields[i].size() + 1;
        }
        command.reserve(length);
        for (std::size_t i = scheduleFields; i < fields.size(); ++i) {
            command.append(fields[i]);
            command.push_back(' ');
        }
    }
    return command;
}

}  // namespace zolvo

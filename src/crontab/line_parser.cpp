#include "crontab/line_parser.h"

namespace zolvo {

namespace {
constexpr std::size_t scheduleFields = 5;
}

std::optional<std::string> commandOfLine(std::string_view line) {
    // One pass, holding no list of fields: a line can have millions.
    std::size_t fieldCount = 0;
    bool comment = false;
    std::string command;
    forEachField(line, [&](std::string_view field) {
        const std::size_t index = fieldCount++;
        if (index == 0) {
            comment = field == "#";
        }
        if (comment || index < scheduleFields) {
            return;
        }
        if (index == scheduleFields) {
            // The command is at most the rest of the line and a final blank.
            command.reserve(static_cast<std::size_t>(line.data() + line.size() - field.data()) + 1);
        }
        command.append(field);
        command.push_back(' ');
    });
    if (comment) {
        return std::nullopt;
    }
    return command;
}

}  // namespace zolvo

#include "crontab/line_list.h"

#include "crontab/split.h"

namespace zolvo {

LineList splitLines(std::string_view text) {
    const auto endsLine = [text](std::size_t position) { return position == 0 || text[position - 1] != '\r'; };
    // Counted first so the list is allocated once, at its exact size.
    std::size_t count = 0;
    forEachPiece(text, '\n', endsLine, [&count](std::string_view) { ++count; });
    LineList lines;
    lines.reserve(count);
    forEachPiece(text, '\n', endsLine, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

}  // namespace zolvo

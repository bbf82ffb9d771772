#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "crontab/grapheme_break.h"
#include "crontab/split.h"

namespace zolvo {

// Hands each blank-separated field of `line` to `onField`, in order, as a
// view into it. Only a blank that stands as a character of its own
// separates; runs of blanks count as one.
template <typename OnField>
void forEachField(std::string_view line, OnField onField) {
    forEachPiece(
        line, ' ', [line](std::size_t position) { return blankStandsAlone(line, position); }, onField);
}

// The command of a crontab line: its fields from the sixth on, each followed
// by one blank (empty for five fields or fewer). Nothing when the line is a
// comment, that is when its first field is exactly "#".
std::optional<std::string> commandOfLine(std::string_view line);

}  // namespace zolvo

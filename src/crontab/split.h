#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace zolvo {

// Cuts `text` at each `separator` byte for which `isSeparatorAt(position)`
// holds, and hands every non-empty piece, in order, to `onPiece` as a view
// into `text`. Both the line list and the fields of a line are cut this way.
template <typename IsSeparatorAt, typename OnPiece>
void forEachPiece(std::string_view text, char separator, IsSeparatorAt isSeparatorAt, OnPiece onPiece) {
    const char* const begin = text.data();
    const std::size_t length = text.size();
    std::size_t pieceStart = 0;
    std::size_t searchFrom = 0;
    while (searchFrom < length) {
        const void* found = std::memchr(begin + searchFrom, separator, length - searchFrom);
        if (found == nullptr) {
            break;
        }
        const auto position = static_cast<std::size_t>(static_cast<const char*>(found) - begin);
        searchFrom = position + 1;
        if (!isSeparatorAt(position)) {
            continue;
        }
        if (position > pieceStart) {
            onPiece(text.substr(pieceStart, position - pieceStart));
        }
        pieceStart = position + 1;
    }
    if (length > pieceStart) {
        onPiece(text.substr(pieceStart));
    }
}

}  // namespace zolvo

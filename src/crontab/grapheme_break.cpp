#include "crontab/grapheme_break.h"

#include <utf8proc.h>

#include <cstdint>

namespace zolvo {

namespace {

// Longest well-formed UTF-8 sequence.
constexpr std::size_t maxSequenceLength = 4;

// No character below U+0300 joins a blank: the first of the classes Extend,
// ZWJ and SpacingMark is U+0300, whose UTF-8 form begins with 0xCC, and the
// first Prepend character is U+0600 (0xD8). A character that begins with a
// smaller byte, ASCII, a letter of most alphabets or an ill-formed byte,
// needs no lookup.
constexpr unsigned char firstJoiningAfter = 0xCC;
constexpr unsigned char firstPrepend = 0xD8;

unsigned char byteAt(std::string_view text, std::size_t position) {
    return static_cast<unsigned char>(text[position]);
}
bool isTrailByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The grapheme cluster break class of the character that starts at `start`
// and is exactly `length` bytes long, or of at most `length` bytes when
// `exact` is false. Ill-formed bytes are of class Other.
int classAt(std::string_view text, std::size_t start, std::size_t length, bool exact) {
    if (length > maxSequenceLength) {
        length = maxSequenceLength;
    }
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t consumed =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + start),
                         static_cast<utf8proc_ssize_t>(length), &codePoint);
    if (consumed <= 0 || (exact && static_cast<std::size_t>(consumed) != length)) {
        return UTF8PROC_BOUNDCLASS_OTHER;
    }
    return utf8proc_get_property(codePoint)->boundclass;
}

// The class of the character that ends right before `end`. A lead byte always
// starts a character in forward decoding, so looking back to it finds the
// same one; trail bytes that no lead byte claims are ill-formed.
int classBefore(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < maxSequenceLength && isTrailByte(text[start])) {
        --start;
    }
    if (byteAt(text, start) < firstPrepend) {
        return UTF8PROC_BOUNDCLASS_OTHER;
    }
    return classAt(text, start, end - start, true);
}

}  // namespace

bool blankStandsAlone(std::string_view text, std::size_t position) {
    const std::size_t next = position + 1;
    if (next < text.size() && byteAt(text, next) >= firstJoiningAfter) {
        const int after = classAt(text, next, text.size() - next, false);
        if (after == UTF8PROC_BOUNDCLASS_EXTEND || after == UTF8PROC_BOUNDCLASS_ZWJ ||
            after == UTF8PROC_BOUNDCLASS_SPACINGMARK) {
            return false;
        }
    }
    if (position > 0 && byteAt(text, position - 1) >= 0x80) {
        if (classBefore(text, position) == UTF8PROC_BOUNDCLASS_PREPEND) {
            return false;
        }
    }
    return true;
}

}  // namespace zolvo
